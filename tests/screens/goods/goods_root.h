// A root for the tests of the goods, equipment and item-information screens, over the screens'
// root: message texts "m<n>" (36 "+", 38 "-") in Message.ini, goods definitions put straight into
// the definition list (Kind, size in cells, an icon of the recorder), and the player's bag
// emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "tests/screens/screens_root.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

class GoodsScreenRootTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    writers::IniText texts;
    texts.Section("Message").Key("MessageNumber", 80);
    for (int i = 0; i < 80; ++i) {
      char key[16];
      std::snprintf(key, sizeof(key), "Message%04d", i + 1);
      texts.Key(key, i == 36 ? "+" : i == 38 ? "-" : "m" + std::to_string(i));
    }
    Write("ini/Message/Message.ini", texts.Text());
    ASSERT_EQ(gc_MessageList.Load(), 1);
    gc_GoodsKindList.ReleaseAll();
    gc_Player.m_Goods.ZeroAll();
  }
  void TearDown() override {
    gc_Player.m_Goods.ZeroAll();
    ClearDefinitions();
    gc_MessageList.Free();
    ScreensRootTest::TearDown();
  }

  // Every definition gone (their icons are the recorder's, not the library's).
  static void ClearDefinitions() {
    for (int i = 1; i < TGoodsKindList::kSlots; ++i)
      if (TGoodsKind* k = gc_GoodsKindList.Edit(i)) k->Icon = 0;
    gc_GoodsKindList.ReleaseAll();
  }
  // Definition slot of a Kind, w x h cells, an icon of iconW x iconH pixels.
  TGoodsKind& Define(int slot, int kind, int w = 1, int h = 1, int iconW = 30, int iconH = 20) {
    TGoodsKind* k = gc_GoodsKindList.Edit(slot);
    std::snprintf(k->IniFile, sizeof(k->IniFile), "g%d.ini", slot);
    std::snprintf(k->Name, sizeof(k->Name), "goods%d", slot);
    k->Id = static_cast<uint16_t>(slot);
    k->Kind = static_cast<uint16_t>(kind);
    k->Width = static_cast<int16_t>(w);
    k->Height = static_cast<int16_t>(h);
    k->Icon = static_cast<int16_t>(art.AddRle("icon" + std::to_string(slot) + ".rpc", iconW, iconH));
    k->RefCount = 1;
    return *k;
  }
  // The bag's slot holds an item of the definition (own slot set), named "item<slot>".
  static TGoodsItem& Put(int slot, int kindSlot) {
    TGoodsItem& it = *gc_Player.m_Goods.Item(slot);
    it.Zero();
    it.KindSlot = static_cast<uint16_t>(kindSlot);
    it.Slot = static_cast<uint16_t>(slot);
    it.FretPercent = 10;
    std::snprintf(it.Name, sizeof(it.Name), "item%d", slot);
    return it;
  }
  static TGoodsItem& Bag(int slot) { return *gc_Player.m_Goods.Item(slot); }
};
