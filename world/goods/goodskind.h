// Goods definitions: the name, icon, ground sprite, description, Kind and base values of every
// goods number, loaded on first use from Goods.ini [NameList] and the goods' own INI file and
// shared by reference count in the 100 slots of gc_GoodsKindList (slot 0 stays empty).
//
// Goods.ini lies in the Set directory (plain or LZPK): [NameList] "%03d" of a goods number -> the
// goods' INI file, Gold -> the goods number of gold, "Level%02d" -> the number of goods of a drop
// level. The goods' INI files lie in Set\Goods (section [Init]); icons (RPC) and ground sprites
// (MPC) in Gfx\Goods.
#pragma once

#include <cstdint>

// Goods Kinds the program tells apart.
enum : uint16_t {
  kGoodsKindStays = 12,  // stays lying on a map across map changes
  kGoodsKindMoney = 13,  // may have no icon
  kGoodsKindStone = 14,  // an elemental stone of smelting
};

struct TGoodsKind {
  char IniFile[64];  // empty: a free slot
  char Name[32];
  char Image[32];
  char AttackFile[32];
  char Intro[128];
  char Ground[32];
  char PlayerImage[32];
  uint16_t Id;        // the goods number
  uint16_t Kind;
  int16_t Icon;       // gc_Rle16Lib slot
  int16_t GroundImage;  // gc_MpcLib slot
  int16_t RefCount;
  int16_t Width, Height;  // the icon's size in cells of the goods screen's item box
  int32_t Life, Thew, LifeMax, ThewMax, ManaMax;
};

class TGoodsKindList {
 public:
  static constexpr int kSlots = 100;

  TGoodsKindList();

  // The slot of goods number id, one more reference counted when it is loaded already; else the
  // first free slot takes it (LoadDefinition). 0 for id 0, a full list or an unreadable
  // Goods.ini (logged "TGoodsKindList::Load() Failed !"), and for a definition that was discarded
  // for lacking its icon.
  int Load(int id);
  // Reads the slot's goods INI file, icon and ground sprite (the slot's IniFile and Id are set).
  // An unreadable INI file leaves the placeholder name and intro; a definition without icon whose
  // Kind is not 13 is cleared (the slot is free again).
  void LoadDefinition(int slot);
  void AddRef(int slot);
  // One reference less; the last frees the icon, the ground sprite and the slot.
  void Release(int slot);
  // Every slot's images released and every record cleared (shutdown).
  void ReleaseAll();

  // Null or 0 for a slot outside 1 to 99.
  const TGoodsKind* Get(int slot) const;
  int GetKind(int slot) const;
  int GetIcon(int slot) const;
  int GetGroundImage(int slot) const;
  const char* GetIntro(int slot) const;
  const char* GetPlayerImage(int slot) const;
  const char* GetAttackFile(int slot) const;

  // The slot of a loaded definition of goods number id, or 0.
  int FindById(int id) const;
  // The first slot 1 to 99 whose IniFile is empty, or 0.
  int GetFreeSlot() const;
  // Drops the decoded frames of every loaded icon (they decode again on next use).
  void PurgeIcons();
  // kind 1: Load of Goods.ini [NameList] Gold; any other kind: Load(0), that is 0.
  int LoadGold(int kind);
  // A goods number of drop level level from Goods.ini's level counts, drawn with Random: with
  // a chance of 13 in 100, or always when force is not 0; else 0.
  int PickRandomId(int level, int force);

  // Tests: the record of a slot for changes (null outside 1 to 99).
  TGoodsKind* Edit(int slot);

 private:
  TGoodsKind m_Kinds[kSlots];
};

extern TGoodsKindList gc_GoodsKindList;
