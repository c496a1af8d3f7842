// A root for the tests of the goods, equipment and item-information screens, over the screens'
// root: message texts "m<n>" (36 "+", 38 "-") in Message.ini, goods definitions put straight into
// the definition list (Kind, size in cells, an icon of the recorder), and the player's bag
// emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <vector>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "platform/input.h"
#include "screens/boxes/yesno.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/goods/goodsshared.h"
#include "screens/messages/message.h"
#include "screens/shops/buysell.h"
#include "tests/screens/screens_root.h"
#include "tests/support/test_support.h"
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
      texts.Key(key, i == 36 ? "+" : i == 38 ? "-" : testing_support::Cat("m", std::to_string(i)));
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
    k->RefCount = 100;  // uses and removals release it: it stays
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

// The goods and equipment screens built from small layouts, in the hub's slots, over a player
// whose character is record 1 of the character array (Defend 10, LifeMax 100), with money.
//
// Goods screen: the character box 6 x 8 cells of 30 pixels with a border of 2 (pitch 32) from
// (420, 40), the horse box 4 x 5 from (420, 400), eight link items along the bottom (tag 9).
// Equipment screen: seven boxes of 2 x 3 cells, box i of item style i + 1, in two rows from (20, 60).
class GoodsScreensTest : public GoodsScreenRootTest {
 protected:
  static constexpr int kSword = 1, kArmour = 2, kArrows = 3, kCharm = 4, kBoost = 5, kPotion = 6, kScroll = 7,
                       kStone = 8;

  void SetUp() override {
    GoodsScreenRootTest::SetUp();
    using writers::IniText;
    ScreenLayout("GOODS", "Window.ini", writers::WindowIni{.rect = {400, 0, 400, 600}});
    ScreenLayout("GOODS", "Human.ini", writers::CheckBtnIni{.rect = {20, 4, 60, 20}, .ctrlStyle = 1});
    ScreenLayout("GOODS", "Horse.ini", writers::CheckBtnIni{.rect = {90, 4, 60, 20}, .ctrlStyle = 1});
    ScreenLayout("GOODS", "EquipBtn.ini", writers::CheckBtnIni{.rect = {160, 4, 60, 20}, .ctrlStyle = 1});
    ScreenLayout("GOODS", "GoodsBox.ini", Grid(20, 40, 6, 8));
    ScreenLayout("GOODS", "GoodsBox1.ini", Grid(20, 400, 4, 5));
    ScreenLayout("GOODS", "linkImg.ini", writers::ImageIni{.rect = {20, 560, 256, 32}});
    for (int i = 0; i < 8; ++i)
      ScreenLayout("GOODS", "LinkItem" + std::to_string(i) + ".ini",
                   writers::DragBoxIni{.rect = {20 + 32 * i, 560, 30, 30}, .style = 9, .dlgType = 1});
    IniText window;
    window.Section("Init");
    writers::LayoutKeys(window, writers::WindowIni{.rect = {0, 0, 400, 600}});
    window.Key("Left1", 400).Key("Top1", 10);
    ScreenFile("Equip", "Window.ini", window.Text());
    ScreenLayout("Equip", "Human.ini", writers::CheckBtnIni{.rect = {20, 4, 60, 20}, .ctrlStyle = 1});
    ScreenLayout("Equip", "Horse.ini", writers::CheckBtnIni{.rect = {90, 4, 60, 20}, .ctrlStyle = 1});
    ScreenLayout("Equip", "ThrowBox.ini", writers::DragBoxIni{.rect = {20, 500, 60, 60}, .dlgType = 1});
    for (int i = 0; i < 7; ++i) {
      writers::ItemBoxIni box = Grid(20 + 70 * (i % 4), 60 + 120 * (i / 4), 2, 3);
      box.itemStyle = i + 1;
      ScreenLayout("Equip", "Item" + std::to_string(i) + ".ini", box);
    }
    for (int i = 0; i < 6; ++i)
      ScreenLayout("Equip", "Info" + std::to_string(i) + ".ini", writers::LabelIni{.rect = {20, 300 + 20 * i, 80, 16}});

    Define(kSword, 1, 1, 3).LifeMax = 0;
    Define(kArmour, 4, 2, 2);
    Define(kArrows, 7, 1, 1);
    Define(kCharm, 16, 1, 1).LifeMax = 10;
    Define(kBoost, 15, 1, 1);
    Define(kPotion, 9, 1, 1);
    Define(kScroll, 10, 1, 1);
    Define(kStone, 14, 2, 2);

    g_Npc[1].Init(1);
    g_Npc[1].m_byKind = 3;  // the player's character, which a map's start keeps
    g_Npc[1].m_nDefend = 10;
    g_Npc[1].m_nLifeMax = 100;
    gc_Player.m_sIndex = 1;
    gc_Player.m_nMoney = 1000;
    gc_Player.m_bCanChangeWeapon = 1;
    gc_Player.m_sHorseIdx = -1;
    gc_Player.m_Horse[0].Zero();
    gc_GuiMessage.m_Label.m_szText[0] = 0;
    gc_GuiGoods.Init();
    gc_Equip.Init();
    GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
    gc_GuiGoods.SetBesideShop(0);
    gc_GuiGoods.Open();
    gc_Equip.Open();
    g_PendingRepair = TPendingRepair{};
    Posted();
  }
  void TearDown() override {
    gc_GuiGoods.Close();
    gc_Equip.Close();
    gc_GuiGoods.ClearBoxes();
    for (TvItemBox& b : gc_Equip.m_Box) b.Clear();
    gc_GuiYesNo.Close();
    // The shop's price and kept copy, which its purchases read.
    gc_BuySell.m_sBuyPercent = 100;
    gc_BuySell.m_wKeptSlot = 0;
    g_PendingRepair = TPendingRepair{};
    gc_Player.m_sIndex = 0;
    gc_Player.m_sHorseIdx = -1;
    gc_Player.m_nArrowNum = 0;
    gc_Player.m_sWeapon = 0;
    g_Npc[1].Init(0);
    GoodsScreenRootTest::TearDown();
  }

  static writers::ItemBoxIni Grid(int left, int top, int w, int h) {
    return writers::ItemBoxIni{.rect = {left, top, w * 32, h * 32},
                               .widthNum = w,
                               .heightNum = h,
                               .borderWidth = 2,
                               .boxWidth = 30,
                               .boxHeight = 30,
                               .boardLevel = 5};
  }
  TvItemBox& Box(int b) { return gc_GuiGoods.m_Box[b]; }
  TvItemBox& EquipBox(int kind) { return gc_Equip.m_Box[kind - 1]; }
  // The screen point of cell (x, y) of a box.
  static TPoint CellPoint(const TvItemBox& b, int x, int y) {
    return TPoint{b.m_rcScreen.left + 2 + 32 * x + 10, b.m_rcScreen.top + 2 + 32 * y + 10};
  }
  // Every message through the hub, as state 5 hands them out; their codes kept.
  void Pump() {
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) {
      codes.push_back(m.message);
      GuiPanels::DispatchAll(&m);
    }
  }
  int Seen(uint32_t code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
  std::vector<uint32_t> codes;
  // A left press at a point, its messages handed out. With an item carried the boxes take the
  // carried picture's corner (the point + 5 - hot spot), so the press is moved to put that
  // corner on the point.
  void PressAt(TPoint p) {
    if (gc_Mouse.m_nDragPic) p = TPoint{p.x - 5 + gc_Mouse.m_sHotX, p.y - 5 + gc_Mouse.m_sHotY};
    plat::FeedPointer(p.x, p.y);
    gc_Mouse.Poll();
    gc_MsgQueue.Flush();
    gc_MsgQueue.Post(0, 22, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
    gc_MsgQueue.Post(0, 21, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
    Pump();
  }
  void PressCell(TvItemBox& b, int x, int y) { PressAt(CellPoint(b, x, y)); }
  // A right press on a cell.
  void RightCell(TvItemBox& b, int x, int y) {
    const TPoint p = CellPoint(b, x, y);
    gc_MsgQueue.Post(0, 25, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
    Pump();
  }
  // An item of a definition in the bag slot, placed at (x, y) of the character box.
  TGoodsItem& Lay(int slot, int kindSlot, int x, int y) {
    TGoodsItem& it = Put(slot, kindSlot);
    EXPECT_EQ(Box(0).PlaceItem(x, y, &it), 1);
    return it;
  }
  int CarriedSlot() const { return gc_Mouse.m_nDragPic ? gc_Mouse.m_wDragItem : 0; }
  // The bag slot at cell (x, y) of a box, 0 when empty.
  int At(TvItemBox& b, int x, int y) { return b.GetCell(x, y) ? b.GetCell(x, y)->slot : -1; }

  // Every bag item lies in exactly one place: the held slot only while the cursor carries it, a
  // bag slot (1 to 82) in exactly one box as one origin cell, and every cell names a bag item.
  void ExpectEachItemInOnePlace() {
    std::map<int, int> origins;
    for (TvItemBox& b : gc_GuiGoods.m_Box)
      for (int i = 0; i < b.CellCount(); ++i) {
        int x, y;
        b.IndexToCell(i, &x, &y);
        const TItemCell* c = b.GetCell(x, y);
        if (!c->slot) continue;
        EXPECT_TRUE(c->slot >= 1 && c->slot <= 82) << c->slot;
        EXPECT_FALSE(Bag(c->slot).IsEmpty()) << "a cell of an empty slot " << c->slot;
        if (!c->covered) ++origins[c->slot];
      }
    for (int slot = 1; slot <= 82; ++slot) {
      if (!Bag(slot).IsEmpty()) {
        EXPECT_EQ(origins[slot], 1) << "bag slot " << slot;
      }
    }
    EXPECT_EQ(!Bag(98).IsEmpty(), CarriedSlot() == 98) << "the held slot and the cursor";
  }
};
