// The creature spawner (Kind 7): its own short update, and the spawning in its attack states,
// which puts a creature from one of its three templates on a free tile in front of it.
#include "characters/ai/npcai.h"
#include "characters/move/movehelpers.h"
#include "characters/move/moves.h"
#include "characters/npc/npcset.h"
#include "characters/npc/npctemplate.h"
#include "engine/shell/debuglog.h"
#include "platform/system.h"
#include "world/map/map.h"

using npcmove::GameTick;

namespace {

constexpr int kSearchSteps = 10;

// Nothing walks on the tile: no character, object or wall.
bool Free(int x, int y) { return (Map.GetBlock(x, y) & kTileBarriers) == 0; }

}  // namespace

bool FindFreeTileAhead(int x, int y, int dir, int* outX, int* outY) {
  const int tries[3] = {dir, TurnDir(dir, 1), TurnDir(dir, -1)};
  for (int i = 0; i < kSearchSteps; ++i) {
    for (int d : tries) {
      int tx = x, ty = y;
      Map::Step(tx, ty, d);
      if (Free(tx, ty)) {
        *outX = tx;
        *outY = ty;
        return true;
      }
    }
    Map::Step(x, y, dir);
  }
  return false;
}

void TNpcMoves::UpdateSpawner(TNpc& n) {
  const uint32_t now = plat::TickMs();
  n.m_dwNow = now;
  FloatTexts(n, now);
  Icon(n, true);
  Mood(n);
  if (n.m_dwThink) {
    gc_NpcAI.Think(n.m_sIndex);
    if (!n.IsLive()) return;
    n.m_dwThink = 0;
    n.DoCommand();
    if (!n.IsLive()) return;
  }
  switch (n.m_byActState) {
    case 0: return UpdateStand(n);
    case 1: return UpdateIdle(n);
    case 2:
    case 3:
    case 4:
    case 13:
    case 14:
    case 16:
    case 18:
    case 19:
    case 21: return n.SetStand();
    case 5:
    case 6:
    case 7: return Spawn(n);
    case 10:
    case 20: return n.UpdateFightState(10);
    case 11:
    case 12: return n.UpdateFightState(n.m_byActState);
    // A den is not thrown: thrown back, it dies where it stands as in state 12; dying later,
    // it waits its second and dies.
    case 24: return n.UpdateFightState(12);
    case 27: return n.UpdateFightState(27);
  }
}

void TNpcMoves::Spawn(TNpc& n) {
  const int count = n.m_Attack[0].byRadius;                           // CreatureCount
  const int interval = n.m_Attack[0].wLevel;                          // CreatureInterval
  const bool always = n.m_sLevel != 0;                                // CreateAlways
  const int made = always ? gc_NpcSet.CountSpawned() : n.m_nManaMax;  // CreatureCreated
  const auto stop = [&n] {
    n.SetStand();
    n.m_dwHitPending = 0;
    n.m_dwThink = 1;
  };
  if (made >= count) return stop();
  if (GameTick()) ++n.m_nThew;
  if (n.m_nThew <= interval) return;
  if (!n.m_Res.Advance()) return;
  if (n.m_dwHitPending && n.m_Res.GetFrame() >= n.m_Res.GetFrames() / 3 * 2) {
    int x = 0, y = 0;
    if (FindFreeTileAhead(n.m_MapX, n.m_MapY, n.m_byDir & 7, &x, &y)) {
      gc_NpcTemplate.Load(n.m_Attack[Random(3)].szFlyIni);
      // A creature that cannot be added (no template, the set full) is not counted.
      if (const int index = gc_NpcSet.Add(x, y)) {
        TNpc& c = g_Npc[index];
        c.m_byDir = n.m_byDir;
        c.m_byRelation = n.m_byRelation;
        c.m_sTarget = n.m_sTarget;
        c.m_dwThink = 1;
        c.m_wSpecialKind |= kSpecialSpawned;
        PlayHere(n, 0);
        n.m_dwHitPending = 0;
        n.m_nThew = 0;
        ++n.m_nManaMax;
      }
    }
  }
  if (n.m_Res.GetFrame() == 0) stop();
}
