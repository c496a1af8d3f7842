// A game root for the character tests: GamePath.ini (Gfx, Set = \ini, Save, Sound; Character),
// an empty 20 x 40 map (which calls the character set itself), the play state's update tick due,
// the records and the template free, the resource libraries empty, no player, and writers of
// character pictures, resource files and character files.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/npc/npctemplate.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "tests/characters/fresh_player.h"
#include "tests/engine/sprite_root.h"
#include "tests/support/log_has.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/npc_writer.h"
#include "world/map/map.h"

using testing_support::LogHas;

class NpcRootTest : public SpriteRootTest {
 protected:
  static constexpr int kMapW = 20, kMapH = 40;

  void SetUp() override {
    SpriteRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Sound", "\\Sound");
    ini.Section("Sort").Key("Character", "Character");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    std::srand(1);
    FreshPlayer();
    gc_Game.m_bUpdateDue = 1;
    ASSERT_EQ(Map.Init(), 1);
    ASSERT_EQ(Map.CreateEmpty(kMapW, kMapH), 1);
    m_baseline = RefCounts();
  }
  void TearDown() override {
    // A death script or a talk a test set off ends with it.
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    FreshPlayer();
    gc_NpcSet.FreeAll();
    Map.Free();
    gc_Game.m_bUpdateDue = 0;
    SpriteRootTest::TearDown();
  }

  // A sprite of 4 directions x 2 frames and a shadow in Gfx\Character.
  void WriteSprite(const std::string& name) {
    writers::MpcFile m;
    m.width = m.height = 8;
    m.directions = 4;
    m.interval = 80;
    m.palette = {{200, 60, 60}};
    for (int f = 0; f < 8; ++f) m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
    Write("Gfx/Character/" + name, writers::BuildMpc(m));
  }
  void WriteShade(const std::string& name) {
    writers::ShdFile s;
    s.width = s.height = 8;
    for (int f = 0; f < 8; ++f) s.frames.push_back(writers::ShadowRunFrame(8, 8, std::vector<uint8_t>(64, 1)));
    Write("Gfx/Character/" + name, writers::BuildShd(s));
  }
  // A resource file whose actions each name a sprite (written) and a shadow of the same stem.
  void WriteRes(const std::string& file, const std::vector<std::pair<std::string, std::string>>& actions) {
    std::vector<writers::NpcResAction> res;
    for (const auto& [section, stem] : actions) {
      WriteSprite(stem + ".mpc");
      WriteShade(stem + ".shd");
      res.push_back({section, stem + ".mpc", "", stem + ".shd", ""});
    }
    Write("ini/NpcRes/" + file, writers::NpcResIni(res));
  }
  // A character file in \Save\Game, loaded into the set from there.
  void LoadFile(const std::vector<writers::NpcKeys>& records, std::optional<long> count = std::nullopt) {
    Write("Save/Game/t.npc", writers::CharacterFileIni("town.map", records, count));
    SetDataDir("\\Save\\Game");
    gc_NpcSet.Load("t.npc");
  }
  // The set saved (plain) into \Save\Game and read back.
  TIniFile& SaveAndRead(int packed = 0) {
    SetDataDir("\\Save\\Game");
    gc_NpcSet.Save("out.npc", packed);
    m_saved.Close();
    EXPECT_EQ(m_saved.LoadPacked("\\Save\\Game\\out.npc"), 1);
    return m_saved;
  }
  // A text written with bare line ends, as a file whose lines end in CR LF holds it.
  static std::string Crlf(const char* text) {
    std::string out;
    for (; *text; ++text) out += *text == '\n' ? std::string("\r\n") : std::string(1, *text);
    return out;
  }
  static std::string Value(const TIniFile& ini, const char* section, const char* key) {
    char v[256] = {};
    return ini.Lookup(section, key, v, sizeof(v)) ? v : "(missing)";
  }

  // Every reference count of the sprite, overlay and shadow libraries.
  static std::vector<int> RefCounts() {
    std::vector<int> v;
    for (int i = 1; i < TMpcLib::kSlots; ++i) v.push_back(gc_MpcLib.GetRefCount(i));
    for (int i = 1; i < TRle16Lib::kSlots; ++i) v.push_back(gc_Rle16Lib.GetRefCount(i));
    for (int i = 1; i < TShdLib::kSlots; ++i) v.push_back(gc_ShdLib.GetRefCount(i));
    return v;
  }
  static int Live() {
    int n = 0;
    for (int i = 1; i < TNpc::kCount; ++i) n += g_Npc[i].IsLive();
    return n;
  }

  TIniFile m_saved;
  std::vector<int> m_baseline;
};
