// Talking, a duel challenge and goods taken by a character: the scripts they start on the script
// runner (from the map's script directory, the character as its owner), the message of a full
// bag, the player's click they end, and the numbers a goods item adds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "characters/player/player.h"
#include "game/duel/duel.h"
#include "game/script/scriptrunner.h"
#include "screens/messages/message.h"
#include "tests/characters/move/move_root.h"
#include "tests/game/script_probe.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

namespace {

class InteractTest : public MoveRootTest {
 protected:
  void SetUp() override {
    MoveRootTest::SetUp();
    script_probe::Reset();
    // The scripts lie only in the map's script directory; the data directory is elsewhere.
    for (const char* file : {"Elder.txt", "ilvane.txt", "!brannoc02.txt", "duel.txt"})
      Write(std::string("script/map/") + file, script_probe::Text());
    SetDataDir("\\Save");
    gc_GuiMessage.m_Label.SetText("");
  }
  void TearDown() override {
    for (int i = 1; i < TPlayer::kBagSlots; ++i) gc_Player.m_Goods.Item(i)->KindSlot = 0;
    script_probe::Reset();
    gc_GuiMessage.m_Label.SetText("");
    gc_GuiMessage.Close();
    g_nKnightCount = 0;
    MoveRootTest::TearDown();
  }
  static void Name(TNpc& n, const char* name, const char* script) {
    std::snprintf(n.m_szName, sizeof(n.m_szName), "%s", name);
    std::snprintf(n.m_szScriptFile, sizeof(n.m_szScriptFile), "%s", script);
  }
  // Every bag slot taken, or none.
  static void FillBag(bool full) {
    for (int i = 1; i < TPlayer::kBagSlots; ++i) gc_Player.m_Goods.Item(i)->KindSlot = full ? 1 : 0;
  }
  // The player's pending click on a character: hovered, pressed and followed.
  static void PendingClick(int index) {
    gc_Player.m_sNpcIdx = static_cast<int16_t>(index);
    gc_Player.m_bMouseHeld = gc_Player.m_bWalkClick = 1;
  }
  static bool ClickPending() {
    return gc_Player.m_sNpcIdx != 0 || gc_Player.m_bMouseHeld != 0 || gc_Player.m_bWalkClick != 0;
  }
  // The script the runner has opened from the map's directory and runs for character 2, or ""
  // when it is idle; then idle again, the data directory elsewhere.
  static std::string RanFor2() {
    const std::string ran = script_probe::Running();
    const int owner = gc_ScriptRunner.OwnerNpc();
    script_probe::Reset();
    SetDataDir("\\Save");
    if (ran.empty()) return "";
    const std::string dir = "\\script\\map\\|";
    if (owner != 2 || ran.compare(0, dir.size(), dir) != 0) return ran + " for " + std::to_string(owner);
    return ran.substr(dir.size());
  }
};

TEST_F(InteractTest, TalkingRunsTheOthersScript) {
  struct Case {
    const char* name;
    const char* script;
    bool bagFull;
    const char* runs;  // the script that runs, "" none
    const char* scriptAfter;
  } cases[] = {
      {"Elder", "Elder.txt", false, "Elder.txt", "Elder.txt"},
      {"Elder", "ilvane.txt", false, "ilvane.txt", "ilvane.txt"},
      {"Elder", "ilvane.txt", true, "", "ilvane.txt"},
      {"Elder", "Elder.txt", true, "Elder.txt", "Elder.txt"},
      {"Halvric", "ask.txt", false, "!brannoc02.txt", "!brannoc02.txt"},
  };
  const std::string bagFull =
      "\xB1\x7A\xA9\xD2\xC4\xE2\xB1\x61\xAA\xBA\xAA\xAB\xAB\x7E\xA4\x77\xB9\x46\xA8\xEC\xB3\xCC\xA4\x6A\xBC\xC6"
      "\xB6\x71\xA1\x49";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.script << " " << c.bagFull);
    gc_GuiMessage.m_Label.SetText("");
    FillBag(c.bagFull);
    TNpc& player = Make(1, 3, 8, 20);
    TNpc& other = Make(2, 0, 8, 24);
    Name(other, c.name, c.script);
    player.m_sTarget = 2;
    PendingClick(2);
    player.TalkTo(2);
    EXPECT_EQ(RanFor2(), c.runs);
    EXPECT_STREQ(other.m_szScriptFile, c.scriptAfter);
    if (c.runs[0]) {
      EXPECT_EQ(gc_GuiMessage.m_Label.m_szText[0], 0);
      EXPECT_FALSE(ClickPending());
      EXPECT_EQ(player.m_sTarget, 0);
      EXPECT_EQ(player.m_byTurnGoal, 0);  // toward the other, below
      EXPECT_EQ(other.m_byTurnGoal, 4);   // toward the talker, above
    } else {
      EXPECT_EQ(gc_GuiMessage.m_Label.m_szText, bagFull);
      EXPECT_TRUE(ClickPending());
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
    // The roster's knight of that name takes every challenge; one out of the roster takes none.
    std::strcpy(g_Knights[0].szName, "Knight");
    g_Knights[0].sProbability = 100;
    g_nKnightCount = c.accepts;
    TNpc& player = Make(1, 3, 8, 20);
    TNpc& knight = Make(2, 1, 8, 24);
    Name(knight, c.name, "");
    std::strcpy(knight.m_szDuelFile, "duel.txt");
    knight.m_nLife = player.m_nLife + c.stronger;
    knight.m_nMana = player.m_nMana;
    knight.m_nAttack = player.m_nAttack;
    knight.m_nDefend = player.m_nDefend;
    knight.m_sLevel = static_cast<int16_t>(player.m_sLevel + c.higher);
    PendingClick(2);
    player.ChallengeDuel(2);
    EXPECT_EQ(RanFor2(), c.runs ? "duel.txt" : "");
    EXPECT_EQ(ClickPending(), !c.runs);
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
