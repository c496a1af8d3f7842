// The steps of the character update that the record does not show: entering and updating the
// actions of movement, the tile crossing and the camera that follows, the spawner's work. Only
// the movement code includes this header.
#pragma once

#include <cstdint>

#include "characters/npc/npc.h"
#include "game/play/game.h"

namespace npcmove {

// Pixel offsets per unit of speed, by direction.
inline constexpr int kStepX[8] = {0, -2, -2, -2, 0, 2, 2, 2};
inline constexpr int kStepY[8] = {1, 1, 0, -1, -1, -1, 0, 1};

// The play state's 31 ms tick is due this frame: movement between tiles runs only then.
inline bool GameTick() { return gc_Game.m_bUpdateDue != 0; }

// Dying, thrown back dead, dying later: nothing but death handling leaves these states.
inline bool IsFinal(int state) { return state == 12 || state == 24 || state == 27; }

inline bool IsPlayer(const TNpc& n) { return n.m_byKind == 3; }

// A record other than this one's, live, by an index from any source.
TNpc* Other(const TNpc& self, int index);

}  // namespace npcmove

struct TNpcMoves {
  // ---- The update (npcupdate.cpp) ----
  static void Think(TNpc& n);
  static void Turn(TNpc& n, uint32_t now);
  static void States(TNpc& n);
  static void FloatTexts(TNpc& n, uint32_t now);
  static void Icon(TNpc& n, bool sound);
  static void Mood(TNpc& n);

  // ---- Movement (npcmove.cpp) ----
  static void EnterWalk(TNpc& n);
  static void EnterRun(TNpc& n);
  static void EnterVanish(TNpc& n);
  static void EnterWait(TNpc& n);
  static void EnterIdle(TNpc& n);
  static void EnterSpecial(TNpc& n);
  // One game tick of a walk, run or duel step in Dir: 1 when the step ends a tile.
  static int WalkStep(TNpc& n, int speed, bool camera);
  // Off its tile and onto (x, y), marked when the map has that tile.
  static void MoveToTile(TNpc& n, int x, int y);
  // The current action's sound: plain for the player's character, at the tile for others.
  static void PlayHere(TNpc& n, int loop);
  // The neighbour of next cell (x, y) walking or running (or duel-stepping) to it too.
  static bool Contested(const TNpc& n, int x, int y, bool duel);
  // Target, object and goods forgotten, standing; the player's path result 1.
  static void EndWalk(TNpc& n);
  static void DuelThink(TNpc& n);

  static void UpdateStand(TNpc& n);
  static void UpdateIdle(TNpc& n);
  static void UpdateWalk(TNpc& n, bool run);
  static void UpdateJump(TNpc& n);
  static void UpdateSpecial(TNpc& n);
  static void UpdateWait(TNpc& n);
  static void UpdateVanish(TNpc& n);
  static void UpdateReappear(TNpc& n);
  static void UpdateHop(TNpc& n);
  static void UpdateDuelStep(TNpc& n);
  static void UpdateSlide(TNpc& n);

  // ---- The creature spawner (npcspawn.cpp) ----
  static void UpdateSpawner(TNpc& n);
  static void Spawn(TNpc& n);
};
