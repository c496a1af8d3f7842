// The player's input: one table of messages and the orders they give, the hover probes, Space,
// and the developer keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/display/blit.h"
#include "game/script/scriptrunner.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/option.h"
#include "tests/characters/player/player_root.h"

namespace {

// The switches the input reads in their owners: a duel, a script that runs, the bottom bar under
// the whole screen, the developer switch of Game.ini.
void Duel() { g_dwDuelMode = 1; }
void ScriptRuns() { gc_ScriptRunner.SetState(1); }
void BarEverywhere() {
  gc_GuiBottom.m_Window.m_rcScreen = plat::Rect{0, 0, 800, 600};
  gc_GuiBottom.Open();
}
void Developer(int on) { gc_Game.SetDeveloperSwitch(on ? 1 : 0); }

class PlayerInputTest : public PlayerRootTest {
 protected:
  void SetUp() override {
    PlayerRootTest::SetUp();
    LoadPlayer();
    ASSERT_NE(gc_Player.Npc(), nullptr);
  }
  // No duel, no script, no bar over the map, no developer keys.
  static void SwitchesOff() {
    g_dwDuelMode = 0;
    gc_ScriptRunner.SetState(0);
    gc_GuiBottom.Close();
    Developer(0);
  }
  static void Send(uint32_t code, uint32_t p1, uint32_t p2 = 0, uint32_t p3 = 0) {
    gc_Player.OnEvent(TMessage{0, code, p1, p2, p3});
  }
  // The pointer moved to a screen point: the mouse's message through the input queue, handed on
  // as the play frame hands on what it pops.
  static void MoveMouse(int x, int y) {
    gc_MsgQueue.Post(0, 27, uint32_t(x), uint32_t(y));
    for (TMessage m; gc_MsgQueue.Pop(&m);) gc_Player.OnEvent(m);
  }
  // The screen point of a tile's centre.
  static std::pair<int, int> PointOf(int x, int y) {
    Map.TileToScreen(x, y);
    return {x + 32, y + 16};
  }
  // A character of a Kind and Relation on a tile.
  static int AddNpc(int kind, int relation, int x, int y, const char* script = "") {
    const int i = gc_NpcSet.FindFree();
    TNpc& n = g_Npc[i];
    n.Init(static_cast<uint16_t>(i));
    n.m_byKind = static_cast<uint8_t>(kind);
    n.m_byRelation = static_cast<uint8_t>(relation);
    std::snprintf(n.m_szScriptFile, sizeof(n.m_szScriptFile), "%s", script);
    n.PlaceAt(x, y);
    return i;
  }
};

TEST_F(PlayerInputTest, MessagesGiveOrders) {
  enum Target { kMouse, kStep, kOwn };
  struct Row {
    const char* name;
    void (*setup)(TNpc&);
    uint32_t code, p1, p2, p3;
    int order;  // -1: none
    Target target = kMouse;
    int dir = 0;
  };
  const int tx = kHeroX + 3, ty = kHeroY + 6;
  const auto [mx, my] = PointOf(tx, ty);
  const uint32_t x = uint32_t(mx), y = uint32_t(my);
  const auto none = [](TNpc&) {};
  // clang-format off
  const Row rows[] = {
      {"a press 249 ms after the last runs", [](TNpc&) { gc_Mouse.m_dwClickGap = 249; }, 22, x, y, 0, 3},
      {"a press 250 ms after the last walks", [](TNpc&) { gc_Mouse.m_dwClickGap = 250; }, 22, x, y, 0, 2},
      {"a double click without running", [](TNpc&) { gc_Mouse.m_dwClickGap = 10; gc_Player.m_bCanRun = 0; }, 22, x, y, 0, -1},
      {"a plain click walks", none, 22, x, y, 0, 2},
      {"a Shift-click runs", none, 22, x, y, 1, 3},
      {"a Shift-click without running does nothing", [](TNpc&) { gc_Player.m_bCanRun = 0; }, 22, x, y, 1, -1},
      {"a plain click without running still walks", [](TNpc&) { gc_Player.m_bCanRun = 0; }, 22, x, y, 0, 2},
      {"an Alt-click walks", none, 22, x, y, 4, 2},
      {"in run mode a click runs", [](TNpc&) { gc_Player.m_nRunMode = 1; }, 22, x, y, 0, 3},
      {"a Ctrl-click attacks", none, 22, x, y, 2, 5},
      {"a Ctrl-click without fighting does nothing", [](TNpc&) { gc_Player.m_bCanFight = 0; }, 22, x, y, 2, -1},
      {"in a duel a click does nothing", [](TNpc&) { Duel(); }, 22, x, y, 0, -1},
      {"in a duel a Shift-click does nothing", [](TNpc&) { Duel(); }, 22, x, y, 1, -1},
      {"in a duel a Ctrl-click attacks", [](TNpc&) { Duel(); }, 22, x, y, 2, 5},
      {"a click on the bottom bar does nothing", [](TNpc&) { BarEverywhere(); }, 22, x, y, 0, -1},
      {"a click outside the view does nothing", [](TNpc&) { Map.SetViewRect({0, 0, 100, 100}); }, 22, x, y, 0, -1},
      {"with input off a click does nothing", [](TNpc&) { gc_Player.m_bCanInput = 0; }, 22, x, y, 0, -1},
      {"a dead character takes no order", [](TNpc& n) { n.m_byActState = 12; }, 22, x, y, 0, -1},
      {"while a script runs a click does nothing", [](TNpc&) { ScriptRuns(); }, 22, x, y, 0, -1},
      {"a held button keeps walking", [](TNpc&) { gc_Player.m_bMouseHeld = 1; }, 23, x, y, 0, 2},
      {"a held button not pressed on the map does nothing", none, 23, x, y, 0, -1},
      {"a script stops a held attack", [](TNpc&) { ScriptRuns(); gc_Player.m_bAlwaysAttack = gc_Player.m_bMouseHeld = 1; },
       23, x, y, 0, 0, kOwn},
      {"letting go of a held attack stands", [](TNpc& n) { gc_Player.m_bAlwaysAttack = 1; n.m_byActState = 5; }, 21, x, y, 0, 0, kOwn},
      {"a right click attacks", none, 25, x, y, 0, 5},
      {"a right click without fighting does nothing", [](TNpc&) { gc_Player.m_bCanFight = 0; }, 25, x, y, 0, -1},
      {"keypad 2 walks a tile down", none, 13, 80, 0, 0, 2, kStep, 0},
      {"keypad 9 walks a tile up-right", none, 13, 73, 0, 0, 2, kStep, 5},
      {"Shift and keypad 6 run a tile right", none, 13, 77, 1, 0, 3, kStep, 6},
      {"Shift and a keypad key without running do nothing", [](TNpc&) { gc_Player.m_bCanRun = 0; }, 13, 77, 1, 0, -1},
      {"Up walks the way faced", [](TNpc& n) { n.m_byDir = 3; }, 13, 200, 0, 0, 2, kStep, 3},
      {"a key that is no direction does nothing", none, 13, 30, 0, 0, -1},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FreshPlayer();
    LoadPlayer();
    SetMouse(mx, my);
    SwitchesOff();
    Map.SetViewRect({0, 0, 800, 600});
    gc_Mouse.m_dwClickGap = 1000;
    TNpc& n = Hero0();
    r.setup(n);
    Send(r.code, r.p1, r.p2, r.p3);
    EXPECT_EQ(n.m_Order.nOrder, r.order);
    if (r.order < 0) continue;
    int ex = tx, ey = ty;
    if (r.target != kMouse) ex = kHeroX, ey = kHeroY;
    if (r.target == kStep) Map::Step(ex, ey, r.dir);
    EXPECT_EQ(std::make_pair(n.m_Order.nX, n.m_Order.nY), std::make_pair(ex, ey));
    if (r.target == kStep) {
      EXPECT_EQ(n.m_byDir, r.dir);
    }
  }
}

TEST_F(PlayerInputTest, ATargetTakesTheOrderToItsTile) {
  const int enemy = AddNpc(1, 1, kHeroX + 1, kHeroY + 8);
  const auto [x, y] = PointOf(kHeroX + 1, kHeroY + 8);
  Send(27, uint32_t(x), uint32_t(y));
  ASSERT_EQ(gc_Player.m_sNpcIdx, enemy);
  Send(22, uint32_t(x + 40), uint32_t(y), 2);  // Ctrl, beside the enemy: the attack goes to it
  EXPECT_EQ(Hero0().m_sTarget, enemy);
  EXPECT_EQ(Hero0().m_Order.nOrder, 5);
  EXPECT_EQ(std::make_pair(Hero0().m_Order.nX, Hero0().m_Order.nY), std::make_pair(kHeroX + 1, kHeroY + 8));
  // A bow with arrows aimed at an enemy gives no order, but the button counts as held: the held
  // button shoots.
  FreshPlayer();
  LoadPlayer();
  Hero0().m_byAttackType = 4;
  gc_Player.m_nArrowNum = 5;
  gc_Player.m_sNpcIdx = static_cast<int16_t>(enemy);
  Send(22, uint32_t(x), uint32_t(y));
  EXPECT_EQ(Hero0().m_Order.nOrder, -1);
  EXPECT_EQ(gc_Player.m_bMouseHeld, 1u);
}

TEST_F(PlayerInputTest, HoverFindsWhatLiesUnderTheCursor) {
  const int cx = 10, cy = 12;
  const auto [x, y] = PointOf(cx, cy);
  int below = cx, belowY = cy;
  Map::Step(below, belowY, 0);

  const int enemy = AddNpc(1, 1, below, belowY);
  Send(28, uint32_t(x), uint32_t(y));
  EXPECT_EQ(gc_Player.m_sNpcIdx, enemy);
  EXPECT_EQ(gc_Game.m_sEnemy, enemy);  // the enemy bar takes it
  EXPECT_EQ(gc_Mouse.m_wShape, 0);
  // A hen in front hides the enemy further down the line.
  AddNpc(2, 0, cx, cy);
  Send(27, uint32_t(x), uint32_t(y));
  EXPECT_EQ(gc_Player.m_sNpcIdx, 0);
  // A friend without a script is nobody; with one it is found.
  gc_NpcSet.FreeAll();
  LoadPlayer();
  const int quiet = AddNpc(0, 0, cx, cy);
  Send(27, uint32_t(x), uint32_t(y));
  EXPECT_EQ(gc_Player.m_sNpcIdx, 0);
  std::snprintf(g_Npc[quiet].m_szScriptFile, 32, "talk.txt");
  Send(27, uint32_t(x), uint32_t(y));
  EXPECT_EQ(gc_Player.m_sNpcIdx, quiet);

  // Goods: the slot and shape 1; a trap with a script: shape 2; one without hides the rest.
  Map.GetTile(cx, cy)->wGoods = 5;
  Send(27, uint32_t(x), uint32_t(y));
  EXPECT_EQ(gc_Player.m_sGoodsIdx, 5);
  EXPECT_EQ(gc_Mouse.m_wShape, 1);
  Map.SetTrapScript(3, "trap.txt");
  Map.GetTile(cx, cy)->byTrap = 3;
  Send(27, uint32_t(x), uint32_t(y));
  EXPECT_EQ(gc_Mouse.m_wShape, 2);
  Map.SetTrapScript(3, "");
  Send(27, uint32_t(x), uint32_t(y));
  EXPECT_EQ(gc_Mouse.m_wShape, 1);
  // On the bottom bar: the default shape, nothing found again.
  BarEverywhere();
  Send(27, uint32_t(x), uint32_t(y));
  EXPECT_EQ(gc_Mouse.m_wShape, 0);
  EXPECT_EQ(gc_Player.m_sGoodsIdx, 5);
}

TEST_F(PlayerInputTest, SpaceTalksToWhoStandsAhead) {
  TNpc& hero = Hero0();
  hero.m_byDir = 6;
  int x = kHeroX, y = kHeroY;
  Map::StepN(x, y, 6, 2);
  const int talker = AddNpc(0, 0, x, y, "talk.txt");
  Send(12, 57);
  EXPECT_EQ(gc_Player.m_sNpcIdx, talker);
  EXPECT_EQ(hero.m_sTarget, talker);
  EXPECT_EQ(hero.m_Order.nOrder, 2);
  EXPECT_EQ(std::make_pair(hero.m_Order.nX, hero.m_Order.nY), std::make_pair(x, y));
  // Three steps away is too far.
  LoadPlayer();
  Hero0().m_byDir = 6;
  g_Npc[talker].PlaceAt(kHeroX + 3, kHeroY);
  Send(12, 57);
  EXPECT_EQ(Hero0().m_Order.nOrder, -1);
}

TEST_F(PlayerInputTest, KeysTurnCentreAndToggle) {
  TNpc& hero = Hero0();
  hero.m_byDir = 0;
  Send(12, 203);
  EXPECT_EQ(hero.m_byDir, 7);
  Send(12, 205);
  Send(12, 205);
  EXPECT_EQ(hero.m_byDir, 1);
  Send(12, 208);
  EXPECT_EQ(hero.m_byDir, 5);
  hero.m_byActState = 2;  // walking: no turn
  Send(12, 208);
  EXPECT_EQ(hero.m_byDir, 5);
  hero.m_byActState = 0;
  const int shown = TOption::ShowLittleMap, display = Map.GetDisplayFlag();
  gc_GuiBottom.SetMapToggle(shown ? 1 : 0);
  Send(12, 15);
  EXPECT_EQ(TOption::ShowLittleMap, !shown);
  EXPECT_EQ(gc_GuiBottom.m_LMapBtn.m_dwState, !shown ? 1u : 0u);  // the bar's button follows
  EXPECT_EQ(Map.GetDisplayFlag(), !display);
  TOption::ShowLittleMap = shown;
  Map.ToggleDisplayFlag();
  Send(12, 30, 4);
  EXPECT_EQ(gc_Player.m_bAltHeld, 1u);
  Send(11, 56);
  EXPECT_EQ(gc_Player.m_bAltHeld, 0u);
}

TEST_F(PlayerInputTest, DeveloperKeysNeedTheSwitchAndShift) {
  struct Row {
    const char* name;
    int developer;
    uint32_t key, mods;
    bool (*check)();
    const char* message;  // null: none
  } rows[] = {
      {"R forbids running", 1, 19, 1, [] { return gc_Player.m_bCanRun == 0; },
       "\xA4\xA3\xA4\xB9\xB3\x5C\xB6\x5D\xB0\xCA"},
      {"R without Shift does nothing", 1, 19, 0, [] { return gc_Player.m_bCanRun == 1; }, nullptr},
      {"R without the switch does nothing", 0, 19, 1, [] { return gc_Player.m_bCanRun == 1; }, nullptr},
      {"G makes the player invincible", 1, 34, 1, [] { return gc_Player.IsInvincible() == 1; },
       "\xA5\xB4\xB6\x7D\xB5\x4C\xBC\xC4\xBC\xD2\xA6\xA1"},
      {"M gives money", 1, 50, 1, [] { return gc_Player.m_nMoney == 1100; },
       "\xC0\xF2\xB1\x6F"
       "1000 "
       "\xAA\xF7\xBF\xFA"},
      {"S gives skill points", 1, 31, 1, [] { return gc_Player.m_sSkills == 10; },
       "\xC0\xF2\xB1\x6F"
       "10 "
       "\xC2\x49\xA7\xDE\xAF\xE0"},
      {"J forbids jumping", 1, 36, 1, [] { return gc_Player.m_bCanJump == 0; }, nullptr},
      {"A heals all", 1, 30, 1,
       [] { return gc_Player.Npc()->m_nThew == 150 && gc_Player.Npc()->m_nMana == 120 && gc_Player.m_nAddBlood == 0; },
       nullptr},
      {"Q jumps to the cursor", 1, 16, 1,
       [] { return gc_Player.Npc()->m_MapX == kHeroX + 2 && gc_Player.Npc()->m_Order.nOrder == 0; }, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FreshPlayer();
    LoadPlayer();
    const auto [x, y] = PointOf(kHeroX + 2, kHeroY + 4);
    SetMouse(x, y);
    ClearShown();
    Developer(r.developer);
    Send(12, r.key, r.mods);
    EXPECT_TRUE(r.check());
    EXPECT_EQ(Shown(), r.message ? r.message : "");
  }
}

// Ctrl with 1 to 4 picks a magic on the bottom bar: the quick slot's goods stay where they are,
// while the plain number still uses them.
TEST_F(PlayerInputTest, CtrlWithANumberLeavesTheQuickSlotAlone) {
  AddGoods(1, 9, "potion");
  const int slot = gc_Player.m_Goods.Add(1, 0, 0);
  ASSERT_NE(slot, 0);
  gc_Player.MoveGoods(slot, 84);
  ASSERT_EQ(gc_Player.CountGoods(1), 1);
  Send(12, 3, 2);  // Ctrl+2
  EXPECT_EQ(gc_Player.CountGoods(1), 1);
  Send(12, 3, 0);  // 2
  EXPECT_EQ(gc_Player.CountGoods(1), 0);
}

// The pointer over an enemy, through the input queue: the enemy is the player's hover and is drawn
// outlined in the enemies' colour; hit, it flashes white; the pointer gone, it is drawn plain.
TEST_F(PlayerInputTest, TheCharacterUnderTheMouseIsOutlinedAndFlashesWhenHit) {
  WriteSprite("foe.mpc", BarSprite(8, 1));
  WriteRes("foe.ini", {{"Stand", "foe.mpc"}});
  const uint16_t friends = 0x07E0, enemies = 0xF800;
  SetPeopleBoardColors(friends, enemies);
  SetPeopleBoardColors(0, 0);  // the board hidden: only the hover outlines
  const int cx = 10, cy = 12;
  int below = cx, belowY = cy;
  Map::Step(below, belowY, 0);
  const int enemy = AddNpc(1, 1, below, belowY);
  TNpc& foe = g_Npc[enemy];
  std::snprintf(foe.m_szNpcIni, sizeof(foe.m_szNpcIni), "%s", "foe.ini");
  foe.LoadBody();
  ASSERT_NE(foe.Res().GetImage(NpcRes::kStand), 0);
  const auto drawn = [&](uint16_t colour) {
    ClearScreen(0);
    foe.Draw();
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) n += Px(x, y) == colour;
    return n;
  };
  const auto [x, y] = PointOf(cx, cy);
  MoveMouse(x, y);
  ASSERT_EQ(gc_Player.m_sNpcIdx, enemy);
  EXPECT_GT(drawn(enemies), 0);
  foe.BeHit(10, 0, 0, 0, 0, 0);
  EXPECT_GT(drawn(0xFFFF), 0) << "the flash";
  EXPECT_EQ(foe.m_sFlash, 2);
  MoveMouse(x - 200, y);
  EXPECT_EQ(gc_Player.m_sNpcIdx, 0);
  EXPECT_EQ(drawn(enemies), 0);
  SetOutlineColor(0xFFFF);
}

// A click on a townsman walks the hero to him and they talk, as the hero's character thinks frame
// by frame; the talk ends the click: the button still held and the pointer resting on him, the
// hero does not go to him again.
TEST_F(PlayerInputTest, ATalkEndsTheClickThatLedToIt) {
  WriteSprite("man.mpc", BarSprite(8, 4));
  WriteRes("heroS00.ini", {{"Stand", "man.mpc"}, {"Walk", "man.mpc"}, {"Run", "man.mpc"}});
  LoadPlayer();
  TNpc& hero = Hero0();
  ASSERT_NE(hero.Res().GetImage(NpcRes::kWalk), 0);
  // The pointer two tiles down from the hero, the townsman one more down its line.
  int px = kHeroX, py = kHeroY;
  Map::StepN(px, py, 0, 2);
  int tx = px, ty = py;
  Map::Step(tx, ty, 0);
  const int man = AddNpc(0, 0, tx, ty, "talk.txt");
  g_Npc[man].m_byDialogRadius = 1;
  const auto [x, y] = PointOf(px, py);
  MoveMouse(x, y);
  ASSERT_EQ(gc_Player.m_sNpcIdx, man);
  Send(22, uint32_t(x), uint32_t(y));
  ASSERT_EQ(hero.m_sTarget, man);
  ASSERT_EQ(gc_Player.m_bMouseHeld, 1u);
  uint32_t now = plat::TickMs();
  int frames = 0;
  for (; frames < 300 && gc_ScriptRunner.OwnerNpc() != man; ++frames) {
    plat::SetTestTick(now += 31);
    gc_NpcSet.Update();
  }
  ASSERT_EQ(gc_ScriptRunner.OwnerNpc(), man) << "they talked";
  EXPECT_EQ(gc_Player.m_sNpcIdx, 0);
  EXPECT_EQ(gc_Player.m_bMouseHeld, 0u);
  EXPECT_EQ(hero.m_sTarget, 0);
  // The pointer rests on him again (where he is now seen, the camera having followed the hero)
  // and the button is still down.
  const auto [x2, y2] = PointOf(px, py);
  Send(28, uint32_t(x2), uint32_t(y2));
  ASSERT_EQ(gc_Player.m_sNpcIdx, man);
  Send(23, uint32_t(x2), uint32_t(y2));
  EXPECT_EQ(hero.m_sTarget, 0);
  EXPECT_EQ(hero.m_Order.nOrder, -1);
}

// U with the developer switch strikes the hero down for good: he dies, and his death script runs,
// instead of walking on at Life 0.
TEST_F(PlayerInputTest, UStrikesTheHeroDownAndHisDeathRuns) {
  Write("script/common/Death.txt", "Return;\r\n");
  Developer(1);
  std::strcpy(Hero0().m_szDeathScript, "Death.txt");
  Send(12, 22, 1);
  EXPECT_EQ(Hero0().m_nLife, 0);
  // The runner has opened the death script, the hero its owner.
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  EXPECT_EQ(gc_ScriptRunner.OwnerNpc(), gc_Player.m_sIndex);
  EXPECT_FALSE(LogHas("Script File Open Failed !"));
}

}  // namespace
