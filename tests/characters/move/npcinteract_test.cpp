// Talking, a duel challenge and goods taken by a character: the scripts they start through the
// script runner's entries, the message of a full bag, and the numbers a goods item adds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/characters/move/move_root.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

namespace {

std::vector<std::string> g_calls;

class InteractTest : public MoveRootTest {
 protected:
  void SetUp() override {
    MoveRootTest::SetUp();
    g_calls.clear();
    m_obj = DefaultObjHooks();
    m_obj.scriptSetMapDir = [] { g_calls.push_back("dir"); };
    m_obj.scriptPush = [](const char* f) { g_calls.push_back(std::string("push ") + f); };
    SetObjHooks(&m_obj);
    gc_NpcLinks.scriptSetOwnerNpc = [](int i) { g_calls.push_back("owner " + std::to_string(i)); };
    gc_NpcLinks.showMessage = [](const char* t) { g_calls.push_back(std::string("message ") + t); };
    gc_PlayerLink.clearInteraction = [] { g_calls.push_back("clear"); };
  }
  static void Name(TNpc& n, const char* name, const char* script) {
    std::snprintf(n.m_szName, sizeof(n.m_szName), "%s", name);
    std::snprintf(n.m_szScriptFile, sizeof(n.m_szScriptFile), "%s", script);
  }
  TObjHooks m_obj{};
};

TEST_F(InteractTest, TalkingRunsTheOthersScript) {
  struct Case {
    const char* name;
    const char* script;
    int bagFree;
    std::vector<std::string> calls;
    const char* scriptAfter;
  } cases[] = {
      {"Elder", "Elder.txt", 1, {"owner 2", "dir", "push Elder.txt", "clear"}, "Elder.txt"},
      {"Elder", "ilvane.txt", 1, {"owner 2", "dir", "push ilvane.txt", "clear"}, "ilvane.txt"},
      {"Elder",
       "ilvane.txt",
       0,
       {"message "
        "\xB1\x7A\xA9\xD2\xC4\xE2\xB1\x61\xAA\xBA\xAA\xAB\xAB\x7E\xA4\x77\xB9\x46\xA8\xEC\xB3\xCC\xA4\x6A\xBC\xC6"
        "\xB6\x71\xA1\x49"},
       "ilvane.txt"},
      {"Halvric", "ask.txt", 1, {"owner 2", "dir", "push !brannoc02.txt", "clear"}, "!brannoc02.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.script << " " << c.bagFree);
    g_calls.clear();
    static int s_free;
    s_free = c.bagFree;
    gc_PlayerLink.bagHasFreeSlot = [] { return s_free; };
    TNpc& player = Make(1, 3, 8, 20);
    TNpc& other = Make(2, 0, 8, 24);
    Name(other, c.name, c.script);
    player.m_sTarget = 2;
    player.TalkTo(2);
    EXPECT_EQ(g_calls, c.calls);
    EXPECT_STREQ(other.m_szScriptFile, c.scriptAfter);
    if (c.calls.size() > 1) {
      EXPECT_EQ(player.m_sTarget, 0);
      EXPECT_EQ(player.m_byTurnGoal, 0);  // toward the other, below
      EXPECT_EQ(other.m_byTurnGoal, 4);   // toward the talker, above
    } else {
      EXPECT_EQ(player.m_sTarget, 2);
    }
    player.Remove();
    other.Remove();
  }
}

// A challenge is refused only when the knight is stronger, of a higher level, does not take
// challenges and has a name; a refused or an accepted challenge cannot be made again.
TEST_F(InteractTest, ADuelChallengeIsRefusedOrRunsTheDuelScriptOnce) {
  struct Case {
    int stronger, higher, accepts;
    const char* name;
    bool runs;
  } cases[] = {
      {1, 1, 0, "Knight", false}, {0, 1, 0, "Knight", true},      {1, 0, 0, "Knight", true},
      {1, 1, 1, "Knight", true},  {1, 1, 0, kNamelessName, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stronger << c.higher << c.accepts << " " << c.name);
    g_calls.clear();
    static int s_stronger, s_accepts;
    s_stronger = c.stronger;
    s_accepts = c.accepts;
    gc_NpcLinks.duelStrength = [](int i) { return i == 2 ? 100 + s_stronger : 100; };
    gc_NpcLinks.duelKnightAccepts = [](const char*) { return s_accepts; };
    TNpc& player = Make(1, 3, 8, 20);
    TNpc& knight = Make(2, 1, 8, 24);
    Name(knight, c.name, "");
    std::strcpy(knight.m_szDuelFile, "duel.txt");
    knight.m_sLevel = static_cast<int16_t>(player.m_sLevel + c.higher);
    player.ChallengeDuel(2);
    const std::vector<std::string> ran = {"owner 2", "dir", "push duel.txt", "clear"};
    EXPECT_EQ(g_calls, c.runs ? ran : std::vector<std::string>{});
    EXPECT_STREQ(knight.m_szDuelFile, "");
    player.Remove();
    knight.Remove();
  }
}

// A character other than the player takes lying goods: the kind's numbers and the item's add to
// its own, capped at the maxima; the kind is released and the goods leave the map.
TEST_F(InteractTest, TakenGoodsRaiseTheNumbers) {
  constexpr int kSlot = 7, kGoods = 3;
  TGoodsKind* k = gc_GoodsKindList.Edit(kSlot);
  ASSERT_NE(k, nullptr);
  std::strcpy(k->IniFile, "herb.ini");
  k->RefCount = 1;
  k->LifeMax = 20;
  k->Life = 200;
  k->Thew = 5;
  k->ManaMax = 10;
  TGoodsItem* item = Map.GetGoods().Item(kGoods);
  ASSERT_NE(item, nullptr);
  item->KindSlot = kSlot;
  item->Slot = kGoods;
  item->MapX = 9;
  item->MapY = 22;
  item->Mana = 4;
  item->Attack = 6;
  item->Defend = 2;
  item->Evade = 3;
  item->DedendIce = 250;
  Map.GetTile(9, 22)->wGoods = kGoods;

  TNpc& n = Make(1, 15, 8, 20);
  n.m_nThew = 50;
  n.m_nMana = 100;
  n.m_byDefendIce = 10;
  n.m_wPickGoods = kGoods;
  n.TakeGoods(kGoods);
  EXPECT_EQ(n.m_nLifeMax, 120);
  EXPECT_EQ(n.m_nLife, 120);  // capped
  EXPECT_EQ(n.m_nThew, 55);
  EXPECT_EQ(n.m_nManaMax, 110);
  EXPECT_EQ(n.m_nMana, 104);
  EXPECT_EQ(n.m_nAttack, 16);
  EXPECT_EQ(n.m_Attack[0].nAttack, 6);
  EXPECT_EQ(n.m_nDefend, 12);
  EXPECT_EQ(n.m_sEvade, 13);
  EXPECT_EQ(n.m_byDefendIce, 255);  // never wraps
  EXPECT_EQ(n.m_wPickGoods, 0);
  EXPECT_EQ(gc_GoodsKindList.Get(kSlot)->IniFile[0], 0);
  EXPECT_TRUE(item->IsEmpty());
  EXPECT_EQ(Map.GetGoodsAt(9, 22), 0);
  // Nothing lies there any more: only the goods to pick up are forgotten.
  n.m_wPickGoods = kGoods;
  n.TakeGoods(kGoods);
  EXPECT_EQ(n.m_nLifeMax, 120);
  EXPECT_EQ(n.m_wPickGoods, 0);
}

}  // namespace
