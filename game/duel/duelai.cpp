// The duel's thinking: the player's charge, the knight's styles and the roster's chances.
#include <cstring>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/input/msgqueue.h"
#include "game/duel/duel.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "world/map/map.h"

// The one instance shared by the duel: its heal count lasts across calls of Think, and m_bDefend
// links the charge in ThinkPlayer with the key handler's PlayerDefend.
TDuelAI gc_DuelAI;

namespace {

// [style][action, retreat, action when weak, retreat when weak][column]
const uint8_t kStyles[5][4][10] = {
    {{1, 1, 1, 2, 2, 2, 2, 2, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4}, {1, 1, 1, 2, 2, 2, 2, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 4, 4, 4}},
    {{1, 2, 2, 2, 3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 2, 2, 3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 4}},
    {{1, 1, 2, 2, 2, 2, 2, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {1, 1, 2, 2, 2, 2, 2, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4}},
    {{1, 1, 1, 2, 2, 2, 2, 2, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {1, 1, 2, 2, 2, 2, 2, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 4, 4, 4}},
    {{1, 1, 1, 2, 2, 2, 2, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 4, 4, 4}, {1, 1, 1, 2, 2, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 4, 4, 4}},
};

// Slot 0 is refused like an out-of-range one, so a target of 0 means none. Callers get null for a
// slot that is not live and must test for it.
TNpc* NpcAt(int index) {
  if (index < 1 || index >= TNpc::kCount || !g_Npc[index].IsLive()) return nullptr;
  return &g_Npc[index];
}

void PostChanged() { gc_MsgQueue.Post(0, 1002); }

int TileDistance(const TNpc& a, const TNpc& b) { return Map::GetDistance(a.m_MapX, a.m_MapY, b.m_MapX, b.m_MapY); }

// The two fighters have passed each other on the lane.
bool Passed(const TNpc& self, const TNpc& other) {
  // The arena slot's parity gives the side self rides from. On an even slot, self at X 12 has
  // passed an opponent at X 10; on an odd slot it has not. Equal X is not yet a pass.
  return gc_Duel.m_nArenaSlot % 2 == 0 ? self.m_MapX > other.m_MapX : self.m_MapX < other.m_MapX;
}

const KnightRecord* FindKnight(const char* name) {
  for (int i = 0; i < g_nKnightCount; ++i)
    if (!std::strcmp(g_Knights[i].szName, name)) return &g_Knights[i];
  return nullptr;
}

// The direction of the knight's bout point.
int KnightDir(int knight) {
  // Knight s stands at bout point s + 1, and two knights at most are searched. A knight outside
  // the bout gets direction 0.
  for (uint32_t s = 0; s < g_dwKnightCount && s < 2; ++s)
    if (gc_Duel.m_nKnights[s] == knight) return static_cast<int>(gc_Duel.m_Points[s + 1].dir);
  return 0;
}

}  // namespace

// The ten columns are a tenth of the chances apiece, so repeated values act as weights: style 1
// holds 1 once, 2 three times and 3 six times. A bad style or column gives 0, which KnightAct
// treats as no action.
int StyleAction(int style, bool weak, int column) {
  if (style < 0 || style > 4 || column < 0 || column > 9) return 0;
  return kStyles[style][weak ? 2 : 0][column];
}

int StyleRetreat(int style, bool weak, int column) {
  if (style < 0 || style > 4 || column < 0 || column > 9) return 0;
  return kStyles[style][weak ? 3 : 1][column];
}

int TDuelAI::Strength(int index) {
  const TNpc* n = NpcAt(index);
  return n ? n->m_nLife + n->m_nDefend + n->m_nMana + n->m_nAttack : 0;
}

int TDuelAI::KnightAccepts(const char* name) {
  const KnightRecord* k = FindKnight(name);
  // The comparison includes the limit: a probability of 30 accepts on remainders 0 to 30, and 99
  // or more accepts on every one. An unknown name refuses.
  return k && static_cast<uint32_t>(k->sProbability) >= plat::TickMs() % 100 ? 1 : 0;
}

int TDuelAI::KnightRetreats(const char* name) {
  const KnightRecord* k = FindKnight(name);
  return k && static_cast<uint32_t>(k->sRetreat) >= plat::TickMs() % 100 ? 1 : 0;
}

void TDuelAI::Think(int index) {
  if (gc_ScriptRunner.IsBusy()) return;
  TNpc* n = NpcAt(index);
  if (!n) return;
  // Set before branching, because the two methods below take no index and reach their fighter
  // through Self().
  m_dwIndex = static_cast<uint32_t>(index);
  if (n->m_byKind == 3)
    ThinkPlayer();
  else
    ThinkFighter();
}

void TDuelAI::ThinkPlayer() {
  TNpc& p = Self();
  int bx = 0, by = 0;
  if (!gc_Duel.GetPlayerBoutPoint(&bx, &by)) {
    // Without a bout point the player idles on his own tile: remainders 61 to 99 give command 0,
    // the other 61 give command 1.
    p.SetCommand(plat::TickMs() % 100 > 60 ? 0 : 1, p.m_MapX, p.m_MapY, 0);
    return;
  }
  TNpc* t = NpcAt(p.m_sTarget);
  if (t && p.m_nThew >= 1 && !Passed(*t, p)) {
    const int d = TileDistance(*t, p);
    if (p.m_Order.nOrder == 9) {
      // Order 9 spends 3 thew and stays in force while the target is within vision. Beyond that it
      // is dropped, and the ordinary attack test below still runs in the same call.
      if (d < t->m_byVisionRadius) {
        p.m_nThew -= 3;
        PostChanged();
        m_bDefend = 0;
        return;
      }
      p.m_Order.nOrder = -1;
    }
    if (d <= t->m_byAttackRadius) {
      p.OrderToNpc(t->m_sIndex, 5);
      p.m_nThew -= 1;
      PostChanged();
      // Turns PlayerDefend off once the attack is ordered, so the defend key does nothing until
      // the flag is set again.
      m_bDefend = 0;
      return;
    }
  }
  p.OrderDuelStep(bx, by);
}

void TDuelAI::ThinkFighter() {
  TNpc& k = Self();
  TNpc* p = gc_Player.Npc();
  if (!p) return;
  const int s = gc_Duel.m_nStyle;
  const int r = static_cast<int>(plat::TickMs() % 10);
  // Both limits must be undercut. With the player at 300 life and a knight's maximum of 240,
  // healing starts below 80. It fills the life, takes the whole turn and stops after four times.
  if (k.m_nLife < p->m_nLife / 3 && k.m_nLife < k.m_nLifeMax / 3 && m_dwHeals < 4) {
    k.m_nLife = k.m_nLifeMax;
    ++m_dwHeals;
    k.SetCommand(0, k.m_MapX, k.m_MapY, 0);
    PostChanged();
    return;
  }
  const bool weak = s != 1 && k.m_nLife < p->m_nLifeMax / 3;
  const int decision = StyleRetreat(s, weak, r);
  // From the fifteenth bout on, a drawn 4 ends this turn even when the knight's own retreat chance
  // fails. When it succeeds, the posted request reaches TsDuel::OnMessage, which closes the duel.
  if (gc_Duel.m_nBouts >= 15 && decision == 4) {
    if (KnightRetreats(k.m_szName)) gc_MsgQueue.Post(0, 800, TsDuel::kRequestId);
    return;
  }
  if (k.m_byActState == 12) return;
  if (!KnightAct(k.m_sIndex, s)) k.OrderDuelStep(gc_Duel.m_Points[1].x, gc_Duel.m_Points[1].y);
}

// Returns 1 when the turn is used up, even by merely waiting, and 0 when ThinkFighter should ride
// on towards the bout point instead.
int TDuelAI::KnightAct(int knight, int style) {
  TNpc* kp = NpcAt(knight);
  TNpc* p = gc_Player.Npc();
  if (!kp || !p) return 0;
  TNpc& k = *kp;
  int bx = 0, by = 0;
  if (!gc_Duel.GetPlayerBoutPoint(&bx, &by) || k.m_nThew == 0) return 0;
  const int d = TileDistance(k, *p);
  if (Passed(k, *p) || d > k.m_byVisionRadius + 3) return 0;
  const int r = static_cast<int>(plat::TickMs() % 10);
  // Weakness is wider here than in ThinkFighter: a lower sum of life, defence, mana and attack is
  // enough, and that test covers style 1 too.
  const bool weak = Strength(knight) < Strength(p->m_sIndex) || (style != 1 && k.m_nLife < p->m_nLifeMax / 3);
  if (style < 0 || style > 4) return 0;
  const int action = StyleAction(style, weak, r);
  if (action == 1) {
    if (plat::TickMs() % 10 > 6) return 0;
    const int ps = p->m_byActState;
    if (ps == 9) {
      k.Defend(KnightDir(knight));
      return 1;
    }
    if (ps != 5 && ps != 6 && ps != 7) return 0;
    // An opponent in state 5, 6 or 7 who is still out of reach makes the knight hold his turn
    // without defending.
    if (d <= k.m_byAttackRadius) k.Defend(KnightDir(knight));
    return 1;
  }
  // Action 3 may strike from beyond the attack radius, action 2 may not. With radius 2 and
  // distance 5, action 3 gives way only when the tick leaves 1 modulo 5.
  if (action == 3) {
    if (plat::TickMs() % 5 == 1 && d > k.m_byAttackRadius + 2) return 0;
  } else if (action == 2) {
    if (d > k.m_byAttackRadius) return 0;
  } else {
    return 0;
  }
  if (k.m_nThew < 1) return 0;
  // The strike is aimed at the player's tile through the destination, which must be set before the
  // attack begins because the call names no target.
  k.m_nDestX = p->m_MapX;
  k.m_nDestY = p->m_MapY;
  k.BeginAttackWithSlot(0, 0);
  k.m_nThew -= 1;
  k.m_sTarget = 0;
  PostChanged();
  return 1;
}

void TDuelAI::PlayerDefend() {
  if (!m_bDefend) return;
  if (TNpc* p = gc_Player.Npc()) p->Defend(static_cast<int>(gc_Duel.m_Points[1].dir));
}
