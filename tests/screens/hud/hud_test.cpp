// The HUD: routing by the script and the player's input switch, the hot keys, the drop on the
// map (what the player does with the dropped item is the player's tests' concern: here the
// release that drops lets go of the carried item), and the duel's question box.
#include "screens/hud/hud.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/shell/gamestate.h"
#include "screens/hud/dialog.h"
#include "screens/hud/duelword.h"
#include "screens/messages/memo.h"
#include "tests/screens/hud/hud_root.h"

namespace {

class HudTest : public HudRootTest {
 protected:
  void SetUp() override {
    HudRootTest::SetUp();
    OpenBottom();
    GameState = PrevGameState = GS_PLAY;
  }
  void TearDown() override {
    gc_GuiDialog.Abort();
    HudRootTest::TearDown();
  }
  static void Send(uint32_t code, uint32_t p1 = 0, uint32_t p2 = 0) {
    TMessage m{0, code, p1, p2, 0};
    GuiHud::Dispatch(&m);
  }
};

TEST_F(HudTest, WhileAScriptRunsOrInputIsOffKeysReachOnlyTheDialog) {
  Write("script/common/talk.txt", "Return;\r\n");
  SetDataDir("\\script\\common");
  gc_Player.m_Goods.Item(93)->KindSlot = 6;  // a bow to change to
  struct Case {
    int busy;
    uint32_t canInput;
    bool reachesBar;
  };
  for (const Case& c : {Case{1, 1, false}, Case{0, 0, false}, Case{0, 1, true}}) {
    SCOPED_TRACE(c.busy * 10 + c.canInput);
    // A queued script is opened at once and waits there for the next frame to run it.
    if (c.busy) gc_ScriptRunner.Push("talk.txt");
    ASSERT_EQ(gc_ScriptRunner.IsBusy(), c.busy);
    gc_Player.m_bCanInput = c.canInput;
    gc_Player.m_sWeapon = 1;
    GameState = GS_PLAY;
    gc_GuiDialog.Say("Hi");
    Send(12, 30);  // A: the bow
    Send(12, 23);  // I: the goods screen
    EXPECT_EQ(gc_Player.m_sWeapon, c.reachesBar ? 3 : 1);
    EXPECT_EQ(GameState, c.reachesBar ? GS_PANEL : GS_PLAY);
    // The dialog hears the keys only when the bar does not: the first shows the rest of the
    // line, the second ends it.
    EXPECT_EQ(gc_GuiDialog.IsFinished(), !c.reachesBar);
    gc_GuiDialog.Abort();
    gc_ScriptRunner.End();
  }
}

TEST_F(HudTest, HotKeysOpenThePanelsUnlessShiftIsHeldOrADuelIsOn) {
  struct Case {
    uint32_t key, mods;
    int duel;
    int state;
  };
  const Case cases[] = {
      {23, 0, 0, GS_PANEL}, {23, 1, 0, GS_PLAY}, {1, 0, 0, GS_PANEL},  {46, 0, 0, GS_PANEL},
      {46, 1, 0, GS_PLAY},  {23, 0, 1, GS_PLAY}, {1, 0, 1, GS_PLAY},   {46, 0, 1, GS_PLAY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key * 100 + c.mods * 10 + c.duel);
    GameState = GS_PLAY;
    g_dwDuelMode = static_cast<uint32_t>(c.duel);
    gc_MsgQueue.Flush();
    Send(12, c.key, c.mods);
    EXPECT_EQ(GameState, c.state);
    // The panels are told the world stopped.
    const std::vector<uint32_t> codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 104u), c.state == GS_PANEL ? 1 : 0);
  }
}

// Space has no condition: with any modifier held (Shift 1, Ctrl 2, Alt 4) it acts as well.
TEST_F(HudTest, SpaceClosesTheMemoAndHidesTheLittleMap) {
  for (uint32_t modifiers : {0u, 1u, 2u, 4u, 7u}) {
    SCOPED_TRACE(modifiers);
    TOption::ShowLittleMap = 1;
    gc_GuiBottom.SetMapToggle(1);
    gc_GuiMemo.Open();
    Send(12, 57, modifiers);
    EXPECT_EQ(TOption::ShowLittleMap, 0);
    EXPECT_EQ(gc_GuiBottom.m_LMapBtn.m_dwState, 0u);
    EXPECT_FALSE(gc_GuiMemo.IsOpen());
  }
}

TEST_F(HudTest, AReleaseOverTheWorldDropsTheCarriedItemButNotOverTheBar) {
  struct Case {
    int x, y;
    uint16_t kind;
    bool drops;
  };
  const Case cases[] = {
      {400, 200, 8, true},    // the world
      {400, 560, 8, false},   // the bar
      {400, 200, 11, false},  // a carried second word of 11 never drops
  };
  uint32_t held = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    held = 1;
    gc_Mouse.m_nDragPic = 5;
    gc_Mouse.m_wDragItem = 85;
    gc_Mouse.m_wDragKind = c.kind;
    gc_Mouse.m_pDragHeld = &held;
    Send(21, static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y));
    EXPECT_EQ(gc_Mouse.m_nDragPic, c.drops ? 0 : 5);
    EXPECT_EQ(held, c.drops ? 0u : 1u);
  }
  // The drag's end takes the picture off the cursor without a drop.
  Send(105);
  EXPECT_EQ(gc_Mouse.m_nDragPic, 0);
  EXPECT_EQ(gc_Mouse.m_wDragItem, 0);
  EXPECT_EQ(held, 0u);
  gc_Mouse.m_pDragHeld = nullptr;
}

class DuelWordTest : public HudRootTest {
 protected:
  void SetUp() override {
    HudRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Init").Key("Left", 0).Key("Top", 0).Key("Right", 201).Key("Bottom", 101);
    ini.Section("OK").Key("Left", 20).Key("Top", 60).Key("Right", 80).Key("Bottom", 90);
    ini.Section("CANCEL").Key("Left", 120).Key("Top", 60).Key("Right", 180).Key("Bottom", 90);
    Write("ini/ui/duel/DialogWord.ini", ini.Text());
    gc_GuiDuelWord.Init();
  }
};

TEST_F(DuelWordTest, TheBoxCentresAndAnswersByTheArea) {
  gc_GuiDuelWord.CenterAt(400, 300);
  EXPECT_EQ(gc_GuiDuelWord.m_nLeft, 300);
  EXPECT_EQ(gc_GuiDuelWord.m_nRight, 501);
  EXPECT_EQ(gc_GuiDuelWord.m_nTop, 250);
  EXPECT_EQ(gc_GuiDuelWord.m_nBottom, 351);

  struct Case {
    uint32_t code, p1, p2;
    bool shown;
    std::vector<uint32_t> posted;
  };
  const Case cases[] = {
      {21, 350, 330, false, {800}},  // OK
      {21, 450, 330, false, {801}},  // CANCEL
      {21, 400, 270, false, {}},     // in the box, outside both areas
      {21, 100, 100, true, {}},      // outside the box
      {12, 1, 0, false, {801}},      // Esc
      {12, 30, 0, true, {}},         // another key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1);
    gc_GuiDuelWord.SetText("?");
    gc_GuiDuelWord.HandleMessage(TMessage{0, c.code, c.p1, c.p2, 0});
    EXPECT_EQ(gc_GuiDuelWord.m_bShown != 0, c.shown);
    EXPECT_EQ(Codes(), c.posted);
  }
}

TEST_F(DuelWordTest, MessagesBehindTheClosingOneStayQueued) {
  gc_GuiDuelWord.CenterAt(400, 300);
  gc_GuiDuelWord.SetText("?");
  Post(0, 12, 1);
  Post(0, 12, 30);
  gc_GuiDuelWord.PumpInput();
  EXPECT_FALSE(gc_GuiDuelWord.m_bShown);
  const std::vector<TMessage> left = Posted();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].p1, 30u);
  EXPECT_EQ(left[1].message, 801u);
}

}  // namespace
