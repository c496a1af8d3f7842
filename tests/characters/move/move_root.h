// A game root for the movement tests: the character root's 20 x 40 map, a clock the test moves,
// the play state's game tick switched by the test, and a body of eight directions with every
// action (resource file "body.ini", and "bodyS00.ini" for the player's character on foot; 4 frames
// a direction, 80 ms a frame; the jump 12 frames).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "platform/system.h"
#include "tests/characters/npc/npc_root.h"

class MoveRootTest : public NpcRootTest {
 protected:
  static constexpr uint32_t kFrameMs = 31;

  void SetUp() override {
    NpcRootTest::SetUp();
    m_now = 100000;
    plat::SetTestTick(m_now);
    const char* actions[] = {"Stand", "Stand1", "Walk", "Run", "Attack", "Attack1", "Hurt", "Defend", "Death"};
    std::vector<writers::NpcResAction> res;
    for (const char* a : actions) res.push_back({a, "body8.mpc", "", "", ""});
    res.push_back({"Jump", "jump8.mpc", "", "", ""});
    WriteSprite8("body8.mpc", 4, 80);
    WriteSprite8("jump8.mpc", 12, 40);
    Write("ini/NpcRes/body.ini", writers::NpcResIni(res));
    Write("ini/NpcRes/bodyS00.ini", writers::NpcResIni(res));
  }
  void TearDown() override {
    NpcRootTest::TearDown();
    plat::ClearTestTick();
  }

  // A sprite of 8 directions in Gfx\Character.
  void WriteSprite8(const std::string& name, int frames, uint32_t interval) {
    writers::MpcFile m;
    m.width = m.height = 8;
    m.directions = 8;
    m.interval = interval;
    m.palette = {{60, 60, 200}};
    for (int f = 0; f < 8 * frames; ++f) m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
    Write("Gfx/Character/" + name, writers::BuildMpc(m));
  }

  // A character of that Kind on (x, y) with the body's pictures, standing; a Kind 3 character
  // becomes the player's.
  TNpc& Make(int index, int kind, int x, int y, int walkSpeed = 2) {
    TNpc& n = g_Npc[index];
    n.Init(static_cast<uint16_t>(index));
    n.m_byKind = static_cast<uint8_t>(kind);
    n.m_byWalkSpeed = static_cast<uint8_t>(walkSpeed);
    std::snprintf(n.m_szNpcIni, sizeof(n.m_szNpcIni), "%s", "body.ini");
    n.LoadBody();
    n.PlaceAt(x, y);
    if (kind == 3) gc_Player.SetNpcIndex(static_cast<int16_t>(index));
    return n;
  }

  void Advance(uint32_t ms) {
    m_now += ms;
    plat::SetTestTick(m_now);
  }
  // One frame of play: the clock moves on by a game tick and the set updates.
  void Frame(int due = 1) {
    Advance(kFrameMs);
    gc_Game.m_bUpdateDue = due ? 1 : 0;
    gc_NpcSet.Update();
  }
  // The tiles that carry a character mark.
  static std::vector<std::pair<int, int>> MarkedTiles() {
    std::vector<std::pair<int, int>> v;
    for (int y = 0; y < Map.GetHeight(); ++y)
      for (int x = 0; x < Map.GetWidth(); ++x)
        if (Map.GetNpcCount(x, y) > 0) v.emplace_back(x, y);
    return v;
  }
  static std::pair<int, int> Stepped(int x, int y, int dir, int n = 1) {
    Map::StepN(x, y, dir, n);
    return {x, y};
  }
  static void Walls(const std::vector<std::pair<int, int>>& tiles) {
    for (auto [x, y] : tiles) Map.SetTileFlags(x, y, 0x80);
  }

  uint32_t m_now = 0;
};
