/*
 * Checks three operations on goods: Enchant changes one record by an element and a number of
 * steps, Mix works stones into a target, and FindPrescription turns a set of goods into another by
 * a recipe file. SmeltTest registers the goods and keeps one list, whose item array and count go
 * to the last two together with the chosen slot numbers. Their last argument tells whether the
 * goods used up are taken out of their slots. RecipeTest adds the recipe file on top of the same
 * fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/goods/goods_root.h"

// A test starts with an empty list of 11 slots, enough for a target in slot 1 and the longest row
// of stones, which is five.
class SmeltTest : public GoodsRootTest {
 protected:
  void SetUp() override {
    GoodsRootTest::SetUp();
    AddGoods(1, Def("Sword", 1).Key("Attack", 100).Key("Cost", 500));
    for (int kind : {4, 5, 6}) AddGoods(kind, Def("Armour", kind).Key("Cost", 500));
    AddGoods(9, Def("Potion", 9).Key("Cost", 500));
    AddGoods(14, Def("IceStone", 14).Key("Specail", 2));
    AddGoods(15, Def("FireStone", 14).Key("Specail", 8));
    // A stone of Kind 14 without an element bit; with one of these among the stones a mix fails.
    AddGoods(17, Def("DullStone", 14));
    AddGoods(16, Def("Elixir", 15));
    ASSERT_EQ(m_list.Alloc(12), 1);
  }
  void TearDown() override {
    // Gives the references back to the global definition list before the base fixture is taken
    // down.
    m_list.Clear();
    GoodsRootTest::TearDown();
  }
  // The stones of text ("I" ice, "F" fire, "D" dull, "P" potion) from slot 2 on.
  std::vector<int> Stones(const std::string& text) {
    std::vector<int> chosen;
    for (char c : text) {
      // Letters other than I, F and D fall through to the potion.
      const int id = c == 'I' ? 14 : c == 'F' ? 15 : c == 'D' ? 17 : 9;
      const int slot = m_list.Add(id, 0, 0);
      EXPECT_NE(slot, 0);
      chosen.push_back(slot);
    }
    return chosen;
  }
  // Emptying a slot does not move the others, so the numbers from Stones still point at the same
  // places after a mix.
  int Left(const std::vector<int>& chosen) {
    int n = 0;
    for (int s : chosen) n += !m_list.Item(s)->IsEmpty();
    return n;
  }

  TGoodsList m_list;
};

TEST_F(SmeltTest, EnchantingChangesLevelsAndValues) {
  // A step adds a tenth of the starting Attack or armour value and 200 to the price: 3 steps turn
  // 100 into 130 and 500 into 1100. The first step on a new element gives level 0, so n steps give
  // level n - 1. Steps past level 4 do not count: 3 steps from level 2 count as 2, which makes 130
  // into 156.
  struct Case {
    int id;
    uint32_t specail;
    int level, attack, life, interval, spAttack, value, resist;
    uint32_t element;
    int steps;
    // expected
    int wLevel;
    uint32_t wSpecail;
    int wAttack, wLife, wInterval, wSpAttack, wValue, wResist, wCost;
  } cases[] = {
      // weapons: Attack, the special attack, life time and interval
      {1, 0, 0, 100, 10, 10, 0, 0, 0, 0x02, 1, 0, 0x02, 110, 6000, 82, 0, 0, 0, 700},
      {1, 0, 0, 100, 10, 10, 0, 0, 0, 0x02, 3, 2, 0x02, 130, 14000, 97, 0, 0, 0, 1100},
      {1, 0x02, 2, 130, 14000, 97, 0, 0, 0, 0x02, 3, 4, 0x02, 156, 22000, 116, 0, 0, 0, 900},  // 2 steps count
      {1, 0, 0, 100, 10, 10, 0, 0, 0, 0x04, 2, 1, 0x04, 120, 10000, 10, 2, 0, 0, 900},
      {1, 0x04, 1, 100, 10, 10, 9, 0, 0, 0x04, 3, 4, 0x04, 130, 14000, 10, 10, 0, 0, 1100},
      {1, 0, 0, 100, 10, 10, 0, 0, 0, 0x08, 1, 0, 0x08, 110, 6000, 10, 9, 0, 0, 700},
      {1, 0x08, 3, 100, 10, 10, 5, 0, 0, 0x08, 1, 4, 0x08, 110, 6000, 10, 3, 0, 0, 700},
      {1, 0, 0, 100, 10, 10, 0, 0, 0, 0x10, 5, 4, 0x10, 150, 22000, 10, 3, 0, 0, 1500},
      {1, 0x02, 1, 100, 6000, 82, 4, 0, 0, 0x02, -3, 0, 0, 70, 0, 0, 4, 0, 0, -100},
      {1, 0x402, 0, 100, 6000, 82, 0, 0, 0, 0x02, -1, 0, 0x400, 90, 2000, 74, 0, 0, 0, 300},
      {1, 0x08, 0, 100, 6000, 10, 9, 0, 0, 0x08, -1, 0, 0, 90, 0, 10, 0, 0, 0, 300},
      {1, 0, 0, 100, 10, 10, 0, 0, 0, 0x02, 0, 0, 0, 100, 10, 10, 0, 0, 0, 500},  // no step on a new element
      // armour: Kind 4 Mana, 5 Evade, 6 Defend, and the element's resistance
      {6, 0, 0, 0, 10, 10, 0, 50, 10, 0x02, 2, 1, 0x02, 0, 10, 10, 0, 60, 60, 900},
      {4, 0, 0, 0, 10, 10, 0, 40, 100, 0x08, 5, 4, 0x08, 0, 10, 10, 0, 60, 255, 1500},
      {5, 0x10, 2, 0, 10, 10, 0, 30, 70, 0x10, -5, 0, 0, 0, 10, 10, 0, 15, 0, -500},
      {5, 0x14, 2, 0, 10, 10, 0, 30, 70, 0x10, -5, 0, 0x04, 0, 10, 10, 0, 15, 95, -500},
      // other Kinds: the level and the price only
      {9, 0, 0,    0, 10, 10, 0, 0, 0, 0x02,
       2, 1, 0x02, 0, 10, 10, 0, 0, 0, 900},  // numbers at the ends of 32 bits: the scaled sums stop there
      {1, 0, 0, INT32_MAX, 10, 10, 0, 0, 0, 0x02, 3, 2, 0x02, INT32_MAX, 14000, 97, 0, 0, 0, 1100},
      {1, 0, 0, INT32_MIN, 10, 10, 0, 0, 0, 0x02, 3, 2, 0x02, INT32_MIN, 14000, 97, 0, 0, 0, 1100},
      {1, 0x04, 1, 100, 10, 10, INT32_MAX, 0, 0, 0x04, 3, 4, 0x04, 130, 14000, 10, 10, 0, 0, 1100},
      {6, 0, 0, 0, 10, 10, 0, INT32_MAX, 10, 0x02, 2, 1, 0x02, 0, 10, 10, 0, INT32_MAX, 60, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " element " << c.element << " steps " << c.steps);
    TGoodsItem it{};
    // The record lies in no list, so the test takes the reference itself and has to release it at
    // the end of the round.
    it.KindSlot = static_cast<uint16_t>(gc_GoodsKindList.Load(c.id));
    ASSERT_NE(it.KindSlot, 0);
    it.Specail = c.specail;
    it.Attack = c.attack;
    it.SpLifeTime = static_cast<uint16_t>(c.life);
    it.SpInterval = static_cast<uint16_t>(c.interval);
    it.SpAttack = c.spAttack;
    it.Cost = 500;
    const int kind = gc_GoodsKindList.GetKind(it.KindSlot);
    // Bound to the one field that this Kind of armour scales. For weapons and other goods it is
    // Defend, which has to stay 0.
    int32_t& value = kind == 4 ? it.Mana : kind == 5 ? it.Evade : it.Defend;
    value = c.value;
    // Each element has its own level and resistance fields; the two pointers pick the pair for the
    // element under test, with 0x10 as the last choice.
    uint8_t* level = c.element == 0x02 ? &it.SpecailLevelI : c.element == 0x04 ? &it.SpecailLevelP
                   : c.element == 0x08 ? &it.SpecailLevelF : &it.SpecailLevelL;
    uint8_t* resist = c.element == 0x02 ? &it.DedendIce : c.element == 0x04 ? &it.DedendPoison
                    : c.element == 0x08 ? &it.DedendFire : &it.DedendLighting;
    *level = static_cast<uint8_t>(c.level);
    *resist = static_cast<uint8_t>(c.resist);
    TGoodsList::Enchant(&it, c.element, c.steps);
    EXPECT_EQ(*level, c.wLevel);
    EXPECT_EQ(it.Specail, c.wSpecail);
    EXPECT_EQ(it.Attack, c.wAttack);
    EXPECT_EQ(it.SpLifeTime, c.wLife);
    EXPECT_EQ(it.SpInterval, c.wInterval);
    EXPECT_EQ(it.SpAttack, c.wSpAttack);
    EXPECT_EQ(value, c.wValue);
    EXPECT_EQ(*resist, c.wResist);
    EXPECT_EQ(it.Cost, c.wCost);
    gc_GoodsKindList.Release(it.KindSlot);
  }
  // Nothing without a definition, for no element or an unknown one.
  TGoodsItem it{};
  // A step moves the price by 200, so a Cost still at 500 after the five calls shows that none of
  // them took effect.
  it.Cost = 500;
  TGoodsList::Enchant(&it, 0x02, 2);
  it.KindSlot = 100;
  TGoodsList::Enchant(&it, 0x02, 2);
  it.KindSlot = static_cast<uint16_t>(gc_GoodsKindList.Load(1));
  TGoodsList::Enchant(&it, 0, 2);
  TGoodsList::Enchant(&it, 0x20, 2);
  TGoodsList::Enchant(nullptr, 0x02, 2);
  EXPECT_EQ(it.Cost, 500);
  EXPECT_EQ(it.Specail, 0u);
  gc_GoodsKindList.Release(it.KindSlot);
}

TEST_F(SmeltTest, StonesMixIntoAnItem) {
  // The number of stones of each element decides, not their order: IFF and FIF both give 0x04 at
  // level 4, IIF gives 0x10 at level 4, and IF sets FretPercent to 100. Stones of a single element
  // add one step each.
  struct Case {
    const char* stones;
    uint32_t specail;  // the target's enchantment
    int level;         // its level of that element
    int fret;
    // Five ice stones on fire level 0 show the count: one removes the fire, two make ice level 1
    // and two are left. With three stones only the removal happens, and the result is still 1.
    int result, left;  // stones left after consuming
    uint32_t wSpecail;
    int wI, wP, wF, wL, wFret;
  } cases[] = {
      {"II", 0, 0, 10, 1, 0, 0x02, 1, 0, 0, 0, 10},
      {"III", 0x02, 1, 10, 1, 0, 0x02, 4, 0, 0, 0, 10},
      {"III", 0x02, 3, 10, 1, 2, 0x02, 4, 0, 0, 0, 10},  // only the growth is used
      {"I", 0x02, 4, 10, 0, 1, 0x02, 4, 0, 0, 0, 10},
      {"II", 0x08, 3, 10, 1, 0, 0x08, 0, 0, 1, 0, 10},   // ice lowers fire
      {"II", 0x08, 1, 10, 1, 0, 0, 0, 0, 0, 0, 10},      // and removes it
      {"IIIII", 0x08, 0, 10, 1, 2, 0x02, 1, 0, 0, 0, 10},  // then turns to ice
      {"III", 0x08, 0, 10, 1, 2, 0, 0, 0, 0, 0, 10},     // too few to turn: one stone used
      {"FF", 0, 0, 10, 1, 0, 0x08, 0, 0, 1, 0, 10},
      {"FFFF", 0x02, 0, 10, 1, 2, 0x08, 0, 0, 0, 0, 10},
      {"F", 0x04, 0, 10, 0, 1, 0x04, 0, 0, 0, 0, 10},    // fire stones meet poison
      {"IFF", 0, 0, 10, 1, 0, 0x04, 0, 4, 0, 0, 10},
      {"FIF", 0x04, 1, 10, 1, 0, 0x04, 0, 4, 0, 0, 10},
      {"IFF", 0x02, 0, 10, 0, 3, 0x02, 0, 0, 0, 0, 10},
      {"IIF", 0x10, 0, 10, 1, 0, 0x10, 0, 0, 0, 4, 10},
      {"IIF", 0, 0, 10, 1, 0, 0x10, 0, 0, 0, 4, 10},
      {"IF", 0, 0, 10, 1, 0, 0, 0, 0, 0, 0, 100},
      {"FI", 0x02, 2, 100, 0, 2, 0x02, 2, 0, 0, 0, 100},
      {"IIFF", 0, 0, 10, 0, 4, 0, 0, 0, 0, 0, 10},
      {"IP", 0, 0, 10, 0, 2, 0, 0, 0, 0, 0, 10},
      {"ID", 0, 0, 10, 0, 2, 0, 0, 0, 0, 0, 10},
      {"I", 0x0A, 0, 10, 0, 1, 0x0A, 0, 0, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stones << " into " << c.specail << " level " << c.level);
    m_list.Clear();
    ASSERT_EQ(m_list.Add(1, 0, 0), 1);
    TGoodsItem* t = m_list.Item(1);
    t->Specail = c.specail;
    // The level goes to the field whose element bit is set and the other fields are zeroed, so a
    // level found elsewhere afterwards came from the mix.
    t->SpecailLevelI = c.specail & 0x02 ? c.level : 0;
    t->SpecailLevelP = c.specail & 0x04 ? c.level : 0;
    t->SpecailLevelF = c.specail & 0x08 ? c.level : 0;
    t->SpecailLevelL = c.specail & 0x10 ? c.level : 0;
    t->FretPercent = static_cast<int16_t>(c.fret);
    // Making the item permanent also sets Solidity to SolidityMax; the 80 makes that visible
    // below.
    t->SolidityMax = 80;
    const std::vector<int> chosen = Stones(c.stones);
    // Asked without consuming first, as the preview does: the stones stay.
    TGoodsItem preview = *t;
    // Copies the whole item array, entry 0 included, so copy[s] is slot s. The copied KindSlots
    // are not counted as references, which works because the call with consume 0 releases no
    // stones.
    std::vector<TGoodsItem> copy(m_list.Items(), m_list.Items() + m_list.Count());
    EXPECT_EQ(TGoodsList::Mix(copy.data(), m_list.Count(), chosen.data(), int(chosen.size()), 1, 0), c.result);
    EXPECT_EQ(m_list.Item(1)->Specail, preview.Specail);
    for (int s : chosen) EXPECT_FALSE(copy[size_t(s)].IsEmpty());

    // The same stones on the list itself have to give the same result as the preview did.
    EXPECT_EQ(TGoodsList::Mix(m_list.Items(), m_list.Count(), chosen.data(), int(chosen.size()), 1, 1), c.result);
    EXPECT_EQ(Left(chosen), c.left);
    // 0x1E is the four element bits 0x02, 0x04, 0x08 and 0x10 together; other bits of Specail are
    // not compared.
    EXPECT_EQ(t->Specail & 0x1E, c.wSpecail);
    EXPECT_EQ(t->SpecailLevelI, c.wI);
    EXPECT_EQ(t->SpecailLevelP, c.wP);
    EXPECT_EQ(t->SpecailLevelF, c.wF);
    EXPECT_EQ(t->SpecailLevelL, c.wL);
    EXPECT_EQ(t->FretPercent, c.wFret);
    // Leaves out the target that had 100 from the start, since that mix is refused and repairs
    // nothing.
    if (c.fret != 100 && c.wFret == 100) {
      EXPECT_EQ(t->Solidity, 80);
      EXPECT_STREQ(t->Name, "\xA5\xC3\xA9\x54\xAA\xBA" "Sword");  // 永固的
    }
  }
  // The first ice stones in order are the ones used.
  m_list.Clear();
  ASSERT_EQ(m_list.Add(1, 0, 0), 1);
  m_list.Item(1)->Specail = 0x02;
  // Level 3 has room for one more step, so one of the three stones is used: slot 2 is emptied,
  // slots 3 and 4 stay.
  m_list.Item(1)->SpecailLevelI = 3;
  const std::vector<int> chosen = Stones("III");
  ASSERT_EQ(TGoodsList::Mix(m_list.Items(), m_list.Count(), chosen.data(), 3, 1, 1), 1);
  EXPECT_TRUE(m_list.Item(chosen[0])->IsEmpty());
  EXPECT_FALSE(m_list.Item(chosen[2])->IsEmpty());
  // Three ice stones held the definition; the used one gave its reference back.
  EXPECT_EQ(gc_GoodsKindList.Get(m_list.Item(chosen[1])->KindSlot)->RefCount, 2);
  // A stone as target, targets and stones outside the list.
  EXPECT_EQ(TGoodsList::Mix(m_list.Items(), m_list.Count(), chosen.data() + 1, 1, chosen[2], 0), 0);
  EXPECT_EQ(TGoodsList::Mix(m_list.Items(), m_list.Count(), chosen.data() + 1, 1, 12, 0), 0);
  const int outside[] = {12};
  EXPECT_EQ(TGoodsList::Mix(m_list.Items(), m_list.Count(), outside, 1, 1, 0), 0);
  EXPECT_EQ(TGoodsList::Mix(nullptr, 0, outside, 1, 1, 0), 0);
}

// Recipes name goods numbers, not Kinds: a result of 16 is the Elixir, whose Kind is 15.
class RecipeTest : public SmeltTest {
 protected:
  void SetUp() override {
    SmeltTest::SetUp();
    writers::Recipe twoPotions{{9, 9}, 16, {}};
    writers::Recipe stonesAndPotion{{14, 15, 9}, 1, {}};
    writers::Recipe nothing{{4}, 0, {}};
    // Lists two sources but gives their number as 1.
    writers::Recipe miscounted{{5, 5}, 16, 1};
    Write("Ini/Mix/Prescription.ini", writers::PrescriptionIni({twoPotions, stonesAndPotion, nothing, miscounted}));
  }
  // Works on m_list itself, so a match changes the list even with consume 0.
  int Find(const std::vector<int>& chosen, int consume) {
    return TGoodsList::FindPrescription(m_list.Items(), m_list.Count(), chosen.data(), int(chosen.size()), consume);
  }
};

TEST_F(RecipeTest, TheFirstMatchingRecipeMakesItsGoods) {
  std::vector<int> chosen = Stones("FPI");  // slots 1 to 3, any order
  // The slots hold goods 15, 9 and 14, the recipe lists 14, 15, 9. The made goods take the first
  // chosen slot even with consume 0; the flag decides what becomes of the others.
  EXPECT_EQ(Find(chosen, 0), 1);
  EXPECT_STREQ(m_list.GetName(1), "Sword");
  EXPECT_EQ(m_list.Item(1)->Slot, 1);
  EXPECT_EQ(m_list.Item(1)->Attack, 100);
  EXPECT_FALSE(m_list.Item(2)->IsEmpty());  // nothing consumed
  EXPECT_EQ(gc_GoodsKindList.Get(m_list.Item(2)->KindSlot)->RefCount, 1);

  m_list.Clear();
  chosen = Stones("PP");
  ASSERT_EQ(chosen, (std::vector<int>{1, 2}));
  // Read before the search, because slot 1 holds the elixir afterwards.
  const int potion = m_list.Item(1)->KindSlot;
  EXPECT_EQ(Find(chosen, 1), 1);
  EXPECT_EQ(gc_GoodsKindList.GetKind(m_list.Item(1)->KindSlot), 15);
  EXPECT_TRUE(m_list.Item(2)->IsEmpty());
  EXPECT_EQ(gc_GoodsKindList.Get(potion)->IniFile[0], 0);  // both potions given back
}

TEST_F(RecipeTest, ASourceListedTwiceNeedsTwoItems) {
  std::vector<int> chosen = Stones("PI");
  // One potion must not stand for both sources of the recipe.
  EXPECT_EQ(Find(chosen, 1), 0);
  EXPECT_EQ(Left(chosen), 2);
  m_list.Clear();
  // The recipe with three sources does not fit either, as there is no fire stone.
  chosen = Stones("PIP");  // three items: the potions' recipe wants two
  EXPECT_EQ(Find(chosen, 0), 0);
}

TEST_F(RecipeTest, NoRecipeNoResult) {
  AddGoods(5, Def("Boots", 5));
  struct Case {
    const char* what;
    std::vector<int> ids;
  } cases[] = {
      {"a recipe making goods number 0", {4}},
      {"no recipe of that size", {9, 9, 9, 9}},
      {"SourceNumber decides, not the sources listed", {5, 5}},
  };
  for (const Case& c : cases) {
    m_list.Clear();
    std::vector<int> chosen;
    for (int id : c.ids) chosen.push_back(m_list.Add(id, 0, 0));
    EXPECT_EQ(Find(chosen, 1), 0) << c.what;
    // A search without a match leaves everything chosen in its slot, even with consume 1.
    EXPECT_EQ(Left(chosen), int(chosen.size())) << c.what;
  }
  // An empty chosen item ends the search for a source.
  m_list.Clear();
  // Slot 5 is empty. Two chosen slots do fit the size of the potions' recipe, so the search fails
  // for lack of the second potion.
  std::vector<int> chosen = {m_list.Add(9, 0, 0), 5};
  EXPECT_EQ(Find(chosen, 1), 0);
  EXPECT_EQ(Find({}, 1), 0);
  // Without the recipe file.
  std::remove((Root() + "/Ini/Mix/Prescription.ini").c_str());
  // Drops earlier messages, so the text compared below comes from one search. It also shows that
  // the recipe file is opened at the time of the search and not kept from the searches before.
  ClearDebugLog();
  EXPECT_EQ(Find({1}, 1), 0);
  EXPECT_EQ(DebugLogText(), "Error open the file prescription.ini!\r\n");
}
