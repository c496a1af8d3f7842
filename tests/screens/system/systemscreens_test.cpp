// The panel tab bar and the game menu: what each message does with and without the full flag,
// the quit fade, and a quit cut short by a key that closes the panels.
#include "screens/system/systemscreens.h"

#include <gtest/gtest.h>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/input/mouse.h"
#include "engine/shell/option.h"
#include "tests/screens/screens_root.h"

namespace {

// A panel that only opens and closes, standing in a slot the test watches.
class StubPanel : public GuiPanel {};

// A character standing in the world, which the play object's clear removes.
constexpr int kStander = 7;

class SystemScreensTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    for (const char* tab : {"Equip.ini", "Attrib.ini", "System.ini"})
      ScreenLayout("system", tab, writers::CheckBtnIni{.rect = {0, 0, 16, 16}, .ctrlStyle = 1});
    for (const char* b : {"Restore.ini", "HorseDown.ini", "HorseUp.ini"})
      ScreenLayout("system", b, writers::TrackBtnIni{.rect = {0, 0, 16, 16}});
    for (const char* b : {"NewGame.ini", "Load.ini", "Save.ini", "Option.ini", "Quit.ini"})
      ScreenLayout("sys", b, writers::TrackBtnIni{.rect = {0, 0, 16, 16}});
    for (int id : {GuiPanels::kState, GuiPanels::kGoods, GuiPanels::kEquip, GuiPanels::kHorseEquip})
      g_PanelSlots[id] = &m_stubs[id];
    gc_GuiSystem.Init();
    gc_GuiSys.Init();
    m_horse = gc_Player.m_sHorseIdx;
    gc_Player.m_sHorseIdx = -1;
    GameState = PrevGameState = GS_PANEL;
  }
  void TearDown() override {
    GuiPanels::CloseAll();
    gc_GuiSystem.SetFull(1);
    gc_Player.m_sHorseIdx = m_horse;
    g_Npc[kStander].m_sIndex = 0;
    ScreensRootTest::TearDown();
  }
  // The message through every open panel, as the hub hands it on.
  static void Send(uint32_t target, uint32_t code, uint32_t p1 = 0) {
    TMessage m{target, code, p1, 0, 0};
    gc_GuiSystem.OnCommand(&m);
    gc_GuiSys.OnCommand(&m);
  }
  bool Open(int id) const { return m_stubs[id].IsOpen(); }

  StubPanel m_stubs[GuiPanels::kPanelCount];
  int16_t m_horse = -1;
};

TEST_F(SystemScreensTest, EachMessageActsOnlyWhereTheFullFlagAllowsIt) {
  struct Case {
    const char* what;
    int full;
    uint32_t code;
    TvWindow* target;
    uint32_t key;
    bool leaves;       // back to the game, every panel closed
    bool stateScreen;  // the Attrib tab opened the state screen
    bool triesHorse0;  // the mount button tried horse slot 0
  };
  GuiSystem& s = gc_GuiSystem;
  const Case cases[] = {
      {"restore", 1, 203, &s.m_Restore, 0, true, false, false},
      {"restore beside a shop", 0, 203, &s.m_Restore, 0, true, false, false},
      {"escape", 1, 12, nullptr, 1, true, false, false},
      {"I", 1, 12, nullptr, 23, true, false, false},
      {"C", 1, 12, nullptr, 46, true, false, false},
      {"space", 1, 12, nullptr, 57, true, false, false},
      {"another key", 1, 12, nullptr, 2, false, false, false},
      {"escape beside a shop", 0, 12, nullptr, 1, false, false, false},
      {"attrib tab", 1, 701, &s.m_Attrib, 0, false, true, false},
      {"attrib tab beside a shop", 0, 701, &s.m_Attrib, 0, false, false, false},
      {"mount", 1, 203, &s.m_Mount, 0, false, false, true},
      {"mount beside a shop", 0, 203, &s.m_Mount, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState = GS_PANEL;
    gc_Player.m_sHorseIdx = -1;
    gc_GuiSystem.SetFull(c.full);
    gc_GuiSystem.Open();
    m_stubs[GuiPanels::kGoods].Open();
    Send(c.target ? c.target->m_dwId : 0, c.code, c.key);
    EXPECT_EQ(GameState == GS_PLAY, c.leaves);
    EXPECT_EQ(!gc_GuiSystem.IsOpen(), c.leaves);
    EXPECT_EQ(!Open(GuiPanels::kGoods), c.leaves || c.stateScreen);
    EXPECT_EQ(Open(GuiPanels::kState), c.stateScreen);
    EXPECT_EQ(gc_Player.m_sHorseIdx == 0, c.triesHorse0);
    GuiPanels::CloseAll();
  }
}

TEST_F(SystemScreensTest, AKeyThatWouldLeaveWaitsWhileAnItemIsCarried) {
  uint32_t held = 1;
  gc_Mouse.m_pDragHeld = &held;
  gc_GuiSystem.Open();
  Send(0, 12, 1);
  EXPECT_TRUE(gc_GuiSystem.IsOpen());
  EXPECT_EQ(GameState, GS_PANEL);
  gc_Mouse.m_pDragHeld = nullptr;
}

TEST_F(SystemScreensTest, TheTabsSwitchThePanelGroups) {
  gc_GuiSystem.Open();
  EXPECT_EQ(gc_GuiSystem.m_Equip.m_bChecked, 1u);
  Send(gc_GuiSystem.m_System.m_dwId, 701);
  EXPECT_TRUE(gc_GuiSys.IsOpen());
  EXPECT_EQ(gc_GuiSystem.m_System.m_bChecked, 1u);
  EXPECT_EQ(gc_GuiSystem.m_Equip.m_bChecked, 0u);
  Send(gc_GuiSystem.m_Equip.m_dwId, 701);
  EXPECT_FALSE(gc_GuiSys.IsOpen());
  EXPECT_TRUE(Open(GuiPanels::kGoods));
  EXPECT_TRUE(Open(GuiPanels::kEquip));
}

TEST_F(SystemScreensTest, QuitFadesOneLevelADrawnFrameThenGoesToTheTitle) {
  for (int start : {31, 4, 0}) {
    SCOPED_TRACE(start);
    GameState = GS_PANEL;
    g_Npc[kStander].m_sIndex = kStander;
    TOption::FadeLum = start;
    gc_GuiSys.Open();
    Send(gc_GuiSys.m_Quit.m_dwId, 203);
    EXPECT_EQ(TOption::Dimmed, 1);
    // No input reaches the menu while it fades.
    Send(0, 12, 1);
    Send(gc_GuiSys.m_NewGame.m_dwId, 203);
    EXPECT_EQ(GameState, GS_PANEL);
    int frames = 0;
    while (GameState != GS_TITLE && frames < 100) {
      gc_GuiSys.StepQuit();
      ++frames;
      if (GameState != GS_TITLE) {
        EXPECT_EQ(TOption::FadeLum, start - frames);
      }
    }
    EXPECT_EQ(frames, start + 1);
    EXPECT_FALSE(g_Npc[kStander].IsLive());  // the world cleared
    EXPECT_FALSE(gc_GuiSys.IsOpen());
    EXPECT_EQ(TOption::FadeLum, 31);
    EXPECT_EQ(TOption::Dimmed, 0);
  }
}

TEST_F(SystemScreensTest, AKeyThatClosesThePanelsDuringTheFadeEndsTheQuit) {
  TOption::FadeLum = 31;
  g_Npc[kStander].m_sIndex = kStander;
  gc_GuiSystem.Open();
  gc_GuiSys.Open();
  Send(gc_GuiSys.m_Quit.m_dwId, 203);
  for (int i = 0; i < 5; ++i) gc_GuiSys.StepQuit();
  ASSERT_EQ(TOption::FadeLum, 26);
  Send(0, 12, 1);  // the tab bar leaves for the game
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(TOption::Dimmed, 0);
  EXPECT_EQ(TOption::FadeLum, 31);
  // The next menu is a menu again, not the rest of the fade.
  GameState = GS_PANEL;
  gc_GuiSys.Open();
  for (int i = 0; i < 40; ++i) gc_GuiSys.StepQuit();
  EXPECT_EQ(GameState, GS_PANEL);
  EXPECT_EQ(TOption::FadeLum, 31);
  EXPECT_TRUE(g_Npc[kStander].IsLive());  // the world kept
}

TEST_F(SystemScreensTest, TheMenuButtons) {
  gc_GuiSys.Open();
  Send(gc_GuiSys.m_NewGame.m_dwId, 203);
  EXPECT_EQ(GameState, GS_NEWGAME);
  EXPECT_FALSE(gc_GuiSys.IsOpen());
  GameState = GS_PANEL;
  gc_GuiSys.Open();
  Send(0, 12, 1);
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_FALSE(gc_GuiSys.IsOpen());
}

}  // namespace
