// Saving and loading on a copy of the sample tree, the program started in process: a new game's
// working directory from \Ini\GameInit, a save into a slot and the game loaded back from it, with
// everything the owners keep (goods, horses, partners, people, map objects, options); the map's
// own objects changed, sets without a file of their own, the letterbox of a cut scene, and a
// script's owner across LoadGame; the slots and packages that a load refuses, and a save whose
// build fails. And the copy of changed files between two directories.
#include "game/play/gamesave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/effects/d3d.h"
#include "engine/effects/weather.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "platform/ascii.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/video.h"
#include "screens/hud/timer.h"
#include "screens/messages/memo.h"
#include "screens/messages/message.h"
#include "screens/system/saveload.h"
#include "tests/game/play/gamesave_fixture.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/script_writer.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using namespace gamesave_fixture;

namespace {

template <class... Args>
std::string Line(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// The live map objects in slot order, each with every field an object file keeps, its current
// frame and the offsets the map gave it.
std::vector<std::string> Objects() {
  std::vector<std::string> v;
  for (int i = 1; i < TObjSet::kSlots; ++i)
    if (const TObj* o = gc_ObjSet.GetLive(i))
      v.push_back(
          Line("%s|%s|%s|%s kind %d dir %d lum %d at %d,%d offset %d,%d damage %d frame %d bottom %d die %d "
               "tran %d count %d",
               o->GetName(), o->GetObjFile(), o->GetWavFile(), o->GetScriptFile(), o->GetKind(), o->GetDir(),
               o->GetLum(), o->GetMapX(), o->GetMapY(), o->GetOffsetX(), o->GetOffsetY(), o->GetDamage(),
               o->GetRes().GetFrame(), o->GetOnBottom(), o->GetDie(), o->GetTranLevel(), o->GetCount()));
  return v;
}

// Every live character but the partners (whom the player places by himself), in name order: the
// fields the character files keep.
std::vector<std::string> People() {
  std::vector<std::string> v;
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& n = g_Npc[i];
    if (!n.IsLive() || n.m_byKind == 5) continue;
    v.push_back(
        Line("%s kind %d %s at %d,%d dir %d action %d script %s life %d/%d defend %d thew %d/%d mana %d/%d "
             "relation %d attack %d evade %d level %d exp %d/%d death %s goods %d",
             n.m_szName, n.m_byKind, n.m_szNpcIni, n.m_MapX, n.m_MapY, n.m_byDir, n.m_byAction, n.m_szScriptFile,
             n.m_nLife, n.m_nLifeMax, n.m_nDefend, n.m_nThew, n.m_nThewMax, n.m_nMana, n.m_nManaMax, n.m_byRelation,
             n.m_nAttack, n.m_sEvade, n.m_sLevel, n.m_nExp, n.m_nLevelUpExp, n.m_szDeathScript, n.m_sGoods));
  }
  std::sort(v.begin(), v.end());
  return v;
}

// The player's bag, quick slots and equipment, his horses and his partners.
std::vector<std::string> Belongings() {
  std::vector<std::string> v;
  for (int s = 1; s < TPlayer::kBagSlots; ++s) {
    const TGoodsItem& g = *gc_Player.m_Goods.Item(s);
    if (g.IsEmpty()) continue;
    const TGoodsKind* kind = gc_GoodsKindList.Get(g.KindSlot);
    v.push_back(Line("slot %d: goods %d %s solidity %d/%d cost %d mix %d", s, kind ? kind->Id : 0, g.Name, g.Solidity,
                     g.SolidityMax, g.Cost, g.MixNum));
  }
  for (const THorse& h : gc_Player.m_Horse)
    v.push_back(Line("horse %d %s life %d/%d level %d exp %d", h.wId, h.szName, h.nLife, h.nLifeMax, h.sLevel, h.nExp));
  v.push_back(Line("riding %d on %d", gc_Player.m_sHorseIdx, gc_Player.m_sPlayerState));
  for (int32_t index : gc_Player.m_nPartner)
    if (index > 0) {
      const TNpc& n = g_Npc[index];
      v.push_back(Line("partner %s kind %d %s life %d/%d level %d exp %d", n.m_szName, n.m_byKind, n.m_szNpcIni,
                       n.m_nLife, n.m_nLifeMax, n.m_sLevel, n.m_nExp));
    }
  return v;
}

// Every option a game keeps: its field, a value unlike a new game's, and that value as a load
// gives it back.
struct OptionCase {
  const char* key;
  int* field;
  int saved, loaded;
};
int g_SkipTarget = 0, g_MapTime = 0, g_MapSutar = 0, g_ColourR = 0, g_ColourG = 0, g_ColourB = 0;
std::vector<OptionCase> OptionCases() {
  return {{"ShadowTrans", &TOption::ShadowTrans, 0, 0},
          {"PlayerTrans", &TOption::PlayerTrans, 0, 0},
          {"SoundEffect", &TOption::SoundEffect, 0, 0},
          {"MusicEffect", &TOption::MusicEffect, 0, 0},
          {"DynamicLoad", &TOption::DynamicLoad, 0, 0},
          {"FillBackBuf", &TOption::FillBackBuf, 0, 0},
          {"AutoSkipFrm", &TOption::AutoSkipFrm, 0, 0},
          {"MuiscVolume", &TOption::MuiscVolume, -700, -700},
          {"SoundVolume", &TOption::SoundVolume, -300, -300},
          {"SkipFrameNum", &g_SkipTarget, 2, 2},
          {"MapTimeColorR", &g_ColourR, 0, 0},
          {"MapTimeColorG", &g_ColourG, 0, 0},
          {"MapTimeColorB", &g_ColourB, 0, 0},
          {"ShowPeopleBoard", &TOption::ShowPeopleBoard, 0, 0},
          {"ShowDamage", &TOption::ShowDamage, 0, 0},
          {"ShowFog", &TOption::ShowFog, 0, 0},
          // Stored as they are: the halos stay on with the weather off.
          {"ShowLight", &TOption::ShowLight, 1, 1},
          {"ShowEffect", &TOption::ShowEffect, 0, 0},
          {"MainLum", &TOption::MainLum, 20, 20},
          // A saved game is always fully bright.
          {"FadeLum", &TOption::FadeLum, 12, 31},
          {"MapTime", &g_MapTime, 4, 4},
          {"MapSutar", &g_MapSutar, 5, 5}};
}
// The options that are not plain fields, read into and written from their stand-ins.
void ReadOptionStandIns() {
  g_SkipTarget = g_GameLayers.options.skipTarget();
  g_MapTime = g_GameLayers.options.mapTime();
  g_MapSutar = TOption::MapSutar;
  g_ColourR = TOption::MapTimeColorR;
  g_ColourG = TOption::MapTimeColorG;
  g_ColourB = TOption::MapTimeColorB;
}
void WriteOptionStandIns() {
  g_GameLayers.options.setSkipTarget(g_SkipTarget);
  g_GameLayers.options.setMapTime(g_MapTime);
  TOption::SetMapSutar(static_cast<int16_t>(g_MapSutar));
}

TEST_F(GameSaveTest, ASavedGameComesBackAsItsOwnersKeepIt) {
  TNpc* hero = gc_Player.Npc();
  const std::string town = Map.GetName();
  EXPECT_EQ(town, "town.map");
  const int people = Now().people;
  ASSERT_GT(people, 1);
  EXPECT_FALSE(fs::exists(Host("Save/Game/FileList.ini")));

  // The game as it was played.
  gc_Player.SetPos(hero->m_MapX + 2, hero->m_MapY + 4);
  const std::pair<int, int> centred{Map.GetCameraX(), Map.GetCameraY()};
  // Following him while he walked leaves the view off the tile grid.
  Map.MoveCamera(7, 5);
  const std::pair<int, int> followed{Map.GetCameraX(), Map.GetCameraY()};
  ASSERT_NE(followed, centred);
  gc_Player.m_nMoney = 4321;
  gc_Player.m_sNpcIdx = 3;
  hero->m_sLevel = 12;
  hero->m_Attack[0].wInterval = 1700;
  SetScriptVar("Chapter", 4);
  gc_GuiMemo.ClearMemo();
  gc_GuiMemo.AddMemo("\xA8\xA3\xA7\xF8\xAA\xF8");  // 見村長
  gc_Timer.Start(90, "late.txt");
  // His goods: boots picked up and worn down, a potion moved from its quick slot into the bag.
  gc_Player.PickUpGoods(5);
  for (int slot = 1; slot < TPlayer::kBagSlots; ++slot)
    if (TGoodsItem& g = *gc_Player.m_Goods.Item(slot); !g.IsEmpty() && g.Solidity > 1) g.Solidity -= 1;
  gc_Player.MoveGoods(83, 40);
  // A horse he rode hard, and the elder walking with him as his partner.
  ASSERT_EQ(gc_Player.AddHorse(1), 1) << DebugLogText();
  gc_Player.CurrentHorse()->nLife -= 7;
  gc_Player.CurrentHorse()->nExp = 33;
  const char kElder[] = "\xAA\xF8\xA6\xD1";  // 長老
  const int elder = gc_NpcSet.FindByName(kElder);
  ASSERT_GT(elder, 0);
  g_Npc[elder].m_nLife = 61;
  gc_NpcSet.SetKindByName(kElder, 5);
  ASSERT_EQ(gc_Player.FindPartnerSlot(elder), 0);
  // The people: the grocer moved, turned and given another script, the bandit hurt and angered.
  const int grocer = gc_NpcSet.FindByName("\xC2\xF8\xB3\x66\xB0\xD3");  // 雜貨商
  const int bandit = gc_NpcSet.FindByName("\xA4\x73\xB8\xE9");          // 山賊
  ASSERT_GT(grocer, 0);
  ASSERT_GT(bandit, 0);
  g_Npc[grocer].PlaceAt(g_Npc[grocer].m_MapX + 1, g_Npc[grocer].m_MapY + 2);
  g_Npc[grocer].SetDir(5);
  std::snprintf(g_Npc[grocer].m_szScriptFile, sizeof g_Npc[grocer].m_szScriptFile, "%s", "Later.txt");
  g_Npc[bandit].m_nLife = 17;
  g_Npc[bandit].m_byRelation = 2;
  g_Npc[bandit].m_nExp = 71;
  // The town's objects, of every Kind: of the map's two loops the fire is gone and the fountain
  // stands elsewhere; the chest stands open, the tree moved, the spikes hurt more, and a body
  // (Kind 2) lies fading.
  auto find = [](const char* file, int kind) -> TObj* {
    for (int i = 1; i < TObjSet::kSlots; ++i)
      if (TObj* o = gc_ObjSet.GetLive(i); o && o->GetKind() == kind && std::string(o->GetObjFile()) == file) return o;
    return nullptr;
  };
  TObj* fire = find("fire.ini", 0);
  TObj* fountain = find("fountain.ini", 0);
  ASSERT_TRUE(fire && fountain);
  fire->Free();
  fountain->SetPos(30, 44);
  ASSERT_TRUE(find("chest.ini", 1) && find("tree.ini", 5) && find("spikes.ini", 6));
  find("chest.ini", 1)->SetAnimCommand(TObj::kAnimForward);
  find("chest.ini", 1)->Update();
  find("tree.ini", 5)->SetPos(27, 38);
  ASSERT_EQ(gc_ObjSet.Template().LoadIni("body.ini"), 1) << DebugLogText();
  TObj* body = gc_ObjSet.GetLive(gc_ObjSet.AddObj(24, 44));
  ASSERT_NE(body, nullptr);
  body->SetKind(TObj::kGround);
  std::vector<int> kinds;
  for (int i = 1; i < TObjSet::kSlots; ++i)
    if (const TObj* o = gc_ObjSet.GetLive(i)) kinds.push_back(o->GetKind());
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // Every option away from a new game's.
  for (const OptionCase& o : OptionCases()) *o.field = o.saved;
  WriteOptionStandIns();
  ReadOptionStandIns();
  const std::vector<std::string> belongings = Belongings(), folk = People(), objects = Objects();
  // A fireball on its way: the flying objects' file keeps where it is, not its pictures.
  ASSERT_EQ(gc_FlySet.Launch("fireball.ini", 1, hero->m_sIndex, 0, 0, 0), 1) << DebugLogText();
  std::vector<std::pair<int, int>> flights;
  for (int i = 1; i < TFlySet::kCount; ++i)
    if (gc_FlySet.Obj(i).IsLive()) flights.emplace_back(gc_FlySet.Obj(i).MapX, gc_FlySet.Obj(i).MapY);
  ASSERT_FALSE(flights.empty());
  const World saved = Now();

  plat::SetTestLocalTime(kMarch7);
  // A stray file in the slot, and an earlier save: the slot ends with exactly its two files.
  m_root.WriteFile("Save/s1/old.txt", "x");
  gc_Game.Save(1);
  gc_Game.Save(1);
  EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
  EXPECT_EQ(m_root.ReadFile("Save/s1/GameSave.ini"),
            "[State]\r\nWriteTime=13:05:09 03/07/03 \xB5\xA5\xAF\xC5:12\r\n\r\n");  // 等級
  // The save and load screen's row 0 shows it under the sample's label.
  ASSERT_EQ(gc_GuiSaveLoad.ReadDescription(0), 1);
  EXPECT_STREQ(gc_GuiSaveLoad.m_szDesc[0],
               "\xAC\xF6\xBF\xFD" "0\n13:05:09 03/07/03 \xB5\xA5\xAF\xC5:12");  // 紀錄0, 等級

  // Played on, then loaded.
  gc_Player.SetPos(hero->m_MapX + 5, hero->m_MapY);
  gc_Player.m_nMoney = 1;
  SetScriptVar("Chapter", 9);
  gc_GuiMemo.ClearMemo();
  gc_Timer.Stop();
  gc_Player.ClearGoods();
  gc_Player.ClearHorses();
  gc_Player.ClearPartners();
  g_Npc[bandit].m_nLife = 100;
  gc_ObjSet.Clear();
  for (const OptionCase& o : OptionCases()) *o.field = o.saved + 1;
  WriteOptionStandIns();
  ASSERT_EQ(gc_Game.Load(1), 1) << DebugLogText();
  EXPECT_EQ(Belongings(), belongings);
  EXPECT_EQ(People(), folk);
  EXPECT_EQ(Objects(), objects);
  ReadOptionStandIns();
  for (const OptionCase& o : OptionCases()) EXPECT_EQ(*o.field, o.loaded) << o.key;

  World loaded = Now();
  EXPECT_EQ(loaded.map, saved.map);
  EXPECT_EQ(loaded.x, saved.x);
  EXPECT_EQ(loaded.y, saved.y);
  EXPECT_EQ(loaded.money, 4321);
  // The game keeps its view: not centred on the hero's tile, on the 32 x 16 grid, where SetPos
  // put it before the save and the player's load puts it, but where following him had left it.
  EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), followed);
  EXPECT_EQ(loaded.people, people);
  int chapter = 0;
  GetScriptVar("Chapter", &chapter);
  EXPECT_EQ(chapter, 4);
  ASSERT_EQ(gc_GuiMemo.m_Memo.m_Lines.Count(), 1);
  EXPECT_EQ(gc_Timer.m_nSeconds, 90);
  // As the owners keep them: a fully bright game, the attack speed in steps of 500 ms, the
  // player's pointed-at character forgotten.
  EXPECT_EQ(TOption::FadeLum, 31);
  ASSERT_NE(gc_Player.Npc(), nullptr);
  EXPECT_EQ(gc_Player.Npc()->m_sLevel, 12);
  EXPECT_EQ(gc_Player.Npc()->m_wAttackSpeed, 1500);
  EXPECT_EQ(gc_Player.m_sNpcIdx, 0);
  std::vector<std::pair<int, int>> flown;
  for (int i = 1; i < TFlySet::kCount; ++i)
    if (gc_FlySet.Obj(i).IsLive()) flown.emplace_back(gc_FlySet.Obj(i).MapX, gc_FlySet.Obj(i).MapY);
  EXPECT_EQ(flown, flights);
  EXPECT_FALSE(fs::exists(Host("Save/Load")));
}

// The town's map file places two loops (Kind 0), the fire and the fountain, which the game's
// object file holds as well: however the game changed them, a saved game gives them back as
// they were when it was saved, once each.
TEST_F(GameSaveTest, TheMapsOwnObjectsComeBackAsTheGameLeftThem) {
  struct Case {
    const char* name;
    void (*change)(TObj& fire);
  };
  const Case cases[] = {
      {"untouched", [](TObj&) {}},
      {"deleted", [](TObj& o) { o.Free(); }},
      {"moved", [](TObj& o) { o.SetPos(30, 44); }},
      {"made a static object", [](TObj& o) { o.SetKind(TObj::kStatic); }},
      {"given a script", [](TObj& o) { o.SetScriptFile("Warm.txt"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc_Game.Clear();
    ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
    TObj* fire = nullptr;
    for (int i = 1; i < TObjSet::kSlots && !fire; ++i)
      if (TObj* o = gc_ObjSet.GetLive(i); o && o->GetKind() == 0 && std::string(o->GetObjFile()) == "fire.ini")
        fire = o;
    ASSERT_NE(fire, nullptr);
    c.change(*fire);
    const std::vector<std::string> objects = Objects();
    ASSERT_EQ(SaveAndLoad(), 1) << DebugLogText();
    EXPECT_EQ(Objects(), objects);
    // The map marks each tile with the objects standing on it, no more.
    for (int x : {26, 30})
      for (int y : {42, 44}) {
        int on = 0;
        for (int i = 1; i < TObjSet::kSlots; ++i)
          if (const TObj* o = gc_ObjSet.GetLive(i)) on += o->GetMapX() == x && o->GetMapY() == y;
        EXPECT_EQ(Map.GetObjCount(x, y), on) << x << "," << y;
      }
  }
}

// A set that no file of its own holds (the characters cleared by a script, the objects and
// characters of a map loaded without theirs) is saved under the map's name, and what stood on
// the map comes back.
TEST_F(GameSaveTest, ASetWithoutAFileOfItsOwnIsSavedUnderTheMapsName) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* npc;
    const char* obj;
  };
  const Case cases[] = {
      {"ClearNpc, then AddNpc", {"ClearNpc;", "AddNpc(\"wolf.ini\", 20, 40, 3);"}, "town.map.npc", "town.obj"},
      {"LoadMap without LoadNpc or LoadObj",
       {"LoadMap(\"town.map\");", "AddNpc(\"wolf.ini\", 20, 40, 3);", "AddObj(\"body.ini\", 24, 44, 0);"},
       "town.map.npc",
       "town.map.obj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc_Game.Clear();
    ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
    RunLines(c.lines);
    ASSERT_FALSE(gc_ScriptRunner.IsBusy());
    const std::vector<std::string> folk = People(), objects = Objects();
    ASSERT_NE(std::find_if(folk.begin(), folk.end(),
                           [](const std::string& p) { return p.find("wolf.ini at 20,40 dir 3") != std::string::npos; }),
              folk.end());
    ASSERT_EQ(SaveAndLoad(), 1) << DebugLogText();
    EXPECT_EQ(People(), folk);
    EXPECT_EQ(Objects(), objects);
    EXPECT_EQ(std::string(gc_NpcSet.GetFileName()), c.npc);
    EXPECT_EQ(gc_ObjSet.GetFileName(), c.obj);
  }
}

// A load and a new game end a cut scene's letterbox: the map fills the screen again, the little
// map shows, and the clouds and snow cover the whole screen.
TEST_F(GameSaveTest, ALoadOrANewGameEndsTheLetterbox) {
  const plat::raster::Device* effects = D3D_GetDevice();
  ASSERT_NE(effects, nullptr);
  auto whole = [&] {
    const plat::raster::Viewport& vp = effects->GetViewport();
    const plat::Rect &view = gc_Game.m_rcView, &full = gc_Game.m_rcFull;
    return gc_Game.m_bWideScreen == 0 && view.top == full.top && view.bottom == full.bottom && vp.y == 0 &&
           vp.height == gc_Game.m_rcFull.bottom - gc_Game.m_rcFull.top;
  };
  ASSERT_TRUE(whole());
  // A band of the screen below its top, where the letterbox's upper bar stands.
  auto band = [] {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    std::vector<uint8_t> out;
    if (!plat::ReadPresentedFrame(rgb, w, h) || w != 800 || h != 600) return out;
    for (int y = 40; y < 100; ++y) out.insert(out.end(), &rgb[3 * (y * 800 + 300)], &rgb[3 * (y * 800 + 700)]);
    return out;
  };
  Play(3);
  const std::vector<uint8_t> town = band();
  ASSERT_FALSE(town.empty());
  EXPECT_LT(std::count(town.begin(), town.end(), 0), std::ptrdiff_t(town.size() / 4));
  // Saved in the middle of the scene, its bars grown by the script.
  RunLines({"EnableWideScreen;"});
  ASSERT_EQ(gc_Game.m_rcView.top - gc_Game.m_rcFull.top, 100);
  ASSERT_EQ(effects->GetViewport().y, 100);
  Play(3);
  const std::vector<uint8_t> bar = band();
  ASSERT_EQ(bar, std::vector<uint8_t>(bar.size(), 0));
  gc_Game.Save(1);
  ASSERT_EQ(gc_Game.Load(1), 1) << DebugLogText();
  EXPECT_TRUE(whole());
  // Drawn: the town reaches the screen's top again, where the bar stood.
  Play(3);
  const std::vector<uint8_t> loaded = band();
  ASSERT_EQ(loaded.size(), town.size());
  size_t same = 0;
  for (size_t i = 0; i < town.size(); ++i) same += loaded[i] == town[i];
  EXPECT_GT(same, town.size() * 3 / 4);

  // A new game during the scene.
  RunLines({"EnableWideScreenEx;"});
  ASSERT_EQ(gc_Game.m_bWideScreen, 1u);
  gc_Game.NewGame();
  EXPECT_TRUE(whole());
  gc_ScriptRunner.ClearQueue();

  // The bars grown by EnableWideScreen and taken away at once.
  gc_Game.Clear();
  ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
  RunLines({"EnableWideScreen;", "DisableWideScreenEx;"});
  EXPECT_TRUE(whole());
}

// The snow belongs to the game it fell in: a new game as the title starts it, or a load of a game
// saved in the town, brings the town without the field's snow.
TEST_F(GameSaveTest, ANewGameOrALoadBringsNoSnowFromTheGameLeft) {
  gc_Game.Save(1);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"a new game", [this] { NewGame(); }},
      {"a load", [] { ASSERT_EQ(gc_Game.Load(1), 1) << DebugLogText(); }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    // It snows, as the field's gate starts it.
    RunLines({"ShowSnow(1);"});
    Play(3);
    ASSERT_EQ(gc_Weather.IsActive(), 1);
    leave();
    Play(3);
    EXPECT_EQ(gc_Weather.IsActive(), 0);
  }
}

// LoadGame puts other characters and objects in the records: the script that loaded the game
// forgets its owners, and at its end no loaded character is turned to where its owner faced.
TEST_F(GameSaveTest, LoadGameFromAScriptForgetsTheScriptsOwners) {
  const int doctor = gc_NpcSet.FindByName("\xA4\x6A\xA4\xD2");  // 大夫
  ASSERT_GT(doctor, 0);
  g_Npc[doctor].SetDir(6);
  gc_Game.Save(1);
  g_Npc[doctor].SetDir(2);
  gc_ScriptRunner.SetOwnerNpc(doctor);
  gc_ScriptRunner.SetOwnerObj(gc_ObjSet.FindByName("chest"));
  ASSERT_NE(gc_ScriptRunner.OwnerObj(), 0);
  m_root.WriteFile("script/common/t.txt", writers::ScriptText().Line("LoadGame(1);").Line("Sleep(0);").Text());
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("t.txt");
  Step();
  ASSERT_TRUE(gc_ScriptRunner.IsBusy());
  EXPECT_EQ(gc_ScriptRunner.OwnerNpc(), 0);
  EXPECT_EQ(gc_ScriptRunner.OwnerObj(), 0);
  ASSERT_TRUE(g_Npc[doctor].IsLive());
  const int loaded = g_Npc[doctor].m_byDir;
  ASSERT_NE(loaded, 2);
  for (int i = 0; i < 5 && gc_ScriptRunner.IsBusy(); ++i) Step();
  EXPECT_FALSE(gc_ScriptRunner.IsBusy());
  EXPECT_EQ(g_Npc[doctor].m_byDir, loaded);
}

// The window's close empties the working directory; a load in the next run brings the game back.
TEST_F(GameSaveTest, AGameSavedBeforeTheWindowClosedLoadsInTheNextRun) {
  TNpc* hero = gc_Player.Npc();
  gc_Player.SetPos(hero->m_MapX + 3, hero->m_MapY + 2);
  gc_Player.m_nMoney = 999;
  const int people = gc_NpcSet.CountSaved();
  gc_Game.Save(4);
  const World saved = Now();
  RemoveDataDir("\\Save\\Game");
  sample_play::Stop();
  ASSERT_FALSE(fs::exists(Host("Save/Game")));

  ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
  ASSERT_EQ(gc_Game.Load(4), 1) << DebugLogText();
  const World loaded = Now();
  EXPECT_EQ(loaded.map, saved.map);
  EXPECT_EQ(loaded.x, saved.x);
  EXPECT_EQ(loaded.y, saved.y);
  EXPECT_EQ(loaded.money, 999);
  EXPECT_EQ(gc_NpcSet.CountSaved(), people);
  EXPECT_EQ(loaded.work, saved.work);
}

TEST_F(GameSaveTest, ARefusedSlotOrABadPackageChangesNothing) {
  gc_Game.Save(2);
  ASSERT_TRUE(fs::exists(Host("Save/s2/Save2.dat")));
  const std::string good = m_root.ReadFile("Save/s2/Save2.dat");
  gc_Player.m_nMoney = 77;
  const World before = Now();

  struct Case {
    const char* name;
    int slot;
    std::string package;  // written as the slot's Save<n>.dat; empty: none
  };
  writers::IniText noState;
  noState.Section("Init").Key("Name", "x");
  const Case cases[] = {
      {"slot -1", -1, ""},
      {"slot 9", 9, ""},
      {"no package", 3, ""},
      {"not a package", 4, "not a package at all"},
      {"cut short", 5, good.substr(0, good.size() / 2)},
      {"without game.ini", 6,
       writers::BuildPack({{"FileList.ini", writers::FileListIni({"player.ini"})}, {"player.ini", noState.Text()}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.package.empty())
      m_root.WriteFile("Save/s" + std::to_string(c.slot) + "/Save" + std::to_string(c.slot) + ".dat", c.package);
    EXPECT_EQ(gc_Game.Load(c.slot), 0);
    EXPECT_EQ(Now(), before);
    EXPECT_FALSE(fs::exists(Host("Save/Load")));
  }
  // Slots outside 1 to 8 save nothing.
  EXPECT_EQ(gc_Game.Save(0), 0);
  EXPECT_EQ(gc_Game.Save(9), 0);
  EXPECT_EQ(gc_Game.Save(-1), 0);
  for (const char* dir : {"Save/s0", "Save/s9", "Save/s-1"}) EXPECT_FALSE(fs::exists(Host(dir))) << dir;
}

// A character file named by [State] that would leave the working directory is not read.
TEST_F(GameSaveTest, AStateNameOutsideTheWorkingDirectoryIsRefused) {
  // The same people beside the working directory, where "..\x" would find them.
  fs::copy_file(Host("ini/GameInit/town.npc"), Host("Save/x"));
  writers::IniText state;
  state.Section("State").Key("Map", "town.map").Key("Npc", "..\\x").Key("Obj", "town.obj");
  m_root.WriteFile("Save/Game/game.ini", state.Text());
  ClearDebugLog();
  EXPECT_EQ(gc_Game.LoadState("\\save\\game\\game.ini"), 1);
  EXPECT_NE(DebugLogText().find("TNpcSet::Load(..\\x) Failed"), std::string::npos) << DebugLogText();
  EXPECT_EQ(gc_NpcSet.CountSaved(), 0);
  // Nor written there.
  gc_Game.SaveState("\\save\\game\\game.ini");
  EXPECT_EQ(m_root.ReadFile("Save/x"), m_root.ReadFile("ini/GameInit/town.npc"));
}

TEST_F(GameSaveTest, AFailedBuildKeepsTheSlotsLastSave) {
  plat::SetTestLocalTime(kMarch7);
  ASSERT_EQ(gc_Game.Save(1), 1);
  const std::string package = m_root.ReadFile("Save/s1/Save1.dat"), about = m_root.ReadFile("Save/s1/GameSave.ini");
  ASSERT_FALSE(package.empty());
  // A file of the working directory that cannot be read fails the build.
  fs::create_symlink(Host("nowhere"), Host("Save/Game/broken.dat"));
  ClearDebugLog();
  EXPECT_EQ(gc_Game.Save(1), 0);
  EXPECT_NE(DebugLogText().find("TGame::Save(1) Failed"), std::string::npos) << DebugLogText();
  EXPECT_EQ(m_root.ReadFile("Save/s1/Save1.dat"), package);
  EXPECT_EQ(m_root.ReadFile("Save/s1/GameSave.ini"), about);
  EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
}

// An owner whose file cannot be written whole (the disk fills half way through it) fails the
// save as a failed build does: its old file stays as it was, and so does the slot's last save.
TEST_F(GameSaveTest, AnOwnersFileThatCannotBeWrittenFailsTheSaveAndKeepsTheLastOne) {
  plat::SetTestLocalTime(kMarch7);
  ASSERT_EQ(gc_Game.Save(1), 1);
  const std::string package = m_root.ReadFile("Save/s1/Save1.dat"), about = m_root.ReadFile("Save/s1/GameSave.ini");
  std::vector<std::string> names = {"132132111.Itm", "game.ini",  "town.npc",        "town.obj",
                                    "player.ini",    "magic.ini", "partner.ini",     "Goods.dat",
                                    "proj.ini",      "Memo.txt",  "KinghtRecord.ini"};
  for (const std::string& f : FilesOf(Host("Save/Game")))
    if (f.size() > 4 && f.substr(f.size() - 4) == ".Sen") names.push_back(f);
  ASSERT_EQ(names.size(), 12u) << "the little map's explored mask";
  gc_Player.m_nMoney += 5;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string old = m_root.ReadFile("Save/Game/" + name);
    ASSERT_GT(old.size(), 10u);
    ClearDebugLog();
    plat::SetTestDiskFull(name, 10);
    const int saved = gc_Game.Save(1);
    plat::ClearTestDiskFull();
    EXPECT_EQ(saved, 0);
    const std::string log = plat::LowerAscii(DebugLogText());
    EXPECT_NE(log.find(plat::LowerAscii("Error Save file \\Save\\Game\\" + name)), std::string::npos) << log;
    EXPECT_NE(log.find("tgame::save(1) failed"), std::string::npos) << log;
    EXPECT_EQ(m_root.ReadFile("Save/Game/" + name), old);
    EXPECT_EQ(m_root.ReadFile("Save/s1/Save1.dat"), package);
    EXPECT_EQ(m_root.ReadFile("Save/s1/GameSave.ini"), about);
  }
  // The description is written after the package: its failure is the save's.
  plat::SetTestDiskFull("GameSave.ini", 10);
  EXPECT_EQ(gc_Game.Save(1), 0);
  plat::ClearTestDiskFull();
  EXPECT_EQ(gc_Game.Save(1), 1) << DebugLogText();
}

// A slot is one unit: whichever of its files or of the working files the disk fills in, the save
// through the screen fails and says so, and the slot's package, description and shot stay as
// they were, byte for byte; the file is named. A save that says it is done has all three new.
TEST_F(GameSaveTest, ASaveThatFailsAtAnyFileKeepsTheSlotsThreeFiles) {
  plat::SetTestLocalTime(kMarch7);
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::vector<std::string> slot = SlotFiles();
  ASSERT_NE(slot[2], "<none>");
  struct Case {
    std::string name;
    std::string logged;  // the file as debug.txt names it
  };
  std::vector<Case> cases = {{"Save1.dat", "\\Save\\s1\\Save1.dat"},
                             {"GameSave.ini", "\\Save\\s1\\GameSave.ini"},
                             {"S0.bmp", "\\save\\shot\\S0.bmp"}};
  // Every file the save writes into the working directory, the little map's explored mask among them.
  std::vector<std::string> working = {"132132111.Itm", "game.ini",  "town.npc",        "town.obj",
                                      "player.ini",    "magic.ini", "partner.ini",     "Goods.dat",
                                      "proj.ini",      "Memo.txt",  "KinghtRecord.ini"};
  for (const std::string& f : FilesOf(Host("Save/Game")))
    if (f.size() > 4 && f.substr(f.size() - 4) == ".Sen") working.push_back(f);
  ASSERT_EQ(working.size(), 12u);
  for (const std::string& f : working) cases.push_back({f, "\\Save\\Game\\" + f});
  gc_Player.m_nMoney += 5;
  plat::SetTestLocalTime({.year = 2004, .month = 4, .day = 8, .hour = 10, .minute = 0, .second = 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool working = c.logged.rfind("\\Save\\Game\\", 0) == 0;
    const std::string old = working ? m_root.ReadFile("Save/Game/" + c.name) : "";
    ClearDebugLog();
    plat::SetTestDiskFull(c.name, 10);
    const int saved = ScreenSave();
    plat::ClearTestDiskFull();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(SlotFiles(), slot);
    const std::string log = plat::LowerAscii(DebugLogText());
    EXPECT_NE(log.find(plat::LowerAscii("Error Save file " + c.logged)), std::string::npos) << log;
    EXPECT_NE(log.find("tgame::save(1) failed"), std::string::npos) << log;
    if (working) {
      EXPECT_EQ(m_root.ReadFile("Save/Game/" + c.name), old);
    }
    EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
  }
  Map.MoveCamera(64, 32);  // another view: another shot
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::vector<std::string> now = SlotFiles();
  for (size_t i = 0; i < now.size(); ++i) EXPECT_NE(now[i], slot[i]) << i;
  EXPECT_NE(m_root.ReadFile("Save/s1/GameSave.ini").find(" 04/08/04 "), std::string::npos);
}

// What outlives the session is on the disk before the game says it is saved: each of the slot's
// three files is flushed beside its place before any of them goes in, then they go in one after
// another, the package first and the shot last, each directory flushed after its file; the
// working files, rewritten every frame, are not flushed.
TEST_F(GameSaveTest, TheSlotsFilesAreFlushedBeforeTheyGoInPlace) {
  plat::SetTestFileTrace(true);
  const int saved = ScreenSave();
  const std::vector<std::string> trace = plat::TakeTestFileTrace();
  plat::SetTestFileTrace(false);
  ASSERT_EQ(saved, 1) << DebugLogText();
  auto at = [&](const std::string& line) {
    const auto i = std::find_if(trace.begin(), trace.end(),
                                [&](const std::string& t) { return plat::LowerAscii(t) == plat::LowerAscii(line); });
    return i == trace.end() ? -1 : static_cast<int>(i - trace.begin());
  };
  const char* const files[] = {"Save/s1/Save1.dat", "Save/s1/GameSave.ini", "Save/Shot/S0.bmp"};
  const int firstPlace = at(std::string("place ") + files[0]);
  ASSERT_GE(firstPlace, 0) << testing::PrintToString(trace);
  int last = firstPlace - 1;
  for (const char* f : files) {
    SCOPED_TRACE(f);
    const std::string file = f, dir = file.substr(0, file.rfind('/'));
    const int flush = at("flush " + file + ".tmp"), place = at("place " + file);
    EXPECT_GE(flush, 0) << testing::PrintToString(trace);
    EXPECT_LT(flush, firstPlace);
    EXPECT_GT(place, last);
    ASSERT_LT(place + 1, static_cast<int>(trace.size()));
    EXPECT_EQ(plat::LowerAscii(trace[static_cast<size_t>(place) + 1]), plat::LowerAscii("flush dir " + dir));
    last = place;
  }
  for (const std::string& t : trace)
    EXPECT_FALSE(t.rfind("flush ", 0) == 0 && plat::LowerAscii(t).find("save/game/") != std::string::npos) << t;
}

// Whatever an earlier run left beside GameSave.ini under the name its new bytes go to is never
// followed: a link out of the root and an empty directory are removed and the save goes on; a
// directory with something in it refuses the save, and the slot keeps its three files.
TEST_F(GameSaveTest, ALeftoverBesideGameSaveIniIsNeverFollowed) {
  TempDir outside;
  outside.WriteFile("victim", "keep");
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::string beside = Host("Save/s1/GameSave.ini.tmp");
  struct Case {
    const char* name;
    void (*leave)(const std::string& beside, const std::string& outside);
    int saved;
  };
  const Case cases[] = {
      {"a link out of the root",
       [](const std::string& b, const std::string& o) { fs::create_symlink(o + "/victim", b); }, 1},
      {"an empty directory", [](const std::string& b, const std::string&) { fs::create_directory(b); }, 1},
      {"a directory with a file in it",
       [](const std::string& b, const std::string&) {
         fs::create_directory(b);
         std::ofstream(b + "/inner") << "x";
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc_Player.m_nMoney += 1;
    const std::vector<std::string> slot = SlotFiles();
    c.leave(beside, outside.path());
    ClearDebugLog();
    EXPECT_EQ(ScreenSave(), c.saved) << DebugLogText();
    EXPECT_EQ(outside.ReadFile("victim"), "keep");
    if (c.saved) {
      EXPECT_NE(SlotFiles(), slot);
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Host("Save/s1/GameSave.ini"))));
      EXPECT_FALSE(fs::exists(fs::symlink_status(beside)));
    } else {
      EXPECT_EQ(SlotFiles(), slot);
      EXPECT_NE(DebugLogText().find("Error Save file \\Save\\s1\\GameSave.ini"), std::string::npos) << DebugLogText();
    }
    fs::remove_all(beside);
  }
}

// A new game whose copy of the initial files stops part way (the disk fills), or copies a file
// that does not read whole, says which file; the save after it fails and keeps the old slot.
TEST_F(GameSaveTest, ANewGameWhoseFilesDidNotCopyWholeIsNotSaved) {
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::vector<std::string> slot = SlotFiles();
  struct Case {
    const char* name;
    const char* file;  // of \Ini\GameInit
    long keep;         // the bytes it keeps: -1 a byte less; 0 none; else the disk fills after so many
    bool diskFull;
  };
  const Case cases[] = {
      {"field.npc: the disk fills in its copy", "field.npc", 100, true},
      {"arena.npc: the disk fills in its copy", "arena.npc", 0, true},
      {"field.npc cut", "field.npc", -1, false},
      {"arena.npc cut", "arena.npc", -1, false},
      {"field.npc empty", "field.npc", 0, false},
      {"arena.npc empty", "arena.npc", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string init = "ini/GameInit/" + std::string(c.file), bytes = m_root.ReadFile(init);
    ASSERT_GT(bytes.size(), 100u);
    if (!c.diskFull)
      m_root.WriteFile(init, bytes.substr(0, c.keep < 0 ? bytes.size() - 1 : static_cast<size_t>(c.keep)));
    ClearDebugLog();
    gc_Game.Clear();
    if (c.diskFull) plat::SetTestDiskFull(c.file, static_cast<uint64_t>(c.keep));
    gc_Game.Load(0);
    plat::ClearTestDiskFull();
    const std::string named = c.diskFull ? std::string("Error Save file \\Save\\Game\\") + c.file
                                         : std::string("The File \"") + c.file + "\" read error!";
    EXPECT_NE(DebugLogText().find(named), std::string::npos) << DebugLogText();
    ClearDebugLog();
    EXPECT_EQ(ScreenSave(), 0);
    EXPECT_EQ(SlotFiles(), slot);
    EXPECT_NE(DebugLogText().find(std::string("The File \"") + c.file + "\" read error!"), std::string::npos)
        << DebugLogText();
    EXPECT_NE(DebugLogText().find("TGame::Save(1) Failed"), std::string::npos);
    m_root.WriteFile(init, bytes);
  }
  // The files whole again: a new game saves.
  gc_Game.Clear();
  ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
  EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
}

// The variables a frame's statements change reach game.ini at the step's end, and a save made
// while they still wait (inside the step) packs them too.
TEST_F(GameSaveTest, ASavePacksTheScriptsVariablesOfTheSameFrame) {
  m_root.WriteFile("script/common/t.txt", writers::ScriptText().Line("Assign($Gold, 5); Add($Gold, 2);").Text());
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("t.txt");
  Step();
  ASSERT_FALSE(gc_ScriptRunner.IsBusy());
  ASSERT_EQ(gc_Game.Save(1), 1);
  {
    TScriptVarBatch frame;
    SetScriptVar("Gold", 9);
    SetScriptVar("Silver", 3);
    ASSERT_EQ(gc_Game.Save(2), 1);
    SetScriptVar("Silver", 4);  // after the save: not in slot 2
  }
  SetScriptVar("Gold", 0);
  gc_Game.Clear();
  int gold = -1, silver = -1;
  ASSERT_EQ(gc_Game.Load(1), 1);
  GetScriptVar("Gold", &gold);
  EXPECT_EQ(gold, 7);
  gc_Game.Clear();
  ASSERT_EQ(gc_Game.Load(2), 1);
  GetScriptVar("Gold", &gold);
  GetScriptVar("Silver", &silver);
  EXPECT_EQ(gold, 9);
  EXPECT_EQ(silver, 3);
}

TEST_F(GameSaveTest, ANewGameWithoutAFileListCopiesTheWholeDirectory) {
  fs::remove(Host("ini/GameInit/FileList.ini"));
  m_root.WriteFile("ini/GameInit/extra.txt", "kept");
  gc_Game.Clear();
  ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
  std::vector<std::string> init = FilesOf(Host("ini/GameInit"));
  std::vector<std::string> work = FilesOf(Host("Save/Game"));
  for (const std::string& f : init) EXPECT_TRUE(std::find(work.begin(), work.end(), f) != work.end()) << f;
  EXPECT_EQ(m_root.ReadFile("Save/Game/extra.txt"), "kept");
  EXPECT_EQ(Map.GetName(), std::string("town.map"));
}

// ---- Copying changed files ------------------------------------------------------------------

class CopyChangedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRootPath(m_root.path() + "\\game"); }
  void TearDown() override { plat::SetRootDir(""); }
  int64_t Time(const std::string& rel) const {
    int64_t t = 0;
    return plat::FileTime(GetRootPath() + "\\" + rel, &t) ? t : -1;
  }
  void Stamp(const std::string& rel, int64_t t) const { ASSERT_TRUE(plat::SetFileTime(GetRootPath() + "\\" + rel, t)); }

  TempDir m_root;
};

TEST_F(CopyChangedFilesTest, CopiesWhatIsMissingOrStampedOtherwise) {
  const int64_t t0 = 1000000000000000000, later = t0 + 5000000000;
  struct Case {
    const char* name;
    const char* target;  // the target's bytes; null: no target file
    int64_t targetTime;
    const char* after;  // the target's bytes afterwards
  };
  const Case cases[] = {
      {"missing", nullptr, 0, "new"},
      {"same time", "old", t0, "old"},
      {"newer target", "old", later, "new"},
      {"older target", "old", t0 - 1, "new"},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    m_root.WriteFile("src/" + name, "new");
    Stamp("src\\" + name, t0);
    if (cases[i].target) {
      m_root.WriteFile("dst/" + name, cases[i].target);
      Stamp("dst\\" + name, cases[i].targetTime);
    }
  }
  m_root.WriteFile("src/sub/inner.txt", "inner");
  CopyChangedFiles((GetRootPath() + "\\src\\").c_str(), (GetRootPath() + "\\dst\\").c_str());
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string name = "f" + std::to_string(i) + ".txt";
    EXPECT_EQ(m_root.ReadFile("dst/" + name), cases[i].after);
    // A copy carries its source's time, so the next pass passes it over.
    if (std::string(cases[i].after) == "new") {
      EXPECT_EQ(Time("dst\\" + name), t0);
    }
  }
  EXPECT_FALSE(m_root.Exists("dst/sub"));
}

TEST_F(CopyChangedFilesTest, ANewGamesDirectoryIntoTheWorkingOne) {
  m_root.WriteFile("ini/GameInit/player.ini", "[Init]\r\n");
  m_root.WriteFile("Save/s2/game.ini", "[State]\r\n");
  TSaveDirs(0);
  EXPECT_EQ(m_root.ReadFile("Save/game/player.ini"), "[Init]\r\n");
  TSaveDirs(2);
  EXPECT_EQ(m_root.ReadFile("Save/game/game.ini"), "[State]\r\n");
}

TEST(SaveWriteTimeTest, TheTimeTheDateAndTheLevel) {
  plat::LocalTime t = kMarch7;
  EXPECT_EQ(SaveWriteTime(t, 12), "13:05:09 03/07/03 \xB5\xA5\xAF\xC5:12");  // 等級
  t = {.year = 2010, .month = 12, .day = 31, .hour = 0, .minute = 0, .second = 0};
  EXPECT_EQ(SaveWriteTime(t, 1), "00:00:00 12/31/10 \xB5\xA5\xAF\xC5:1");
}

}  // namespace
