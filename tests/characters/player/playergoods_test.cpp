// The player's goods: using them, receiving and picking them up, dropping, throwing and deleting
// them, moving them, and money with its cap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/messagelist.h"
#include "engine/data/paths.h"
#include "engine/input/msgqueue.h"
#include "engine/resources/rle16.h"
#include "game/script/scriptvars.h"
#include "tests/characters/map_goods.h"
#include "tests/characters/player/player_root.h"
#include "tools/writers/script_writer.h"

namespace {

class PlayerGoodsTest : public PlayerRootTest {
 protected:
  void SetUp() override {
    PlayerRootTest::SetUp();
    // The screens' sounds of goods used and goods dropped.
    gc_GuiSound.m_nSlot[GuiSound::kUseGoods] = art.AddSound("use.wav");
    gc_GuiSound.m_nSlot[GuiSound::kDropGoods] = art.AddSound("drop.wav");
    LoadMessageTexts(80);
    LoadPlayer();
    ASSERT_NE(gc_Player.Npc(), nullptr);
    gc_MsgQueue.Flush();
    ClearShown();
    art.Clear();
  }
  // The screen sounds played since the last call: "use" and "drop".
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (int slot : art.played)
      out.push_back(slot == gc_GuiSound.m_nSlot[GuiSound::kUseGoods]    ? "use"
                    : slot == gc_GuiSound.m_nSlot[GuiSound::kDropGoods] ? "drop"
                                                                        : "?");
    art.played.clear();
    return out;
  }
  // Bag slots laid in the goods screen's character box.
  static void Place(std::initializer_list<int> slots) {
    for (int slot : slots) ASSERT_EQ(GoodsBox(0).AddItem(&At(slot)), 1) << slot;
  }
  // A goods screen without room: every open cell of the character box holds the goods of a slot.
  static void FillGoodsBox(int slot) {
    TvItemBox& box = GoodsBox(0);
    for (int i = 0; i < box.CellCount(); ++i) {
      int x, y;
      box.IndexToCell(i, &x, &y);
      box.PlaceItem(x, y, &At(slot));
    }
    ASSERT_FALSE(box.HasRoomFor(&At(slot)));
  }
  void TearDown() override {
    gc_MessageList.Free();
    PlayerRootTest::TearDown();
  }

  static TGoodsList& Bag() { return gc_Player.m_Goods; }
  static TGoodsItem& At(int slot) { return *Bag().Item(slot); }
  static int IdAt(int slot) {
    const TGoodsKind* k = gc_GoodsKindList.Get(At(slot).KindSlot);
    return k ? k->Id : 0;
  }
  // Goods id into the bag, moved to slot when given.
  static int Give(int id, int slot = 0) {
    const int s = Bag().Add(id, 0, 0);
    if (slot && s && slot != s) gc_Player.MoveGoods(s, slot);
    return slot ? slot : s;
  }
  // The lying goods as (id, x, y) in slot order.
  static std::vector<std::vector<int>> Lying() {
    std::vector<std::vector<int>> out;
    for (int s = 1; s < Map::kGoodsSlots; ++s) {
      const TGoodsItem* item = Map.GetGoods().Item(s);
      if (item->IsEmpty()) continue;
      out.push_back({gc_GoodsKindList.Get(item->KindSlot)->Id, item->MapX, item->MapY});
      EXPECT_EQ(Map.GetGoodsAt(item->MapX, item->MapY), s);
    }
    return out;
  }
  static std::vector<std::string> Posted() {
    std::vector<std::string> out;
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) out.push_back(std::to_string(m.message) + (m.p1 ? ":" + std::to_string(m.p1) : ""));
    return out;
  }
  static int References(int id) {
    const int slot = gc_GoodsKindList.FindById(id);
    return slot ? gc_GoodsKindList.Get(slot)->RefCount : 0;
  }
  static writers::GoodsDefinition Def(std::vector<std::pair<std::string, long>> keys) {
    writers::GoodsDefinition d;
    for (auto& [k, v] : keys) d.Key(k, v);
    return d;
  }
  // Every one of the 99 map slots taken.
  void FillMapList() {
    AddGoods(50, 1, "stone");
    while (Map.GetGoods().GetFreeSlot()) Map.GetGoods().Add(50, 0, 0);
  }
};

TEST_F(PlayerGoodsTest, ConsumablesHealAndTheQuickSlotRefills) {
  writers::GoodsDefinition potion = Def({{"Mana", 15}, {"Specail", 4 | 1}});
  potion.life = 30;
  potion.thew = 20;
  AddGoods(1, 9, "potion", potion);
  AddGoods(2, 9, "herb");
  TNpc& n = Hero0();
  n.m_nLife = 100;
  n.m_nThew = 100;
  n.m_nMana = 60;
  n.m_byState = kEffectPoison;
  Give(1, 83);
  Give(2, 4);
  Give(1, 7);
  Give(1, 9);
  Place({4, 7, 9});
  gc_MsgQueue.Flush();

  gc_Player.UseGoods(83);
  EXPECT_EQ(gc_Player.m_nAddBlood, 30);  // Life comes back gradually
  EXPECT_EQ(n.m_nThew, 120);
  EXPECT_EQ(n.m_nMana, 75);
  EXPECT_EQ(n.m_byState & kEffectPoison, 0);  // bit 4 cures the poison
  // The next bag item of the same definition moves into the quick slot.
  EXPECT_EQ(IdAt(83), 1);
  EXPECT_EQ(At(83).Slot, 83);
  EXPECT_TRUE(At(7).IsEmpty());
  EXPECT_EQ(IdAt(4), 2);
  // The goods screen forgets the slot that moved; the sound of goods used plays.
  EXPECT_FALSE(Holds(GoodsBox(0), 7));
  EXPECT_TRUE(Holds(GoodsBox(0), 4));
  EXPECT_TRUE(Holds(GoodsBox(0), 9));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"use"}));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"1002", "1000"}));
  // Used up, the definition is let go of: no reference is left behind.
  EXPECT_EQ(References(1), 2);
  gc_Player.UseGoods(83);
  gc_Player.UseGoods(83);
  EXPECT_TRUE(At(83).IsEmpty());
  EXPECT_EQ(References(1), 0);
  // An empty slot does nothing; a slot outside 1..99 is logged.
  gc_Player.UseGoods(83);
  gc_Player.UseGoods(100);
  EXPECT_TRUE(LogHas("TPlayer::UseGoods() Index Out of Range"));
  // Goods of other Kinds are not used up.
  AddGoods(3, 4, "helmet");
  const int helmet = Give(3);
  gc_Player.UseGoods(helmet);
  EXPECT_EQ(IdAt(helmet), 3);
}

TEST_F(PlayerGoodsTest, LastingBoostsTellTheLastStatAndGuardTheSkillPoints) {
  AddGoods(1, 15, "elixir", Def({{"Attack", 5}, {"Evade", 2}, {"SolidityMax", 3}}));
  AddGoods(3, 15, "draught", Def({{"Attack", 1}, {"Evade", 1}}));
  writers::GoodsDefinition tonic = Def({{"Defend", -4}});
  tonic.lifeMax = 50;
  AddGoods(2, 15, "tonic", tonic);
  TNpc& n = Hero0();
  const int32_t attack = n.m_nAttack, slot0 = n.m_Attack[0].nAttack, evade = n.m_sEvade;
  gc_Player.m_sSkills = 2;

  gc_Player.UseGoods(Give(1));
  EXPECT_EQ(n.m_nAttack, attack + 5);
  EXPECT_EQ(n.m_Attack[0].nAttack, slot0 + 5);
  EXPECT_EQ(n.m_sEvade, evade + 2);
  // The skill points' text comes last: three are given as one.
  EXPECT_EQ(Shown(), "m363 m68");
  EXPECT_EQ(gc_Player.m_sSkills, 3);
  EXPECT_TRUE(LogHas("TPlayer::m_sSkills Out Rang (Goods = elixir)"));
  // Without skill points the text is the last stat's only: Evade's over Attack's.
  ClearShown();
  gc_Player.UseGoods(Give(3));
  EXPECT_EQ(Shown(), "m361 m50");

  // Defend's over LifeMax's.
  ClearShown();
  const int32_t lifeMax = n.m_nLifeMax, defend = n.m_nDefend;
  gc_Player.UseGoods(Give(2));
  EXPECT_EQ(n.m_nLifeMax, lifeMax + 50);
  EXPECT_EQ(n.m_nDefend, defend - 4);
  EXPECT_EQ(Shown(), "m38-4 m49");
  EXPECT_EQ(gc_Player.m_sSkills, 3);
}

TEST_F(PlayerGoodsTest, ScriptGoodsRunFromTheirDirectoryAndStayWhenTheNameLeavesTheRoot) {
  // The letter's script, found only in \script\goods.
  Write("script/goods/letter.txt", writers::ScriptText().Line("Assign($Read, 1);").Text());
  const auto read = [] {
    int v = -1;
    GetScriptVar("Read", &v);
    return v;
  };
  writers::GoodsDefinition letter;
  letter.Key("ScriptFile", "letter.txt");
  AddGoods(1, 10, "letter", letter);
  writers::GoodsDefinition forged;
  forged.Key("ScriptFile", "..\\..\\escape.txt");
  AddGoods(2, 10, "forged", forged);

  const int a = Give(1);
  gc_Player.UseGoods(a);
  // The runner has opened it, with the goods' slot as what started it.
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  EXPECT_EQ(gc_ScriptRunner.Goods(), a);
  EXPECT_TRUE(At(a).IsEmpty());
  EXPECT_EQ(Posted(), (std::vector<std::string>{"1002", "1000"}));
  for (int frame = 0; frame < 10 && gc_ScriptRunner.IsBusy(); ++frame) gc_ScriptRunner.Run();
  EXPECT_EQ(read(), 1);

  SetScriptVar("Read", 0);
  const int b = Give(2);
  gc_Player.UseGoods(b);
  EXPECT_FALSE(gc_ScriptRunner.IsBusy());
  EXPECT_EQ(IdAt(b), 2);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(read(), 0);
}

TEST_F(PlayerGoodsTest, ThrownGoodsWaitForTheUseActionThenFly) {
  WriteFlight("knife-fly.ini");
  writers::GoodsDefinition knife;
  knife.Key("ScriptFile", "knife-fly.ini");
  AddGoods(1, 8, "knife", knife);
  gc_Player.m_bySkill[5] = 2;
  Give(1, 85);
  Give(1, 12);

  gc_Player.UseGoods(85);
  EXPECT_EQ(gc_Player.m_sUseingGoods, 85);
  EXPECT_EQ(Hero0().m_Order.nOrder, 26);
  EXPECT_EQ(IdAt(85), 1);  // nothing flies yet
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(gc_Player.UseHeldGoods(), 1);
  EXPECT_EQ(Flying(), (std::vector<std::string>{"knife-fly.ini 6 " + std::to_string(gc_Player.m_sIndex)}));
  EXPECT_EQ(gc_Player.m_sUseingGoods, 0);
  EXPECT_EQ(IdAt(85), 1);  // refilled from slot 12
  EXPECT_TRUE(At(12).IsEmpty());
  EXPECT_EQ(gc_Player.UseHeldGoods(), 0);
  // While the use action runs, another use waits.
  Hero0().m_byActState = 26;
  gc_Player.UseGoods(85);
  EXPECT_EQ(gc_Player.m_sUseingGoods, 0);
}

TEST_F(PlayerGoodsTest, GoodsGivenGoToQuickSlotsTheBagOrTheGround) {
  AddGoods(1, 9, "potion");
  AddGoods(2, 1, "sword");
  // A consumable takes the first free quick slot.
  gc_Player.PickUpGoods(1);
  EXPECT_EQ(IdAt(83), 1);
  EXPECT_EQ(At(83).Slot, 83);
  EXPECT_TRUE(At(1).IsEmpty());
  EXPECT_EQ(Posted(), (std::vector<std::string>{"1000"}));
  // Other goods go to the bag, placed by the goods screen.
  gc_Player.PickUpGoods(2);
  EXPECT_EQ(IdAt(1), 2);
  EXPECT_EQ(Shown(), "m2sword");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"1000", "1005:1"}));
  EXPECT_TRUE(Holds(GoodsBox(0), 1));
  // A goods screen without room: message text 73 and the goods on the ground.
  FillGoodsBox(1);
  gc_Player.PickUpGoods(2);
  EXPECT_EQ(Shown(), "m73");
  EXPECT_TRUE(At(2).IsEmpty());
  ASSERT_EQ(Lying().size(), 1u);
  EXPECT_EQ(Lying()[0][0], 2);
  // A full bag: the message, and the goods beside the player.
  for (int s = 1; s <= 82; ++s)
    if (At(s).IsEmpty()) Give(2, s);
  Sounds();
  gc_Player.PickUpGoods(2);
  EXPECT_EQ(Shown().substr(0, 4), "\xB1\x7A\xA9\xD2");  // 您所
  EXPECT_EQ(Lying().size(), 2u);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"drop"}));
  for (const auto& g : Lying()) EXPECT_LE(Map::GetDistance(g[1], g[2], kHeroX, kHeroY), 2);
  // ... and with the map's list full as well, nothing is held on to.
  Map.GetGoods().Clear();
  Map.ClearGoods();
  FillMapList();
  const int before = References(2);
  gc_Player.PickUpGoods(2);
  EXPECT_EQ(References(2), before);
}

// Goods given that the goods screen cannot place and the ground cannot take are gone, not kept
// in a bag slot that no box shows: the bag holds none of them and their reference is given back.
TEST_F(PlayerGoodsTest, GoodsThatNoBoxAndNoGroundTakeAreNotKeptUnseen) {
  AddGoods(1, 9, "potion");
  AddGoods(2, 1, "sword");
  Give(1, 1);
  FillGoodsBox(1);
  FillMapList();
  const int before = References(2);
  gc_Player.PickUpGoods(2);
  EXPECT_EQ(Shown(), "m73");
  EXPECT_EQ(gc_Player.CountGoods(2), 0);
  EXPECT_EQ(References(2), before);
}

TEST_F(PlayerGoodsTest, PickingUpFromTheMap) {
  writers::GoodsDefinition purse = Def({{"Attack", 300}});
  AddGoods(13, 13, "gold", purse);
  AddGoods(1, 9, "potion");
  AddGoods(2, 16, "charm", Def({{"Defend", 7}}));
  TNpc& n = Hero0();
  const int32_t defend = n.m_nDefend;
  gc_Player.m_sGoodsIdx = 5;
  n.m_wPickGoods = 5;
  gc_Player.m_nMoney = 0;

  // Money into the purse.
  int slot = LayGoods(13, 3, 3);
  EXPECT_EQ(gc_Player.PickUpMapGoods(slot), 1);
  EXPECT_EQ(gc_Player.m_nMoney, 300);
  EXPECT_EQ(Map.GetGoodsAt(3, 3), 0);
  EXPECT_EQ(References(13), 0);
  EXPECT_EQ(Shown(), "m2300 m10");
  EXPECT_EQ(gc_Player.m_sGoodsIdx + n.m_wPickGoods, 0);
  // What goes over the cap stays lying, worth the excess.
  gc_Player.m_nMoney = 4900;
  slot = LayGoods(13, 3, 3);
  EXPECT_EQ(gc_Player.PickUpMapGoods(slot), 0);
  EXPECT_EQ(gc_Player.m_nMoney, 5000);
  EXPECT_EQ(Map.GetGoods().Item(slot)->Attack, 200);
  EXPECT_EQ(Map.GetGoodsAt(3, 3), slot);

  // A consumable into a quick slot.
  slot = LayGoods(1, 4, 4);
  EXPECT_EQ(gc_Player.PickUpMapGoods(slot), 1);
  EXPECT_EQ(IdAt(83), 1);
  EXPECT_EQ(Map.GetGoodsAt(4, 4), 0);
  EXPECT_EQ(References(1), 1);  // the reference went along
  // A charm into the bag, placed by the goods screen, which adds its bonus.
  slot = LayGoods(2, 5, 5);
  EXPECT_EQ(gc_Player.PickUpMapGoods(slot), 1);
  EXPECT_EQ(IdAt(1), 2);
  EXPECT_TRUE(Holds(GoodsBox(0), 1));
  EXPECT_EQ(n.m_nDefend, defend + 7);
  // Not placed: the bag slot is emptied and the goods stay lying.
  FillGoodsBox(1);
  slot = LayGoods(2, 6, 6);
  EXPECT_EQ(gc_Player.PickUpMapGoods(slot), 0);
  EXPECT_TRUE(At(2).IsEmpty());
  EXPECT_EQ(Map.GetGoodsAt(6, 6), slot);
  EXPECT_EQ(Shown(), "m73");
  EXPECT_EQ(References(2), 2);
  EXPECT_EQ(n.m_nDefend, defend + 7);
  // A full bag refuses; so do an empty slot and a tile that lost its goods.
  for (int s = 1; s <= 82; ++s)
    if (At(s).IsEmpty()) Give(1, s);
  EXPECT_EQ(gc_Player.PickUpMapGoods(slot), 0);
  EXPECT_EQ(Map.GetGoodsAt(6, 6), slot);
  EXPECT_EQ(gc_Player.PickUpMapGoods(98), 0);
  Map.ClearGoodsAt(6, 6);
  EXPECT_EQ(gc_Player.PickUpMapGoods(slot), 0);
}

TEST_F(PlayerGoodsTest, DroppedGoodsFindTilesRingByRingAroundBarriers) {
  AddGoods(1, 1, "sword");
  // Walls west of the hero and a blocked tile to its north-west.
  for (int y = 16; y <= 24; ++y) Map.SetBarrier(4, y, 1);
  Map.SetBarrier(5, 19, 0);
  SetMouse(0, 0);  // up and to the left of the hero
  std::vector<std::vector<int>> tiles;
  for (int i = 0; i < 12; ++i) {
    const int slot = Give(1);
    gc_MsgQueue.Flush();
    ASSERT_EQ(gc_Player.DropGoods(slot), 1);
    EXPECT_TRUE(At(slot).IsEmpty());
    EXPECT_EQ(Posted(), (std::vector<std::string>{"1004:" + std::to_string(slot), "1000"}));
    const auto lying = Lying();
    tiles.push_back({lying.back()[1], lying.back()[2]});
  }
  // Left of the hero first, then round the ring; behind the wall nothing is in sight.
  const std::vector<std::vector<int>> golden = {{5, 20}, {6, 18}, {6, 19}, {7, 20}, {6, 21}, {6, 22},
                                                {5, 21}, {5, 18}, {5, 17}, {6, 16}, {6, 17}, {7, 18}};
  EXPECT_EQ(tiles, golden);
}

TEST_F(PlayerGoodsTest, AFullMapListLosesNothing) {
  AddGoods(1, 1, "sword");
  AddGoods(13, 13, "gold");
  FillMapList();
  const int slot = Give(1);
  EXPECT_EQ(gc_Player.DropGoods(slot), 0);
  EXPECT_EQ(IdAt(slot), 1);
  EXPECT_TRUE(Posted().empty());
  // Money over the cap that can't be laid down stays in the purse.
  gc_Player.m_nMoney = 4990;
  EXPECT_EQ(gc_Player.DropMoney(100), 0);
  EXPECT_EQ(gc_Player.AddMoney(100, 1), 0);
  EXPECT_EQ(gc_Player.m_nMoney, 5090);
  // Throwing by id keeps what finds no room.
  gc_Player.ThrowGoods(1);
  EXPECT_EQ(IdAt(slot), 1);
}

TEST_F(PlayerGoodsTest, MoneyCapByTheSkill) {
  AddGoods(13, 13, "gold");
  struct Row {
    int32_t money, add;
    int skill7, drop;
    int32_t kept, excess, lying;
  } rows[] = {
      {49990, 20, 1, 1, 50000, 10, 10},    {4000, 2000, 0, 1, 5000, 1000, 1000}, {4000, 2000, 0, 0, 5000, 1000, 0},
      {999990, 20, 5, 1, 1000000, 10, 10}, {100, -500, 0, 1, 0, 0, 0},           {199000, 1000, 3, 1, 200000, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.money) + " + " + std::to_string(r.add));
    gc_Player.m_bySkill[7] = static_cast<uint8_t>(r.skill7);
    gc_Player.m_nMoney = r.money;
    EXPECT_EQ(gc_Player.AddMoney(r.add, r.drop), r.excess);
    EXPECT_EQ(gc_Player.m_nMoney, r.kept);
    const auto lying = Lying();
    EXPECT_EQ(lying.size(), r.lying ? 1u : 0u);
    if (!lying.empty()) {
      EXPECT_EQ(Map.GetGoods().Item(Map.GetGoodsAt(lying[0][1], lying[0][2]))->Attack, r.lying);
      EXPECT_EQ(Map::GetDistance(lying[0][1], lying[0][2], kHeroX, kHeroY), 1);
    }
    Map.GetGoods().Clear();
    Map.ClearGoods();
  }
}

TEST_F(PlayerGoodsTest, ThrowingByIdStopsAtGoodsThatStay) {
  AddGoods(1, 9, "potion");
  AddGoods(3, 12, "seal");
  AddGoods(90, 1, "banner");
  Give(1, 1);
  Give(3, 2);
  Give(1, 3);
  gc_MsgQueue.Flush();
  gc_Player.ThrowGoods(1);
  EXPECT_TRUE(At(1).IsEmpty());
  EXPECT_EQ(IdAt(3), 1);  // behind the seal
  EXPECT_EQ(IdAt(2), 3);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"1004:1", "1000"}));
  // A goods number past the bag's 82 slots is still a goods number.
  gc_Player.m_Goods.Remove(2);
  Give(90, 5);
  gc_Player.ThrowGoods(90);
  EXPECT_TRUE(At(5).IsEmpty());
  EXPECT_EQ(Lying().back()[0], 90);
  EXPECT_EQ(Posted().back(), "1000");
  gc_Player.ThrowGoods(0);
  EXPECT_TRUE(LogHas("TPlayer::ThrowGoods() Index Out of Range"));
}

TEST_F(PlayerGoodsTest, DeletingEveryItemOfTheGoods) {
  AddGoods(1, 9, "potion");
  AddGoods(2, 16, "charm", Def({{"Evade", 3}}));
  AddGoods(3, 12, "seal");
  TNpc& n = Hero0();
  for (int s : {1, 4, 7}) Give(1, s);
  Give(1, 83);
  Place({1, 4, 7});
  // Every bag item of the first slot's goods goes, not only those before the slot emptied; the
  // goods screen lets go of them.
  gc_Player.ThrowGoods(1, 0);
  for (int s : {1, 4, 7}) {
    EXPECT_TRUE(At(s).IsEmpty()) << s;
    EXPECT_FALSE(Holds(GoodsBox(0), s)) << s;
  }
  EXPECT_EQ(IdAt(83), 1);  // the quick slots are not the bag's
  EXPECT_EQ(Posted().back(), "1000");
  // A charm loses its bonus as it goes.
  const int charm = Give(2, 10);
  gc_Player.AddEquipStats(&At(charm));
  const int16_t evade = n.m_sEvade;
  gc_Player.DelGoods(2, 0);
  EXPECT_TRUE(At(charm).IsEmpty());
  EXPECT_EQ(n.m_sEvade, evade - 3);
  // Goods that stay are deleted only by force.
  Give(3, 20);
  gc_Player.DelGoods(3, 0);
  EXPECT_EQ(IdAt(20), 3);
  gc_Player.DelGoods(3, 1);
  EXPECT_TRUE(At(20).IsEmpty());
  gc_Player.ThrowGoods(83, 0);
  EXPECT_TRUE(LogHas("TPlayer::ThrowGoods() Index Out of Range"));
  EXPECT_EQ(IdAt(83), 1);
}

TEST_F(PlayerGoodsTest, ClearingEmptiesEverySlotButKeepsTheRecord) {
  AddGoods(1, 4, "helmet", Def({{"Defend", 6}}));
  AddGoods(2, 9, "potion");
  AddGoods(3, 16, "charm", Def({{"Evade", 3}}));
  gc_Player.EquipGoods(Give(1, 98), 94);
  gc_Equip.LoadEquipment();
  const int32_t defend = Hero0().m_nDefend, evade = Hero0().m_sEvade;
  Give(2, 83);
  Give(2, 3);
  Place({3});
  // A charm in the goods screen counts its bonus.
  Give(3, 5);
  ASSERT_EQ(gc_GuiGoods.PutItem(5), 1);
  ASSERT_EQ(Hero0().m_sEvade, evade + 3);
  gc_GuiWarnIcon.SetValue(3, 1, 10);
  ASSERT_EQ(IconLevel(3), 3);
  gc_MsgQueue.Flush();
  gc_Player.ClearGoods();
  for (int s = 1; s < 100; ++s) EXPECT_TRUE(At(s).IsEmpty()) << s;
  EXPECT_EQ(Hero0().m_nDefend, defend);
  EXPECT_EQ(Hero0().m_sEvade, evade);  // the charm's bonus went first
  EXPECT_EQ(References(1) + References(2) + References(3), 0);
  // The goods and equipment screens let go of everything; no warning icon is left.
  EXPECT_FALSE(Holds(GoodsBox(0), 3));
  EXPECT_FALSE(Holds(GoodsBox(0), 5));
  EXPECT_FALSE(Holds(EquipBox(4), 94));
  EXPECT_EQ(IconLevel(3), 0);
  EXPECT_EQ(Posted().back(), "1000");
}

TEST_F(PlayerGoodsTest, MovingHoldingAndCounting) {
  AddGoods(1, 9, "potion");
  AddGoods(2, 1, "sword");
  Give(1, 3);
  Give(2, 98);
  gc_Player.MoveGoods(3, 84);  // into an empty slot
  EXPECT_TRUE(At(3).IsEmpty());
  EXPECT_EQ(At(84).Slot, 84);
  gc_Player.MoveGoods(98, 84);  // exchanged
  EXPECT_EQ(IdAt(84), 2);
  EXPECT_EQ(IdAt(98), 1);
  EXPECT_EQ(gc_Player.CountGoods(1), 1);
  EXPECT_EQ(gc_Player.ReturnHeldGoods(), 1);
  EXPECT_EQ(IdAt(1), 1);
  EXPECT_EQ(At(1).Slot, 1);
  EXPECT_TRUE(At(98).IsEmpty());
  Give(2, 98);
  for (int s = 1; s <= 82; ++s)
    if (At(s).IsEmpty()) Give(1, s);
  EXPECT_EQ(gc_Player.ReturnHeldGoods(), 0);
  EXPECT_EQ(IdAt(98), 2);  // still held
  EXPECT_EQ(gc_Player.CountGoods(1), 82);
  EXPECT_EQ(gc_Player.CountGoods(2), 2);
  EXPECT_EQ(gc_Player.CountGoods(0), 0);
}

}  // namespace

namespace {
// A goods kind's references and its icon's, or "none".
std::string Held(int kindSlot) {
  const TGoodsKind* k = gc_GoodsKindList.Get(kindSlot);
  if (!k) return "none ";
  return std::to_string(k->RefCount) + " icon " + std::to_string(gc_Rle16Lib.GetRefCount(k->Icon)) + " ";
}
}  // namespace

// A program that ends without the shutdown steps while the hero holds goods: the globals go in
// an order no file fixes, the goods kinds and the image libraries maybe before the player and the
// map, so these two let go of their goods without giving them back: when they go, every kind
// keeps its references and its images. The child then ends as such a program does, and a
// sanitized build ends it on anything freed twice.
TEST_F(PlayerGoodsTest, TheEndOfAProgramWithoutItsShutdownFreesNothingTwice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        AddGoods(1, 9, "potion");
        AddGoods(50, 1, "stone");
        Give(1, 83);
        Give(1, 7);
        const int lying = Map.GetGoods().Add(50, 0, 0);
        const int potion = At(83).KindSlot;
        const int stone = Map.GetGoods().Item(lying)->KindSlot;
        const auto held = [&] { return Held(potion) + Held(stone); };
        const std::string before = held();
        // The player and the map go as the program's end takes them, then are there again for it.
        gc_Player.~TPlayer();
        Map.~Map();
        new (&gc_Player) TPlayer();
        new (&Map) class Map();
        const std::string after = held();
        if (after != before) std::fprintf(stderr, "given back: %s-> %s\n", before.c_str(), after.c_str());
        std::exit(after == before ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
