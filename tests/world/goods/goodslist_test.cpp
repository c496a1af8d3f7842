/*
 * Exercises TGoodsList, a numbered set of goods slots, through adding, replacing, streaming,
 * naming, swapping and drawing. The fixture registers three definitions by goods number; a test
 * then allocates a list, fills it and checks the slots, the saved bytes or the pixels. The lists
 * share the global gc_GoodsKindList, which counts a reference for goods added to or loaded into a
 * slot and drops the definition when the last one is given back, so several tests end by asking
 * whether a definition is still found. Alloc(n) gives slots 1 to n - 1, and a slot result of 0
 * means none.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/data/file.h"
#include "engine/data/inifile.h"
#include "engine/display/blit.h"
#include "platform/system.h"
#include "platform/bytes.h"
#include "tests/world/goods/goods_root.h"
#include "world/map/map.h"

namespace {

// A record with a distinct value in every field, so that a misplaced offset shows.
writers::GoodsRecord DistinctRecord() {
  writers::GoodsRecord r;
  r.scriptFile = "throw.ini";
  r.name = "stale name";
  // The two arrays run in different orders: dedend is ice, fire, poison, lighting, while level
  // below is I, P, F, L.
  r.dedend[0] = 11, r.dedend[1] = 12, r.dedend[2] = 13, r.dedend[3] = 14;
  r.level[0] = 1, r.level[1] = 2, r.level[2] = 3, r.level[3] = 4;
  // Two unlike bytes, so that a wrong byte order would show: 0x1516 would read as 0x1615.
  r.mixNum = 0x1516;
  // Loading replaces this and slot: the first by the place of the definition found for the goods
  // number, the second by the number of the list slot.
  r.kindSlot = 77;
  r.slot = 0x1A1B;
  r.unused110[0] = 0x21, r.unused110[3] = 0x24;
  r.starFrame = -2;
  r.frame = 0x3132;
  r.mapX = 0x41424344;
  r.mapY = -0x51525354;
  r.fretPercent = 55;
  r.solidityMax = 1001, r.solidity = 1002, r.cost = 1003, r.attack = 1004;
  r.defend = 1005, r.evade = 1006, r.spAttack = -1007;
  r.spLifeTime = 0xA1A2, r.spInterval = 0xB1B2;
  r.mana = 1008;
  // With no element bit set and fretPercent below 100 the rebuilt name gets no prefix, in spite of
  // the levels above.
  r.specail = 0;
  r.starWaitTick = 0xC1C2C3C4, r.starFrameTick = 0xD1D2D3D4;
  return r;
}

}  // namespace

// Registers goods 1, 9 and 13 and holds the two stream helpers. The sword's price of 500 is the
// base from which the random quality test computes its costs, so the two have to change together.
class GoodsListTest : public GoodsRootTest {
 protected:
  void SetUp() override {
    GoodsRootTest::SetUp();
    writers::GoodsDefinition sword = Def("Sword", 1);
    sword.Key("Cost", 500).Key("Attack", 100).Key("ScriptFile", "slash.ini");
    AddGoods(1, sword);
    AddGoods(9, Def("Potion", 9).Key("Cost", 20));
    AddGoods(13, Def("Gold", 13), 0);
  }
  // Saves through a real file and returns its bytes. The file is closed before ReadBack opens it
  // by name, and a failed save is reported without ending the test.
  std::string StreamOf(const TGoodsList& list) {
    TFile f;
    EXPECT_TRUE(f.Create("\\out.bin"));
    EXPECT_EQ(list.SaveToStream(f), 1);
    f.Close();
    return ReadBack("out.bin");
  }
  // Hands back the result of LoadFromStream unchecked, since some tests feed it bytes that must be
  // refused with 0.
  int LoadStream(TGoodsList& list, const std::string& bytes) {
    Write("in.bin", bytes);
    TFile f;
    EXPECT_TRUE(f.Open("\\in.bin"));
    return list.LoadFromStream(f);
  }
};

TEST_F(GoodsListTest, TheStreamRoundTripsByteForByte) {
  TGoodsList a;
  ASSERT_EQ(a.Alloc(100), 1);
  // A second argument of 1 lets Add draw the quality from rand, so the seed makes the run
  // repeatable.
  std::srand(3);
  ASSERT_EQ(a.Add(1, 1, 0), 1);
  ASSERT_EQ(a.Add(9, 0, 0), 2);
  ASSERT_EQ(a.Add(1, 0, 0), 3);
  a.Remove(2);
  a.Item(3)->MapX = -123456789;  // the unaligned fields
  a.Item(3)->MapY = 0x7F00FF01;
  a.Item(3)->StarWaitTick = 0xFEDCBA98;
  const std::string bytes = StreamOf(a);
  // Slots 1 to 99 are written whether filled or not: one leading byte, then 2 bytes of goods
  // number and a 176-byte record per slot, 17623 bytes in all.
  ASSERT_EQ(bytes.size(), 1u + 99u * 178u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes.substr(1, 2), std::string("\x01\x00", 2));
  // An empty slot: number 0 and 176 zero bytes.
  EXPECT_EQ(bytes.substr(1 + 178, 178), std::string(178, '\0'));
  // Slot 3 follows the leading byte and two slots, its record starts 2 bytes later and MapX lies
  // at 118 in it: 1 + 356 + 2 + 118 = 477. -123456789 is 0xF8A432EB, stored low byte first. The
  // length 8 is needed because the literal holds a zero byte.
  EXPECT_EQ(bytes.substr(1 + 2 * 178 + 2 + 118, 8), std::string("\xEB\x32\xA4\xF8\x01\xFF\x00\x7F", 8));

  TGoodsList b;
  ASSERT_EQ(b.Alloc(100), 1);
  ASSERT_EQ(LoadStream(b, bytes), 1);
  EXPECT_EQ(StreamOf(b), bytes);
  // Goods 1 lies in slots 1 and 3 of both lists, so loading counted two references of its own
  // beside the two of a.
  EXPECT_EQ(gc_GoodsKindList.Get(a.Item(1)->KindSlot)->RefCount, 4);
  EXPECT_EQ(b.Item(3)->MapY, 0x7F00FF01);
  EXPECT_STREQ(b.GetName(1), a.GetName(1));
}

TEST_F(GoodsListTest, AWrittenRecordReadsIntoEveryField) {
  TGoodsList list;
  ASSERT_EQ(list.Alloc(3), 1);
  writers::GoodsRecord sword = DistinctRecord();
  // Two entries for the two slots of Alloc(3); goods number 0 in the second stands for an empty
  // slot.
  const std::string file = writers::GoodsStream({{1, sword}, {0, writers::GoodsRecord{}}});
  ASSERT_EQ(LoadStream(list, file), 1);
  const TGoodsItem& it = *list.Item(1);
  EXPECT_STREQ(it.ScriptFile, "throw.ini");
  EXPECT_STREQ(it.Name, "Sword");  // rebuilt from the definition
  // Found by goods number; the 77 in the record is not used.
  EXPECT_EQ(it.KindSlot, gc_GoodsKindList.FindById(1));
  // Packs three values into one number, each in a byte of its own, so exchanged fields cannot
  // cancel out.
  EXPECT_EQ(it.DedendIce + 256 * it.DedendFire + 65536 * it.DedendPoison, 11 + 256 * 12 + 65536 * 13);
  EXPECT_EQ(it.DedendLighting, 14);
  // The same idea with decimal digits: levels 1, 2, 3 and 4 read as 1234 in the right order and as
  // something else in a wrong one.
  EXPECT_EQ(it.SpecailLevelI * 1000 + it.SpecailLevelP * 100 + it.SpecailLevelF * 10 + it.SpecailLevelL, 1234);
  EXPECT_EQ(it.MixNum, 0x1516);
  EXPECT_EQ(it.Slot, 1);  // the slot it lies in, not the record's 0x1A1B
  EXPECT_EQ(it.Unused110[0], 0x21);
  EXPECT_EQ(it.Unused110[3], 0x24);
  EXPECT_EQ(it.StarFrame, -2);
  EXPECT_EQ(it.Frame, 0x3132);
  EXPECT_EQ(it.MapX, 0x41424344);
  EXPECT_EQ(it.MapY, -0x51525354);
  EXPECT_EQ(it.FretPercent, 55);
  EXPECT_EQ(it.SolidityMax, 1001);
  EXPECT_EQ(it.Solidity, 1002);
  EXPECT_EQ(it.Cost, 1003);
  EXPECT_EQ(it.Attack, 1004);
  EXPECT_EQ(it.Defend, 1005);
  EXPECT_EQ(it.Evade, 1006);
  EXPECT_EQ(it.SpAttack, -1007);
  EXPECT_EQ(it.SpLifeTime, 0xA1A2);
  EXPECT_EQ(it.SpInterval, 0xB1B2);
  EXPECT_EQ(it.Mana, 1008);
  EXPECT_EQ(it.StarWaitTick, 0xC1C2C3C4u);
  EXPECT_EQ(it.StarFrameTick, 0xD1D2D3D4u);
  // Written back, the record is the writer's but for the definition slot, its own slot and the
  // name.
  uint8_t out[TGoodsItem::kBytes];
  it.WriteBytes(out);
  std::string want = writers::GoodsRecordBytes(sword);
  // KindSlot is two bytes at 106, low byte first. The zero in the high byte holds as long as the
  // definition lies in a slot below 256.
  want[106] = static_cast<char>(it.KindSlot), want[107] = 0;
  want[108] = 1, want[109] = 0;
  // The name takes 64 bytes from 32 on. Without clearing them first, the copy would leave "Sword
  // name" from the old text, while the list pads with zeros.
  std::memset(&want[32], 0, 64);
  std::memcpy(&want[32], "Sword", 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), sizeof(out)), want);
  EXPECT_TRUE(list.Item(2)->IsEmpty());
}

TEST_F(GoodsListTest, BadStreamsAreRefusedAndLeaveTheListAsItWas) {
  TGoodsList list;
  ASSERT_EQ(list.Alloc(3), 1);
  ASSERT_EQ(list.Add(9, 0, 0), 1);
  const std::string good = writers::GoodsStream({{1, DistinctRecord()}, {9, writers::GoodsRecord{}}});
  std::string v2 = good;
  v2[0] = 2;
  EXPECT_EQ(LoadStream(list, v2), 0);
  // One byte short of 357, so the first record is still complete in the stream. FindById(1) below
  // gives 0 all the same: a load that fails late must not leave behind what it read before.
  EXPECT_EQ(LoadStream(list, good.substr(0, good.size() - 1)), 0);
  EXPECT_EQ(LoadStream(list, ""), 0);
  EXPECT_EQ(list.FindById(9), 1);
  EXPECT_EQ(list.FindById(1), 0);
  // A number that loads nothing leaves its slot empty; an unterminated script file is cut.
  writers::GoodsRecord longName = DistinctRecord();
  longName.scriptFile = std::string(40, 'x');
  // Number 42 has no definition here, yet the load succeeds: unknown goods cost their own slot,
  // not the whole list.
  ASSERT_EQ(LoadStream(list, writers::GoodsStream({{42, DistinctRecord()}, {1, longName}})), 1);
  EXPECT_TRUE(list.Item(1)->IsEmpty());
  // The record for number 42 carried 0x41424344 here, so the position was cleared along with the
  // goods.
  EXPECT_EQ(list.Item(1)->MapX, 0);
  // The last of the field's 32 bytes is kept for the terminator, so 40 letters come back as 31.
  EXPECT_EQ(std::string(list.Item(2)->ScriptFile), std::string(31, 'x'));
  // The potion the list held was given back.
  EXPECT_EQ(gc_GoodsKindList.FindById(9), 0);
}

TEST_F(GoodsListTest, AFullListReplacesItsSlotsInTurn) {
  // The replaced goods leave their map tiles: each tile of the map holds a goods mark.
  ASSERT_EQ(Map.Init(), 1);
  ASSERT_EQ(Map.CreateEmpty(110, 10), 1);
  // Every tile gets the same nonzero mark, so one that reads 0 later was cleared by a replacement.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 110; ++x) Map.GetTile(x, y)->wGoods = 7;
  const auto cleared = [] {
    std::vector<std::pair<int, int>> v;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 110; ++x)
        if (Map.GetGoodsAt(x, y) == 0) v.emplace_back(x, y);
    return v;
  };
  TGoodsList list;
  ASSERT_EQ(list.Alloc(4), 1);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(list.Add(9, 0, 0), i);
    list.Item(i)->MapX = 10 * i;
    list.Item(i)->MapY = i;
  }
  // The third argument decides what a full list does: 0 refuses the goods, 1 replaces a slot.
  EXPECT_EQ(list.Add(1, 0, 0), 0);
  EXPECT_TRUE(cleared().empty());
  // The turn starts at slot 1 and wraps after slot 3, the last one of Alloc(4).
  const int want[] = {1, 2, 3, 1, 2};
  for (int w : want) {
    ASSERT_EQ(list.Add(1, 0, 1), w);
    // MapY of the new goods stays 0, so the second round clears (101, 0) and (102, 0). The sword
    // in slot 3 is not replaced again, and (103, 0) keeps its mark.
    list.Item(w)->MapX = 100 + w;
  }
  // In tile order; the map's goods list gave nothing back (its slots never held these).
  EXPECT_EQ(cleared(), (std::vector<std::pair<int, int>>{{101, 0}, {102, 0}, {10, 1}, {20, 2}, {30, 3}}));
  Map.Free();
  EXPECT_EQ(gc_GoodsKindList.FindById(9), 0);  // the potions were released
  // Five swords were added and two of them replaced, which leaves three references.
  EXPECT_EQ(gc_GoodsKindList.Get(list.Item(1)->KindSlot)->RefCount, 3);
  // Nothing for goods number 0, an unknown number, or a list without items.
  EXPECT_EQ(list.Add(0, 0, 1), 0);
  TGoodsList none;
  EXPECT_EQ(none.Add(1, 0, 1), 0);
  EXPECT_EQ(none.GetFreeSlot(), 0);
}

// Makes all the adds first and stores their results, then seeds again and replays the draws by
// hand. rand has one global sequence, so doing both in one loop would shift it. The replay pins
// the number and order of the draws: one more or one fewer in Add would put all later goods out of
// step.
TEST_F(GoodsListTest, RandomQualityFollowsTheDraws) {
  TGoodsList list;
  ASSERT_EQ(list.Alloc(2), 1);
  for (int bonus : {0, 30}) {
    list.SetQualityBonus(bonus);
    std::srand(17);
    struct Got {
      uint32_t specail;
      int level, cost;
    };
    std::vector<Got> got;
    for (int i = 0; i < 1500; ++i) {
      ASSERT_EQ(list.Add(1, 1, 0), 1);
      const TGoodsItem& it = *list.Item(1);
      // A draw sets at most one of the three levels, so the sum gives its value without asking
      // which element it was.
      const int level = it.SpecailLevelI + it.SpecailLevelP + it.SpecailLevelF;
      got.push_back({it.Specail, level, it.Cost});
      list.Remove(1);
    }
    std::srand(17);
    int enchanted = 0, rare = 0;
    for (const Got& g : got) {
      uint32_t specail = 0;
      int cost = 500, level = 0;
      // Without a bonus 5 of 5000 values pass, with a bonus of 30 it is 35. The price is doubled
      // before the element adds its part: such a sword with three steps costs 500 * 2 + 600 =
      // 1600.
      if (std::rand() % 5000 - bonus < 5) {
        specail |= 0x400;
        cost *= 2;
        if (std::rand() % 2 == 1) specail |= 0x1000;
        ++rare;
      }
      // The bonus is added here and subtracted above, and raises the chance both times. A draw of
      // 96 without bonus gives 2 steps, so level 1 and a price 400 higher.
      const int r = std::rand() % 100 + bonus;
      if (r >= 81) {
        const int steps = r >= 99 ? 3 : r >= 95 ? 2 : 1;
        // Shifts of 0 to 2 give 0x02, 0x04 or 0x08; 0x10 is not among the drawn elements.
        specail |= 0x02u << (std::rand() % 3);
        level = steps - 1;
        cost += 200 * steps;
        ++enchanted;
      }
      ASSERT_EQ(g.specail, specail);
      ASSERT_EQ(g.level, level);
      ASSERT_EQ(g.cost, cost);
    }
    if (bonus == 0) {
      // The 19 values from 81 on give about 285 of 1500 goods; with a bonus of 30 the 49 values
      // from 51 on give about 735. The margins are needed because rand differs between C libraries
      // even with the same seed.
      EXPECT_NEAR(enchanted, 1500 * 19 / 100, 60);
      EXPECT_LT(rare, 10);
    } else {
      EXPECT_NEAR(enchanted, 1500 * 49 / 100, 80);
      EXPECT_GT(rare, 3);
    }
  }
  // Goods outside Kinds 1 to 7 draw nothing.
  std::srand(4);
  ASSERT_EQ(list.Add(9, 1, 0), 1);
  // Had Add drawn a number, this would be a later one of the sequence than the first after the
  // same seed.
  const int next = std::rand();
  std::srand(4);
  EXPECT_EQ(next, std::rand());
  EXPECT_EQ(list.Item(1)->Specail, 0u);
}

TEST_F(GoodsListTest, NamesCarryTheirQualityPrefix) {
  AddGoods(2, Def("Ring", 9));
  AddGoods(3, Def(std::string(31, 'N'), 4));
  TGoodsList list;
  ASSERT_EQ(list.Alloc(2), 1);
  // li, lp, lf and ll are the levels for the bits 0x02, 0x04, 0x08 and 0x10. fret goes to
  // FretPercent, where 100 selects a prefix of its own.
  struct Case {
    int id;
    uint32_t specail;
    uint8_t li, lp, lf, ll;
    int fret;
    const char* name;
  } cases[] = {
      {1, 0, 0, 0, 0, 0, 10, "Sword"},
      {1, 0x02, 0, 0, 0, 0, 10, "\xB2\x4C\xC2\xC5\xAA\xBA" "Sword"},  // 淺藍的
      {1, 0x02, 4, 0, 0, 0, 10, "\xB2\x60\xC2\xC5\xAA\xBA" "Sword"},  // 深藍的
      {1, 0x04, 0, 2, 0, 0, 10, "\xBA\xD1\xBA\xF1\xAA\xBA" "Sword"},  // 碧綠的
      {1, 0x08, 1, 0, 4, 0, 10, "\xBF\x55\xBF\x4E\xAA\xBA" "Sword"},  // 燃燒的: the fire level
      {1, 0x10, 0, 0, 0, 3, 10, "\xB5\xB5\xB9\x71\xAA\xBA" "Sword"},  // 紫電的
      {1, 0x0C, 0, 1, 3, 0, 10, "\xBA\xF1\xA6\xE2\xAA\xBA" "Sword"},  // poison before fire: 綠色的
      {1, 0x02, 5, 0, 0, 0, 10, "Sword"},                              // level 5 has no prefix
      {1, 0x0A, 5, 0, 2, 0, 10, "\xBE\xEF\xAC\xF5\xAA\xBA" "Sword"},  // then fire's: 橘紅的
      {1, 0x02, 1, 0, 0, 0, 100, "\xA5\xC3\xA9\x54\xAA\xBA" "Sword"},  // 永固的 drops the colour
      {2, 0x02, 1, 0, 0, 0, 10, "Ring"},                                // Kind 9: no colour
      {2, 0x02, 1, 0, 0, 0, 100, "\xA5\xC3\xA9\x54\xAA\xBA" "Ring"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(list.Add(c.id, 0, 0), 1);
    TGoodsItem* it = list.Item(1);
    // Add has already built a name, so the fields are changed first and MakeName then rebuilds it
    // from them.
    it->Specail = c.specail;
    it->SpecailLevelI = c.li, it->SpecailLevelP = c.lp, it->SpecailLevelF = c.lf, it->SpecailLevelL = c.ll;
    it->FretPercent = static_cast<int16_t>(c.fret);
    TGoodsList::MakeName(it);
    EXPECT_STREQ(list.GetName(1), c.name) << c.specail << " " << c.fret;
    list.Remove(1);
  }
  // A 31-character name with a prefix runs on past 32 bytes and stops inside the record.
  ASSERT_EQ(list.Add(3, 0, 0), 1);
  TGoodsItem* it = list.Item(1);
  it->Specail = 0x08;
  it->SpecailLevelF = 1;
  // A mark in the resistance bytes, which follow the name at 96. The 6 bytes of prefix and 31
  // letters make 37, which must stay within the name's 64.
  it->DedendIce = 0x5A;
  TGoodsList::MakeName(it);
  EXPECT_EQ(std::string(it->Name), "\xAC\xF5\xA6\xE2\xAA\xBA" + std::string(31, 'N'));  // 紅色的
  EXPECT_EQ(it->DedendIce, 0x5A);
  // KindSlot 0 leaves no definition to take a name from, so the name stays empty.
  TGoodsItem empty{};
  TGoodsList::MakeName(&empty);
  EXPECT_EQ(empty.Name[0], 0);
}

TEST_F(GoodsListTest, ItemValuesAreReadAndClamped) {
  // FretPercent is held to 1 to 100, except that a 0 in the file stays 0: -3 becomes 1.
  // Enchantment levels stop at 5.
  struct Case {
    const char* key;
    long value;
    int fret, levelI;
  } cases[] = {
      {"FretPercent", 150, 100, 0}, {"FretPercent", -3, 1, 0}, {"FretPercent", 0, 0, 0},
      {"SpecailLevelI", 7, 10, 5},  {"SpecailLevelI", 3, 10, 3},
  };
  int id = 20;
  TGoodsList list;
  ASSERT_EQ(list.Alloc(2), 1);
  for (const Case& c : cases) {
    writers::GoodsDefinition d = Def("Blade", 1);
    d.Key(c.key, c.value).Key("Specail", 2);
    AddGoods(id, d);
    ASSERT_EQ(list.Add(id, 0, 0), 1);
    EXPECT_EQ(list.Item(1)->FretPercent, c.fret) << c.key << c.value;
    EXPECT_EQ(list.Item(1)->SpecailLevelI, c.levelI) << c.key << c.value;
    list.Remove(1);
    ++id;
  }
  // Level 5 reads as 5 and gives no prefix; the defaults.
  ASSERT_EQ(list.Add(23, 0, 0), 1);
  EXPECT_STREQ(list.GetName(1), "Blade");
  EXPECT_EQ(list.Item(1)->SpLifeTime, 10);
  EXPECT_EQ(list.Item(1)->SpInterval, 10);
  ASSERT_EQ(list.Add(1, 0, 0), 0);  // full
  list.Remove(1);
  ASSERT_EQ(list.Add(1, 0, 0), 1);
  EXPECT_STREQ(list.Item(1)->ScriptFile, "slash.ini");
  EXPECT_EQ(list.Item(1)->Attack, 100);
  EXPECT_EQ(list.Item(1)->Slot, 1);
  // A definition whose item file went away: the add fails and gives the definition back.
  m_names.files.emplace_back(30, "gone.ini");
  WriteNameList();
  // The single slot has to be emptied first; otherwise Add would return 0 for want of room and the
  // absent file would go untested.
  list.Remove(1);
  EXPECT_EQ(list.Add(30, 0, 0), 0);
  EXPECT_EQ(gc_GoodsKindList.FindById(30), 0);
  EXPECT_TRUE(list.Item(1)->IsEmpty());
}

// The narrower numbers of an item file are held to their fields, never wrapped, and a list
// writes them back held.
TEST_F(GoodsListTest, ItemNumbersPastTheirFieldsAreHeldAndWrittenHeld) {
  // Plain casts would turn 256 into 0 in a byte and 65537 into 1 in both widths, which look like
  // valid values; the cases expect the nearest end of the range instead. Specail has 32 bits and
  // keeps the positive numbers whole, but -1 becomes 0 there too.
  struct Case {
    long file;
    int u8, u16, level;  // resistances; SpLifeTime, SpInterval, MixNum; enchantment levels
    uint32_t specail;
  } cases[] = {
      {256, 255, 256, 5, 256},
      {65537, 255, 65535, 5, 65537},
      {-1, 0, 0, 0, 0},
      {2147483647, 255, 65535, 5, 2147483647u},
  };
  const char* const kU8[] = {"DedendIce", "DedendFire", "DedendPoison", "DedendLighting"};
  const char* const kU16[] = {"SpLifeTime", "SpInterval", "MixNum"};
  const char* const kLevels[] = {"SpecailLevelI", "SpecailLevelP", "SpecailLevelF", "SpecailLevelL"};
  int id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writers::GoodsDefinition d = Def("Ring", 15);
    for (const char* k : kU8) d.Key(k, c.file);
    for (const char* k : kU16) d.Key(k, c.file);
    for (const char* k : kLevels) d.Key(k, c.file);
    d.Key("Specail", c.file);
    AddGoods(id, d);
    TGoodsList list;
    ASSERT_EQ(list.Alloc(2), 1);
    ASSERT_EQ(list.Add(id, 0, 0), 1);
    const TGoodsItem& it = *list.Item(1);
    for (int v : {it.DedendIce, it.DedendFire, it.DedendPoison, it.DedendLighting}) EXPECT_EQ(v, c.u8);
    for (int v : {it.SpLifeTime, it.SpInterval, it.MixNum}) EXPECT_EQ(v, c.u16);
    for (int v : {it.SpecailLevelI, it.SpecailLevelP, it.SpecailLevelF, it.SpecailLevelL}) EXPECT_EQ(v, c.level);
    EXPECT_EQ(it.Specail, c.specail);

    // The stream: the goods number, then the record, its held numbers in place.
    const std::string rec = StreamOf(list).substr(3);
    for (int at : {96, 97, 98, 99}) EXPECT_EQ(uint8_t(rec[size_t(at)]), c.u8) << at;
    for (int at : {100, 101, 102, 103}) EXPECT_EQ(uint8_t(rec[size_t(at)]), c.level) << at;
    // The three 16-bit fields. All hold the same number here, so this loop does not tell them
    // apart.
    for (int at : {156, 158, 104})
      EXPECT_EQ(plat::Le16(reinterpret_cast<const uint8_t*>(rec.data()) + at), c.u16) << at;
    EXPECT_EQ(plat::Le32(reinterpret_cast<const uint8_t*>(rec.data()) + 164), c.specail);
    ++id;
  }
}

TEST_F(GoodsListTest, SlotsMoveWithTheirNumbers) {
  TGoodsList list;
  ASSERT_EQ(list.Alloc(100), 1);
  ASSERT_EQ(list.Add(1, 0, 0), 1);
  ASSERT_EQ(list.Add(9, 0, 0), 2);
  // The goods change places, but each record keeps the Slot of the place it lies in.
  EXPECT_EQ(list.Swap(1, 2), 1);
  EXPECT_EQ(list.GetKind(1), 9);
  EXPECT_EQ(list.Item(1)->Slot, 1);
  EXPECT_EQ(list.Item(2)->Slot, 2);
  // One slot outside 1 to 99 is enough for a refusal, and nothing is exchanged. The first pair
  // names its type because the bare braces after it give none to deduce.
  for (auto [a, b] : {std::pair{0, 1}, {1, 100}, {-1, 2}, {2, 1000}}) EXPECT_EQ(list.Swap(a, b), 0);
  EXPECT_EQ(list.GetKind(1), 9);

  TGoodsItem outside{};
  outside.Slot = 98;
  // The empty record goes in and the sword comes out. Slot belongs to the place, so 2 and 98 stay
  // put while KindSlot moves with the goods.
  EXPECT_EQ(list.SwapWithRecord(2, &outside), 1);
  EXPECT_TRUE(list.Item(2)->IsEmpty());
  EXPECT_EQ(list.Item(2)->Slot, 2);
  EXPECT_EQ(gc_GoodsKindList.GetKind(outside.KindSlot), 1);
  EXPECT_EQ(outside.Slot, 98);
  EXPECT_EQ(list.SwapWithRecord(100, &outside), 0);
  EXPECT_EQ(list.SwapWithRecord(0, &outside), 0);
  EXPECT_EQ(list.SwapWithRecord(1, nullptr), 0);

  // AddItem takes the caller's record; a full list leaves it.
  EXPECT_EQ(list.AddItem(&outside), 2);
  EXPECT_TRUE(outside.IsEmpty());
  EXPECT_EQ(list.Item(2)->Slot, 2);
  EXPECT_EQ(list.FindById(1), 2);
  EXPECT_EQ(list.FindByFile("g009.ini"), 1);
  EXPECT_EQ(list.GetKind(100), 0);
  EXPECT_EQ(list.GetAttackFile(-1), nullptr);

  // The equipment layout keeps 83 and up out of the search.
  for (int s = 3; s <= 82; ++s) list.Item(s)->KindSlot = list.Item(1)->KindSlot;
  EXPECT_EQ(list.GetFreeSlot(), 83);
  list.SetEquipLayout(1);
  EXPECT_EQ(list.GetFreeSlot(), 0);
  TGoodsItem more{};
  more.KindSlot = 5;
  // AddItem obeys the same limit. After a 0 the goods still belong to the caller, whose record is
  // unchanged.
  EXPECT_EQ(list.AddItem(&more), 0);
  EXPECT_EQ(more.KindSlot, 5);
  list.ZeroAll();  // the borrowed references were never counted
}

TEST_F(GoodsListTest, ShopStockIsAddedInOrder) {
  TIniFile ini;
  Write("shop.ini", writers::ShopStockIni({9, 1, 0, 1}));
  SetDataDir("\\");
  ASSERT_EQ(ini.Load("shop.ini"), 1);
  TGoodsList list;
  ASSERT_EQ(list.Alloc(4), 1);
  // Four entries fit into three slots because number 0 takes none, which puts the last entry into
  // slot 3.
  EXPECT_EQ(list.LoadNameList(ini), 1);
  EXPECT_EQ(list.GetKind(1), 9);
  EXPECT_EQ(list.GetKind(2), 1);
  EXPECT_EQ(list.GetKind(3), 1);  // number 0 added nothing
  // Number is cut to the count.
  TGoodsList small;
  ASSERT_EQ(small.Alloc(2), 1);
  small.LoadNameList(ini);
  EXPECT_EQ(small.GetKind(1), 9);
}

TEST_F(GoodsListTest, GoldIsAddedFromTheNameList) {
  // The name list says which goods number is the gold. The change has to be written out before
  // AddSpecial is called.
  m_names.gold = 13;
  WriteNameList();
  TGoodsList list;
  ASSERT_EQ(list.Alloc(3), 1);
  EXPECT_EQ(list.AddSpecial(1), 1);
  EXPECT_EQ(list.GetKind(1), 13);
  EXPECT_EQ(list.AddSpecial(0), 0);
}

TEST_F(GoodsListTest, TheSparkleWaitsThenStepsThroughItsFrames) {
  writers::MpcFile star;
  star.width = star.height = 4;
  star.palette = {{255, 255, 255}};
  // White frames, so that a white pixel shows the sparkle whichever of the three is drawn.
  for (int f = 0; f < 3; ++f) star.frames.push_back(writers::ByteRunFrame(4, 4, std::vector<int>(16, 0)));
  Write("Gfx/Goods/Star.mpc", writers::BuildMpc(star));
  TGoodsList list;
  ASSERT_EQ(list.Alloc(2), 1);
  ASSERT_EQ(list.Add(9, 0, 0), 1);
  SetDataDir("\\Gfx\\Goods");
  // 3 is the number of frames and 50 the interval: a step needs more than 50 ticks, a new sparkle
  // more than 7000.
  list.SetStar(gc_MpcLib.Load("Star.mpc"), 3, 50);
  ASSERT_NE(list.GetStarSprite(), 0);
  TGoodsItem* it = list.Item(1);
  // The 8 x 8 ground sprite at anchor (100, 100) covers (128, 124) to (135, 131), the 4 x 4
  // sparkle (130, 128) to (133, 131).
  const uint16_t ground = MakeColor16(200, 180, 40), white = MakeColor16(255, 255, 255);
  // Draws one picture at the given tick and returns a pixel that both sprites cover, so its colour
  // tells whether the sparkle was drawn.
  auto draw = [&](uint32_t tick) {
    plat::SetTestTick(tick);
    ClearScreen(0);
    list.DrawItem(1, 100, 100, 31, 0);
    return Px(131, 129);
  };
  // A start in the future (goods put back on a map) waits for it, across the tick's wrap.
  const uint32_t base = 0xFFFFF000u;
  it->StarWaitTick = base + 5000;
  it->StarFrameTick = 0;
  for (uint32_t t : {0u, 7000u, 12000u}) {
    EXPECT_EQ(draw(base + t), ground) << t;
    EXPECT_EQ(Px(128, 124), ground);
    EXPECT_EQ(it->StarFrame, 0) << t;
  }
  // 5000 ticks until the start, then 7001 of waiting. The sparkle shows and StarFrame becomes 1 in
  // the same call.
  const uint32_t start = base + 12001;
  EXPECT_EQ(draw(start), white);
  EXPECT_EQ(it->StarFrame, 1);
  for (uint32_t t : {30u, 50u}) {
    draw(start + t);
    EXPECT_EQ(it->StarFrame, 1);
  }
  draw(start + 51);
  EXPECT_EQ(it->StarFrame, 2);
  // The step past the last frame still draws the sparkle, sets StarFrame back to 0 and starts the
  // next wait at this tick. The next sparkle is therefore due at 102 + 7001 = 7103.
  EXPECT_EQ(draw(start + 102), white);
  EXPECT_EQ(it->StarFrame, 0);
  EXPECT_EQ(it->StarWaitTick, start + 102);
  EXPECT_EQ(draw(start + 7102), ground);
  EXPECT_EQ(draw(start + 7103), white);
  EXPECT_TRUE(GuardIntact());

  // The goods under the cursor are outlined in the first people-board colour.
  SetOutlineColor(0xFFFF);
  SetPeopleBoardColors(0x1234, 0x5678);
  // Slot 1 is not the chosen one yet, so the outline colour stays and x = 127, just left of the
  // sprite, is blank.
  draw(start + 7104);
  EXPECT_EQ(g_wOutlineColor, 0xFFFF);
  EXPECT_EQ(Px(127, 126), 0);
  gc_Player.m_sGoodsIdx = 1;
  draw(start + 7105);
  EXPECT_EQ(g_wOutlineColor, 0x1234);
  EXPECT_EQ(Px(127, 126), 0x1234);
  // Slots outside the list and empty slots draw nothing.
  ClearScreen(0);
  list.DrawItem(2, 100, 100, 31, 0);
  list.DrawItem(-1, 100, 100, 31, 0);
  list.Remove(1);
  list.DrawItem(1, 100, 100, 31, 0);
  EXPECT_EQ(Changed().count, 0);
  // The colours and the test tick are global and would carry over into later tests.
  SetOutlineColor(0xFFFF);
  SetPeopleBoardColors(0, 0);
  plat::ClearTestTick();
}

TEST_F(GoodsListTest, NamedFilesLieInTheSaveGameDirectory) {
  TGoodsList list;
  ASSERT_EQ(list.Alloc(3), 1);
  ASSERT_EQ(list.Add(9, 0, 0), 2 - 1);
  // The directory is absent at this point; Save answers with 0 and a log line and does not create
  // it.
  EXPECT_EQ(list.Save("bag.dat"), 0);
  EXPECT_TRUE(LogHas("TGoodsList::Save() Failed !"));
  Write("save/game/keep", "");
  ASSERT_EQ(list.Save("bag.dat"), 1);
  EXPECT_EQ(ReadBack("save/game/bag.dat").size(), 1u + 2u * 178u);
  TGoodsList back;
  ASSERT_EQ(back.Alloc(3), 1);
  ASSERT_EQ(back.Load("bag.dat"), 1);
  EXPECT_EQ(back.GetKind(1), 9);
  EXPECT_EQ(back.Load("none.dat"), 0);
  // Clearing gives every reference back.
  back.Clear();
  // Both lists held the potion, so its definition goes with this second Clear.
  list.Clear();
  EXPECT_EQ(gc_GoodsKindList.FindById(9), 0);
}

TEST_F(GoodsListTest, TheBlockTableFreesItsBlocks) {
  MapBlockTable t;
  t.entries[0].block = new uint8_t[16];
  t.entries[1023].block = new uint8_t[4];
  t.entries[1023].size = 4;
  t.count = 2;
  // Entry 1023 lies far past the count of 2, so Clear has to walk the whole table and not just the
  // first count entries.
  t.Clear();
  EXPECT_EQ(t.entries[1023].block, nullptr);
  EXPECT_EQ(t.entries[1023].size, 0u);
  EXPECT_EQ(t.count, 0);
}
