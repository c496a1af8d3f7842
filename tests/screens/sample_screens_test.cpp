// The sample tree's screens: every layout and picture of the small screens reads without a
// complaint, and the boxes draw their pictures through the engine's libraries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "engine/display/draw16.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/shell/debuglog.h"
#include "engine/sound/dsound.h"
#include "engine/sound/wavlib.h"
#include "screens/boxes/selection.h"
#include "screens/boxes/yesno.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/hud/bottom.h"
#include "screens/hud/caption.h"
#include "screens/hud/column.h"
#include "screens/hud/dialog.h"
#include "screens/hud/guisound.h"
#include "screens/hud/hud.h"
#include "screens/option/optionscreen.h"
#include "screens/shops/smelt.h"
#include "screens/state/statescreen.h"
#include "velmora/font.h"
#include "screens/hud/partnercolumn.h"
#include "screens/hud/timer.h"
#include "screens/hud/warnicon.h"
#include "screens/messages/memo.h"
#include "screens/messages/message.h"
#include "screens/progress/progress.h"
#include "screens/system/systemscreens.h"
#include "tests/screens/screens_root.h"

class SampleScreensTest : public ScreensRootTest {
 protected:
  testing_support::ScopedEnv m_nullAudio{"GAME_NULL", "audio"};

  void SetUp() override {
    ScreensRootTest::SetUp();
    const testing_support::TempDir* tree = testing_support::SampleTree();
    ASSERT_NE(tree, nullptr);
    SetGuiArt(nullptr);
    plat::SetRootDir(tree->path());
    SetRootPath(tree->path() + "\\game");
    gc_GamePath.Load();
    SelectBlitters(1);
    TOption::DynamicLoad = 0;
    ASSERT_EQ(DSound_Init(), 1);
    ClearDebugLog();
  }
  void TearDown() override {
    for (int i = 1; i < TImgLib::kSlots; ++i)
      while (gc_ImgLib.GetRefCount(i)) gc_ImgLib.Release(i);
    for (int i = 1; i < TRle16Lib::kSlots; ++i)
      while (gc_Rle16Lib.GetRefCount(i)) gc_Rle16Lib.Release(i);
    for (int i = 1; i < TWavLib::kSlots; ++i)
      while (gc_WavLib.GetCount(i)) gc_WavLib.Release(i);
    DSound_Shutdown();
    TOption::DynamicLoad = 1;
    gc_GuiProgress.m_bSetUp = 0;  // set up by the HUD's start-up
    ScreensRootTest::TearDown();
  }
};

TEST_F(SampleScreensTest, EveryLayoutReadsAndTheBoxesDrawTheirPictures) {
  GuiHud::InitAll();
  GuiPanels::InitAll();
  EXPECT_EQ(DebugLogText(), "");
  for (const GuiWarnIcon::Icon& icon : gc_GuiWarnIcon.m_Icons) EXPECT_NE(icon.image, 0);
  EXPECT_EQ(gc_GuiCaption.m_sTop, 60);
  EXPECT_EQ(gc_Timer.m_nLeft, 370);
  EXPECT_EQ(gc_GuiSelection.m_sTextLeft, 35);
  EXPECT_NE(gc_Timer.m_nSound, 0);
  for (int32_t slot : gc_GuiSound.m_nSlot) EXPECT_NE(slot, 0);
  // The goods screen's bag of 48 cells, 30 open at its board level, 30 pixels a cell; the
  // equipment's boxes of item styles 1 to 7.
  EXPECT_EQ(gc_GuiGoods.m_Box[0].CellCount(), 48);
  EXPECT_EQ(gc_GuiGoods.m_wUsableCells, 30);
  int pitchW = 0, pitchH = 0;
  gc_GuiGoods.GetCellPitch(&pitchW, &pitchH);
  EXPECT_EQ(pitchW, 30);
  for (int i = 0; i < Equip::kBoxes; ++i) EXPECT_EQ(gc_Equip.m_Box[i].m_sItemStyle, i + 1);

  // The yes/no box over a grey screen: the rim in gold, the face over the dimmed grey, the
  // buttons drawn.
  const uint16_t grey = MakeColor16(128, 128, 128);
  std::fill(m_screen.begin(), m_screen.end(), grey);
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  gc_GuiYesNo.GuiPanel::Open();
  gc_GuiYesNo.Draw();
  EXPECT_EQ(Px(250, 245), MakeColor16(214, 178, 92));
  EXPECT_NE(Px(260, 260), grey);
  EXPECT_EQ(Px(249, 245), grey);
  const TvTrackBtn& yes = gc_GuiYesNo.m_BtnYes;
  EXPECT_NE(Px(yes.m_rcScreen.left + 5, yes.m_rcScreen.top + 5), Px(260, 260));
  gc_GuiYesNo.Close();

  // The HUD's windows placed from the play view's corner.
  GuiHud::MoveAll(plat::Rect{0, 0, W, H});
  EXPECT_EQ(gc_GuiMessage.m_Label.m_rcScreen.left, 160);
  EXPECT_EQ(gc_Timer.m_rcBox.left, 370);
  EXPECT_EQ(gc_GuiMemo.m_ScrollBar.m_rcScreen.left, 530 + 232);
  // The countdown is drawn while it runs, over the play screen's frame.
  art.Clear();
  gc_Timer.Start(75, "");
  GuiHud::DrawAll();
  EXPECT_EQ(Px(371, 41), MakeColor16(0, 128, 255));
  gc_Timer.Stop();
}

// The panel tab bar lies over the top of the equipment and goods screens, which keep their own
// tabs in the same strip: no button of the bar may cover one of theirs, or a click on that tab
// would go to the bar (Restore leaving the screen instead of showing the equipment).
TEST_F(SampleScreensTest, TheTabBarsButtonsLeaveTheScreensTabsFree) {
  GuiHud::InitAll();
  GuiPanels::InitAll();
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  const struct {
    const char* name;
    const TvWindow* c;
  } bar[] = {{"Equip", &gc_GuiSystem.m_Equip},   {"Attrib", &gc_GuiSystem.m_Attrib},
             {"System", &gc_GuiSystem.m_System}, {"mount", &gc_GuiSystem.m_Mount},
             {"Restore", &gc_GuiSystem.m_Restore}},
    tabs[] = {{"goods Human", &gc_GuiGoods.m_Human},  {"goods Horse", &gc_GuiGoods.m_Horse},
              {"goods Equip", &gc_GuiGoods.m_EquipBtn}, {"equipment Human", &gc_Equip.m_Tabs.m_Human},
              {"equipment Horse", &gc_Equip.m_Tabs.m_Horse}};
  for (const auto& b : bar)
    for (const auto& t : tabs) {
      const plat::Rect& r = b.c->m_rcScreen;
      const plat::Rect& u = t.c->m_rcScreen;
      EXPECT_GT(u.right - u.left, 0) << t.name;
      EXPECT_TRUE(r.right <= u.left || u.right <= r.left || r.bottom <= u.top || u.bottom <= r.top)
          << b.name << " covers " << t.name;
    }
}

// The screens' pictures carry their words in the tree's own 16-pixel font: each word drawn by the
// font library alone into a blank screen shows, at the same place, light where its glyphs are full
// and the picture's dark face where they leave nothing, once the screen's windows are painted.
TEST_F(SampleScreensTest, TheScreensPicturesCarryTheirWords) {
  GuiHud::InitAll();
  GuiPanels::InitAll();
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  ASSERT_EQ(DebugLogText(), "");
  TFont16 font;
  const testing_support::TempDir* tree = testing_support::SampleTree();
  ASSERT_EQ(font.LoadFont((tree->path() + "/font/HZK16.FNT").c_str()), 1);
  struct Word {
    TvWindow* window;  // painted with what lies on it
    int x, y;          // the word's top left, relative to the window
    const char* text;
  };
  // clang-format off
  const Word words[] = {
      {&gc_GuiSystem.m_Window, 184 + 16, 8, "\xB8\xCB\xB3\xC6"},   // 裝備, the tab bar's tabs
      {&gc_GuiSystem.m_Window, 256 + 16, 8, "\xC4\xDD\xA9\xCA"},   // 屬性
      {&gc_GuiSystem.m_Window, 328 + 16, 8, "\xA8\x74\xB2\xCE"},   // 系統
      {&gc_GuiSystem.m_Window, 660 + 12, 8, "\xA4\x57\xB0\xA8"},   // 上馬, the mount button of a hero on foot
      {&gc_GuiSmelt.m_Window, 260 - 36, 480, "\xB6\x4F\xA5\xCE"},   // 費用, the smithy's price
      {&gc_GuiSmelt.m_Window, 170 - 36, 548, "\xAA\xF7\xBF\xFA"},   // 金錢, and the money
      {&gc_GuiGoods.m_Window, 24 + 16, 16, "\xA4\x48\xAA\xAB"},    // 人物, the goods screen's tabs
      {&gc_GuiGoods.m_Window, 104 + 16, 16, "\xB0\xA8\xA4\xC7"},   // 馬匹
      {&gc_GuiGoods.m_Window, 184 + 16, 16, "\xB8\xCB\xB3\xC6"},   // 裝備
      {&gc_Equip.m_Window, 24 + 16, 16, "\xA4\x48\xAA\xAB"},       // 人物, the equipment screen's tabs
      {&gc_Equip.m_Window, 254, 64, "\xA5\xCD\xA9\x52"},           // 生命, its values
      {&gc_Equip.m_Window, 254, 204, "\xB0\x7B\xC1\xD7"},          // 閃避
      {&gc_GuiOption.m_Window, 60, 40, "\xAD\xB5\xBC\xD6"},        // 音樂, the option sliders
      {&gc_GuiOption.m_Window, 60, 80, "\xAD\xB5\xAE\xC4"},        // 音效
      {&gc_GuiOption.m_Window, 24, 130, "\xA4\x48\xAA\xAB\xA6\x57\xB5\x50"},  // 人物名牌, its boxes
      {&gc_GuiOption.m_Window, 280, 202, "\xC3\xF6"},               // 關
      {&gc_GuiState.m_Window, 130, 20, "\xAA\xF7\xBF\xFA"},        // 金錢, the state's labels
      {&gc_GuiState.m_Window, 260, 44, "\xA4\xBA\xA4\x4F"},        // 內力, as the equipment screen names it
      {&gc_GuiState.m_Window, 260, 98, "\xB0\x7B\xC1\xD7"},        // 閃避, likewise
  };
  // clang-format on
  std::vector<uint16_t> alone(size_t(W) * H);
  for (const Word& w : words) {
    SCOPED_TRACE(w.text);
    const int x = w.window->m_rcScreen.left + w.x, y = w.window->m_rcScreen.top + w.y;
    std::fill(alone.begin(), alone.end(), 0);
    Font_SetSurface(alone.data());
    Font_SetScreenPitch(W * 2);
    Font_SetRGBMask(0xFFFF, 0x07E0F81F);
    const FontRect all{0, 0, W, H};
    Font_SetClipRect(&all);
    font.SetColor(255, 255, 255);
    font.TextOutA(x, y, w.text);
    Font_SetSurface(nullptr);
    std::fill(m_screen.begin(), m_screen.end(), 0);
    w.window->Paint();
    int full = 0;
    for (int py = y; py < y + 16; ++py)
      for (int px = x; px < x + 16 * int(std::strlen(w.text)) / 2; ++px) {
        const uint16_t f = alone[size_t(py) * W + px], c = Px(px, py);
        const int red = (c >> 11) << 3, green = (c >> 5 & 63) << 2;
        const bool light = red >= 180 && green >= 170;
        if ((f >> 5 & 63) >= 50) {
          ++full;
          EXPECT_TRUE(light) << px - x << "," << py - y;
        } else if (f == 0) {
          EXPECT_FALSE(light) << px - x << "," << py - y;
        }
      }
    EXPECT_GT(full, 8);  // the fewest strokes, 人物, have a dozen
  }
  font.Free();
}

// The state screen's portrait lies under the panel's picture, which has a window for it: painted
// with the whole screen, it shows the pixels it shows drawn alone, none of the panel's face.
TEST_F(SampleScreensTest, TheStatePortraitShowsThroughItsPanel) {
  GuiHud::InitAll();
  GuiPanels::InitAll();
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  gc_GuiState.SetPortrait("PORTRAIT.rpc");
  ASSERT_EQ(DebugLogText(), "");
  const TvImage& portrait = gc_GuiState.m_Image;
  ASSERT_NE(portrait.m_nImage, 0);
  const plat::Rect& r = portrait.m_rcScreen;
  const auto square = [&] {
    std::vector<uint16_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(Px(x, y));
    return out;
  };
  std::fill(m_screen.begin(), m_screen.end(), 0);
  gc_GuiState.m_Image.Draw();
  const std::vector<uint16_t> alone = square();
  EXPECT_EQ(std::count(alone.begin(), alone.end(), 0), 0) << "the portrait fills its place";
  std::fill(m_screen.begin(), m_screen.end(), 0);
  gc_GuiState.m_Window.Paint();
  EXPECT_TRUE(square() == alone);
}

// The partner column's rows: each little face (the character column's own) lies inside its slot,
// and the slot inside the row's picture, for the partners and for the horse.
TEST_F(SampleScreensTest, ThePartnersFacesFitTheirRows) {
  GuiHud::InitAll();
  GuiHud::MoveAll(plat::Rect{0, 0, W, H});
  ASSERT_EQ(DebugLogText(), "");
  const auto inside = [](const plat::Rect& in, const plat::Rect& out) {
    return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
  };
  for (int face = 0; face < 4; ++face) {
    SCOPED_TRACE(face);
    gc_GuiPartnerColumn.SetFace(0, face);
    gc_GuiPartnerColumn.SetHorseFace(face + 1);
    const struct {
      const TvImage& face;
      const TvImage& row;
    } rows[] = {{gc_GuiPartnerColumn.m_Face[0], gc_GuiPartnerColumn.m_PartnerBackImg},
                {gc_GuiPartnerColumn.m_HorseFace, gc_GuiPartnerColumn.m_HorseBackImg}};
    for (const auto& r : rows) {
      if (!r.face.m_nImage) continue;  // the horse has no face 4
      const plat::Rect& slot = r.face.m_rcScreen;
      const plat::Rect drawn{slot.left, slot.top, slot.left + gc_ImgLib.GetWidth(r.face.m_nImage),
                             slot.top + gc_ImgLib.GetHeight(r.face.m_nImage)};
      EXPECT_GT(drawn.bottom, drawn.top);
      EXPECT_TRUE(inside(drawn, slot)) << drawn.right - slot.left << " x " << drawn.bottom - slot.top;
      EXPECT_TRUE(inside(slot, r.row.m_rcScreen));
    }
  }
  // The life meter of a row lies inside it too.
  EXPECT_TRUE(inside(gc_GuiPartnerColumn.m_Life[0].m_rcScreen, gc_GuiPartnerColumn.m_PartnerBackImg.m_rcScreen));
  EXPECT_TRUE(inside(gc_GuiPartnerColumn.m_HorseLife.m_rcScreen, gc_GuiPartnerColumn.m_HorseBackImg.m_rcScreen));
}

// The play screen's bars, the talk and the little faces from the sample tree.
TEST_F(SampleScreensTest, TheBarTheColumnAndTheTalkShowTheirPictures) {
  GuiHud::InitAll();
  EXPECT_EQ(DebugLogText(), "");
  GuiHud::MoveAll(plat::Rect{0, 0, W, H});
  GuiHud::ShowBars();
  EXPECT_EQ(gc_GuiBottom.GetBarHeight(), 80);
  std::fill(m_screen.begin(), m_screen.end(), 0);
  gc_GuiBottom.Draw();
  EXPECT_EQ(Px(400, 520), MakeColor16(200, 150, 80));  // the bar's bronze edge
  EXPECT_EQ(Px(400, 500), 0);

  gc_GuiColumn.LoadFace(0);
  EXPECT_STREQ(gc_GuiColumn.m_szFaceFile, "face00.mpc");
  EXPECT_NE(gc_GuiColumn.m_PlayerFace.m_nImage, 0);

  LoadMap("town.map");
  ClearDebugLog();
  gc_GuiDialog.Talk("ElderTalk");
  ASSERT_FALSE(gc_GuiDialog.IsFinished());
  EXPECT_NE(gc_GuiDialog.m_Head1.m_nImage, 0);
  gc_GuiDialog.Abort();
  FreeMap();
  GuiHud::HideBars();
  EXPECT_EQ(DebugLogText(), "");
}
