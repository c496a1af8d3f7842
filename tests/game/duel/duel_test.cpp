// The duel: the arena's lanes by the clock, the bouts, the knight's styles, heals and retreat,
// the player's defence, the end scripts and the roster and record files, with a test clock.
#include <gtest/gtest.h>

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
#include "tests/engine/game_layers.h"
#include "tests/engine/game_window.h"
#include "tests/game/script_root.h"
#include "tools/writers/font_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/script_writer.h"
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
    paths.Section("Sort").Key("Character", "Character").Key("Gui", "ui");
    Write("ini/GamePath.ini", paths.Text());
    gc_GamePath.Load();
    InstallDuelLinks();
    g_GameLayers.states[GS_DUEL] = NeutralGameLayers().states[GS_DUEL];  // no screen to fit to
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
          .Key("Name", i == 0 ? "Knight" : "K" + std::to_string(i))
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
