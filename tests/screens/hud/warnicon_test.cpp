// The warning icons: the levels of wear, the tints, what is drawn and the layout.
#include "screens/hud/warnicon.h"

#include <gtest/gtest.h>

#include <string>

#include "characters/player/player.h"
#include "engine/display/draw16.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/debuglog.h"
#include "tests/screens/screens_root.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/sprite_writer.h"

class WarnIconTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    TOption::DynamicLoad = 0;
    // White 4 x 4 icons, one file each but the last (missing); the icons of slots 91 to 96 at (10 + 20k, 500).
    writers::MpcFile mpc;
    mpc.width = mpc.height = 4;
    mpc.palette = {{255, 255, 255}};
    mpc.frames = {writers::ByteRunFrame(4, 4, std::vector<int>(16, 0))};
    for (int k = 0; k < 5; ++k) Write("Gfx/ui/WarnIcon/icon" + std::to_string(k) + ".mpc", writers::BuildMpc(mpc));
    writers::WarnIconIni ini;
    ini.colours[0] = "255,255,0";
    ini.colours[1] = "255,128,0";
    ini.colours[2] = "255,0,0";
    for (int k = 0; k < 6; ++k)
      ini.icons[k] = {10 + 20 * k, 500, k == 5 ? "missing.mpc" : "icon" + std::to_string(k) + ".mpc"};
    ScreenFile("WarnIcon", "Window.ini", writers::WarnIconFile(ini));
    icons.Open();
  }
  void TearDown() override {
    for (int i = 1; i < TImgLib::kSlots; ++i)
      while (gc_ImgLib.GetRefCount(i)) gc_ImgLib.Release(i);
    // The player's list as the program makes it: the tests after this one use its slots.
    gc_Player.m_Goods.ZeroAll();
    gc_Player.m_Goods.Alloc(TPlayer::kBagSlots);
    TOption::DynamicLoad = 1;
    Level1 = 15, Level2 = 35, Level3 = 50;
    ScreensRootTest::TearDown();
  }
  // The colour icon k draws in.
  uint16_t Drawn(int k) {
    std::fill(m_screen.begin(), m_screen.end(), 0);
    gc_ImgLib.Draw(icons.m_Icons[k].image, 0, 0, 0);
    return Px(1, 1);
  }
  GuiWarnIcon icons;
};

TEST_F(WarnIconTest, TheLevelOfWear) {
  struct Case {
    int current, maximum, level;
  };
  const Case cases[] = {{15, 100, 3}, {16, 100, 2}, {36, 100, 1},           {51, 100, 0},
                        {0, 100, 0},  {1, 100, 3},  {35, 100, 2},           {50, 100, 1},
                        {-5, 100, 0}, {5, 0, 0},    {30000000, 40000000, 0}};
  for (const Case& c : cases) {
    icons.SetValue(0, c.current, c.maximum);
    EXPECT_EQ(icons.m_Icons[0].level, c.level) << c.current << "/" << c.maximum;
  }
  icons.SetValue(6, 1, 100);
  icons.SetValue(-1, 1, 100);
  EXPECT_EQ(icons.m_Icons[0].level, 0);
}

TEST_F(WarnIconTest, ANewLevelTintsTheIconAndClearGivesItsColourBack) {
  const uint16_t white = MakeColor16(255, 255, 255), red = MakeColor16(255, 0, 0), yellow = MakeColor16(255, 255, 0);
  EXPECT_EQ(Drawn(0), white);
  icons.SetValue(0, 10, 100);
  EXPECT_EQ(Drawn(0), red);
  EXPECT_EQ(icons.m_bChanged, 1u);
  // The same level again does not tint again.
  gc_ImgLib.SetTint(icons.m_Icons[0].image, 255, 255, 255, 0);
  icons.SetValue(0, 12, 100);
  EXPECT_EQ(Drawn(0), white);
  icons.SetValue(0, 45, 100);
  EXPECT_EQ(Drawn(0), yellow);
  // Level 0 keeps the old tint until the icon is cleared.
  icons.SetValue(0, 90, 100);
  EXPECT_EQ(icons.m_Icons[0].level, 0);
  EXPECT_EQ(Drawn(0), yellow);

  icons.SetValue(1, 30, 100);
  icons.Clear(0);
  EXPECT_EQ(Drawn(0), white);
  EXPECT_EQ(icons.m_bChanged, 1u);  // icon 1 is still worn
  icons.Clear(1);
  EXPECT_EQ(icons.m_bChanged, 0u);
  icons.SetValue(2, 30, 100);
  icons.ClearAll();
  EXPECT_EQ(icons.m_bChanged, 0u);
  EXPECT_EQ(icons.m_Icons[2].level, 0);
}

TEST_F(WarnIconTest, WhileOneIconIsInWarningEveryEquippedSlotShowsItsIcon) {
  // The player holds goods in the first and third equipment slots.
  ASSERT_EQ(gc_Player.m_Goods.Alloc(100), 1);
  gc_Player.m_Goods.Item(91)->KindSlot = 1;
  gc_Player.m_Goods.Item(93)->KindSlot = 1;
  std::fill(m_screen.begin(), m_screen.end(), 0);
  icons.Draw();
  EXPECT_EQ(Px(11, 501), 0);   // nothing in warning: nothing drawn
  icons.SetValue(3, 10, 100);  // a slot that holds nothing
  icons.Draw();
  EXPECT_EQ(Px(11, 501), MakeColor16(255, 255, 255));
  EXPECT_EQ(Px(51, 501), MakeColor16(255, 255, 255));
  EXPECT_EQ(Px(31, 501), 0);
  EXPECT_EQ(Px(71, 501), 0);
  // Hidden with the bars: nothing.
  std::fill(m_screen.begin(), m_screen.end(), 0);
  icons.m_bShown = 0;
  icons.Draw();
  EXPECT_EQ(Px(11, 501), 0);
}

TEST_F(WarnIconTest, TheLayoutSetsTheThresholdsAndReportsWhatItCannotLoad) {
  EXPECT_NE(DebugLogText().find("Load file missing.mpc failed!"), std::string::npos);
  EXPECT_EQ(icons.m_Icons[5].image, 0);
  EXPECT_NE(icons.m_Icons[4].image, 0);
  EXPECT_EQ(icons.m_Icons[2].left, 50);
  EXPECT_EQ(icons.m_bShown, 1u);
  writers::WarnIconIni ini;
  ini.level1 = 5, ini.level2 = 10, ini.level3 = 20;
  ScreenFile("WarnIcon", "Window.ini", writers::Lzpk(writers::WarnIconFile(ini)));
  icons.Open();
  icons.SetValue(0, 15, 100);
  EXPECT_EQ(icons.m_Icons[0].level, 1);

  ClearDebugLog();
  Write("ini/GamePath.ini", "[Directory]\r\nSet=\\nowhere\r\n");
  gc_GamePath.Load();
  GuiWarnIcon none;
  none.Open();
  EXPECT_NE(DebugLogText().find("GuiWarnIcon::Open window.ini Failed!"), std::string::npos);
  EXPECT_EQ(none.m_bShown, 0u);
}
