// A game root for the character tests, over the map-object root (an empty 20 x 40 map seen from
// camera (0, 0) through the whole screen at full light, a screen and depth buffer to draw on, the
// sound layer on the null device, the bar sprites, shadows and tones): GamePath.ini with Set
// \ini, Gfx \Gfx, Character, Effect and Sound \sound, and helpers that write character sprites,
// overlays and resource files with the writers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/npcres/npcres.h"
#include "engine/data/gamepath.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "tests/characters/fresh_player.h"
#include "tests/world/objects/objects_root.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/sprite_writer.h"

class CharactersRootTest : public ObjectsRootTest {
 protected:
  void SetUp() override {
    ObjectsRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory")
        .Key("Gfx", "\\Gfx")
        .Key("Sound", "\\sound")
        .Key("Map", "\\Map")
        .Key("Save", "\\Save")
        .Key("Set", "\\ini");
    ini.Section("Sort").Key("Character", "Character").Key("Effect", "Effects").Key("Object", "Object");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    FreshPlayer();
    m_baseline = Counts();
  }
  void TearDown() override {
    // A death script or a talk a test set off ends with it.
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    FreshPlayer();
    ObjectsRootTest::TearDown();
  }

  // Every reference count of the sprite, overlay, shadow and sound libraries.
  static std::vector<int> Counts() {
    std::vector<int> v;
    for (int i = 1; i < TMpcLib::kSlots; ++i) v.push_back(gc_MpcLib.GetRefCount(i));
    for (int i = 1; i < TRle16Lib::kSlots; ++i) v.push_back(gc_Rle16Lib.GetRefCount(i));
    for (int i = 1; i < TShdLib::kSlots; ++i) v.push_back(gc_ShdLib.GetRefCount(i));
    for (int i = 1; i < TWavLib::kSlots; ++i) v.push_back(gc_WavLib.GetCount(i));
    return v;
  }
  bool CountsAtBaseline() const { return Counts() == m_baseline; }

  // A 16-bit overlay of frames solid w x h blocks of one colour.
  static std::string BlockOverlay(int frames, int w, int h, uint16_t colour) {
    writers::RpcFile f;
    f.width = uint32_t(w);
    f.height = uint32_t(h);
    for (int g = 0; g < frames; ++g)
      f.frames.push_back(writers::RpcFrame(w, h, std::vector<writers::RpcPixel>(size_t(w * h), {31, colour})));
    return writers::BuildRpc(f);
  }
  void WriteSprite(const std::string& name, const std::string& bytes) { Write("Gfx/Character/" + name, bytes); }
  // One section of a resource file: Image, ImageEx, Shade, Sound (empty keys left out).
  struct Section {
    std::string name, image = {}, imageEx = {}, shade = {}, sound = {};
  };
  void WriteRes(const std::string& file, const std::vector<Section>& sections) {
    writers::IniText ini;
    for (const Section& s : sections) {
      ini.Section(s.name);
      if (!s.image.empty()) ini.Key("Image", s.image);
      if (!s.imageEx.empty()) ini.Key("ImageEx", s.imageEx);
      if (!s.shade.empty()) ini.Key("Shade", s.shade);
      if (!s.sound.empty()) ini.Key("Sound", s.sound);
    }
    Write("ini/NpcRes/" + file, ini.Text());
  }

  // Advances the test clock.
  static void Wait(uint32_t ms) { plat::SetTestTick(plat::TickMs() + ms); }

  std::vector<int> m_baseline;
};
