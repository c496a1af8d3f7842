// The duel: the arena's lanes by the clock, the bouts, the knight's styles, heals and retreat,
// the player's defence, the end scripts and the roster and record files, with a test clock.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/display/ddraw.h"
#include "engine/shell/layers.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/gamestate.h"
#include "engine/text/bmpfonts.h"
#include "game/play/game.h"
#include "game/duel/duel.h"
#include "game/play/gamesave.h"
#include "tests/characters/move/move_root.h"
#include "tests/engine/game_window.h"
#include "tests/game/script_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/font_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/script_writer.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"
#include "world/zbuffer/zbuffer.h"

namespace {

class DuelTest : public ScriptSteps<MoveRootTest> {
 protected:
  static constexpr int kHero = 1, kKnight = 2;

  void SetUp() override {
    ScriptSteps<MoveRootTest>::SetUp();
    writers::IniText paths;
    paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save");
    paths.Section("Sort").Key("Character", "Character").Key("Gui", "ui").Key("Goods", "Goods");
    Write("ini/GamePath.ini", paths.Text());
    gc_GamePath.Load();
    Make(kHero, 3, 6, 20);
    Make(kKnight, 1, 8, 20);
    std::snprintf(g_Npc[kKnight].m_szName, sizeof(g_Npc[kKnight].m_szName), "%s", "Knight");
    gc_Player.m_sIndex = kHero;
    gc_Duel.~TsDuel();
    new (&gc_Duel) TsDuel();
    gc_DuelAI.Reset(0);
    g_dwDuelMode = 0;
    g_dwKnightCount = 0;
    g_dwRecordCount = 0;
    g_nKnightCount = 0;
    gc_MsgQueue.Flush();
  }
  void TearDown() override {
    gc_Player.m_Goods.Clear();
    gc_GoodsKindList.ReleaseAll();
    gc_Player.m_sIndex = 0;
    g_dwDuelMode = 0;
    g_dwKnightCount = 0;
    gc_MsgQueue.Flush();
    ScriptSteps<MoveRootTest>::TearDown();
  }
  static std::string MapStem() {
    std::string m = Map.GetName();
    return m.size() > 4 ? m.substr(0, m.size() - 4) : std::string();
  }
  void WriteMapScript(const std::string& prefix, const std::string& text) {
    const std::string dir = MapStem().empty() ? "script/map/" : "script/map/" + MapStem() + "/";
    Write(dir + prefix + MapStem() + ".txt", writers::ScriptText().Line(text).Text());
  }
  void WriteRoster(int count, int retreat = 100) {
    writers::IniText ini;
    ini.Section("Init").Key("Count", count);
    for (int i = 0; i < count; ++i)
      ini.Section("Knight" + std::to_string(i))
          .Key("Name", i == 0 ? "Knight" : testing_support::Cat("K", std::to_string(i)))
          .Key("Probability", 100)
          .Key("Retreat", retreat)
          .Key("MapName", "arena.map");
    Write("ini/ui/Duel/Record/KnightRecord.ini", ini.Text());
  }
  // The duel as the knight's script sets it up, started at a clock reading.
  void StartDuel(uint32_t clock) {
    gc_ScriptRunner.SetOwnerNpc(kKnight);
    RunScript("DuelSetKnight(); DuelSetKnightAI(\"COMMONNESS\");");
    m_now = clock;
    plat::SetTestTick(clock);
    RunScript("DuelLoad();");
    RunToEnd();
  }
  static int Posted(uint32_t code, uint32_t p1) {
    int n = 0;
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) n += m.message == code && m.p1 == p1;
    return n;
  }
  TNpc& Hero() { return g_Npc[kHero]; }
  TNpc& Knight() { return g_Npc[kKnight]; }

  // One frame of the duel's state, a game tick after the last.
  void DuelFrame() {
    Advance(kFrameMs);
    gc_Duel.Update();
  }
  // Duel frames until play resumes, at most max; the frames they took.
  int DuelFramesToPlay(int max = 400) {
    int frames = 0;
    while (GameState == GS_DUEL && frames < max) {
      DuelFrame();
      ++frames;
    }
    return frames;
  }
  // Goods number 1, a potion (Kind 8: it goes into a quick slot), the only goods of drop level 2.
  void WritePotion() {
    m_goodsNames.levels = {1, 1};
    WriteGoods(1, "potion", 8);
  }
};

TEST_F(DuelTest, TheArenaSlotComesFromTheClockAndTheKnightTakesItsPartner) {
  struct Case {
    uint32_t clock;
    int slot;
  };
  for (const Case c : {Case{0, 0}, Case{5, 0}, Case{6, 1}, Case{11, 1}, Case{12, 2}, Case{35, 5}, Case{36, 0}}) {
    SCOPED_TRACE(c.clock);
    g_dwKnightCount = 0;
    StartDuel(c.clock);
    EXPECT_EQ(gc_Duel.m_nArenaSlot, c.slot);
    EXPECT_EQ(GameState, GS_DUEL);
    EXPECT_EQ(g_dwDuelMode, 1u);
    const TArenaSlot& mine = kArenaSlots[c.slot];
    const TArenaSlot& its = kArenaSlots[ArenaPartner(c.slot)];
    EXPECT_EQ(std::make_pair(Hero().m_MapX, Hero().m_MapY), std::make_pair(mine.x, mine.y));
    EXPECT_EQ(std::make_pair(Knight().m_MapX, Knight().m_MapY), std::make_pair(its.x, its.y));
    EXPECT_EQ(Knight().m_byDir, its.dir);
    EXPECT_EQ(Hero().m_nThew, 3);
    EXPECT_EQ(Knight().m_nThewMax, 6);
    gc_Duel.Free("player.ini");
  }
}

TEST_F(DuelTest, BoutsSwapTheEndsOfTheLane) {
  StartDuel(0);  // slot 0, the knight on slot 1
  gc_Duel.NextBout();
  EXPECT_EQ(gc_Duel.m_nArenaSlot, 1);
  EXPECT_EQ(std::make_pair(gc_Duel.m_Points[0].x, gc_Duel.m_Points[0].y), std::make_pair(11, 35));
  EXPECT_EQ(std::make_pair(gc_Duel.m_Points[1].x, gc_Duel.m_Points[1].y), std::make_pair(1, 11));
  EXPECT_EQ(Hero().m_Order.nOrder, 21);
  EXPECT_EQ(Knight().m_Order.nOrder, 21);
  gc_Duel.NextBout();
  EXPECT_EQ(gc_Duel.m_nArenaSlot, 0);
  EXPECT_EQ(std::make_pair(gc_Duel.m_Points[0].x, gc_Duel.m_Points[0].y), std::make_pair(1, 11));
  EXPECT_EQ(std::make_pair(gc_Duel.m_Points[1].x, gc_Duel.m_Points[1].y), std::make_pair(11, 35));
  EXPECT_EQ(gc_Duel.m_nBouts, 2);
}

TEST(DuelStyleTest, EachStyleDecidesByColumnWeakOrNot) {
  struct Case {
    int style;
    bool weak;
    const char* action;
    const char* retreat;
  };
  const Case cases[] = {
      {0, false, "1112222233", "0000000044"}, {0, true, "1112222333", "0000000444"},
      {1, false, "1222333333", "0000000000"}, {1, true, "1222333333", "0000000004"},
      {2, false, "1122222333", "0000000004"}, {2, true, "1122222333", "0000000044"},
      {3, false, "1112222233", "0000000004"}, {3, true, "1122222333", "0000000444"},
      {4, false, "1112222333", "0000000444"}, {4, true, "1112233333", "0000000444"},
  };
  for (const Case& c : cases) {
    std::string action, retreat;
    for (int col = 0; col < 10; ++col) {
      action += char('0' + StyleAction(c.style, c.weak, col));
      retreat += char('0' + StyleRetreat(c.style, c.weak, col));
    }
    EXPECT_EQ(action, c.action) << c.style << (c.weak ? " weak" : "");
    EXPECT_EQ(retreat, c.retreat) << c.style << (c.weak ? " weak" : "");
  }
  EXPECT_EQ(StyleAction(5, false, 0), 0);
  EXPECT_EQ(StyleRetreat(-1, true, 9), 0);
}

TEST_F(DuelTest, TheKnightHealsFullyAtMostFourTimesBetweenResets) {
  StartDuel(0);
  gc_DuelAI.Reset(1);
  int heals = 0;
  for (int i = 0; i < 6; ++i) {
    Knight().m_nLife = 10;
    gc_DuelAI.Think(kKnight);
    heals += Knight().m_nLife == Knight().m_nLifeMax;
  }
  EXPECT_EQ(heals, 4);
  gc_DuelAI.Reset(1);
  Knight().m_nLife = 10;
  gc_DuelAI.Think(kKnight);
  EXPECT_EQ(Knight().m_nLife, Knight().m_nLifeMax);
}

TEST_F(DuelTest, TheKnightConsidersRetreatOnlyFromBoutFifteen) {
  WriteRoster(1);
  LoadKnightRecords();
  StartDuel(0);
  gc_MsgQueue.Flush();
  for (int bouts : {14, 15}) {
    SCOPED_TRACE(bouts);
    gc_Duel.m_nBouts = bouts;
    plat::SetTestTick(1008);  // column 8 of style 0: consider retreating; 8 mod 100 within 100
    gc_DuelAI.Think(kKnight);
    EXPECT_EQ(Posted(800, TsDuel::kRequestId), bouts >= 15 ? 1 : 0);
  }
}

TEST_F(DuelTest, CtrlDefendsOnlyUntilThePlayerAttacks) {
  StartDuel(0);
  gc_Duel.NextBout();
  gc_Duel.OnKey(29, 2);  // the Ctrl key itself
  EXPECT_EQ(Hero().m_byActState, 11);
  Hero().SetStand();
  // The knight within reach: the player's character attacks and may defend no more.
  Hero().m_sTarget = kKnight;
  Hero().m_nThew = 3;
  Knight().PlaceAt(Hero().m_MapX, Hero().m_MapY + 1);
  gc_DuelAI.Think(kHero);
  EXPECT_EQ(Hero().m_nThew, 2);
  gc_Duel.OnKey(30, 2);
  EXPECT_NE(Hero().m_byActState, 11);
  gc_Duel.NextBout();
  gc_Duel.OnKey(29, 2);
  EXPECT_EQ(Hero().m_byActState, 11);
}

TEST_F(DuelTest, OnlyTheDuelsOwnGiveUpEndsItAsARetreat) {
  WriteMapScript("DEr", "Assign($Retreat, 1);");
  StartDuel(0);
  gc_MsgQueue.Post(0, 800, 0);  // a script's selection box answering
  gc_Duel.PumpMessages();
  EXPECT_EQ(gc_Duel.m_dwResult, 0u);
  gc_MsgQueue.Post(0, 800, TsDuel::kRequestId);
  gc_Duel.PumpMessages();
  EXPECT_EQ(gc_Duel.m_dwResult, 4u);
  EXPECT_EQ(g_dwRecordCount, 1u);
  gc_MsgQueue.Post(0, 800, TsDuel::kRequestId);  // Finish runs once
  gc_Duel.PumpMessages();
  EXPECT_EQ(g_dwRecordCount, 1u);
  RunToEnd();
  EXPECT_EQ(Var("Retreat"), 1);
}

TEST_F(DuelTest, AKnightsDefeatRunsTheEndScriptWhichTakesTheDuelDown) {
  WriteMapScript("DEc", "DuelRestore(\"x\"); DuelFree(\"player.ini\");");
  Hero().m_nLife = 80;
  Knight().m_nLife = 70;
  const int kx = Knight().m_MapX, ky = Knight().m_MapY;
  StartDuel(0);
  gc_Duel.NextBout();
  Knight().m_byActState = 12;
  Knight().m_nLife = 0;
  Hero().m_nLife = 5;
  EXPECT_EQ(gc_Duel.CheckArrivals(), 0);
  EXPECT_EQ(gc_Duel.m_dwResult, 4u);  // the end script finds the result 4
  RunToEnd();
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(g_dwDuelMode, 0u);
  EXPECT_EQ(Hero().m_nLife, 80);
  EXPECT_EQ(Knight().m_nLife, 70);
  EXPECT_EQ(std::make_pair(Knight().m_MapX, Knight().m_MapY), std::make_pair(kx, ky));
  EXPECT_EQ(Map.GetNpcCount(kx, ky), 1);
  EXPECT_EQ(Hero().m_nThewMax, 100);
  EXPECT_TRUE(Exists("Save/Game/player.ini"));
}

// The hero fells the knight in the running duel: the duel's next frame finds him defeated and the
// hero gets the kill's experience then, once, by the bout count (three times the knight's Exp up
// to bout 7, six times up to 15, then 3e - 3e/20 but at least e, within 32 bits); the end script's
// DuelFree gives him the knight's goods as the prize, a drop level (negative Goods) drawn into
// goods first.
TEST_F(DuelTest, FellingTheKnightGivesTheKillExperienceOnceAndTheGoodsAsThePrize) {
  WritePotion();
  WriteMapScript("DEc", "DuelRestore(\"x\"); DuelFree(\"player.ini\");");
  struct Case {
    const char* what;
    int16_t goods;
    int32_t bouts, exp;
    int32_t gained;
    int prize;  // potions won
  } cases[] = {
      {"goods, bout 1", 1, 1, 20, 60, 1},
      {"a drop level, bout 8", -2, 8, 20, 120, 1},
      {"nothing, bout 16", 0, 16, 20, 57, 0},
      {"past a record's numbers", 0, 8, 1000000000, TNpc::kNumberMax, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(kKnight, 1, 8, 20);
    Knight().m_nExp = c.exp;
    Knight().m_sGoods = c.goods;
    Knight().m_nLife = 5;
    Hero().m_nExp = 0;
    Hero().m_nLevelUpExp = INT32_MAX;
    StartDuel(0);
    for (int f = 0; f < 3; ++f) DuelFrame();
    ASSERT_EQ(GameState, GS_DUEL);
    gc_Duel.m_nBouts = c.bouts;
    // A drop level's goods are drawn with the chance of 13 in 100: a first draw that takes it.
    unsigned seed = 1;
    do std::srand(++seed);
    while (std::rand() % 100 <= 86);
    std::srand(seed);
    // The blow a flying object of the hero's strikes, past the knight's Life.
    Knight().BeHit(1000, kHero, 0, 0x100, 0, 0);
    EXPECT_EQ(Hero().m_nExp, 0) << "nothing before the duel is won";
    EXPECT_LT(DuelFramesToPlay(), 400);
    EXPECT_EQ(GameState, GS_PLAY);
    EXPECT_EQ(Hero().m_nExp, c.gained);
    EXPECT_EQ(gc_Player.CountGoods(1), c.prize);
    for (int f = 0; f < 5; ++f) DuelFrame();
    RunToEnd();
    EXPECT_EQ(Hero().m_nExp, c.gained) << "once";
    gc_Player.m_Goods.Clear();
    gc_GoodsKindList.ReleaseAll();
  }
}

// The knight's goods are a prize only for the winner: a duel given up as the knight dies gives no
// experience and no goods.
TEST_F(DuelTest, ADuelNotWonGivesNeitherExperienceNorPrize) {
  WritePotion();
  Knight().m_nExp = 20;
  Knight().m_sGoods = 1;
  Hero().m_nExp = 0;
  StartDuel(0);
  DuelFrame();
  Knight().m_nLife = 5;
  Knight().BeHit(1000, kHero, 0, 0x100, 0, 0);
  // The give-up answered in the frame after the death, before the bouts see it.
  gc_MsgQueue.Post(0, 800, TsDuel::kRequestId);
  EXPECT_LT(DuelFramesToPlay(), 400);
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(Hero().m_nExp, 0);
  EXPECT_EQ(gc_Player.CountGoods(1), 0);
}

// DuelFree without a DuelLoad (the knight named, the duel never started) moves nobody, even
// where an earlier duel left its saved places and Thew behind.
TEST_F(DuelTest, FreeingADuelThatNeverStartedMovesNobody) {
  StartDuel(0);
  gc_Duel.Free("player.ini");
  Hero().PlaceAt(10, 30);
  Hero().m_nThew = 42;
  Hero().m_nThewMax = 77;
  Knight().PlaceAt(12, 30);
  gc_ScriptRunner.SetOwnerNpc(kKnight);
  RunScript("DuelSetKnight(); DuelFree(\"player.ini\");");
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(g_dwDuelMode, 0u);
  EXPECT_EQ(std::make_pair(Hero().m_MapX, Hero().m_MapY), std::make_pair(10, 30));
  EXPECT_EQ(std::make_pair(Hero().m_nThew, Hero().m_nThewMax), std::make_pair(42, 77));
  EXPECT_EQ(std::make_pair(Knight().m_MapX, Knight().m_MapY), std::make_pair(12, 30));
}

// DuelLoad once more during a duel starts it again with its one knight: the bouts still end
// when both stand on their points, and the end brings both back to where they stood before the
// first start, with their own Thew.
TEST_F(DuelTest, ASecondDuelLoadStartsTheDuelAgainWithItsOneKnight) {
  Hero().m_nThew = 50;
  Hero().m_nThewMax = 100;
  StartDuel(0);
  RunScript("DuelLoad();");
  EXPECT_EQ(g_dwKnightCount, 1u);
  int frames = 0;
  while (gc_Duel.m_nBouts < 2 && frames < 3000) {
    DuelFrame();
    ++frames;
  }
  EXPECT_EQ(gc_Duel.m_nBouts, 2) << "the first bout never ended";
  gc_Duel.Free("player.ini");
  EXPECT_EQ(std::make_pair(Hero().m_MapX, Hero().m_MapY), std::make_pair(6, 20));
  EXPECT_EQ(std::make_pair(Hero().m_nThew, Hero().m_nThewMax), std::make_pair(50, 100));
  EXPECT_EQ(std::make_pair(Knight().m_MapX, Knight().m_MapY), std::make_pair(8, 20));
}

TEST_F(DuelTest, WithoutAnEndScriptTheDuelStillReturnsToPlay) {
  StartDuel(0);
  gc_Duel.m_dwResult = 2;
  gc_Duel.Finish();
  RunToEnd();
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(g_dwDuelMode, 0u);
}

TEST_F(DuelTest, TheRosterAndTheRecordsStayWithinFiftyEntries) {
  WriteRoster(60);
  LoadKnightRecords();
  EXPECT_EQ(g_nKnightCount, TsDuel::kRosterSize);
  StartDuel(0);
  for (int i = 0; i < 60; ++i) {
    gc_Duel.m_dwResult = 1;
    gc_Duel.Finish();
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
  }
  EXPECT_EQ(g_dwRecordCount, 50u);
  gc_Duel.Reset();
  EXPECT_EQ(g_dwRecordCount, 0u);
  gc_Duel.LoadData();
  EXPECT_EQ(g_dwRecordCount, 50u);
  TIniFile back;
  ASSERT_EQ(back.LoadPacked("\\save\\game\\KinghtRecord.ini"), 1);
  EXPECT_EQ(back.GetString("Knight0", "Name"), "Knight");
  EXPECT_EQ(back.GetString("Knight49", "MapName"), "arena.map");
  EXPECT_EQ(back.GetString("Knight50", "Name"), "");
}

TEST_F(DuelTest, TheAttackFileFillsTheKnightsThirdSlotFromTheSaveDirectory) {
  StartDuel(0);
  writers::IniText ini;
  ini.Section("BANG").Key("Attack", 55).Key("AttackRadius", 3).Key("FlyIni", "bolt.ini");
  Write("Save/Game/knight.ini", ini.Text());
  RunScript("DuelLoadAttackFile(\"knight.ini\"); DuelLoadAttackFile(\"../x.ini\");");
  const TAttackSlot& s = Knight().m_Attack[2];
  EXPECT_EQ(s.nAttack, 55);
  EXPECT_EQ(s.byRadius, 3);
  EXPECT_EQ(s.wLevel, 1);
  EXPECT_STREQ(s.szFlyIni, "bolt.ini");
  EXPECT_TRUE(Logged("TsDuel::LoadAttackFile(\\save\\game\\../x.ini) Failed"));
}

TEST_F(DuelTest, DuelCommandsWithoutTextLogAndChangeNothing) {
  StartDuel(0);
  RunScript("DuelFree(\"\"); DuelRestore(\"\"); DuelLoadAttackFile(\"\"); DuelSetKnightAI(\"\");");
  EXPECT_EQ(GameState, GS_DUEL);
  EXPECT_EQ(g_dwDuelMode, 1u);
  EXPECT_NE(DebugLogText().find("FuncDuelFree \xC3\xBB\xD3\xD0\xB2\xCE\xCA\xFD!"), std::string::npos);
}

// The duel's developer keys over an open display: Alt+Enter (whatever else is held) makes the
// screen full or windowed again with the depth buffer sized to it, Enter alone does not; with the
// developer switch on the frame shows the rate in white at the top right, off it does not.
TEST_F(DuelTest, AltEnterSwitchesTheScreenAndTheSwitchShowsTheRate) {
  OpenGameWindow();
  SetScreenMode(0, 800, 600);
  ASSERT_EQ(DirectDraw::Create(), 1);
  gc_Duel.Enter();
  struct Key {
    uint32_t mods;
    int full;
  };
  for (const Key k : {Key{0, 0}, Key{4, 1}, Key{1, 1}, Key{4 | 2, 0}, Key{4, 1}, Key{4, 0}}) {
    SCOPED_TRACE(k.mods);
    gc_Duel.OnKey(28, k.mods);
    EXPECT_EQ(DirectDraw::IsFullScreen(), k.full);
    ASSERT_NE(DirectDraw::GetBackBuffer(), nullptr);
    if (k.mods & 4) {
      EXPECT_EQ(gc_ZBuffer.Width(), 800);
    }
  }

  writers::FontFileWriter w(16, 16, kFontGlyphMax);
  for (char c : std::string("FPS=0123456789"))
    w.SetGlyphLevels(writers::FontGlyphOfAscii(c), std::vector<uint8_t>(16 * 16, 7));
  const std::vector<uint8_t> bytes = w.Bytes();
  Write("f16.fnt", std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(gc_BmpFont16.LoadFont((Root() + "/f16.fnt").c_str()), 1);
  Font_SetScreenPitch(1600);
  Font_SetRGBMask(0xFFFF, 0x07E0F81F);
  const plat::Surface* bb = DirectDraw::GetBackBuffer();
  auto lit = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += bb->Row(y)[x] != 0;
    return n;
  };
  int rest[2] = {};
  for (uint32_t on : {0u, 1u}) {
    SCOPED_TRACE(on);
    gc_Game.SetDeveloperSwitch(on);
    gc_Duel.m_dwFps = 30;
    gc_Duel.m_sSkipTarget = gc_Duel.m_sSkipCount = 0;
    DirectDraw::SetClipRect(plat::Rect{0, 0, 800, 600});
    DirectDraw::Clear(0);
    gc_Duel.Draw();
    // "FPS=30": five advances of 8 pixels and the last 16-pixel cell, from x 700.
    EXPECT_EQ(lit(700, 0, 800, 16), on ? (5 * 8 + 16) * 16 : 0);
    rest[on] = lit(0, 16, 800, 600) + lit(0, 0, 700, 16);
  }
  EXPECT_EQ(rest[0], rest[1]);  // nothing else changes
  gc_Game.SetDeveloperSwitch(0);
  gc_BmpFont16.Free();
  DirectDraw::Release();
}

}  // namespace

namespace {

// The knight's act in a bout, by its style's action row at the clock's last digit: it defends an
// attack within its reach or a spell from anywhere, strikes within its reach, lunges (from up to
// two tiles beyond its reach when a second reading of the clock, modulo 5, is 1, else from
// anywhere in sight), and otherwise (or spent, out of sight, passed, or of no style) goes on
// toward its bout point. The weak row is the one of a knight weaker than the player.
TEST_F(DuelTest, TheKnightActsByItsStylesRowAtTheClocksDigit) {
  enum Outcome { kDefend, kStrike, kStep, kStill };
  struct Case {
    const char* what;
    int style, column;
    bool weak;
    int distance;  // -1: the knight has passed the player
    int playerState;
    int32_t thew;
    Outcome outcome;
  } cases[] = {
      {"defends an attack in reach", 0, 1, false, 1, 5, 3, kDefend},
      {"defends a spell from afar", 0, 2, false, 4, 9, 3, kDefend},
      {"lets an attack out of reach go by", 0, 0, false, 4, 6, 3, kStill},
      {"nothing to defend: it goes on", 0, 1, false, 1, 0, 3, kStep},
      {"strikes in reach", 0, 4, false, 1, 0, 3, kStrike},
      {"out of reach it goes on", 0, 4, false, 3, 0, 3, kStep},
      {"lunges from beyond its reach", 0, 8, false, 3, 0, 3, kStrike},
      {"lunges from afar when the clock's fifth is not 1", 0, 8, false, 7, 0, 3, kStrike},
      {"the clock's fifth is 1: within two beyond its reach", 1, 6, false, 3, 0, 3, kStrike},
      {"the clock's fifth is 1: too far to lunge", 1, 6, false, 4, 0, 3, kStep},
      {"weak, column 7 lunges", 0, 7, true, 3, 0, 3, kStrike},
      {"not weak, column 7 keeps to its reach", 0, 7, false, 3, 0, 3, kStep},
      {"foolhardy, column 4 lunges", 1, 4, false, 3, 0, 3, kStrike},
      {"spent", 0, 4, false, 1, 0, 0, kStep},
      {"out of sight", 0, 4, false, 9, 0, 3, kStep},
      {"passed", 0, 4, false, -1, 0, 3, kStep},
      {"of no style", 7, 4, false, 1, 0, 3, kStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_dwKnightCount = 0;
    StartDuel(0);
    gc_Duel.NextBout();  // the knight on the odd slot: it has passed the player once left of it
    gc_Duel.m_nStyle = c.style;
    TNpc& hero = Hero();
    TNpc& knight = Knight();
    hero.PlaceAt(5, 11);
    if (c.distance < 0) {
      knight.PlaceAt(3, 13);
    } else {
      const auto [x, y] = TileAt(5, 11, c.distance);
      knight.PlaceAt(x, y);
    }
    hero.m_byActState = static_cast<uint8_t>(c.playerState);
    knight.SetStand();
    knight.m_byActState = 0;
    knight.m_byAttackRadius = 1;
    knight.m_byVisionRadius = 5;
    knight.m_Attack[0] = {1, 30, 1, 0, "bang.ini"};
    std::snprintf(knight.m_szFlyIni, sizeof(knight.m_szFlyIni), "%s", "bang.ini");
    knight.m_nThew = c.thew;
    knight.m_nLife = knight.m_nLifeMax;
    hero.m_nLife = hero.m_nLifeMax;
    hero.m_nAttack = 50;
    knight.m_nAttack = c.weak ? 0 : 100000;  // the duel's strength: Life, Defend, Mana and Attack
    knight.m_sTarget = kHero;
    knight.m_Order.nOrder = -1;
    m_now = 1000000 + static_cast<uint32_t>(c.column);
    plat::SetTestTick(m_now);
    gc_DuelAI.Think(kKnight);
    const Outcome got = knight.m_byActState == 11   ? kDefend
                        : knight.m_byActState == 5  ? kStrike
                        : knight.m_Order.nOrder == 21 ? kStep
                                                      : kStill;
    EXPECT_EQ(got, c.outcome);
    if (c.outcome == kStrike) {
      EXPECT_EQ(knight.m_nThew, c.thew - 1);
      EXPECT_EQ(knight.m_sTarget, 0);
      EXPECT_EQ(knight.m_nDestX * 100 + knight.m_nDestY, hero.m_MapX * 100 + hero.m_MapY);
    } else {
      EXPECT_EQ(knight.m_nThew, c.thew);
    }
    hero.m_byActState = 0;
    gc_Duel.Free("player.ini");
  }
}

}  // namespace
