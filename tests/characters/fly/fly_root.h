// A game root for the flying-object tests: the character root (an empty 20 x 40 map, which
// calls the flying objects itself), the magic directory in GamePath.ini, the flying objects and
// the definition pool empty, and a clock the test moves. The draw tick is the play state's own
// (TGame::Tick, every 31 ms of the clock), so frames closer together than that fall between
// draw ticks as they do in the game. The strikes reach the combat rules; the life each
// character loses in an update is written down as a hit.
#pragma once

#include <string>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "game/play/game.h"
#include "platform/system.h"
#include "tests/characters/npc/npc_root.h"
#include "tools/writers/magic_writer.h"

class FlyRootTest : public NpcRootTest {
 protected:
  void SetUp() override {
    NpcRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Sound", "\\Sound");
    ini.Section("Sort").Key("Character", "Character").Key("Magic", "Magic");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    gc_FlySet.Clear();
    gc_FlySet.Unfreeze();
    gc_FlyDrsLib.FreeAll();
    m_hits.clear();
    m_tick = 1000;
    plat::SetTestTick(m_tick);
    gc_Game.m_dwLastTick = m_tick;
    gc_Game.m_bUpdateDue = 0;
    m_characters = false;
  }
  void TearDown() override {
    gc_Game.m_bUpdateDue = 0;
    gc_FlySet.Clear();
    gc_FlySet.Unfreeze();
    gc_FlyDrsLib.FreeAll();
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
  // A character of a Kind and Relation standing on a tile, with life for many strikes.
  static TNpc& Put(int index, int kind, int relation, int x, int y) {
    TNpc& n = g_Npc[index];
    n.Init(static_cast<uint16_t>(index));
    n.m_byKind = static_cast<uint8_t>(kind);
    n.m_byRelation = static_cast<uint8_t>(relation);
    n.m_nLife = n.m_nLifeMax = 10000;
    n.PlaceAt(x, y);
    return n;
  }
  // Frames of the play state, the clock moved by ms each time (at 31 ms or more every frame is a
  // draw tick); with m_characters the characters are updated before the flying objects, as the
  // play state does. The life a character loses in a frame is a hit.
  void Run(int updates, uint32_t ms = 40) {
    for (int i = 0; i < updates; ++i) {
      m_tick += ms;
      plat::SetTestTick(m_tick);
      int32_t life[TNpc::kCount];
      for (int n = 1; n < TNpc::kCount; ++n) life[n] = g_Npc[n].m_nLife;
      gc_Game.Tick();
      if (m_characters) gc_NpcSet.Update();
      gc_FlySet.Update();
      gc_Game.m_bUpdateDue = 0;
      for (int n = 1; n < TNpc::kCount; ++n)
        if (g_Npc[n].IsLive() && g_Npc[n].m_nLife < life[n]) m_hits.push_back({n, life[n] - g_Npc[n].m_nLife});
    }
  }
  static std::vector<int> Live() {
    std::vector<int> v;
    for (int i = 1; i < TFlySet::kCount; ++i)
      if (gc_FlySet.Obj(i).IsLive()) v.push_back(i);
    return v;
  }
  // The damage of each hit a character took, in order.
  std::vector<int32_t> Hits(int index) const {
    std::vector<int32_t> v;
    for (const Hit& h : m_hits)
      if (h.index == index) v.push_back(h.damage);
    return v;
  }
  int HitsOf(int index) const { return static_cast<int>(Hits(index).size()); }

  struct Hit {
    int index;
    int32_t damage;
  };
  std::vector<Hit> m_hits;

  uint32_t m_tick = 0;
  bool m_characters = false;  // Run updates the characters too
};
