// The blend log: a blend drawn under it writes what it writes without it, and notes steps that
// replay to the pixels it wrote, at their offsets in the watched buffer and nowhere else.
#include "engine/display/blendlog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/pixelformat.h"

namespace {

// Pixels of every channel value, one after the other.
std::vector<uint16_t> Ramp(size_t n) {
  std::vector<uint16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint16_t(i * 2654435761u >> 7);
  return v;
}

TEST(BlendLogTest, ALoggedBlendWritesWhatItWritesUnloggedAndReplaysItsSteps) {
  SetScreenMode(0, 800, 600);
  struct Case {
    const char* name;
    bool is565;
    int k;
  } cases[] = {{"dim 5-6-5", true, 15}, {"dim 5-5-5", false, 15}, {"dim to black", true, 0}, {"dim by 31", false, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetScreenPixelLayout(c.is565);
    const std::vector<uint16_t> start = Ramp(800 * 4);
    std::vector<uint16_t> plain = start, logged = start;
    DimRect(3, 1, 700, 3, plain.data(), 800, c.k);
    std::vector<BlendStep> steps;
    {
      // Row 1 and the first 600 pixels of row 2 watched: the rest of the dim is drawn, not noted.
      TBlendLog log(logged.data() + 800, (800 + 600) * 2);
      DimRect(3, 1, 700, 3, logged.data(), 800, c.k);
      steps = log.Steps();
    }
    EXPECT_EQ(logged, plain);
    EXPECT_EQ(steps.size(), size_t(697 + 597));
    for (const BlendStep& s : steps) {
      const size_t px = 800 + s.at / 2;
      ASSERT_LT(px, start.size());
      EXPECT_EQ(s.seen, start[px]) << px;
      EXPECT_EQ(s.out, plain[px]) << px;
      EXPECT_EQ(ApplyBlend(s, s.seen), s.out) << px;
    }
    EXPECT_EQ(ActiveBlendLog(), nullptr);
  }
  SetScreenPixelLayout(true);
}

// A pixel a drawer blends itself is logged as the blitters' are, into the innermost log only.
TEST(BlendLogTest, APixelBlendedByItsDrawerIsLoggedInTheInnermostLog) {
  std::vector<uint16_t> px = {0x1234, 0xFFFF};
  TBlendLog outer(px.data(), 4);
  BlendPixel(&px[0], 0xF800, 8, 0x07E0F81F);
  {
    TBlendLog inner(px.data(), 4);
    BlendPixel(&px[1], 0x001F, 24, 0x07E0F81F);
    ASSERT_EQ(inner.Steps().size(), 1u);
    EXPECT_EQ(inner.Steps()[0].at, 2u);
    EXPECT_EQ(inner.Steps()[0].out, px[1]);
  }
  ASSERT_EQ(outer.Steps().size(), 1u);
  EXPECT_EQ(outer.Steps()[0].seen, 0x1234);
  EXPECT_EQ(ApplyBlend(outer.Steps()[0], 0x1234), px[0]);
  EXPECT_EQ(ActiveBlendLog(), &outer);
}

}  // namespace
