// Smelting: elemental enchantments, stones mixed into an item, and the recipes of
// \Ini\Mix\Prescription.ini.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

namespace {

// Holds pointers to members, so Enchant can run the same code for each element and reach the
// item's own bytes through item->*.
struct Element {
  uint8_t TGoodsItem::*level;
  uint8_t TGoodsItem::*resistance;
};

// The level byte and the resistance of an element bit; null level for any other value.
Element ElementOf(uint32_t element) {
  // Matches one bit exactly. Two bits combined fall to default, and Enchant then leaves the item
  // alone.
  switch (element) {
    case kSpecailIce: return {&TGoodsItem::SpecailLevelI, &TGoodsItem::DedendIce};
    case kSpecailPoison: return {&TGoodsItem::SpecailLevelP, &TGoodsItem::DedendPoison};
    case kSpecailFire: return {&TGoodsItem::SpecailLevelF, &TGoodsItem::DedendFire};
    case kSpecailLightning: return {&TGoodsItem::SpecailLevelL, &TGoodsItem::DedendLighting};
    default: return {nullptr, nullptr};
  }
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

bool ValidSlot(int slot, int count) { return slot >= 1 && slot < count; }

}  // namespace

// Moves the enchantment by t steps. A set bit with level 0 is the first degree, so a new
// enchantment spends one step on the bit: t 1 gives level 0, t 5 gives level 4. When the level is
// capped at 4, t is cut to the steps that took effect, because the values, life time and cost
// below are computed from it. The displayed name is not rebuilt here; Mix calls MakeName
// afterwards.
void TGoodsList::Enchant(TGoodsItem* item, uint32_t element, int t) {
  if (!item || !element || !item->KindSlot || item->KindSlot > 99) return;
  const TGoodsKind* k = gc_GoodsKindList.Get(item->KindSlot);
  const Element e = ElementOf(element);
  if (!k || !k->IniFile[0] || !e.level) return;
  int level = item->*e.level;
  if (!(item->Specail & element)) {
    if (t < 1) return;
    level = level + t - 1;
    if (level == 0) item->SpLifeTime = 2000;
    if (level >= 5) {
      // Seven steps on a plain item: level is 0 + 7 - 1 = 6, so t becomes 7 - 6 + 4 = 5, one step
      // for the bit and four for the levels.
      t = t - level + 4;
      level = 4;
    }
    item->Specail |= element;
  } else if (level + t < 0) {
    // The bit goes when the sum falls below 0: level 2 with t -2 keeps the bit at level 0, while t
    // -3 clears it.
    level = 0;
    item->Specail &= ~element;
  } else {
    level += t;
    if (level > 4) {
      // Level 3 with t 4 reaches 7, so t becomes 4 - 7 + 4 = 1, the one level gained.
      t = t - level + 4;
      level = 4;
    }
  }
  item->*e.level = static_cast<uint8_t>(level);

  switch (k->Kind) {
    case 1: case 2: case 3: case 7:
      // A tenth of the present value per step, so separate calls compound: 100 becomes 150 with t
      // 5, but 110 and then 121 with t 1 twice. The 64-bit product can't overflow.
      item->Attack = HeldSum(item->Attack, int64_t{item->Attack} * t / 10);
      if (item->Specail == 0) {
        if (element == kSpecailIce) item->SpInterval = 0;
        if (element == kSpecailFire || element == kSpecailLightning) item->SpAttack = 0;
        item->SpLifeTime = 0;
        break;
      }
      if (item->SpLifeTime < 2000) item->SpLifeTime = 2000;
      if (element == kSpecailIce) {
        // The floor gives an interval of 0 something to scale: with t 5 it ends at 75 + 37 = 112.
        if (item->SpInterval < 75) item->SpInterval = 75;
        item->SpInterval = static_cast<uint16_t>(item->SpInterval + int64_t{item->SpInterval} * t / 10);
      } else if (element == kSpecailPoison) {
        item->SpAttack = static_cast<int32_t>(std::clamp<int64_t>(int64_t{item->SpAttack} + t, 1, 10));
      } else {
        // Set from the level reached, not added to the old value; a higher level gives a smaller
        // number, 9 at level 0 and 3 at level 4.
        static const int kSpAttack[5] = {9, 8, 7, 5, 3};
        item->SpAttack = Clamp(kSpAttack[level], 1, 9);
      }
      // From the floor of 2000, t 1 gives 6000 and t 5 gives 22000.
      item->SpLifeTime = static_cast<uint16_t>(item->SpLifeTime + 4000 * int64_t{t});
      break;
    case 4: case 5: case 6: {
      // A reference, so the scaled value is written back to whichever field the Kind selects.
      int32_t& v = k->Kind == 4 ? item->Mana : k->Kind == 5 ? item->Evade : item->Defend;
      v = HeldSum(v, int64_t{v} * t / 10);
      if (item->Specail == 0) {
        item->*e.resistance = 0;
      } else {
        static const int kResist[5] = {25, 50, 75, 125, 225};
        const int r = item->*e.resistance + kResist[level];
        // Held at 255 because the field is one byte: 150 + 225 would otherwise wrap.
        item->*e.resistance = static_cast<uint8_t>(r > 255 ? 255 : r);
      }
      break;
    }
    default:
      break;
  }
  item->Cost = HeldSum(item->Cost, 200 * int64_t{t});
}

namespace {

// Stones of one element (stone) mixed into a target whose enchantment bits are e; other is the
// opposed element. The stones used, or -1 when the combination fails.
int MixOneElement(TGoodsItem* target, uint32_t e, uint32_t stone, uint32_t other, int n) {
  uint8_t TGoodsItem::*stoneLevel = stone == kSpecailIce ? &TGoodsItem::SpecailLevelI : &TGoodsItem::SpecailLevelF;
  uint8_t TGoodsItem::*otherLevel = other == kSpecailIce ? &TGoodsItem::SpecailLevelI : &TGoodsItem::SpecailLevelF;
  if (e == other) {
    const int lo = target->*otherLevel;
    if (lo > n - 1) {
      // Every stone lowers the opposed element by one level and its bit stays: level 3 against 2
      // stones leaves level 1.
      TGoodsList::Enchant(target, other, -n);
      return n;
    }
    // One step below level 0 makes Enchant clear the bit, so removal costs lo + 1 stones: three
    // for level 2.
    TGoodsList::Enchant(target, other, -1 - lo);
    if (lo == n - 1) return n;
    TGoodsList::Enchant(target, stone, n - lo - 3);
    // The remaining stones count only when they made the new enchantment; too few of them
    // make none, and none of them is then used.
    return lo + 1 + ((target->Specail & stone) ? target->*stoneLevel + 1 : 0);
  }
  if (e == stone) {
    const int before = target->*stoneLevel;
    TGoodsList::Enchant(target, stone, n);
    // The levels gained are the stones used: at level 3, four stones gain one level and three are
    // left over. At level 4 the result is 0.
    return target->*stoneLevel - before;
  }
  if (e == 0) {
    TGoodsList::Enchant(target, stone, n);
    // The first stone pays for the bit and one more for each level, so seven stones on a plain
    // item use five.
    return target->*stoneLevel + 1;
  }
  return -1;
}

}  // namespace

int TGoodsList::Mix(TGoodsItem* items, int count, const int* chosen, int n, int target, int consume) {
  if (!items || !chosen || n < 1 || !ValidSlot(target, count)) return 0;
  TGoodsItem* t = &items[target];
  if (t->IsEmpty() || gc_GoodsKindList.GetKind(t->KindSlot) == kGoodsKindStone) return 0;
  int ice = 0, fire = 0;
  for (int i = 0; i < n; ++i) {
    if (!ValidSlot(chosen[i], count)) return 0;
    const TGoodsItem& s = items[chosen[i]];
    // The target was refused above if it is a stone, so this test also keeps the target out of the
    // chosen slots.
    if (gc_GoodsKindList.GetKind(s.KindSlot) != kGoodsKindStone) return 0;
    if (s.Specail & kSpecailIce)
      ++ice;
    else if (s.Specail & kSpecailFire)
      ++fire;
    else
      return 0;
  }
  const uint32_t e = t->Specail & kSpecailElements;
  int usedIce = 0, usedFire = 0;
  if (ice > 0 && fire == 0) {
    usedIce = MixOneElement(t, e, kSpecailIce, kSpecailFire, ice);
    if (usedIce < 0) return 0;
  } else if (fire > 0 && ice == 0) {
    usedFire = MixOneElement(t, e, kSpecailFire, kSpecailIce, fire);
    if (usedFire < 0) return 0;
  } else if (ice == 1 && fire == 2 && (e == kSpecailPoison || e == 0)) {
    // Five steps take an item without the element straight to level 4, one for the bit and four
    // for the levels.
    Enchant(t, kSpecailPoison, 5);
    usedIce = 1;
    usedFire = 2;
  } else if (ice == 2 && fire == 1 && (e == kSpecailLightning || e == 0)) {
    Enchant(t, kSpecailLightning, 5);
    usedIce = 2;
    usedFire = 1;
  } else if (ice == 1 && fire == 1 && t->FretPercent != 100) {
    t->FretPercent = 100;
    t->Solidity = t->SolidityMax;
    usedIce = usedFire = 1;
  } else {
    return 0;
  }
  // Must follow the changes above, since the name's prefix depends on them, FretPercent 100
  // included.
  MakeName(t);
  if (usedIce + usedFire <= 0) return 0;
  if (consume) {
    for (int i = 0; i < n; ++i) {
      TGoodsItem& s = items[chosen[i]];
      // The same ice-first test as in the count above, so each stone draws on the counter it was
      // counted in. Stones are spent in chosen order, and those past the used number stay in their
      // slots.
      int& left = (s.Specail & kSpecailIce) ? usedIce : usedFire;
      if (left <= 0) continue;
      --left;
      // Release needs KindSlot, which Zero clears, so the order matters.
      gc_GoodsKindList.Release(s.KindSlot);
      s.Zero();
    }
  }
  return 1;
}

// Compares the chosen items with each recipe regardless of order. The result is built completely
// before a chosen item is touched, so a failure leaves them as they were.
int TGoodsList::FindPrescription(TGoodsItem* items, int count, const int* chosen, int n, int consume) {
  if (!items || !chosen || n < 1) return 0;
  for (int i = 0; i < n; ++i)
    if (!ValidSlot(chosen[i], count)) return 0;
  SetDataDir("\\Ini\\Mix");
  TIniFile ini;
  if (!ini.Load("Prescription.ini")) {
    DebugLog("Error open the file prescription.ini!");
    return 0;
  }
  int32_t number = 0;
  ini.GetInt("Init", "Number", 0, &number);
  char section[32], key[32];
  int32_t destination = 0;
  bool matched = false;
  std::vector<char> taken(static_cast<size_t>(n));
  for (int r = 0; r < number && !matched; ++r) {
    std::snprintf(section, sizeof(section), "Item%03d", r);
    int32_t sources = 0;
    ini.GetInt(section, "SourceNumber", 0, &sources);
    if (sources != n) continue;
    // Each chosen item stands for one source: a recipe that lists a number twice needs two.
    std::fill(taken.begin(), taken.end(), 0);
    matched = true;
    for (int s = 0; s < sources && matched; ++s) {
      std::snprintf(key, sizeof(key), "Source%02d", s);
      int32_t id = 0;
      ini.GetInt(section, key, 0, &id);
      matched = false;
      for (int c = 0; c < n; ++c) {
        // Sources 5, 5, 7 against chosen 7, 5, 5: the first 5 takes the second item, the next 5
        // the third, and 7 the first. A chosen item without a usable definition ends the search,
        // and the recipe fails.
        const TGoodsKind* k = gc_GoodsKindList.Get(items[chosen[c]].KindSlot);
        if (!k || !k->IniFile[0] || k->Id == 0) break;
        if (!taken[c] && k->Id == id) {
          taken[c] = 1;
          matched = true;
          break;
        }
      }
    }
    if (matched) ini.GetInt(section, "Destination", 0, &destination);
  }
  if (!matched || destination < 1) return 0;
  TGoodsItem made{};
  made.KindSlot = static_cast<uint16_t>(gc_GoodsKindList.Load(destination));
  if (!made.KindSlot) return 0;
  made.Slot = static_cast<uint16_t>(chosen[0]);
  if (!LoadItemIni(&made)) {
    // Gives back the definition loaded just above, which no item will hold.
    gc_GoodsKindList.Release(made.KindSlot);
    return 0;
  }
  if (consume) {
    for (int c = 0; c < n; ++c) {
      gc_GoodsKindList.Release(items[chosen[c]].KindSlot);
      items[chosen[c]].Zero();
    }
  }
  items[chosen[0]] = made;
  return 1;
}
