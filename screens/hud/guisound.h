// GuiSound: the seven interface sounds of the screens, loaded from the names in Sound.ini.
#pragma once

#include <cstdint>

class GuiSound {
 public:
  enum : int { kDropUp, kDropOff, kPopMenu, kUseGoods, kBuySellGoods, kRepairGoods, kDropGoods, kCount };

  // Every slot 0, then <Set>\<Gui>\Sound\Sound.ini section "Init": DropUp, DropOff, PopMemu,
  // UseGoods, BuySellGoods, RepairGoods, DropGoods (at most 49 characters each), each loaded from
  // \sound into the sound library. An unreadable file logs "Load gfs failed!".
  void Init();
  // The sound of index n played once (nothing for an index outside 0 to 6 or a sound not loaded).
  void Play(int n);

  int32_t m_nSlot[kCount] = {};
};

extern GuiSound gc_GuiSound;
