// The commands of the characters, run as scripts with the real character set on a small map:
// the walking, keeping-away and attack waits and how they end, the commands that act on every
// character of a name, the owner character, numbers and scripts, moods, and names that leave
// the game's root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects/effectimage.h"
#include "game/script/cmd_npc.h"
#include "game/script/scriptvars.h"
#include "tests/game/script/cmd_root.h"
#include "world/map/map.h"

namespace {

class NpcCmdTest : public ScriptCmdTest {
 protected:
  static bool At(const TNpc& n, int x, int y) { return n.m_MapX == x && n.m_MapY == y; }
};

TEST_F(NpcCmdTest, NpcGotoWaitsUntilTheWalkerArrivesOrCannot) {
  TNpc& walker = Named(1, "Walker", 0, 8, 20);
  // Arrives; the statement after the wait runs once it has.
  int frames = RunLines({"NpcGoto(\"Walker\", 8, 26); Assign($After, 1);"});
  EXPECT_LT(frames, 400);
  EXPECT_TRUE(At(walker, 8, 26));
  EXPECT_EQ(Var("After"), 1);
  // A goal someone stands on ends the wait as soon as the walker stops short of it.
  TNpc& sitter = Named(2, "Sitter", 0, 8, 32);
  frames = RunLines({"NpcGoto(\"Walker\", 8, 32);"});
  EXPECT_LT(frames, 400);
  EXPECT_FALSE(At(walker, 8, 26));
  EXPECT_FALSE(At(walker, 8, 32));
  EXPECT_TRUE(At(sitter, 8, 32));
  EXPECT_EQ(walker.m_byActState, 0);
  // A name that finds nobody does not wait: the next statement runs in the same frame.
  Queue({"NpcGoto(\"Nobody\", 8, 26); NpcRunto(\"Nobody\", 1, 1); NpcGotoDir(\"Nobody\", 0, 3); Assign($After, 2);"});
  Step();
  EXPECT_EQ(Var("After"), 2);
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
}

TEST_F(NpcCmdTest, NpcGotoDirWalksTheStepsFromWhereTheCharacterStands) {
  TNpc& walker = Named(1, "Walker", 0, 8, 20);
  EXPECT_LT(RunLines({"NpcGotoDir(\"Walker\", 4, 3);"}), 400);
  int x = 8, y = 20;
  Map::StepN(x, y, 4, 3);
  EXPECT_TRUE(At(walker, x, y));
}

TEST_F(NpcCmdTest, WaitsEndWhenTheirCharacterDiesOrIsRemoved) {
  struct Case {
    const char* wait;
    bool remove;  // else it dies
  } cases[] = {
      {"NpcGoto(\"Mover\", 8, 38);", false},           {"NpcRunto(\"Mover\", 8, 38);", true},
      {"NpcGotoDir(\"Mover\", 0, 16);", false},        {"NpcAttack(\"Mover\", 8, 24);", false},
      {"NpcGotoNearby(\"Mover\", \"Far\", 1);", true}, {"NpcGoaway(\"Mover\", \"Far\", 30);", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    TNpc& mover = Named(1, "Mover", 1, 8, 6);
    Named(2, "Far", 0, 8, 36);
    Queue({c.wait, "Assign($After, 7);"});
    for (int i = 0; i < 3; ++i) Step();
    ASSERT_EQ(gc_ScriptRunner.GetState(), 2u);
    if (c.remove) {
      mover.Remove();
    } else {
      mover.m_nLife = 0;
      mover.Die();
      ASSERT_EQ(mover.m_byActState, 12);
    }
    Step();
    EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
    Step();
    EXPECT_EQ(Var("After"), 7);
    SetScriptVar("After", 0);
    gc_NpcSet.Clear();
  }
}

TEST_F(NpcCmdTest, NpcAttackWaitsUntilTheAttackIsOver) {
  TNpc& fighter = Named(1, "Fighter", 1, 8, 20);
  std::snprintf(fighter.m_szFlyIni, sizeof(fighter.m_szFlyIni), "%s", "slash.ini");
  Queue({"NpcAttack(\"Fighter\", 8, 22); Assign($After, 1);"});
  // The wait holds while the order waits for the character's think and while it attacks.
  int frame = 0;
  for (; frame < 100 && fighter.m_byActState == 0; ++frame) Step();
  ASSERT_TRUE(fighter.m_byActState == 5 || fighter.m_byActState == 6 || fighter.m_byActState == 7);
  EXPECT_GT(frame, 1);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(Var("After"), 0);
  // The attack over, the character stands and the script goes on.
  fighter.SetStand();
  Step();
  Step();
  EXPECT_EQ(Var("After"), 1);
  // Without a flight file the order starts nothing: the wait ends once the order is taken up.
  fighter.m_szFlyIni[0] = 0;
  EXPECT_LT(RunLines({"NpcAttack(\"Fighter\", 8, 22);"}), 100);
}

TEST_F(NpcCmdTest, KeepingAwayAndComingNearUseTheirLeastDistances) {
  // NpcGoaway with 1 keeps at least 2 apart; NpcGotoNearby with 0 comes within 1.
  TNpc& hen = Named(1, "Hen", 2, 8, 20);
  TNpc& fox = Named(2, "Fox", 1, 8, 22);
  ASSERT_EQ(Map::GetDistance(8, 20, 8, 22), 1);
  EXPECT_LT(RunLines({"NpcGoaway(\"Hen\", \"Fox\", 1);"}), 400);
  EXPECT_GE(Map::GetDistance(hen.m_MapX, hen.m_MapY, fox.m_MapX, fox.m_MapY), 2);
  fox.PlaceAt(8, 34);
  EXPECT_LT(RunLines({"NpcGotoNearby(\"Hen\", \"Fox\", 0);"}), 400);
  EXPECT_LE(Map::GetDistance(hen.m_MapX, hen.m_MapY, fox.m_MapX, fox.m_MapY), 1);
  // Already far enough, or already near: no wait.
  Queue({"NpcGotoNearby(\"Hen\", \"Fox\", 5); NpcGoaway(\"Hen\", \"Nobody\", 9); NpcGoaway(\"Nobody\", \"Fox\", 9);"});
  Step();
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
}

TEST_F(NpcCmdTest, CommandsByNameReachEveryCharacterOfThatName) {
  for (int i = 1; i <= 3; ++i) Named(i, "Bandit", 1, 4 + i, 20);
  Named(4, "Elder", 0, 10, 30);
  RunLines({"SetNpcKind(\"Bandit\", 9); SetNpcRelation(\"Bandit\", 0); SetNpcDir(\"Bandit\", 6);"});
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(g_Npc[i].m_byKind, 9) << i;
    EXPECT_EQ(g_Npc[i].m_byRelation, 0) << i;
  }
  // SetNpcDir turns the first of the name.
  EXPECT_EQ(g_Npc[1].m_byDir, 6);
  EXPECT_EQ(g_Npc[2].m_byDir, 0);
  RunLines({"DelNpc(\"Bandit\");"});
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(g_Npc[i].IsLive()) << i;
  EXPECT_TRUE(g_Npc[4].IsLive());
  EXPECT_EQ(Map.GetNpcCount(5, 20) + Map.GetNpcCount(6, 20) + Map.GetNpcCount(7, 20), 0);
}

TEST_F(NpcCmdTest, NumbersScriptsAndTheOwner) {
  TNpc& halvric = Named(1, "Halvric", 0, 8, 20);
  TNpc& guard = Named(2, "Guard", 1, 10, 20);
  std::snprintf(halvric.m_szScriptFile, sizeof(halvric.m_szScriptFile), "%s", "talk.txt");
  guard.m_nLife = 50;
  guard.m_nLifeMax = 80;
  RunLines({"SetNpcScript(\"Halvric\", \"ask.txt\"); AddNpcLife(\"Guard\", 100);"});
  EXPECT_STREQ(halvric.m_szScriptFile, "talk.txt");
  EXPECT_EQ(guard.m_nLife, 80);
  RunLines({"SetNpcScript(\"Halvric\", \"quest.txt\"); AddNpcLife(\"Guard\", -200);"});
  EXPECT_STREQ(halvric.m_szScriptFile, "quest.txt");
  EXPECT_EQ(guard.m_nLife, -120);
  // An empty name is the owner character; GetNpcPos stores its tile for AddEffect.
  gc_ScriptRunner.SetOwnerNpc(2);
  RunLines({"SetNpcScript(\"\", \"ask.txt\"); SetNpcDeathScript(\"\", \"die.txt\"); GetNpcPos(\"\");",
            "SetNpcPos(\"Guard\", 12, 24); FollowNpc(\"Guard\", \"Halvric\"); FaceTo(\"Guard\", \"Halvric\");"});
  EXPECT_STREQ(guard.m_szScriptFile, "ask.txt");
  EXPECT_STREQ(guard.m_szDeathScript, "die.txt");
  EXPECT_EQ(gc_ScriptRunner.PointX(), 10);
  EXPECT_EQ(gc_ScriptRunner.PointY(), 20);
  EXPECT_TRUE(At(guard, 12, 24));
  EXPECT_EQ(Map.GetNpcAt(12, 24, 0), 2);
  EXPECT_EQ(guard.m_sTarget, 1);
  RunLines({"FollowNpc(\"Guard\", \"Nobody\");"});
  EXPECT_EQ(guard.m_sTarget, 0);
}

TEST_F(NpcCmdTest, MoodsShowTheirPictureOverAFoundCharacterOnly) {
  writers::MpcFile m;
  m.width = m.height = 8;
  m.palette = {{255, 255, 0}};
  m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
  Write("Gfx/Effects/heart.mpc", writers::BuildMpc(m));
  gc_SpecialImage.Clear();
  TNpc& elder = Named(1, "Elder", 0, 8, 20);
  RunLines({"OpenMood(\"Nobody\", \"heart.mpc\");"});
  EXPECT_EQ(gc_SpecialImage.GetImage(3), 0);
  EXPECT_EQ(elder.m_byMood, 0);
  RunLines({"OpenMood(\"Elder\", \"heart.mpc\");"});
  EXPECT_NE(gc_SpecialImage.GetImage(3), 0);
  EXPECT_EQ(elder.m_byMood, 1);
  RunLines({"CloseMood(\"Nobody\");"});
  EXPECT_NE(gc_SpecialImage.GetImage(3), 0);
  RunLines({"CloseMood(\"Elder\");"});
  EXPECT_EQ(gc_SpecialImage.GetImage(3), 0);
  EXPECT_EQ(elder.m_byMood, 0);
}

TEST_F(NpcCmdTest, CharacterFilesLiveInTheSaveDirectoryAndStayInsideTheRoot) {
  Write("Save/Game/town.npc", writers::CharacterFileIni("a.map", {writers::NpcRecord("Elder", 0, 3, 6)}));
  Write("Save/outside.npc", writers::CharacterFileIni("a.map", {writers::NpcRecord("Thief", 0, 3, 6)}));
  RunLines({"LoadNpc(\"town.npc\"); SetNpcPos(\"Elder\", 4, 8); SaveNpc(\"\");", "SaveNpc(\"..\\escaped.npc\");",
            "LoadNpc(\"..\\outside.npc\");"});
  EXPECT_EQ(IniValue("\\Save\\Game\\town.npc", "NPC000", "MapX"), "4");
  EXPECT_FALSE(Exists("Save/escaped.npc"));
  EXPECT_NE(gc_NpcSet.FindByName("Elder"), 0);
  EXPECT_EQ(gc_NpcSet.FindByName("Thief"), 0);
  // A refused resource or script name is never stored.
  const int elder = gc_NpcSet.FindByName("Elder");
  RunLines({"SetNpcRes(\"Elder\", \"..\\..\\body.ini\"); SetNpcScript(\"Elder\", \"..\\x.txt\");"});
  EXPECT_STRNE(g_Npc[elder].m_szNpcIni, "..\\..\\body.ini");
  EXPECT_STRNE(g_Npc[elder].m_szScriptFile, "..\\x.txt");
}

TEST_F(NpcCmdTest, AddNpcCopiesTheTemplateOntoAFreeTileAndClearNpcKeepsThePlayer) {
  Write("ini/npc/guard.ini", writers::NpcTemplateIni(writers::NpcRecord("Guard", 1, 0, 0).Key("NpcIni", "body.ini")));
  Named(1, "Hero", 3, 4, 4);
  RunLines({"AddNpc(\"guard.ini\", 6, 10, 3); AddNpc(\"guard.ini\", 6, 10, 5); AddNpc(\"guard.ini\", 8, 12, 9);",
            "AddNpc(\"missing.ini\", 9, 14, 0);"});
  const int first = gc_NpcSet.FindByName("Guard");
  ASSERT_NE(first, 0);
  EXPECT_TRUE(At(g_Npc[first], 6, 10));
  EXPECT_EQ(g_Npc[first].m_byDir, 3);
  // The second onto the same tile is refused by the set; a direction above 7 is 0; a missing
  // template adds nobody.
  EXPECT_EQ(Map.GetNpcCount(6, 10), 1);
  const int third = Map.GetNpcAt(8, 12, 0);
  ASSERT_NE(third, 0);
  EXPECT_EQ(g_Npc[third].m_byDir, 0);
  EXPECT_EQ(Map.GetNpcCount(9, 14), 0);
  EXPECT_EQ(Live(), 3);
  RunLines({"ClearNpc;"});
  EXPECT_EQ(Live(), 1);
  EXPECT_TRUE(g_Npc[1].IsLive());
}

TEST_F(NpcCmdTest, TheAISwitchIsWrittenByItsCommands) {
  SetNpcAISwitch(1);
  RunLines({"DisableNpcAI;"});
  EXPECT_EQ(NpcAISwitch(), 0);
  RunLines({"EnableNpcAI;"});
  EXPECT_EQ(NpcAISwitch(), 1);
}

}  // namespace
