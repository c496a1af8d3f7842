// A game root for the player tests, over the character root (an empty 20 x 40 map through the
// whole screen, a screen to draw on): GamePath.ini with Goods and Magic too, the map reaching the
// character set and the player, a fresh player filling the player link, the player's hooks
// recording what it tells the screens, and writers of player files, goods and a hero body.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/npc/npclayers.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "characters/player/playerhooks.h"
#include "characters/player/playerlayers.h"
#include "engine/data/messagelist.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "platform/input.h"
#include "tests/characters/characters_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/player_writer.h"
#include "world/goods/goodskind.h"

class PlayerRootTest : public CharactersRootTest {
 protected:
  static constexpr int kHeroX = 6, kHeroY = 20;

  void SetUp() override {
    CharactersRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory")
        .Key("Gfx", "\\Gfx")
        .Key("Sound", "\\sound")
        .Key("Map", "\\Map")
        .Key("Save", "\\Save")
        .Key("Set", "\\ini");
    ini.Section("Sort").Key("Character", "Character").Key("Goods", "Goods").Key("Magic", "Magic");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    m_hooks = DefaultMapHooks();
    FillNpcMapHooks(m_hooks);
    FillPlayerMapHooks(m_hooks);
    SetMapHooks(&m_hooks);
    FreshPlayer();
    InstallPlayerLinks();
    gc_PlayerHooks = {};
    gc_PlayerHooks.showMessage = [](const char* text) { Messages().push_back(text); };
    Messages().clear();
    gc_GoodsKindList.ReleaseAll();
    gc_MsgQueue.Flush();
    gc_Mouse.m_dwClickGap = 1000;
    SetMouse(0, 0);
  }
  void TearDown() override {
    gc_Player.Clear();
    gc_NpcSet.FreeAll();
    FreshPlayer();
    Map.GetGoods().Clear();
    gc_GoodsKindList.ReleaseAll();
    gc_PlayerHooks = {};
    gc_GoodsHooks = {};
    gc_MsgQueue.Flush();
    SetMapHooks(nullptr);
    CharactersRootTest::TearDown();
  }

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
  // The cursor at a screen point, its messages dropped.
  static void SetMouse(int x, int y) {
    plat::FeedPointer(x, y);
    gc_Mouse.Poll();
    gc_MsgQueue.Flush();
  }

  // The hero's record: Kind 3 at (x, y), the body hero.ini.
  static writers::NpcKeys Hero(int x = kHeroX, int y = kHeroY) {
    return writers::NpcRecord("hero", 3, x, y)
        .Key("NpcIni", "hero.ini")
        .Key("Life", 200)
        .Key("LifeMax", 200)
        .Key("Thew", 100)
        .Key("ThewMax", 150)
        .Key("Mana", 60)
        .Key("ManaMax", 120)
        .Key("Attack", 40)
        .Key("Level", 1);
  }
  // player.ini (LZPK) in \save\game.
  void WritePlayer(const writers::NpcKeys& keys, const writers::NpcKeys& record = Hero(),
                   const std::string& portrait = "", const std::string& file = "player.ini") {
    Write("Save/Game/" + file, writers::Lzpk(writers::PlayerIni(record, keys, portrait)));
  }
  void WriteGoodsDat(const writers::GoodsDat& dat) { Write("Save/Game/Goods.dat", writers::GoodsDatBytes(dat)); }
  // The player loaded from player.ini of \save\game.
  void LoadPlayer(const writers::NpcKeys& keys = {}, const writers::NpcKeys& record = Hero()) {
    WritePlayer(keys, record);
    gc_Player.Load("player.ini");
  }
  TNpc& Hero0() { return *gc_Player.Npc(); }

  // Goods number id of a Kind: g<id>.ini (the definition d with that name and Kind), its icon and
  // ground sprite; Goods.ini lists it (and the gold when the Kind is 13).
  void AddGoods(int id, int kind, const std::string& name = "goods", writers::GoodsDefinition d = {}) {
    const std::string n = std::to_string(id);
    d.name = name;
    d.kind = kind;
    d.image = "icon" + n + ".rpc";
    d.ground = "ground" + n + ".mpc";
    Write("ini/Goods/g" + n + ".ini", writers::GoodsDefinitionIni(d));
    writers::RpcFile rpc;
    rpc.width = rpc.height = 4;
    rpc.frames.push_back(writers::RpcFrame(4, 4, std::vector<writers::RpcPixel>(16, {31, 0x7BEF})));
    Write("Gfx/Goods/" + d.image, writers::BuildRpc(rpc));
    writers::MpcFile m;
    m.width = m.height = 4;
    m.palette = {{200, 180, 40}};
    for (int f = 0; f < 3; ++f) m.frames.push_back(writers::ByteRunFrame(4, 4, std::vector<int>(16, 0)));
    Write("Gfx/Goods/" + d.ground, writers::BuildMpc(m));
    m_names.files.emplace_back(id, "g" + n + ".ini");
    if (kind == 13) m_names.gold = id;
    Write("ini/Goods.ini", writers::GoodsNameListIni(m_names));
  }
  static writers::GoodsRecord Item(uint16_t slot, int32_t attack = 0) {
    writers::GoodsRecord r;
    r.slot = slot;
    r.fretPercent = 10;
    r.attack = attack;
    return r;
  }
  static bool LogHas(const std::string& line) { return DebugLogText().find(line) != std::string::npos; }
  // Message.ini of count texts, text n reading "m<n>", loaded into the message list (the test
  // frees it).
  void LoadMessageTexts(int count) {
    writers::IniText texts;
    auto& m = texts.Section("Message").Key("MessageNumber", count);
    for (int i = 0; i < count; ++i) {
      char key[24];
      std::snprintf(key, sizeof(key), "Message%04d", i + 1);
      m.Key(key, "m" + std::to_string(i));
    }
    Write("ini/Message/Message.ini", texts.Text());
    ASSERT_EQ(gc_MessageList.Load(), 1);
  }
  // A file of the sample tree copied into this root (to another name when given).
  void TakeSample(const std::string& from, const std::string& to = "") {
    const testing_support::TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    Write(to.empty() ? from : to, sample->ReadFile(from));
  }

  TMapHooks m_hooks{};
  writers::GoodsNameList m_names;
};
