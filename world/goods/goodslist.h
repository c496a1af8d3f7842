// Goods items and lists: the 176-byte TGoodsItem of every goods item (lying on the map, in the
// player's bag and equipment, in shop stock, in the smelt box), TGoodsList (a fixed-size list of
// items, slot 0 empty) with its stream format, the displayed names, the sparkle of lying goods
// and the two kinds of smelting: elemental stones mixed into an item, and the recipes of
// \Ini\Mix\Prescription.ini.
//
// Goods-list stream (the map's "%d.Itm" files, the player's Goods.dat, goods-list files in
// \save\game): u8 version 1, then for every slot from 1 to the list's count - 1 a u16 goods
// number (0 for an empty slot) and the slot's 176-byte item. The stream holds no count: the
// reading list's own count says how many slots follow.
#pragma once

#include <cstdint>

class TFile;
class TIniFile;

// Enchantment bits of TGoodsItem::Specail.
enum : uint32_t {
  kSpecailIce = 0x02,
  kSpecailPoison = 0x04,
  kSpecailFire = 0x08,
  kSpecailLightning = 0x10,
  kSpecailElements = 0x1E,
  kSpecailRare = 0x400,   // the rare bonus (its Cost doubled)
  kSpecailRare2 = 0x1000,  // the second mark of the rare bonus
};

// One goods item. In memory the fields are naturally aligned; the file layout (offsets below)
// is the list of Fields, which WriteBytes and ReadBytes walk.
struct TGoodsItem {
  static constexpr int kBytes = 176;

  char ScriptFile[32];      // 0
  // 32: the displayed name (MakeName). A long prefixed name runs on into the 32 bytes at 64,
  // which nothing else uses, so the name holds at most 63 characters.
  char Name[64];
  uint8_t DedendIce, DedendFire, DedendPoison, DedendLighting;  // 96: resistances
  // 100: enchantment levels 0 to 4 of ice, poison, fire and lightning.
  uint8_t SpecailLevelI, SpecailLevelP, SpecailLevelF, SpecailLevelL;
  uint16_t MixNum;        // 104
  uint16_t KindSlot;      // 106: slot in gc_GoodsKindList; 0 = empty item
  uint16_t Slot;          // 108: the item's own slot number
  uint8_t Unused110[4];   // 110
  int16_t StarFrame;      // 114: sparkle frame
  int16_t Frame;          // 116: ground-sprite frame
  int32_t MapX;           // 118 (unaligned in the file)
  int32_t MapY;           // 122 (unaligned in the file)
  int16_t FretPercent;    // 126: 1 to 100 (10 by default); 100: the item no longer wears
  int32_t SolidityMax;    // 128
  int32_t Solidity;       // 132
  int32_t Cost;           // 136
  int32_t Attack;         // 140
  int32_t Defend;         // 144
  int32_t Evade;          // 148
  int32_t SpAttack;       // 152
  uint16_t SpLifeTime;    // 156
  uint16_t SpInterval;    // 158
  int32_t Mana;           // 160
  uint32_t Specail;       // 164: kSpecail* bits
  uint32_t StarWaitTick;  // 168: the sparkle's wait starts here
  uint32_t StarFrameTick; // 172: the sparkle frame's last step

  // Calls f(member) for every field in file order (engine/data/rawrecord.h).
  template <class R, class F>
  static constexpr void Fields(R& r, F&& f) {
    f(r.ScriptFile), f(r.Name), f(r.DedendIce), f(r.DedendFire), f(r.DedendPoison), f(r.DedendLighting);
    f(r.SpecailLevelI), f(r.SpecailLevelP), f(r.SpecailLevelF), f(r.SpecailLevelL);
    f(r.MixNum), f(r.KindSlot), f(r.Slot), f(r.Unused110), f(r.StarFrame), f(r.Frame), f(r.MapX), f(r.MapY);
    f(r.FretPercent), f(r.SolidityMax), f(r.Solidity), f(r.Cost), f(r.Attack), f(r.Defend), f(r.Evade);
    f(r.SpAttack), f(r.SpLifeTime), f(r.SpInterval), f(r.Mana), f(r.Specail), f(r.StarWaitTick);
    f(r.StarFrameTick);
  }
  // The record's 176 file bytes, and the record from them.
  void WriteBytes(uint8_t out[kBytes]) const;
  void ReadBytes(const uint8_t in[kBytes]);
  // All fields 0.
  void Zero();
  bool IsEmpty() const { return KindSlot == 0; }
};

class TGoodsList {
 public:
  static constexpr uint32_t kStarWait = 7000;  // ms between two sparkles
  static constexpr int kBagSlots = 82;         // free slots of the equipment layout: 1 to 82

  TGoodsList();
  ~TGoodsList();  // Clear, then FreeItems
  TGoodsList(const TGoodsList&) = delete;
  TGoodsList& operator=(const TGoodsList&) = delete;

  // Frees the old items and allocates count zeroed items (slots 0 to count - 1). 1, or 0 with
  // count 0 when count is not positive or memory runs out.
  int Alloc(int count);
  // Releases the definition of every slot 1 to count - 1 and zeroes the item.
  void Clear();
  // Zeroes every item without releasing.
  void ZeroAll();
  // Frees the items (no release); count 0.
  void FreeItems();
  // For 1 <= slot < count: releases the definition and zeroes the item.
  void Remove(int slot);
  // Exchanges two items (1 <= a, b < count), each taking its new own slot number. 1 or 0.
  int Swap(int a, int b);
  // Exchanges the item of slot (1 to count - 1) with a record outside the list: the list's
  // item gets own slot slot, the outside record keeps the own slot it had. 1 or 0.
  int SwapWithRecord(int slot, TGoodsItem* item);
  void SetQualityBonus(int bonus) { m_wQualityBonus = static_cast<uint16_t>(bonus); }

  // The first slot whose item is empty: among 1 to 82 with the equipment layout, else 1 to
  // count - 1; 0 when none.
  int GetFreeSlot() const;
  // The first slot 1 to count - 1 whose definition has goods number id (INI file name file), or 0.
  int FindById(int id) const;
  int FindByFile(const char* file) const;
  // The definition's values of a slot's item (0 or null at or above the count or when empty).
  int GetKind(int slot) const;
  const char* GetPlayerImage(int slot) const;
  const char* GetAttackFile(int slot) const;
  // The displayed name (null outside 0 to count - 1).
  const char* GetName(int slot) const;

  // A new item of goods number id in the first free slot (with replace and a full list, the
  // slot at the replacement index, whose goods leave their map tile; the index then cycles
  // 1 .. count - 1). With random, goods of Kind 1 to 7 may get the rare bonus and a random
  // enchantment. The slot, or 0.
  int Add(int id, int random, int replace);
  // As Add without randomness, the definition from gc_GoodsKindList.LoadGold(kind).
  int AddSpecial(int kind);
  // Copies item into the first free slot (own slot set) and zeroes item. The slot, or 0 with
  // nothing copied.
  int AddItem(TGoodsItem* item);
  // Zeroes every slot (no release), then adds the goods of [NameList] "%04d" 1 to Number (at
  // most the count) with Add(id, 1, 0) in order. 1.
  int LoadNameList(const TIniFile& ini);
  // Reads the goods' item values of the slot's definition (Set\Goods) into the item and builds
  // its name. 1, or 0 when the INI file can't be read.
  int LoadItemIni(int slot);
  static int LoadItemIni(TGoodsItem* item);
  // Builds the displayed name: the definition's Name with its colour prefix, or the lasting
  // prefix for FretPercent 100. Nothing for an empty item.
  static void MakeName(TGoodsItem* item);

  // The stream (see the top of this file) to and from an open file. Reading needs version 1;
  // every slot's definition comes from gc_GoodsKindList.Load of its stored number and its name
  // is rebuilt; a number that loads nothing leaves the slot empty. 1 or 0.
  int SaveToStream(TFile& file) const;
  int LoadFromStream(TFile& file);
  // Whether a stream from the file's position reads whole as LoadFromStream reads it into a list
  // of count slots: its version and every record there, without reading anything into a list.
  static int StreamWhole(TFile& file, int count);
  // The stream in the file name in \save\game. 1 or 0.
  int Save(const char* name) const;
  int Load(const char* name);

  // Draws the lying goods of slot at map anchor (x, y) with the shade level and depth (outlined
  // when the player points at the slot, m_sGoodsIdx), and its sparkle, stepping the sparkle clock.
  void DrawItem(int slot, int x, int y, int shade, int depth);

  // Smelting. element: one kSpecail* element bit; steps may be negative.
  static void Enchant(TGoodsItem* item, uint32_t element, int steps);
  // Elemental stones (Kind 14; the items of the chosen slots of items[0 .. count - 1]) into the
  // item of slot target; with consume the stones used are released and zeroed. 1 or 0.
  static int Mix(TGoodsItem* items, int count, const int* chosen, int n, int target, int consume);
  // The first recipe of Prescription.ini whose sources are the n chosen items: its result
  // replaces the first chosen item (with consume every chosen item is released first). 1 or 0.
  static int FindPrescription(TGoodsItem* items, int count, const int* chosen, int n, int consume);

  // The list's items and count (slots 0 to count - 1).
  TGoodsItem* Items() const { return m_pItems; }
  TGoodsItem* Item(int slot) const { return slot >= 0 && slot < m_sCount ? &m_pItems[slot] : nullptr; }
  int Count() const { return m_sCount; }

  // The sparkle sprite (a gc_MpcLib slot), its frames and frame interval.
  void SetStar(int sprite, int frames, uint32_t interval);
  int GetStarSprite() const { return m_sStarImage; }
  // With the equipment layout free slots are searched among 1 to 82 only.
  void SetEquipLayout(int on) { m_bEquipLayout = on ? 1 : 0; }

 private:
  // Add and AddSpecial: the definition of goods number id, or the gold of Kind id.
  int AddWith(int id, int gold, int random, int replace);

  TGoodsItem* m_pItems = nullptr;
  int16_t m_sCount = 0;
  int16_t m_sStarImage = 0;
  uint16_t m_wStarFrames = 0;
  uint32_t m_dwStarInterval = 50;
  int32_t m_bEquipLayout = 0;
  uint16_t m_wQualityBonus = 0;
  uint16_t m_wReplace = 1;
};

// A block table the map holds; the game never fills it. Clearing frees every block and zeroes
// the entries.
struct MapBlockTable {
  static constexpr int kEntries = 1024;
  struct Entry {
    uint16_t a = 0, b = 0;
    uint8_t* block = nullptr;  // owned
    uint32_t size = 0;
  };

  MapBlockTable() = default;
  ~MapBlockTable() { Clear(); }
  MapBlockTable(const MapBlockTable&) = delete;
  MapBlockTable& operator=(const MapBlockTable&) = delete;

  void Clear();

  Entry entries[kEntries];
  int count = 0;
};
