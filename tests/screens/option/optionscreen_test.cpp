// The option screen: the yes/no pairs and the volume sliders.
#include "screens/option/optionscreen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/shell/option.h"
#include "tests/screens/screens_root.h"

namespace {

// The tests work on the program's own option screen and global options, so whatever they change
// outlives a test unless it is put back. Presses and slider messages go in, and the options and
// the boxes' checks are read afterwards.
class OptionScreenTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    for (const char* name : {"ShowBoardY", "ShowBoardN", "ShowEffectsY", "ShowEffectsN", "ShowAttackY", "ShowAttackN"})
      ScreenLayout("Option", std::string(name) + ".ini", writers::CheckBoxIni{.rect = {0, 0, 16, 16}});
    // The window at the origin: the program's own screen keeps the place an earlier layout gave it.
    ScreenLayout("Option", "Window.ini", writers::WindowIni{.rect = {0, 0, 400, 300}});
    // The order matters: TearDown restores these by index.
    m_saved = {TOption::ShowDamage, TOption::SoundEffect, TOption::SoundVolume};
    screen.Init();
    screen.Move(TPoint{});
  }
  void TearDown() override {
    screen.Close();
    TOption::ShowDamage = m_saved[0];
    TOption::SoundEffect = m_saved[1];
    TOption::SoundVolume = m_saved[2];
    ScreensRootTest::TearDown();
  }
  // Hands the message straight to the screen's handler, past the queue and Dispatch; p1 carries
  // the slider's position.
  static void Feed(uint32_t target, uint32_t code, uint32_t p1 = 0) {
    TMessage m{target, code, p1, 0, 0};
    gc_GuiOption.OnCommand(&m);
  }
  GuiOption& screen = gc_GuiOption;
  std::array<int, 3> m_saved{};
};

TEST_F(OptionScreenTest, ANoBoxTurnsItsOptionOffAndUnchecksTheYesBox) {
  // Set before Open, which checks the boxes from the options.
  TOption::ShowDamage = 1;
  screen.Open();
  ASSERT_EQ(screen.m_ShowAttackY.m_bChecked, 1u);
  // The box flips itself on the press, then tells the screen.
  screen.m_ShowAttackN.OnLButtonDown(5, 5);
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) screen.Dispatch(&m);
  EXPECT_EQ(TOption::ShowDamage, 0);
  EXPECT_EQ(screen.m_ShowAttackN.m_bChecked, 1u);
  EXPECT_EQ(screen.m_ShowAttackY.m_bChecked, 0u);
}

TEST_F(OptionScreenTest, TheSoundSliderAtZeroTurnsSoundOffAndKeepsTheVolume) {
  screen.Open();
  TOption::SoundEffect = 1;
  TOption::SoundVolume = -400;
  Feed(screen.m_SBSound.m_dwId, 301, 0);
  EXPECT_EQ(TOption::SoundEffect, 0);
  EXPECT_EQ(TOption::SoundVolume, -400);
  // Leaving zero turns sound on again and sets the volume from the position: 90 stands for -200.
  Feed(screen.m_SBSound.m_dwId, 301, 90);
  EXPECT_EQ(TOption::SoundEffect, 1);
  EXPECT_EQ(TOption::SoundVolume, -200);
}

TEST_F(OptionScreenTest, ASliderShowsTheVolumeItStandsFor) {
  // Starts at 1 because position 0 means off and stands for no volume.
  for (int p = 1; p <= 100; ++p) EXPECT_EQ(GuiOption::PositionOf(GuiOption::VolumeOf(p)), p);
  EXPECT_EQ(GuiOption::VolumeOf(100), 0);
}

}  // namespace
