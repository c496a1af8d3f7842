// A game root for the flying-object tests: the character root (an empty 20 x 40 map) with the
// map's flying-object hooks filled, the magic directory in GamePath.ini, the flying objects and
// the definition pool empty, a clock the test moves, and the strikes recorded instead of
// reaching the combat rules.
#pragma once

#include <string>
#include <vector>

#include "characters/fly/flylayers.h"
#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "platform/system.h"
#include "tests/characters/npc/npc_root.h"
#include "tools/writers/magic_writer.h"

class FlyRootTest : public NpcRootTest {
 protected:
  struct Hit {
    int index;
    int32_t damage;
    uint32_t flags;
  };
  struct Effect {
    int index;
    int32_t amount;
    int32_t length;
  };
  static inline std::vector<Hit> s_hits;
  static inline std::vector<Effect> s_effects;

  void SetUp() override {
    NpcRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Sound", "\\Sound");
    ini.Section("Sort").Key("Character", "Character").Key("Magic", "Magic");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    FillFlyMapHooks(m_hooks);
    SetMapHooks(&m_hooks);
    gc_FlySet.Clear();
    gc_FlySet.Unfreeze();
    gc_FlyDrsLib.FreeAll();
    gc_FlyPlayerLink = TFlyPlayerLink{};
    s_hits.clear();
    s_effects.clear();
    gc_FlyStrike.beHit = [](TNpc& n, int32_t damage, int32_t, int32_t, uint32_t flags, int32_t, uint16_t) {
      s_hits.push_back({n.m_sIndex, damage, flags});
    };
    gc_FlyStrike.applyEffects = [](TNpc& n, uint32_t, uint32_t, int32_t amount, int32_t, int32_t length, int16_t) {
      s_effects.push_back({n.m_sIndex, amount, length});
    };
    m_tick = 1000;
    plat::SetTestTick(m_tick);
  }
  void TearDown() override {
    gc_FlySet.Clear();
    gc_FlySet.Unfreeze();
    gc_FlyDrsLib.FreeAll();
    gc_FlyPlayerLink = TFlyPlayerLink{};
    ResetFlyStrike();
    plat::ClearTestTick();
    NpcRootTest::TearDown();
  }

  void WriteFlight(const std::string& file, const writers::FlightDef& def) {
    Write("ini/magic/" + file, writers::FlightIni(def));
  }
  // An RPC picture of dirs directions x frames frames in Gfx\Character.
  void WriteRpc(const std::string& name, int dirs, int frames, int interval = 50) {
    writers::RpcFile r;
    r.width = r.height = 4;
    r.directions = static_cast<uint32_t>(dirs);
    r.interval = static_cast<uint32_t>(interval);
    for (int i = 0; i < dirs * frames; ++i)
      r.frames.push_back(writers::RpcFrame(4, 4, std::vector<writers::RpcPixel>(16, {31, 0xF800})));
    Write("Gfx/Character/" + name, writers::BuildRpc(r));
  }
  // A character of a Kind and Relation standing on a tile.
  static TNpc& Put(int index, int kind, int relation, int x, int y) {
    TNpc& n = g_Npc[index];
    n.Init(static_cast<uint16_t>(index));
    n.m_byKind = static_cast<uint8_t>(kind);
    n.m_byRelation = static_cast<uint8_t>(relation);
    n.PlaceAt(x, y);
    return n;
  }
  // Updates with the draw tick due, the clock moved by ms each time.
  void Run(int updates, uint32_t ms = 40) {
    for (int i = 0; i < updates; ++i) {
      m_tick += ms;
      plat::SetTestTick(m_tick);
      gc_FlySet.Update();
    }
  }
  static std::vector<int> Live() {
    std::vector<int> v;
    for (int i = 1; i < TFlySet::kCount; ++i)
      if (gc_FlySet.Obj(i).IsLive()) v.push_back(i);
    return v;
  }
  static int HitsOf(int index) {
    int n = 0;
    for (const Hit& h : s_hits) n += h.index == index;
    return n;
  }

  uint32_t m_tick = 0;
};
