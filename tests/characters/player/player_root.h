// A game root for the player tests, over the character root (an empty 20 x 40 map through the
// whole screen, a screen to draw on): GamePath.ini with Goods, Magic, Gui and Portrait too, a
// fresh player, and writers of player files, goods and a hero body.
//
// The player tells the screens, the script runner, the game object and the flying objects what
// changed; the tests read those owners. Their state is put back as built before and after each
// test (the screens freshly constructed, the runner idle, no duel, no flight), and the goods and
// equipment screens get their boxes from small layouts: the character box 6 x 8 cells of 32
// pixels, the horse box 4 x 5, and the seven one-item equipment boxes of 2 x 3 cells, box i of
// item style i + 1. The screens' pictures and sounds go to a recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "platform/input.h"
#include "platform/system.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/hud/bottom.h"
#include "screens/hud/column.h"
#include "screens/hud/guisound.h"
#include "screens/hud/partnercolumn.h"
#include "screens/hud/warnicon.h"
#include "screens/messages/message.h"
#include "screens/panels/screendir.h"
#include "screens/shops/horseequip.h"
#include "screens/state/statescreen.h"
#include "screens/system/systemscreens.h"
#include "tests/characters/characters_root.h"
#include "tests/gui/gui_root.h"
#include "tests/support/log_has.h"
#include "tests/support/test_support.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/layout_writer.h"
#include "tools/writers/magic_writer.h"
#include "tools/writers/player_writer.h"
#include "world/goods/goodskind.h"

using testing_support::LogHas;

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
    ini.Section("Sort")
        .Key("Character", "Character")
        .Key("Goods", "Goods")
        .Key("Magic", "Magic")
        .Key("Gui", "ui")
        .Key("Portrait", "Portrait");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    SetGuiArt(&art);
    ResetOwners();
    BuildScreenBoxes();
    FreshPlayer();
    gc_GoodsKindList.ReleaseAll();
    gc_MsgQueue.Flush();
    gc_Mouse.m_dwClickGap = 1000;
    SetMouse(0, 0);
    gc_Game.m_dwNow = plat::TickMs();
    ClearShown();
  }
  void TearDown() override {
    gc_Player.Clear();
    gc_NpcSet.FreeAll();
    FreshPlayer();
    Map.GetGoods().Clear();
    gc_GoodsKindList.ReleaseAll();
    ResetOwners();
    gc_MsgQueue.Flush();
    SetGuiArt(nullptr);
    CharactersRootTest::TearDown();
  }

  // A global owner as constructed.
  template <class T>
  static void Fresh(T& owner) {
    owner.~T();
    new (&owner) T();
  }
  // The owners the player reaches, as built: the screens constructed again, the script runner
  // idle with nothing queued, the game object's clock, developer switch and enemy bar at rest,
  // no duel, no flying object and no flight definition.
  static void ResetOwners() {
    Fresh(gc_GuiGoods);
    Fresh(gc_Equip);
    Fresh(gc_GuiBottom);
    Fresh(gc_GuiMessage);
    Fresh(gc_GuiColumn);
    Fresh(gc_GuiPartnerColumn);
    Fresh(gc_GuiState);
    Fresh(gc_GuiHorseEquip);
    Fresh(gc_GuiSystem);
    gc_GuiWarnIcon = GuiWarnIcon{};
    gc_GuiSound = GuiSound{};
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    gc_Game.m_dwNow = 0;
    gc_Game.SetDeveloperSwitch(0);
    gc_Game.SetEnemy(0);
    g_dwDuelMode = 0;
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
  }
  // The goods screen's two boxes and the equipment screen's seven from small layouts, each with a
  // board of five levels over its last five rows (the goods screen opens them by the skills and
  // the horse's level).
  void BuildScreenBoxes() {
    art.AddRle("board.rpc", 192, 160, 5);
    const auto grid = [](int w, int h, int style) {
      return writers::LayoutIni(writers::ItemBoxIni{.rect = {0, 0, w * 32, h * 32},
                                                    .itemStyle = style,
                                                    .widthNum = w,
                                                    .heightNum = h,
                                                    .borderWidth = 2,
                                                    .boxWidth = 30,
                                                    .boxHeight = 30,
                                                    .boardLevel = 5,
                                                    .board = "board.rpc"});
    };
    Write("ini/ui/GOODS/GoodsBox.ini", grid(6, 8, 0));
    Write("ini/ui/GOODS/GoodsBox1.ini", grid(4, 5, 0));
    SetScreenDir("GOODS");
    gc_GuiGoods.m_Box[0].Init("GoodsBox.ini");
    gc_GuiGoods.m_Box[1].Init("GoodsBox1.ini");
    for (int i = 0; i < Equip::kBoxes; ++i) {
      const std::string file = "Item" + std::to_string(i) + ".ini";
      Write("ini/ui/Equip/" + file, grid(2, 3, i + 1));
      SetScreenDir("Equip");
      gc_Equip.m_Box[i].Init(file.c_str());
    }
    // The partner column's meters 100 pixels long: a meter's filled length is the life in percent.
    for (TvMeter& m : gc_GuiPartnerColumn.m_Life) m.m_nWidth = 100;
    gc_GuiPartnerColumn.m_HorseLife.m_nWidth = 100;
  }

  // Whether a box holds the bag slot.
  static bool Holds(TvItemBox& box, int slot) {
    for (int i = 0; i < box.CellCount(); ++i) {
      int x, y;
      box.IndexToCell(i, &x, &y);
      if (box.GetCell(x, y)->slot == slot) return true;
    }
    return false;
  }
  static TvItemBox& GoodsBox(int b) { return gc_GuiGoods.m_Box[b]; }
  static TvItemBox& EquipBox(int kind) { return gc_Equip.m_Box[kind - 1]; }
  // The level of warning icon k (0 to 5).
  static int IconLevel(int k) { return gc_GuiWarnIcon.m_Icons[k].level; }

  // The message line: what it shows, and nothing shown.
  static std::string Shown() { return gc_GuiMessage.m_Label.m_szText; }
  static void ClearShown() {
    gc_GuiMessage.m_Label.SetText("");
    gc_GuiMessage.Close();
  }

  // Advances the test clock and the play state's frame time with it.
  static void Wait(uint32_t ms) {
    CharactersRootTest::Wait(ms);
    gc_Game.m_dwNow = plat::TickMs();
  }

  // Little faces 1 to 9 (<Set>\LittleFace.ini, "face<n>.mpc" each a recorded picture).
  void WriteLittleFaces() {
    writers::IniText faces;
    auto& list = faces.Section("NameList");
    for (int n = 1; n <= 9; ++n) {
      char key[8];
      std::snprintf(key, sizeof(key), "%04d", n);
      const std::string name = "face" + std::to_string(n) + ".mpc";
      list.Key(key, name);
      m_faces[art.AddImg(name, 16, 16)] = n;
    }
    Write("ini/LittleFace.ini", faces.Text());
  }
  // The little face a picture shows: 0 for none.
  int FaceOf(int picture) const {
    const auto it = m_faces.find(picture);
    return it == m_faces.end() ? 0 : it->second;
  }
  // The horse's face in the partner column.
  int HorseFace() const { return FaceOf(gc_GuiPartnerColumn.m_HorseFace.m_nImage); }

  // A flight definition in \ini\Magic: one object (MoveKind 2) toward the aim point.
  void WriteFlight(const std::string& file, writers::FlightDef def = {}) {
    def.Key("MoveKind", 2).Key("MouseDir", 1).Key("LifeFrame", 50);
    Write("ini/Magic/" + file, writers::FlightIni(def));
  }
  // The flying objects alive, as "file level launcher", in slot order.
  static std::vector<std::string> Flying() {
    std::vector<std::string> out;
    for (int i = 1; i < TFlySet::kCount; ++i) {
      const TFlyObj& o = gc_FlySet.Obj(i);
      if (!o.IsLive()) continue;
      const FlyDrs* d = o.Drs();
      out.push_back(std::string(d ? d->File() : "?") + " " + std::to_string(o.Level) + " " +
                    std::to_string(o.Launcher));
    }
    return out;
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
  // Message.ini of count texts, text n reading "m<n>", loaded into the message list (the test
  // frees it).
  void LoadMessageTexts(int count) {
    writers::IniText texts;
    auto& m = texts.Section("Message").Key("MessageNumber", count);
    for (int i = 0; i < count; ++i) {
      char key[24];
      std::snprintf(key, sizeof(key), "Message%04d", i + 1);
      m.Key(key, testing_support::Cat("m", std::to_string(i)));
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

  writers::GoodsNameList m_names;
  RecordingArt art;
  std::map<int, int> m_faces;
};
