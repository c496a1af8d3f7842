// The character AI by Kind. Every rule acts through the character's orders and its target; the
// order of the Random draws is kept as it is (replays depend on it).
#include "characters/ai/npcai.h"

#include <cstdlib>
#include <cstring>

#include "characters/move/movehelpers.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "screens/hud/bottom.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

// Each think of a character goes through one entry point, which stores its index and picks a
// routine by its Kind. The routines read that stored index through Self and Current, so a think
// works on one character at a time. A target found by a search is kept in the character's own
// record and is usually acted on only at its next think. Helpers that return true have used up the
// think, and the caller stops there. The outcome is a move, attack or use order on the character,
// or for the player also a script pushed on the runner.
TNpcAI gc_NpcAI;

namespace {

// How long the fight stance is held with no enemy found: ten seconds for fighters and the player's
// character, one second for a partner.
constexpr uint32_t kStanceMs = 10000;
constexpr uint32_t kPartnerStanceMs = 1000;
constexpr uint32_t kHitAndRunMs = 4000;
constexpr int kBackOffs = 4;
constexpr int kSearch = 8;  // the 17 x 17 tiles searched for objects and goods
// A partner is set down beside the player on the 21st counted think, not on the first one that
// finds it far behind.
constexpr int kCatchUpThinks = 21;
// Distances from partner to player, in tiles. While the player walks, 10 to 20 makes the partner
// drop its target and 21 or more counts towards setting it down; over 20 also counts when the
// player isn't walking.
constexpr int kFarBehind = 21, kBehind = 10, kStrayed = 20;
constexpr int kVisibleMargin = 4;

// Slot 0 gives null, so a target field of 0 can be passed straight in as "no target".
TNpc* Live(int i) { return i >= 1 && i < TNpc::kCount && g_Npc[i].IsLive() ? &g_Npc[i] : nullptr; }

// Relations 0 and 1 are enemies, since their sum is 1. Two 0s, two 1s, or a 2 with anything else
// are not.
bool Hostile(const TNpc& a, const TNpc& b) { return a.m_byRelation + b.m_byRelation == 1; }

bool Standing(const TNpc& n) { return n.m_byActState == 0 || n.m_byActState == 1; }

bool Walking(const TNpc& n) { return n.m_byActState == 2 || n.m_byActState == 3; }

// Dying, or a free record.
bool Gone(const TNpc* t) { return !t || t->m_byActState == 12 || t->m_byActState == 27; }

// Bit 1 or bit 4 of the style lets the character run.
int Runs(const TNpc& n) { return (n.m_wAIStyle & 5) != 0; }

// Nothing walks on the tile: no character, object or wall.
bool FreeTile(int x, int y) { return (Map.GetBlock(x, y) & kTileBarriers) == 0; }

int TileDistance(const TNpc& n, int x, int y) { return Map::GetDistance(n.m_MapX, n.m_MapY, x, y); }

// The player's character, when there is one.
TNpc* PlayerNpc() {
  TNpc* p = Live(gc_Player.m_sIndex);
  return p && p->m_byKind == 3 ? p : nullptr;
}

// A map goods slot that still lies on its tile.
const TGoodsItem* LyingGoods(int slot) {
  // The slot is checked both ways, record to tile and tile back to slot, so a number kept from an
  // earlier think is refused once the goods have left that tile.
  const TGoodsItem* item = slot > 0 ? Map.GetGoods().Item(slot) : nullptr;
  if (!item || item->IsEmpty() || Map.GetGoodsAt(item->MapX, item->MapY) != slot) return nullptr;
  return item;
}

}  // namespace

// An index out of range falls back to record 0, so the reference is valid even before the first
// think.
TNpc& TNpcAI::Self() const { return g_Npc[m_dwIndex < TNpc::kCount ? m_dwIndex : 0]; }

// ---- The table of operations ------------------------------------------------------------------

void TNpcAI::Think(int index) {
  // Records are used from 1 up. The index stored here must be set before any routine below runs,
  // as they all take their character from it.
  if (index < 1 || index >= TNpc::kCount) return;
  m_dwIndex = static_cast<uint32_t>(index);
  // Kinds without a case, such as 10, 12 and 14, do nothing when they think.
  switch (Self().m_byKind) {
    case 0:
    case 8: return ThinkOrdinary();
    case 1:
    case 9:
    case 11:
    case 13: return ThinkFighter();
    case 2:
    case 4: return ThinkTimid();
    case 3: return ThinkPlayer();
    case 5: return ThinkPartner();
    case 6: return ThinkHopper();
    case 7: return ThinkSpawner();
    case 15: return ThinkCollector();
  }
}

// Also 0 when either character isn't live, which reads the same as standing on one tile, so
// callers check for life before they trust a small distance.
int TNpcAI::Distance(int a, int b) {
  const TNpc* x = Live(a);
  const TNpc* y = Live(b);
  if (!x || !y) return 0;
  return Map::GetDistance(x->m_MapX, x->m_MapY, y->m_MapX, y->m_MapY);
}

// The live check on b is needed because Distance gives 0 for a free record, which would pass as in
// range. The radius is a's.
int TNpcAI::InVision(int a, int b) {
  const TNpc* x = Live(a);
  return x && Live(b) && Distance(a, b) <= x->m_byVisionRadius;
}

int TNpcAI::CanSee(int a, int b) {
  const TNpc* x = Live(a);
  const TNpc* y = Live(b);
  // LineOfSight gives 0 or less when the way is clear.
  return x && y && Map.LineOfSight(x->m_MapX, x->m_MapY, y->m_MapX, y->m_MapY) <= 0;
}

int TNpcAI::DirDiff(int a, int b) {
  const TNpc* x = Live(a);
  const TNpc* y = Live(b);
  if (!x || !y) return 0;
  return std::abs((Map::GetDirection(x->m_MapX, x->m_MapY, y->m_MapX, y->m_MapY) & 7) - x->m_byDir);
}

// The radius tested is the candidate's, not the origin's. Within 3 tiles a wall between them
// doesn't matter; from 4 tiles on the line of sight must be clear as well.
bool TNpcAI::Seen(int origin, int candidate) {
  const TNpc* c = Live(candidate);
  if (!c || !Live(origin)) return false;
  const int d = Distance(origin, candidate);
  return d <= c->m_byVisionRadius && (d < 4 || CanSee(origin, candidate));
}

// Returns the first match by index, not the nearest, and leaves the target alone, unlike
// FindEnemy. Only odd kinds with life left count.
int TNpcAI::FindEnemyForPartner() {
  const int self = Current();
  const TNpc& n = Self();
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& c = g_Npc[i];
    if (i == self || !c.IsLive() || !(c.m_byKind & 1) || !Hostile(n, c) || c.m_nLife == 0) continue;
    if (Seen(self, i)) return i;
  }
  return 0;
}

// Looks from another character's place when from is given, but hostility is still judged for the
// thinking one. The first match by index becomes the target; when none is found the old target
// stays, so callers must read the result.
int TNpcAI::FindEnemy(int from) {
  const int self = Current();
  const int origin = from ? from : self;
  TNpc& n = Self();
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& c = g_Npc[i];
    if (i == self || i == origin || !c.IsLive() || !(c.m_byKind & 1) || !Hostile(n, c) || c.m_nLife == 0) continue;
    if (Seen(origin, i)) {
      n.m_sTarget = static_cast<int16_t>(i);
      return i;
    }
  }
  return 0;
}

void TNpcAI::Wander() {
  TNpc& n = Self();
  // With no script busy the owner is 0, which never equals a thinking character's index. A
  // character whose own script is running stays put, so that it doesn't walk off in the middle of
  // it.
  const int owner = gc_ScriptRunner.IsBusy() ? gc_ScriptRunner.OwnerNpc() : 0;
  if (owner == Current() || n.m_byAction == 0 || n.m_byKind == 5 || !Standing(n)) return;
  n.WanderStep();
}

void TNpcAI::Chase(int target) {
  TNpc& n = Self();
  const TNpc* t = Live(target);
  if (!t) return;
  const int d = Distance(Current(), target);
  if (d > 2) {
    // At 3 tiles it runs only if the target is in state 3; from 4 tiles on it runs whenever its
    // style allows. At 2 or less it has arrived and gets no order.
    n.MoveToNpc(target, Runs(n) && (t->m_byActState == 3 || d > 3));
  } else if (n.m_byKind == 5) {
    // A partner that has caught up takes the player's walking speed, to keep pace from there.
    if (const TNpc* p = PlayerNpc()) n.m_byWalkSpeed = p->m_byWalkSpeed;
  }
}

// ---- Ordinary people, fighters ----------------------------------------------------------------

void TNpcAI::ThinkOrdinary() {
  TNpc& n = Self();
  if (Live(n.m_sTarget))
    Chase(n.m_sTarget);
  else
    Wander();
}

void TNpcAI::StandOnHazard() {
  TNpc& n = Self();
  const TObj* o = gc_ObjSet.GetLive(Map.GetObjectAt(n.m_MapX, n.m_MapY));
  if (!o || o->GetKind() != TObj::kHazard) return;
  // A hazard that takes the last of its Life kills the character as a hit would.
  if (n.ApplyDamage(o->GetDamage(), 0, 0, 0) == 12) n.Die();
}

void TNpcAI::ThinkFighter() {
  StandOnHazard();
  TNpc& n = Self();
  if (!n.IsLive()) return;
  const int kind = n.m_byKind;
  if (kind == 13) {
    // A hurt friend replaces even an enemy already targeted, so healing comes before fighting.
    // With no such friend the target is unchanged, and a hostile one goes on to the switch below.
    FindHurtFriend();
    const TNpc* t = Live(n.m_sTarget);
    if (t && !Hostile(n, *t)) return AttackHealer(n.m_sTarget);
  }
  if (n.m_sTarget) {
    switch (kind) {
      case 9:
        if (!AttackByReach(n.m_sTarget, false)) n.m_sTarget = 0;
        return;
      case 11: return AttackDash(n.m_sTarget);
      case 13: return AttackHealer(n.m_sTarget);
      default: return Attack(n.m_sTarget);
    }
  }
  if (!FindEnemy(0)) {
    if (n.m_dwFight && n.CheckFightTimer(kStanceMs)) n.SetFight(0);
    Wander();
    return;
  }
  // The think that finds an enemy only takes the stance; the attack starts with the next one, when
  // the target is set.
  n.SetFight(1);
  if (n.m_wAIStyle & 1) Wander();
}

// True means the think is spent on staying away, so the caller must not strike.
bool TNpcAI::KeepAway(TNpc& t, int d) {
  TNpc& n = Self();
  const int target = t.m_sIndex;
  if (n.m_wAIStyle & 16) {
    // A target that has a last victim is a threat anywhere inside the vision radius; one that is
    // aiming at this character only within half of it. If there is no way off, the fight goes on.
    const bool threat = (t.m_wLastVictim && d < n.m_byVisionRadius) ||
                        (t.m_sTarget == Current() && d < n.m_byVisionRadius / 2);
    if (threat && n.MoveAwayFrom(target, 1)) return true;
  }
  if ((n.m_wAIStyle & 32) && n.m_nLife < n.m_nLifeMax / 4) {
    if (d <= n.m_byVisionRadius) n.MoveAwayFrom(target, 1);
    // Below a quarter of its life the character doesn't attack, even when it found no way to flee.
    return true;
  }
  return false;
}

// Runs for up to four seconds after a strike for which Attack set m_wAIWord. It keeps the
// character at half its vision radius or more; when it is closer and can't get away it returns
// false, and the attack goes on.
bool TNpcAI::HitAndRun(TNpc& t, int d) {
  TNpc& n = Self();
  if (!(n.m_wAIStyle & 8) || !n.m_wAIWord) return false;
  if (plat::TickMs() - n.m_dwAIWord >= kHitAndRunMs) {
    n.m_wAIWord = 0;
    return false;
  }
  if (d >= n.m_byVisionRadius / 2) {
    // Far enough off, it mostly just faces the target. A draw of 6 or less tries a short step
    // towards lower x and y instead, and both draws being 0 leaves it on its own tile.
    if (Random(20) > 6) {
      n.FaceNpc(t.m_sIndex);
    } else {
      const int x = n.m_MapX - Random(2);
      const int y = n.m_MapY - Random(2);
      if (FreeTile(x, y)) n.SetCommand(2, x, y, 0);
    }
    return true;
  }
  return n.MoveAwayFrom(t.m_sIndex, 1) != 0;
}

void TNpcAI::Attack(int target) {
  TNpc& n = Self();
  TNpc* t = Live(target);
  if (Gone(t)) {
    n.m_sTarget = 0;
    return;
  }
  if (!Hostile(n, *t)) return n.MoveToNpc(target, Runs(n));
  const int d = Distance(Current(), target);
  if (d > n.m_byVisionRadius) {
    n.m_sTarget = 0;
    return;
  }
  // Four thinks of backing off, whether or not a way off is found; then it strikes.
  if (d <= n.m_byAttackRadius / 2 && n.m_wAIMark < kBackOffs) {
    n.MoveAwayFrom(target, 1);
    ++n.m_wAIMark;
    return;
  }
  // Reset once the target is outside half the attack radius or the four tries are used up, so the
  // next close approach gets four new ones.
  n.m_wAIMark = 0;
  if (KeepAway(*t, d) || HitAndRun(*t, d)) return;
  if (d > n.m_byAttackRadius) return n.MoveToNpc(target, Runs(n));
  // A dodge, tried when the target is itself attacking this character from under 4 tiles. Draws 0
  // and 1 go to either side, 2 goes back, and 3 and up strike as usual. Facing 1, the sides are 3
  // and 7 and the way back is 5. A blocked tile also falls through to the strike.
  if ((n.m_wSpecialKind & kSpecialStiff) && t->m_sTarget == Current() && d < 4 &&
      (t->m_byActState == 5 || t->m_byActState == 9)) {
    const int r = Random(6);
    if (r < 3) {
      int x = n.m_MapX, y = n.m_MapY;
      const int dir = n.m_byDir & 7;
      const int side = r == 0 ? (dir + 2) & 7 : (dir + 6) & 7;
      if (r < 2)
        Map::Step(x, y, side);
      else
        Map::StepBack(x, y, dir, 1);
      if (FreeTile(x, y)) {
        // Sideways it slides to the tile; backwards it slides with the stand image, facing on.
        if (r < 2)
          n.SetCommand(31, side, 0, 0);
        else
          n.SetCommand(31, -1, (dir + 4) & 7, 0);
        return;
      }
    }
  }
  // Next to the target no line of sight is needed. Farther off without one, no order is given and
  // the target is kept.
  if (d < 2 || CanSee(Current(), target)) {
    n.OrderToNpc(target, 5);
    if (Random(100) > 70) {
      n.m_wAIWord = 1;
      n.m_dwAIWord = plat::TickMs();
    }
  }
}

// False means the target is dead or out of vision, and the caller may drop it or try another. True
// means this think is settled, even if that was only waiting for a clear line.
bool TNpcAI::AttackByReach(int target, bool partner) {
  TNpc& n = Self();
  TNpc* t = Live(target);
  if (Gone(t)) return false;
  if (!Hostile(n, *t)) {
    n.MoveToNpc(target, 1);
    return true;
  }
  if (!InVision(Current(), target)) return false;
  const int d = Distance(Current(), target);
  if (!partner && (KeepAway(*t, d) || HitAndRun(*t, d))) return true;
  // The remainder keeps each entry within the three attacks. The code below expects the order to
  // run from the longest radius to the shortest.
  const int o[3] = {n.m_byAttackOrder[0] % 3, n.m_byAttackOrder[1] % 3, n.m_byAttackOrder[2] % 3};
  const int r[3] = {n.m_Attack[o[0]].byRadius, n.m_Attack[o[1]].byRadius, n.m_Attack[o[2]].byRadius};
  int k;
  // With radii 9, 5 and 2, a target at 6 gets the first attack, at 3 the second and at 1 the
  // third; at 10 it walks closer. At exactly 4, half of 9, a partner still uses the first attack
  // while others take the second.
  if ((partner ? r[0] / 2 <= d : r[0] / 2 < d) && d <= r[0])
    k = 0;
  else if (r[1] / 2 <= d && d <= r[1])
    k = 1;
  else if (d <= r[2])
    k = 2;
  else {
    n.MoveToNpc(target, partner ? Runs(n) : 1);
    return true;
  }
  const int slot = o[k];
  if (partner ? d <= 1 : d < 2) {
    n.AttackNpcEx(target, slot + 5);
    return true;
  }
  if (!CanSee(Current(), target)) return true;
  // The distance it would rather hold for this attack. With radii 9, 5 and 2 the first attack
  // gives 9 - 4/2 = 7, or 9 - 4/3 = 8 for a partner, and the second gives 5 - 3/3 = 4. Closer than
  // that it backs off if it can, and otherwise attacks from where it stands.
  int keep = 0;
  if (k == 0)
    keep = r[0] - (r[0] - r[1]) / (partner ? 3 : 2);
  else if (k == 1)
    keep = r[1] - (r[1] - r[2]) / 3;
  if (k != 2 && d < keep && n.m_dwPathResult && n.MoveAwayFrom(target, 1)) return true;
  n.AttackNpcEx(target, slot + 5);
  return true;
}

void TNpcAI::AttackDash(int target) {
  TNpc& n = Self();
  TNpc* t = Live(target);
  if (Gone(t)) {
    n.m_sTarget = 0;
    return;
  }
  if (!Hostile(n, *t)) return n.MoveToNpc(target, 1);
  if (!InVision(Current(), target)) {
    n.m_sTarget = 0;
    return;
  }
  const int d = Distance(Current(), target);
  const int r0 = n.m_Attack[0].byRadius, r1 = n.m_Attack[1].byRadius;
  const auto firstStepFree = [&] { return Map.GetFirstStepBarrier(n.m_MapX, n.m_MapY, t->m_MapX, t->m_MapY) == 0; };
  // The draw comes first, so one is made at each distance; testing the distance before it would
  // change the number of draws. With radii 2 and 6 and a target at 5, a draw of 0 gives order 23
  // and any other walks closer.
  if (Random(3) == 0 && r0 < d && d <= r1) {
    if (d < 2)
      n.AttackNpc(target, 5);
    else if (firstStepFree())
      n.AttackNpc(target, 23);
  } else if (d <= r0) {
    if (d < 2 || firstStepFree()) n.AttackNpc(target, 5);
  } else {
    n.MoveToNpc(target, Runs(n));
  }
}

void TNpcAI::AttackHealer(int target) {
  TNpc& n = Self();
  TNpc* t = Live(target);
  if (Gone(t) || !InVision(Current(), target)) {
    n.m_sTarget = 0;
    return;
  }
  const int d = Distance(Current(), target);
  if (!Hostile(n, *t)) {
    // A friend out of reach, or healed above half its life, is dropped, which frees the next think
    // for an enemy.
    if (d <= n.m_Attack[1].byRadius && t->m_nLife <= t->m_nLifeMax / 2)
      n.OrderToNpc(target, 25);
    else
      n.m_sTarget = 0;
    return;
  }
  if (d <= n.m_byAttackRadius / 2 && n.MoveAwayFrom(target, 1)) return;
  if (d > n.m_byAttackRadius) return n.MoveToNpc(target, Runs(n));
  if (d < 2 || CanSee(Current(), target)) n.AttackNpcWith(target, 5);
}

int TNpcAI::FindHurtFriend() {
  const int self = Current();
  TNpc& n = Self();
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& c = g_Npc[i];
    // At half life or less a friend counts as hurt: with a maximum of 100, 50 does and 51 doesn't.
    if (i == self || !c.IsLive() || !(c.m_byKind & 1) || Hostile(n, c) || c.m_nLife > c.m_nLifeMax / 2) continue;
    if (Seen(self, i)) {
      n.m_sTarget = static_cast<int16_t>(i);
      return i;
    }
  }
  return 0;
}

// Takes any live character of another kind as the target, whatever its relation.
int TNpcAI::FindNear() {
  const int self = Current();
  TNpc& n = Self();
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& c = g_Npc[i];
    if (i == self || !c.IsLive() || c.m_byKind == n.m_byKind) continue;
    if (Seen(self, i)) {
      n.m_sTarget = static_cast<int16_t>(i);
      return i;
    }
  }
  return 0;
}

// ---- Animals ----------------------------------------------------------------------------------

int TNpcAI::FindThreat() {
  const int self = Current();
  const TNpc& n = Self();
  const int r = n.m_byVisionRadius;
  const auto grouped = [](int kind) { return kind == 2 || kind == 4 || kind == 6; };
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& c = g_Npc[i];
    if (i == self || !c.IsLive()) continue;
    // Characters standing still frighten nobody, except those of kind 4.
    if (Standing(c) && c.m_byKind != 4) continue;
    // A square of tiles around the animal, not the map's distance, and walls don't matter.
    if (std::abs(c.m_MapX - n.m_MapX) > r || std::abs(c.m_MapY - n.m_MapY) > r) continue;
    // For kinds 2, 4 and 6 m_nMana works as a group number: an animal isn't frightened by one with
    // the same value.
    if (grouped(c.m_byKind) && c.m_nMana == n.m_nMana) continue;
    return i;
  }
  return 0;
}

void TNpcAI::ThinkTimid() {
  TNpc& n = Self();
  if (const int threat = FindThreat()) {
    n.m_dwPathResult = 1;
    // With no way off it isn't stuck: it falls through to an ordinary step.
    if (n.MoveAwayFrom(threat, n.m_byVisionRadius + 2)) return;
  }
  if (Standing(n)) n.WanderStep();
}

void TNpcAI::ThinkHopper() {
  TNpc& n = Self();
  if (const int threat = FindThreat()) {
    n.MoveAwayFrom(threat, n.m_byVisionRadius + Random(5));
    return;
  }
  // The chosen object is kept between thinks, so the search below runs only when there is none or
  // it has gone.
  if (n.m_wUseObj) {
    if (gc_ObjSet.GetLive(n.m_wUseObj))
      n.HopToObject(n.m_wUseObj);
    else
      n.m_wUseObj = 0;
    return;
  }
  if (!Standing(n)) return;
  // Row by row from the top left, so the first ground object met is taken, not the nearest.
  for (int dy = -kSearch; dy <= kSearch; ++dy) {
    for (int dx = -kSearch; dx <= kSearch; ++dx) {
      const int slot = Map.GetObjectAt(n.m_MapX + dx, n.m_MapY + dy);
      const TObj* o = gc_ObjSet.GetLive(slot);
      if (o && o->GetKind() == TObj::kGround) {
        n.m_wUseObj = static_cast<uint16_t>(slot);
        n.HopToObject(slot);
        return;
      }
    }
  }
  n.WanderStep();
}

// ---- The collector and the partner ------------------------------------------------------------

bool TNpcAI::CollectGoods() {
  TNpc& n = Self();
  if (!n.m_wPickGoods) return false;
  const TGoodsItem* item = LyingGoods(n.m_wPickGoods);
  if (!item) {
    n.m_wPickGoods = 0;
    return false;
  }
  if (TileDistance(n, item->MapX, item->MapY) <= 1)
    n.TakeGoods(n.m_wPickGoods);
  else
    n.GoToGoods(item);
  return true;
}

// The centre is a parameter because a partner searches around the player first and then around
// itself. The first goods that restore life settle it: if they can't be reached, no others are
// tried.
bool TNpcAI::GoToHealingGoods(int x, int y) {
  TNpc& n = Self();
  for (int dy = -kSearch; dy <= kSearch; ++dy) {
    for (int dx = -kSearch; dx <= kSearch; ++dx) {
      const TGoodsItem* item = LyingGoods(Map.GetGoodsAt(x + dx, y + dy));
      if (!item) continue;
      const TGoodsKind* kind = gc_GoodsKindList.Get(item->KindSlot);
      if (kind && kind->Life > 0) return n.GoToGoods(item) != 0;
    }
  }
  return false;
}

void TNpcAI::ThinkCollector() {
  TNpc& n = Self();
  if (CollectGoods() || GoToHealingGoods(n.m_MapX, n.m_MapY)) return;
  if (const TNpc* t = Live(n.m_sTarget)) {
    if (Hostile(n, *t) || t->m_wLastVictim) {
      if (Distance(Current(), n.m_sTarget) <= n.m_byVisionRadius &&
          n.MoveAwayFrom(n.m_sTarget, n.m_byVisionRadius + 2))
        return;
      if (Standing(n)) n.FaceNpc(n.m_sTarget);
    }
  }
  // Enemies come before mere neighbours, and either may replace the target it was just facing.
  if (!FindEnemy(0) && !FindNear()) Wander();
}

void TNpcAI::FollowPlayer(TNpc& player) {
  TNpc& n = Self();
  // When the player's path result is 0 the partner heads for the player's destination rather than
  // for the player.
  if (player.m_dwPathResult == 0)
    n.SetCommand(2, player.m_nDestX, player.m_nDestY, 0);
  else
    Chase(player.m_sIndex);
}

bool TNpcAI::CountBehind(TNpc& player) {
  TNpc& n = Self();
  // Tells ThinkPartner that this think has been counted, so the check at its end doesn't count it
  // twice.
  m_bCounted = true;
  if (++n.m_dwKillTick < kCatchUpThinks) return false;
  // Cleared before the tile search, so when no tile is free another 21 counted thinks must pass
  // before the next try.
  n.m_dwKillTick = 0;
  // Set down beside the player at once, its tile marks moved with it.
  int x = player.m_MapX, y = player.m_MapY;
  if (!FindFreeTileAhead(x, y, n.m_byDir & 7, &x, &y)) return false;
  n.PlaceAt(x, y);
  // The next tile and the destination move too; left as they were, they would still point at the
  // place it was taken from.
  n.m_sNextX = static_cast<int16_t>(x);
  n.m_sNextY = static_cast<int16_t>(y);
  n.m_nDestX = x;
  n.m_nDestY = y;
  n.m_dwThink = 1;
  return true;
}

void TNpcAI::ThinkPartner() {
  TNpc& n = Self();
  TNpc* player = PlayerNpc();
  if (!player) return;
  m_bCounted = false;
  // Under four tenths of its life. Multiplying first keeps the fraction: for a maximum of 15 the
  // limit is 60/10 = 6, where dividing first would give 4.
  if (n.m_nLife < n.m_nLifeMax * 4 / 10 && n.m_dwPathResult) {
    if (CollectGoods() || GoToHealingGoods(player->m_MapX, player->m_MapY) || GoToHealingGoods(n.m_MapX, n.m_MapY))
      return;
  }
  const int d = Distance(Current(), player->m_sIndex);
  if (Walking(*player) && d >= kBehind) {
    if (d < kFarBehind) {
      n.m_sTarget = 0;
    } else if (CountBehind(*player)) {
      return;
    }
  }
  // Its own target comes first, then the player's, and only then a search for a new one.
  if (n.m_sTarget && AttackByReach(n.m_sTarget, true)) return;
  if (player->m_sTarget && AttackByReach(player->m_sTarget, true)) return;
  if (!FindEnemy(0)) {
    if (player->m_sTarget && AttackByReach(player->m_sTarget, true)) return;
    if (n.m_dwFight && n.CheckFightTimer(kPartnerStanceMs)) n.SetFight(0);
    FollowPlayer(*player);
    if (d > kStrayed && !m_bCounted) CountBehind(*player);
    return;
  }
  TTileRange view;
  Map.GetVisibleTiles(&view);
  // An enemy found while the partner is more than 4 tiles outside the view is let go, so that it
  // returns to the player instead of fighting off screen.
  if (n.m_MapX < view.firstX - kVisibleMargin || n.m_MapX > view.lastX + kVisibleMargin ||
      n.m_MapY < view.firstY - kVisibleMargin || n.m_MapY > view.lastY + kVisibleMargin) {
    n.m_sTarget = 0;
    FollowPlayer(*player);
    if (d > kStrayed && !m_bCounted) CountBehind(*player);
    return;
  }
  n.SetFight(1);
  if (player->m_sTarget && AttackByReach(player->m_sTarget, true)) return;
  if (player->m_dwPathResult) {
    Chase(player->m_sIndex);
  } else {
    int x = player->m_nDestX, y = player->m_nDestY;
    // Aims two steps from the player's destination, on the partner's own side, so the two don't
    // make for one tile.
    Map::StepN(x, y, Map::GetDirection(x, y, n.m_MapX, n.m_MapY) & 7, 2);
    n.SetCommand(2, x, y, 0);
  }
}

// ---- The spawner ------------------------------------------------------------------------------

void TNpcAI::ThinkSpawner() {
  TNpc& n = Self();
  if (n.m_sTarget) {
    const TNpc* t = Live(n.m_sTarget);
    if (Gone(t)) {
      n.m_sTarget = 0;
      return;
    }
    if (Distance(Current(), n.m_sTarget) > n.m_byVisionRadius)
      n.m_sTarget = 0;
    else if (CanSee(Current(), n.m_sTarget))
      n.OrderToNpc(n.m_sTarget, 22);
    return;
  }
  if (!FindEnemy(0)) n.SetCommand(0, n.m_MapX, n.m_MapY, 0);
}

// ---- The player's character -------------------------------------------------------------------

void TNpcAI::ThinkPlayer() {
  StandOnHazard();
  TNpc& n = Self();
  if (!n.IsLive()) return;
  const int trap = Map.GetTrap(n.m_MapX, n.m_MapY);
  if (Map.TrapScript(trap)[0]) {
    char script[Map::kNameSize];
    // Copied out first, because the map's own entry is emptied below before the name is pushed.
    Map.GetTrapScript(trap, script);
    n.SetCommand(0, n.m_MapX, n.m_MapY, 0);
    gc_ScriptRunner.SetTrap(trap, script);
    Map.SetTrapScript(trap, "");  // a trap runs once
    // Push is given a bare file name, so the script directory has to be set before it.
    gc_ScriptRunner.SetMapScriptDir();
    gc_ScriptRunner.Push(script);
    // The little map is closed for the script, and the flag records that the script closed it, not
    // the player.
    if (TOption::ShowLittleMap) {
      TOption::ShowLittleMap = 0;
      TOption::LittleMapClosedByScript = 1;
      Map.ToggleDisplayFlag();
      gc_GuiBottom.SetMapToggle(0);
    }
    gc_Player.m_sNpcIdx = 0;
    return;
  }
  if (n.m_sTarget && !Live(n.m_sTarget)) n.m_sTarget = 0;
  if (const TNpc* t = Live(n.m_sTarget)) {
    const int target = n.m_sTarget;
    const int d = Distance(Current(), target);
    // The order of these tests matters: talking comes first, then a duel, then a blow. An enemy of
    // kind 1 with a duel file is therefore challenged, not struck, while it is within its dialog
    // radius.
    if ((t->m_byKind == 0 || t->m_byRelation != 1) && d <= t->m_byDialogRadius) return n.TalkTo(target);
    if (t->m_byKind == 1 && t->m_szDuelFile[0] && d <= t->m_byDialogRadius) return n.ChallengeDuel(target);
    if ((t->m_byKind & 1) && t->m_byRelation == 1 && d <= n.m_byAttackRadius) return n.OrderToNpc(target, 5);
  }
  if (const TObj* o = gc_ObjSet.GetLive(n.m_wUseObj)) {
    // Objects and goods are used only from 2 tiles or less; from farther off this gives no order
    // to walk there.
    if (TileDistance(n, o->GetMapX(), o->GetMapY()) <= 2) return n.UseObject(n.m_wUseObj);
  }
  if (const TGoodsItem* item = LyingGoods(n.m_wPickGoods)) {
    if (TileDistance(n, item->MapX, item->MapY) <= 2) return n.PickUpGoods(n.m_wPickGoods);
  }
  // Used here because it sets no target: an enemy nearby raises the stance without changing whom
  // the player has chosen.
  if (FindEnemyForPartner())
    n.SetFight(1);
  else if (n.m_dwFight && n.CheckFightTimer(kStanceMs))
    n.SetFight(0);
}
