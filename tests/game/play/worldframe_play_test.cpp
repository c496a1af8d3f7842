// The frames of the panels over the sample town, played in process on the presented frames: the
// screens that cover the whole screen (save, load, the barracks) are cleared and drawn once a
// frame; the world under the panels holds nothing that only passed over it before they came up
// (an item tip, a button's hover frame, the selection box, the message line, the dialog), and
// drawing it at rest steps nothing of it (the little map's markers and blink, the timer's
// blink); a panel a script opens right after loading a map stands over the new map; and every
// panel state settles its look from blends the log heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "characters/player/player.h"
#include "engine/display/ddraw.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "gui/controls/button.h"
#include "platform/video.h"
#include "screens/boxes/selection.h"
#include "screens/boxes/yesno.h"
#include "screens/goods/goods.h"
#include "screens/goods/iteminfo.h"
#include "screens/hud/bottom.h"
#include "screens/hud/dialog.h"
#include "screens/hud/hud.h"
#include "screens/hud/timer.h"
#include "screens/messages/message.h"
#include "screens/option/optionscreen.h"
#include "screens/panels/panel.h"
#include "screens/panels/panels.h"
#include "screens/shops/soldiershop.h"
#include "screens/system/saveload.h"
#include "screens/system/systemscreens.h"
#include "tests/game/play/town_play.h"
#include "tests/support/test_support.h"
#include "world/littlemap/littlemap.h"
#include "world/map/map.h"

namespace {

constexpr uint8_t kEsc = 1;
constexpr uint8_t kStateKey = 46;  // C: the state screen
// Off the panels' and the HUD's buttons and boxes, where the pointer rests while a frame is read.
constexpr int kRestX = 250, kRestY = 450;

// The presented frame's RGB bytes with the cursor's 24 x 24 box at the resting place left out
// (its frames take turns with time).
std::vector<uint8_t> Presented() {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!plat::ReadPresentedFrame(rgb, w, h)) return {};
  for (int y = kRestY; y < kRestY + 24 && y < h; ++y)
    for (int x = kRestX; x < kRestX + 24 && x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb[(size_t(y) * w + x) * 3 + c] = 0;
  return rgb;
}

// Pixels that differ between two frames (-1 for frames of different sizes).
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 3) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
  return n;
}

// The columns and the rows of an 800 x 600 frame that are black from end to end.
int BlackLines(const std::vector<uint8_t>& rgb) {
  constexpr size_t w = 800, h = 600;
  std::vector<bool> litColumn(w), litRow(h);
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x)
      if (rgb[(y * w + x) * 3] || rgb[(y * w + x) * 3 + 1] || rgb[(y * w + x) * 3 + 2]) litColumn[x] = litRow[y] = true;
  return static_cast<int>(std::count(litColumn.begin(), litColumn.end(), false) +
                          std::count(litRow.begin(), litRow.end(), false));
}

// The panels' frame as the panel state draws it by its rule for the screens that cover the whole
// screen: the panel origin cleared, every open panel drawn once in the panels' order, the
// pointer; presented.
std::vector<uint8_t> ClearedAndDrawnOnce() {
  using namespace GuiPanels;
  DirectDraw::SetClipRect(Origin());
  DirectDraw::Clear(0);
  if (!DirectDraw::Lock(nullptr)) return {};
  for (int id : {kSystem, kSys, kState, kEquip, kHorseEquip, kGoods, kOption, kSaveLoad, kBuySell, kHorseBuySell,
                 kSoldierBuySell, kSmelt, kItemInfo, kMessage, kYesNo})
    if (GuiPanel* p = Panel(id)) p->Draw();
  gc_Mouse.Draw();
  DirectDraw::Unlock();
  DirectDraw::Present();
  return Presented();
}

// The pointer moved to (x, y) over the play screen through the input queue and the play screen's
// own pump (the hero's hover, the HUD), without a step of the world.
void HoverAt(int x, int y) {
  gc_MsgQueue.Post(0, 27, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  gc_Game.PumpMessages();
}

// The pointer over the first point of the view, scanned row by row, where lit holds: whether
// one was found.
bool HoverWhere(const std::function<bool()>& lit) {
  for (int y = 40; y < 500; y += 8)
    for (int x = 8; x < 792; x += 8) {
      HoverAt(x, y);
      if (lit()) return true;
    }
  HoverAt(kRestX, kRestY);
  return false;
}

class WorldFramePlayTest : public TownPlayTest {
 protected:
  void SetUp() override {
    TownPlayTest::SetUp();
    // Every panel frame drawn: none skipped for the rate.
    m_autoSkip = TOption::AutoSkipFrm;
    TOption::AutoSkipFrm = 0;
    gc_Game.m_sSkipTarget = 0;
  }
  void TearDown() override {
    TOption::AutoSkipFrm = m_autoSkip;
    TownPlayTest::TearDown();
  }
  // The play screen's drawn frame, presented, without a step of the world.
  static void DrawPlayFrame() {
    gc_Game.DrawScene();
    DirectDraw::Flip();
  }
  // The panels of `open` brought up over the world as the play screen's hot keys bring them up,
  // and one panel frame drawn, without a step of the world.
  static void BringUp(void (*open)()) {
    SetGameState(GS_PANEL);
    open();
    GuiPanels::DrawFrame();
  }
  // Every panel closed and the play state back, as the panels' close buttons leave them.
  static void TakeDown() {
    GuiPanels::CloseAll();
    SetGameState(GS_PLAY);
  }

  int m_autoSkip = 0;
};

// The save and load screens and the barracks cover the whole screen: each frame is the panels
// cleared and drawn once, the first one and the later ones, also after the pointer went over
// their lists and buttons. The barracks' picture fills the screen: the clearing leaves no black
// band beside it (the save screen's rows stand on the black it is cleared to).
TEST_F(WorldFramePlayTest, TheWholeScreenPanelsAreClearedAndDrawnOnceAFrame) {
  struct Case {
    const char* name;
    std::function<void(WorldFramePlayTest&)> open;
    std::function<bool()> shown;
    bool pictured = false;  // its picture covers the screen
  };
  const Case cases[] = {
      {"save",
       [](WorldFramePlayTest& t) {
         t.Key(kEsc);
         t.Click(396, 16);  // the tab bar's system tab: the game menu
         t.Click(Middle(gc_GuiSys.m_Save.m_rcScreen));
       },
       [] { return gc_GuiSaveLoad.IsOpen(); }},
      {"load",
       [](WorldFramePlayTest& t) {
         t.Key(kEsc);
         t.Click(396, 16);
         t.Click(Middle(gc_GuiSys.m_Load.m_rcScreen));
       },
       [] { return gc_GuiSaveLoad.IsOpen(); }},
      {"barracks", [](WorldFramePlayTest& t) { ASSERT_TRUE(t.RunScript({"BuySoldier(\"barracks.ini\");"})); },
       [] { return gc_SoldierBuySell.IsOpen(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*this);
    ASSERT_TRUE(c.shown());
    ASSERT_EQ(GameState, GS_PANEL);
    plat::FeedPointer(kRestX, kRestY);
    Play(1);
    const std::vector<uint8_t> first = Presented();
    ASSERT_EQ(first.size(), 800u * 600 * 3);
    if (c.pictured) {
      EXPECT_EQ(BlackLines(first), 0) << "no black band";
    }
    EXPECT_EQ(Differing(first, ClearedAndDrawnOnce()), 0) << "the first frame";
    // The pointer across the screen and back to its rest.
    for (int k = 0; k < 12; ++k) {
      plat::FeedPointer(k * 67 % 800, k * 53 % 600);
      Play(1);
    }
    plat::FeedPointer(kRestX, kRestY);
    Play(3);
    const std::vector<uint8_t> later = Presented();
    EXPECT_EQ(Differing(later, ClearedAndDrawnOnce()), 0) << "a later frame";
    EXPECT_EQ(Differing(later, first), 0);
    TakeDown();
    Play(2);
  }
}

// What only passes over the world (a tip, a hover frame, the outline of a person, of goods on the
// ground or of a thing, the goods' label, the selection box, the message line, the dialog) drawn
// in the play screen's last frame before the goods or the state screen comes up, and gone once
// the panels stand: their frame is the frame over the same world where it was never shown. The
// hover on a person, goods or a thing stays set under the panels.
TEST_F(WorldFramePlayTest, WhatPassedOverTheWorldStaysOutOfTheWorldUnderThePanels) {
  struct Case {
    const char* name;
    std::function<void()> show;  // shown, then the play screen's frame drawn with it
    std::function<void()> hide;  // taken down while the panels stand
  };
  const auto drawn = [] { DrawPlayFrame(); };
  const Case cases[] = {
      {"an item tip",
       [&] {
         gc_GuiItemInfo.ShowText("\xB4\xFA\xB8\xD5\xAA\xBA\xB4\xA3\xA5\xDC", 300, 420);  // 測試的提示
         drawn();
       },
       [] { gc_GuiItemInfo.Close(); }},
      {"a hover frame",
       [&] {
         const auto at = Middle(gc_GuiBottom.m_InfoBtn.m_rcScreen);
         TMessage move{0, 27, static_cast<uint32_t>(at.first), static_cast<uint32_t>(at.second), 0};
         GuiHud::Dispatch(&move);
         ASSERT_EQ(gc_GuiBottom.m_InfoBtn.m_bTracking, 1u);
         drawn();
       },
       [] {
         TMessage away{0, 27, kRestX, kRestY, 0};
         GuiHud::Dispatch(&away);
       }},
      {"a person's outline",
       [&] {
         ASSERT_TRUE(HoverWhere([] { return gc_Player.m_sNpcIdx > 0; })) << "a person under the pointer";
         drawn();
       },
       [] {}},
      {"goods on the ground, outlined and labelled",
       [&] {
         ASSERT_TRUE(HoverWhere([] { return gc_Player.m_sGoodsIdx > 0; })) << "goods under the pointer";
         drawn();
       },
       [] {}},
      {"a thing's outline",
       [&] {
         ASSERT_TRUE(HoverWhere([] { return gc_Player.m_sObjIdx > 0; })) << "a thing under the pointer";
         drawn();
       },
       [] {}},
      {"the selection box",
       [] {
         gc_GuiSelection.Clear();
         gc_GuiSelection.SetOption(0, "\xB6\x52\xAA\x46\xA6\xE8");  // 買東西
         gc_GuiSelection.SetOption(1, "\xC2\xF7\xB6\x7D");          // 離開
         gc_GuiSelection.Run(0);
         ASSERT_EQ(GameState, GS_SELECTION);
         DrawPlayFrame();
       },
       [] {
         gc_GuiSelection.Close();
         gc_GuiSelection.FreeOptions();
       }},
      {"the message line",
       [&] {
         gc_GuiMessage.ShowLine("\xA4\xA3\xA4\xB9\xB3\x5C\xB6\x5D\xB0\xCA");  // 不允許跑動
         drawn();
       },
       [] { gc_GuiMessage.Close(); }},
      {"the dialog",
       [&] {
         gc_GuiDialog.Say("\xA7\x41\xA6\x6E");  // 你好
         drawn();
       },
       [] { gc_GuiDialog.Abort(); }},
  };
  // By the pond, where the elder stands, with the town's things (a chest among them) and a sword
  // the hero takes and throws down beside him; the message line of the throw taken down.
  std::error_code copied;
  ASSERT_TRUE(std::filesystem::copy_file(m_root.path() + "/ini/GameInit/town.obj",
                                         m_root.path() + "/Save/Game/town.obj",
                                         std::filesystem::copy_options::overwrite_existing, copied));
  ASSERT_TRUE(RunScript({"LoadObj(\"town.obj\");", "SetPlayerPos(27, 32);", "AddGoods(1);", "ThrowGoods(1);"}));
  gc_GuiMessage.Close();
  plat::FeedPointer(kRestX, kRestY);
  Play(4);
  for (void (*open)() : {GuiPanels::OpenGoodsScreen, GuiPanels::OpenStateScreen}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Never shown: the panels over the world as it stands.
      DrawPlayFrame();
      const std::vector<uint8_t> world = Presented();
      BringUp(open);
      GuiPanels::DrawFrame();
      const std::vector<uint8_t> never = Presented();
      TakeDown();
      // Shown in the last frame before the panels, over the same world.
      c.show();
      EXPECT_GT(Differing(Presented(), world), 100) << "it is drawn over the world";
      BringUp(open);
      c.hide();
      GuiPanels::DrawFrame();
      EXPECT_EQ(Differing(Presented(), never), 0);
      TakeDown();
      HoverAt(kRestX, kRestY);
    }
  }
}

// A script that loads a map and opens a shop in the same step: the shop stands over the new map,
// as it does when opened over that map later, not over the last frame of the old one.
TEST_F(WorldFramePlayTest, AShopOpenedRightAfterAMapLoadStandsOverTheNewMap) {
  plat::FeedPointer(kRestX, kRestY);
  const auto shop = [this](std::initializer_list<const char*> lines) {
    EXPECT_TRUE(RunScript(lines));
    EXPECT_EQ(GameState, GS_PANEL);
    Play(2);
    std::vector<uint8_t> frame = Presented();
    TakeDown();
    Play(4);
    return frame;
  };
  const std::vector<uint8_t> overTown = shop({"SellGoods(\"grocer.ini\");"});
  const std::vector<uint8_t> atLoad = shop({"LoadMap(\"field.map\");", "SellGoods(\"grocer.ini\");"});
  const std::vector<uint8_t> overField = shop({"SellGoods(\"grocer.ini\");"});
  const int townToField = Differing(overTown, overField);
  ASSERT_GT(townToField, 10000) << "the world shows through the shop";
  EXPECT_LT(Differing(atLoad, overField), townToField / 10);
}

// The world drawn at rest as the goods screen comes up steps nothing of it: the little map's
// markers in the screen's footprint stay unused, its cells as explored as they were and its
// blink where it stood, and the countdown's warning blink too.
TEST_F(WorldFramePlayTest, TheWorldDrawnAtRestUnderThePanelsStepsNothing) {
  const int shown = TOption::ShowLittleMap;
  for (int show : {1, 0}) {
    SCOPED_TRACE(show);
    TOption::ShowLittleMap = show;
    Play(2);
    ASSERT_TRUE(LittleMap.HasPicture());
    uint8_t* mask = LittleMap.Mask();
    const size_t cells = size_t(LittleMap.GetWidth()) * size_t(LittleMap.GetHeight());
    std::fill(mask, mask + cells, uint8_t(show ? LittleMap::kMarkRed : LittleMap::kUnexplored));
    const std::vector<uint8_t> marks(mask, mask + cells);
    const int blink = LittleMap.GetBlinkCounter();
    gc_Timer.Start(15, "");  // under 20 seconds: the warning blinks
    gc_Timer.m_sBlink = 7;
    // A step of the camera, after which a hidden little map explores the footprint it draws.
    Map.MoveCamera(4, 0);
    BringUp(GuiPanels::OpenGoodsScreen);
    EXPECT_TRUE(std::equal(marks.begin(), marks.end(), mask));
    EXPECT_EQ(LittleMap.GetBlinkCounter(), blink);
    EXPECT_EQ(gc_Timer.m_sBlink, 7);
    TakeDown();
    gc_Timer.Stop();
    Map.MoveCamera(-4, 0);
  }
  TOption::ShowLittleMap = shown;
}

// The centres of the visible, enabled buttons in a control tree, each place once.
void ButtonsOf(const TvWindow* w, std::vector<std::pair<int, int>>& at) {
  for (; w; w = w->m_pNext) {
    if (!w->m_bVisible) continue;
    const plat::Rect& r = w->m_rcScreen;
    const std::pair<int, int> middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (dynamic_cast<const TvButton*>(w) && w->m_bEnabled && middle.first >= 0 && middle.first < 800 &&
        middle.second >= 0 && middle.second < 600 && std::find(at.begin(), at.end(), middle) == at.end())
      at.push_back(middle);
    ButtonsOf(w->m_pBackChild, at);
    ButtonsOf(w->m_pFrontChild, at);
  }
}

// A walk over n places that goes straight from each to each other at least once (in one
// direction or the other), starting at the first.
std::vector<int> EveryPairWalk(int n) {
  if (n <= 0) return {};
  std::vector<std::vector<bool>> gone(size_t(n), std::vector<bool>(size_t(n), false));
  std::vector<int> walk{0};
  int at = 0;
  for (int left = n * (n - 1) / 2; left > 0;) {
    int next = -1;
    for (int j = 0; j < n && next < 0; ++j)
      if (j != at && !gone[at][j]) next = j;
    if (next >= 0) {
      gone[at][next] = gone[next][at] = true;
      --left;
    } else {
      // Every pair of this place walked: on to one with a pair left.
      for (int i = 0; i < n && next < 0; ++i)
        for (int j = 0; j < n && next < 0; ++j)
          if (i != j && !gone[i][j]) next = i;
    }
    walk.push_back(next);
    at = next;
  }
  return walk;
}

// Every panel state over the town settles its look from blends the log heard: in each, the
// pointer swept over the screen, then hopping in one frame from each button of each open panel
// straight to each other; with GAME_CHECK_BLENDS every frame that settles anew settles both from
// the log and by drawing the panels again and again, and a frame where the two differ writes how
// many pixels they differ in to debug.txt. The states are the ways the player brings the panels
// up, and between them they open every panel of the hub's slots.
TEST_F(WorldFramePlayTest, EveryPanelStateSettlesFromBlendsTheLogHeard) {
  const testing_support::ScopedEnv check("GAME_CHECK_BLENDS", "1");
  struct Case {
    const char* name;
    std::function<void(WorldFramePlayTest&)> open;
  };
  const auto goods = [](WorldFramePlayTest& t) { t.Key(kEsc); };
  const auto gameMenu = [](WorldFramePlayTest& t) {
    t.Key(kEsc);
    t.Click(Middle(gc_GuiSystem.m_System.m_rcScreen));
  };
  const auto menuButton = [gameMenu](TvButton& button) {
    return [gameMenu, &button](WorldFramePlayTest& t) {
      gameMenu(t);
      t.Click(Middle(button.m_rcScreen));
    };
  };
  const Case cases[] = {
      {"goods", goods},
      {"state", [](WorldFramePlayTest& t) { t.Key(kStateKey); }},
      {"state from the goods screen's tab",
       [goods](WorldFramePlayTest& t) {
         goods(t);
         t.Click(Middle(gc_GuiSystem.m_Attrib.m_rcScreen));
       }},
      {"goods from the state screen's tab",
       [](WorldFramePlayTest& t) {
         t.Key(kStateKey);
         t.Click(Middle(gc_GuiSystem.m_Equip.m_rcScreen));
       }},
      {"game menu", gameMenu},
      {"option", menuButton(gc_GuiSys.m_Option)},
      {"save", menuButton(gc_GuiSys.m_Save)},
      {"load", menuButton(gc_GuiSys.m_Load)},
      {"goods with the message line",
       [goods](WorldFramePlayTest& t) {
         goods(t);
         gc_GuiMessage.ShowLine("\xA4\xA3\xA4\xB9\xB3\x5C\xB6\x5D\xB0\xCA");  // 不允許跑動
       }},
      {"goods with an item tip",
       [goods](WorldFramePlayTest& t) {
         goods(t);
         gc_GuiItemInfo.ShowText("\xB4\xFA\xB8\xD5\xAA\xBA\xB4\xA3\xA5\xDC", 300, 420);  // 測試的提示
       }},
      {"goods with the yes/no box",
       [goods](WorldFramePlayTest& t) {
         goods(t);
         gc_GuiYesNo.Open(1, "\xBD\x54\xA9\x77\xB6\xDC\xA1\x48");  // 確定嗎？
         t.Play(1);
       }},
      {"goods over the selection box",
       [](WorldFramePlayTest& t) {
         gc_GuiSelection.Clear();
         gc_GuiSelection.SetOption(0, "\xB6\x52\xAA\x46\xA6\xE8");  // 買東西
         gc_GuiSelection.SetOption(1, "\xC2\xF7\xB6\x7D");          // 離開
         gc_GuiSelection.Run(0);
         t.Play(1);
         BringUp(GuiPanels::OpenGoodsScreen);
         gc_GuiSelection.Close();
         gc_GuiSelection.FreeOptions();
       }},
      {"grocer", [](WorldFramePlayTest& t) { ASSERT_TRUE(t.RunScript({"SellGoods(\"grocer.ini\");"})); }},
      {"stable", [](WorldFramePlayTest& t) { ASSERT_TRUE(t.RunScript({"BuyHorse(\"stable.ini\");"})); }},
      {"smithy", [](WorldFramePlayTest& t) { ASSERT_TRUE(t.RunScript({"Smelt(\"\");"})); }},
      {"barracks", [](WorldFramePlayTest& t) { ASSERT_TRUE(t.RunScript({"BuySoldier(\"barracks.ini\");"})); }},
      {"the goods screen's horse tab",
       [goods](WorldFramePlayTest& t) {
         ASSERT_TRUE(t.RunScript({"AddHorse(1);"}));
         goods(t);
         t.Click(Middle(gc_GuiGoods.m_Horse.m_rcScreen));
       }},
  };
  std::vector<bool> opened(GuiPanels::kPanelCount);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDebugLog();
    plat::FeedPointer(kRestX, kRestY);
    c.open(*this);
    ASSERT_TRUE(GameState == GS_PANEL || GameState == GS_YESNO) << GameState;
    std::vector<std::pair<int, int>> path;
    for (int k = 0; k < 24; ++k) path.emplace_back(k * 67 % 800, k * 53 % 600);
    for (int id = 0; id < GuiPanels::kPanelCount; ++id) {
      GuiPanel* panel = GuiPanels::Panel(id);
      // The item tip's slot stands for the tip, which keeps its own open flag.
      const bool open = panel && (id == GuiPanels::kItemInfo ? gc_GuiItemInfo.IsOpen() : panel->IsOpen());
      if (!open) continue;
      opened[size_t(id)] = true;
      std::vector<std::pair<int, int>> buttons;
      ButtonsOf(&panel->m_Window, buttons);
      for (int b : EveryPairWalk(int(buttons.size()))) path.push_back(buttons[size_t(b)]);
    }
    for (const auto& [x, y] : path) {
      plat::FeedPointer(x, y);
      Play(1);
    }
    plat::FeedPointer(kRestX, kRestY);
    Play(2);
    EXPECT_EQ(DebugLogText().find("Blends unheard"), std::string::npos) << DebugLogText();
    gc_GuiMessage.Close();
    gc_GuiItemInfo.Close();
    TakeDown();
    Play(2);
  }
  for (int id = 0; id < GuiPanels::kPanelCount; ++id) {
    if (GuiPanels::Panel(id)) {
      EXPECT_TRUE(opened[size_t(id)]) << "no case opens the panel of slot " << id;
    }
  }
}

}  // namespace

// A see-through panel shows its settled look from its first frame without drawing the panels
// over and over: a frame whose pointer lights something new draws the open panels at most twice,
// a frame where nothing changed draws them once, and the pointer back at rest gives the first
// frame again.
TEST_F(WorldFramePlayTest, APointerOverThePanelsDrawsThemAtMostTwiceAFrame) {
  struct Case {
    const char* name;
    std::function<void(WorldFramePlayTest&)> open;
  };
  const Case cases[] = {
      {"goods", [](WorldFramePlayTest&) { BringUp(GuiPanels::OpenGoodsScreen); }},
      {"state", [](WorldFramePlayTest&) { BringUp(GuiPanels::OpenStateScreen); }},
      {"game menu",
       [](WorldFramePlayTest& t) {
         t.Key(kEsc);
         t.Click(396, 16);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*this);
    ASSERT_EQ(GameState, GS_PANEL);
    plat::FeedPointer(kRestX, kRestY);
    Play(2);
    const std::vector<uint8_t> first = Presented();
    int draws = GuiPanels::PanelDraws();
    Play(1);
    EXPECT_EQ(GuiPanels::PanelDraws() - draws, 1) << "a frame where nothing changed";
    int most = 0;
    for (int k = 0; k < 24; ++k) {
      plat::FeedPointer(k * 67 % 800, k * 53 % 600);
      draws = GuiPanels::PanelDraws();
      Play(1);
      const int drawn = GuiPanels::PanelDraws() - draws;
      EXPECT_LE(drawn, 2) << k;
      most = std::max(most, drawn);
    }
    EXPECT_EQ(most, 2) << "the pointer lit nothing on the way";
    plat::FeedPointer(kRestX, kRestY);
    Play(3);
    EXPECT_EQ(Differing(Presented(), first), 0);
    TakeDown();
    Play(2);
  }
}
