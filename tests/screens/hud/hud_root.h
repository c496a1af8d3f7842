// A root for the HUD's tests: the screens' root with a fresh player whose character is record 1,
// no duel, the message texts the bar's tips show, and the bottom bar laid out by
// the layout writers (the bar 800 x 80 at the screen's foot, its controls in known places).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "game/duel/duel.h"
#include "screens/hud/bottom.h"
#include "screens/panels/panel.h"
#include "screens/panels/panels.h"
#include "tests/screens/screens_root.h"
#include "world/goods/goodskind.h"

class HudRootTest : public ScreensRootTest {
 protected:
  static constexpr int kHero = 1;

  void SetUp() override {
    ScreensRootTest::SetUp();
    FreshPlayer();
    g_Npc[kHero].Init(kHero);
    gc_Player.m_sIndex = kHero;
    g_dwDuelMode = 0;
  }
  void TearDown() override {
    g_dwDuelMode = 0;
    for (int k : m_kinds) gc_GoodsKindList.Edit(k)->Icon = 0;
    gc_Player.m_Goods.ZeroAll();
    FreshPlayer();
    g_Npc[kHero].Init(kHero);
    g_Npc[kHero].m_sIndex = 0;
    gc_MessageList.Free();
    gc_GuiBottom.Close();
    // The hot keys open panels (the state screen among them) that no other test expects open.
    for (int id = 0; id < GuiPanels::kPanelCount; ++id)
      if (GuiPanel* p = GuiPanels::Panel(id)) p->m_bOpen = 0;
    ScreensRootTest::TearDown();
  }
  static void FreshPlayer() {
    gc_Player.~TPlayer();
    new (&gc_Player) TPlayer();
  }
  static TNpc& Hero() { return g_Npc[kHero]; }

  // Bag slot holds goods of a kind slot whose icon is icon.
  void PutGoods(int slot, int kind, int icon) {
    TGoodsItem* item = gc_Player.m_Goods.Item(slot);
    item->KindSlot = static_cast<uint16_t>(kind);
    item->Slot = static_cast<uint16_t>(slot);
    gc_GoodsKindList.Edit(kind)->Icon = static_cast<int16_t>(icon);
    m_kinds.push_back(kind);
  }
  // A magic in slot n of the player's list with its icon.
  static void PutMagic(int n, uint32_t icon) {
    TMagicSlot* s = gc_Player.m_MagicList.Get(n);
    std::snprintf(s->IniFile, sizeof(s->IniFile), "magic%d.ini", n);
    s->Icon = icon;
    s->Level = 1;
  }
  // Message texts 0 to count - 1, text i being "text<i>".
  void WriteMessages(int count) {
    writers::IniText ini;
    ini.Section("Message").Key("MessageNumber", count);
    for (int i = 0; i < count; ++i) {
      char key[24];
      std::snprintf(key, sizeof(key), "Message%04d", i + 1);
      ini.Key(key, "text" + std::to_string(i));
    }
    Write("ini/Message/Message.ini", ini.Text());
    ASSERT_EQ(gc_MessageList.Load(), 1);
  }

  // The bar's layout: the root 800 x 80 at y 520; weapon boxes at x 10, 46, 82; the magic box at
  // 300; quick slot i at 340 + 32 i (all 30 x 30 at y 24); the list 196 x 48 above the bar with
  // MagicBox j at 308 + 46 (j - 1), y -44; the buttons 96 x 28 at the right.
  void WriteBottom() {
    using namespace writers;
    const std::string dir = "bottom";
    ScreenLayout(dir, "Window.ini", WindowIni{.rect = {0, 520, 800, 80}});
    ScreenLayout(dir, "MainUI.ini", ImageIni{.rect = {0, 0, 800, 80}, .image = "bar.rpc", .style = 1});
    const char* weapons[3] = {"BtnBow.ini", "BtnSword.ini", "BtnSpear.ini"};
    for (int k = 0; k < 3; ++k) ScreenLayout(dir, weapons[k], CheckBoxIni{.rect = {10 + 36 * k, 24, 30, 30}});
    ScreenLayout(dir, "ColThew.ini", MeterIni{.rect = {130, 8, 160, 10}, .image = "meter.mpc"});
    ScreenLayout(dir, "ExpBar.ini", MeterIni{.rect = {130, 62, 160, 10}, .image = "meter.mpc"});
    ScreenLayout(dir, "BtnSystem.ini", TrackBtnIni{.rect = {700, 8, 96, 28}});
    ScreenLayout(dir, "Box2.ini", ImageIni{.rect = {292, -52, 196, 48}});
    ScreenLayout(dir, "LMapBtn.ini", TrackBtnIni{.rect = {600, 8, 96, 28}});
    ScreenLayout(dir, "ActionBtn.ini", TrackBtnIni{.rect = {600, 44, 96, 28}});
    ScreenLayout(dir, "InfoBtn.ini", TrackBtnIni{.rect = {700, 44, 96, 28}});
    for (int i = 0; i < 8; ++i)
      ScreenLayout(dir, "GoodsItem" + std::to_string(i) + ".ini",
                   DragBoxIni{.rect = {340 + 32 * i, 24, 30, 30}, .style = 8});
    ScreenLayout(dir, "MagicBox0.ini", ButtonIni{.rect = {300, 24, 30, 30}});
    for (int j = 1; j < 5; ++j)
      ScreenLayout(dir, "MagicBox" + std::to_string(j) + ".ini", ButtonIni{.rect = {308 + 46 * (j - 1), -44, 30, 30}});
    art.AddRle("bar.rpc", 800, 80);
    art.AddImg("meter.mpc", 160, 10);
  }
  // The bar built, opened and placed at the screen's corner.
  void OpenBottom() {
    WriteBottom();
    gc_GuiBottom.Init();
    gc_GuiBottom.Open();
    gc_GuiBottom.Move(TPoint{});
  }
  static TPoint Centre(const TvWindow& w) {
    return {(w.m_rcScreen.left + w.m_rcScreen.right) / 2, (w.m_rcScreen.top + w.m_rcScreen.bottom) / 2};
  }
  // An input message to a panel, then every message it posted back to the same panel.
  static void Feed(GuiPanel& p, uint32_t code, uint32_t p1 = 0, uint32_t p2 = 0) {
    TMessage m{0, code, p1, p2, 0};
    p.Dispatch(&m);
    while (gc_MsgQueue.Pop(&m)) p.Dispatch(&m);
  }

 private:
  std::vector<int> m_kinds;
};
