// The options' fade setter: the level held to 0 to 31 and the dimmed flag set at 0, kept in
// between and cleared at 31.
#include "engine/shell/option.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionTest, SetFadeLumHoldsTheLevelAndTheDimmedFlag) {
  struct Step {
    int value, fadeLum, dimmed;
  };
  const Step steps[] = {{15, 15, 0}, {0, 0, 1},   {15, 15, 1}, {-4, 0, 1},
                        {30, 30, 1}, {31, 31, 0}, {40, 31, 0}, {1, 1, 0}};
  TOption::SetFadeLum(31);
  for (const Step& s : steps) {
    TOption::SetFadeLum(s.value);
    EXPECT_EQ(TOption::FadeLum, s.fadeLum) << s.value;
    EXPECT_EQ(TOption::Dimmed, s.dimmed) << s.value;
  }
  TOption::SetFadeLum(31);
}

}  // namespace
