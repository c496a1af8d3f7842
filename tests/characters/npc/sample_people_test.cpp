// The sample town's people: the character file of a new game loads onto the town map, each
// character of its Kind on its tile with its attack set, and saves back as it came.
#include <gtest/gtest.h>

#include <string>

#include "tests/characters/npc/npc_root.h"
#include "tests/support/test_support.h"

namespace {

class SamplePeopleTest : public NpcRootTest {
 protected:
  void SetUp() override {
    NpcRootTest::SetUp();
    s_sample = testing_support::SampleTree();
    ASSERT_NE(s_sample, nullptr);
  }
  void Take(const std::string& from, const std::string& to = "") {
    Write(to.empty() ? from : to, s_sample->ReadFile(from));
  }

  const testing_support::TempDir* s_sample = nullptr;
};

TEST_F(SamplePeopleTest, TheTownsCharacterFileLoads) {
  Take("ini/GamePath.ini");
  gc_GamePath.Load();
  Take("Map/town.map");
  for (const char* f : {"ini/Attack/bandit.ini", "ini/Attack/archer.ini", "ini/Attack/wolf.ini",
                        "ini/level/level-npc.ini", "ini/npc/wolf.ini"})
    Take(f);
  Take("ini/GameInit/town.npc", "Save/Game/town.npc");
  Write("Save/Game/keep", "");
  ASSERT_EQ(Map.Load("town.map", 0), 1);

  SetDataDir("\\Save\\Game");
  gc_NpcSet.Load("town.npc");
  EXPECT_FALSE(LogHas("TNpcSet::Load")) << DebugLogText();
  ASSERT_EQ(Live(), 13);
  struct Row {
    const char* name;
    int kind, relation, x, y;
  } rows[] = {
      {"\xAA\xF8\xA6\xD1", 0, 0, 12, 28},                                             // 長老
      {"\xC2\xF8\xB3\x66\xB0\xD3", 0, 0, 8, 24},                                      // 雜貨商
      {"\xA4\x6A\xA4\xD2", 0, 0, 30, 26},                                             // 大夫
      {"\xA5\xC0\xC2\xFB", 2, 0, 22, 50},                                             // 母雞
      {"\xA5\xC0\xC2\xFB", 2, 0, 24, 54},        {"\xA4\x70\xBF\xDF", 6, 0, 12, 40},  // 小貓
      {"\xA4\x73\xB8\xE9", 1, 1, 15, 70},                                             // 山賊
      {"\xA4\x7D\xA4\xE2", 9, 1, 25, 72},                                             // 弓手
      {"\xAF\x54\xA5\xDE", 7, 1, 30, 68},                                             // 狼穴
      {"\xB0\xA8\xA4\xD2", 0, 0, 16, 46},                                             // 馬夫
      {"\xAE\xD5\xB1\x4C", 0, 0, 17, 51},                                             // 校尉
      {"\xC5\x4B\xA6\x4B", 0, 0, 16, 56},                                             // 鐵匠
      {"\xA5\xD5\xC3\x4D\xA4\x68", 0, 0, 22, 58},                                     // 白騎士
  };
  for (int i = 0; i < 13; ++i) {
    const TNpc& n = g_Npc[i + 1];
    SCOPED_TRACE(i);
    EXPECT_STREQ(n.m_szName, rows[i].name);
    EXPECT_EQ(n.m_byKind, rows[i].kind);
    EXPECT_EQ(n.m_byRelation, rows[i].relation);
    EXPECT_EQ(std::make_pair(n.m_MapX, n.m_MapY), std::make_pair(rows[i].x, rows[i].y));
    EXPECT_EQ(Map.GetNpcAt(rows[i].x, rows[i].y, 0), i + 1);
    EXPECT_EQ(Map.GetBarrier(rows[i].x, rows[i].y), 0);
  }
  EXPECT_STREQ(g_Npc[1].m_szScriptFile, "Elder.txt");
  EXPECT_STREQ(g_Npc[10].m_szScriptFile, "Stable.txt");
  EXPECT_STREQ(g_Npc[11].m_szScriptFile, "Barracks.txt");
  EXPECT_STREQ(g_Npc[12].m_szScriptFile, "Smithy.txt");
  EXPECT_STREQ(g_Npc[13].m_szScriptFile, "Knight.txt");
  // The wanderers' points stay on the town; the bandit patrols his four.
  for (int i : {4, 5, 6})
    for (const TMapPoint& p : g_Npc[i].m_FixedPos) EXPECT_EQ(Map.GetBarrier(p.x, p.y), 0);
  EXPECT_EQ(g_Npc[7].m_FixedPos[2].x, 23);
  // The archer reaches farthest with its third slot, the bandit's level sharpens its second.
  EXPECT_EQ(g_Npc[8].m_byAttackOrder[0], 2);
  EXPECT_STREQ(g_Npc[8].m_Attack[2].szFlyIni, "arrow.ini");
  EXPECT_EQ(g_Npc[7].m_Attack[1].nAttack, 140);
  EXPECT_STREQ(g_Npc[9].m_Attack[0].szFlyIni, "wolf.ini");
  EXPECT_EQ(g_Npc[9].m_Attack[0].byRadius, 3);

  // The den's creatures come from a template of the sample.
  gc_NpcTemplate.Load("wolf.ini");
  EXPECT_EQ(gc_NpcTemplate.m_byKind, 1);
  EXPECT_EQ(gc_NpcTemplate.m_nLife, 60);

  // Saved and loaded again, the town holds the same people.
  SetDataDir("\\Save\\Game");
  gc_NpcSet.Save("town.npc", 1);
  gc_NpcSet.Load("town.npc");
  ASSERT_EQ(Live(), 13);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Map.GetNpcAt(rows[i].x, rows[i].y, 0), i + 1) << i;
  EXPECT_EQ(g_Npc[7].m_Attack[1].nAttack, 140);
}

}  // namespace
