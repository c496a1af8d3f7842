// The flying objects' update, strikes and drawing.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "characters/fly/flyset.h"
#include "characters/fly/flytiles.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "game/play/game.h"
#include "platform/system.h"
#include "world/map/map.h"

namespace {

using fly::Barrier;
using fly::PlayerIndex;
using fly::TileCentre;

constexpr int kDying = 12;

// The characters standing on a tile, in index order, that an object may strike (alive, not
// dying, not its launcher).
template <class F>
void ForEachOn(const TFlyObj& o, int x, int y, F&& f) {
  // The scan starts at 1 because index 0 stands for "no character", as in PlayerIndex. It runs
  // through the whole character table for one tile, so an area with Region 2 costs 25 full scans.
  for (int i = 1; i < TNpc::kCount; ++i) {
    TNpc& n = g_Npc[i];
    if (!n.IsLive() || n.m_MapX != x || n.m_MapY != y || i == o.Launcher || n.m_byActState == kDying) continue;
    // The callback answers true to go on to the next character on the tile and false to end the
    // scan.
    if (!f(n)) return;
  }
}

// A shot of a bow: a weapon shot of a launcher whose attack type has the bow bit.
bool BowShot(const TFlyObj& o) {
  // The range test must come before the table is read: a Launcher outside it simply makes this no
  // bow shot.
  return o.physical && o.Launcher >= 0 && o.Launcher < TNpc::kCount && (g_Npc[o.Launcher].m_byAttackType & 4);
}

// Widened to 64 bits so the product cannot overflow, then cut toward zero: 100 gives 60, then 36,
// then 21.
int32_t ThreeFifths(int32_t v) { return static_cast<int32_t>(int64_t(v) * 3 / 5); }

// Cur = Src + (XFactor, YFactor) x Step x Count / 1024, one step more.
void Advance(TFlyObj& o) {
  // The position is worked out from the source each time, so rounding never adds up along the
  // flight. With XFactor 1024, Step 8 and Count 3 the object stands 24 pixels from SrcX; with
  // Count 0 it stands on the source itself.
  const int64_t k = int64_t(o.Step) * o.Count;
  o.CurX = static_cast<int32_t>(o.SrcX + o.XFactor * k / 1024);
  o.CurY = static_cast<int32_t>(o.SrcY + o.YFactor * k / 1024);
  ++o.Count;
}

}  // namespace

// The sum must be exactly 1: relation 0 with Enemy 1 and relation 1 with Enemy 0 are hostile,
// while 0 + 0 and 1 + 1 are not.
int TFlySet::Hostile(const TFlyObj& o, const TNpc& n) const { return n.m_byRelation + o.Enemy == 1; }

void TFlySet::Strike(TFlyObj& o, TNpc& n, int32_t damage, int32_t special, int32_t life, int32_t interval,
                     int effects) {
  n.BeHit(damage, o.Launcher, o.FlyDir, o.SpecialKind, static_cast<int32_t>(o.physical), o.index);
  if (effects)
    n.ApplyEffects(o.SpecialKind, static_cast<uint32_t>(o.Level), special, o.Launcher, life,
                   static_cast<int16_t>(interval));
}

// Every character of odd Kind on the (2R + 1) x (2R + 1) tiles centred on the object, hostile or
// anyone with SpecialKind bit 128, at full strength; with bows also Kind 4 (MoveKind 23). The
// number struck.
int TFlySet::StrikeArea(TFlyObj& o, int region, int bowKind4) {
  int struck = 0;
  // The centre is copied first, so the square being walked stays put whatever a strike does to the
  // object.
  const int cx = o.MapX, cy = o.MapY;
  for (int y = cy - region; y <= cy + region; ++y) {
    for (int x = cx - region; x <= cx + region; ++x) {
      ForEachOn(o, x, y, [&](TNpc& n) {
        // A Kind 4 character let in here must still pass the hostility test below, whereas
        // StrikeTile lets a bow shot hit one without it.
        const bool kind = (n.m_byKind & 1) || (bowKind4 && n.m_byKind == 4 && BowShot(o));
        if (!kind || !(Hostile(o, n) || (o.SpecialKind & 128))) return true;
        Strike(o, n, o.Damage, o.SpecialDamage, static_cast<int32_t>(o.SpLifeTime), o.SpInterval, 1);
        ++struck;
        // A strike may end the object itself. The scan then stops, and the test after it leaves
        // both loops with the count reached so far.
        return o.IsLive() != 0;
      });
      if (!o.IsLive()) return struck;
    }
  }
  return struck;
}

// Whether a straight flight strikes this character: an enemy (hostile, of odd Kind or Kind 15),
// anyone with SpecialKind bit 128, or when the launcher or the character provokes (bit 2).
static bool StraightTarget(const TFlyObj& o, const TNpc& n) {
  // An object can stay on one tile for several ticks; skipping the character struck last keeps it
  // from being hit on each of them. Only the latest index is remembered.
  if (n.m_sIndex == o.lastHit) return false;
  const bool enemy = n.m_byRelation + o.Enemy == 1 && ((n.m_byKind & 1) || n.m_byKind == 15);
  const bool provoke = (n.m_wSpecialKind & 2) ||
                       (o.Launcher >= 0 && o.Launcher < TNpc::kCount && (g_Npc[o.Launcher].m_wSpecialKind & 2));
  return enemy || (o.SpecialKind & 128) || provoke;
}

// The straight strike on one tile at percent of the object's values: 1 when a character was
// struck, 2 when that was a Kind-4 character struck by a bow shot.
int TFlySet::StrikeTile(TFlyObj& o, int x, int y, int percent, int effects) {
  int result = 0;
  ForEachOn(o, x, y, [&](TNpc& n) {
    if (n.m_byKind == 4) {
      if (!BowShot(o)) return true;
      // Kind 4 takes the full Damage whatever percent says, and no effects are applied to it.
      n.BeHit(o.Damage, o.Launcher, o.FlyDir, o.SpecialKind, static_cast<int32_t>(o.physical), o.index);
      o.lastHit = static_cast<uint16_t>(n.m_sIndex);
      result = 2;
      return false;
    }
    if (!StraightTarget(o, n)) return true;
    // The scaled values go only to this strike and the object keeps its own: Damage 50 at 60
    // percent strikes for 30. The first character that qualifies ends the scan, so one call
    // strikes at most one.
    Strike(o, n, static_cast<int32_t>(int64_t(o.Damage) * percent / 100), o.SpecialDamage * percent / 100,
           static_cast<int32_t>(o.SpLifeTime), o.SpInterval, effects);
    o.lastHit = static_cast<uint16_t>(n.m_sIndex);
    result = 1;
    return false;
  });
  return result;
}

void TFlySet::MoveMark(TFlyObj& o) {
  int x = o.CurX, y = o.CurY;
  Map::PixelToTile(x, y);
  if (o.marked && x == o.MapX && y == o.MapY) return;
  // The old tile has to be unmarked before MapX and MapY are overwritten, since they are the only
  // record of where the mark lies.
  if (o.marked) Map.RemoveFlyObj(o.MapX, o.MapY);
  o.MapX = x;
  o.MapY = y;
  Map.AddFlyObj(x, y);
  o.marked = 1;
}

// This only switches the phase. The object stays live until its vanish animation wraps and Finish
// frees it, so a caller may still strike with it afterwards.
void TFlySet::Vanish(TFlyObj& o) { EnterPhase(o, FlyDrs::kVanish); }

void TFlySet::Finish(TFlyObj& o) {
  FlyDrs* d = o.Drs();
  if (d && d->m_szVanishFile[0]) {
    char next[FlyDrs::kFileSize];
    // Launch gets a copy of the name, so nothing that happens to the definition's record meanwhile
    // can change it.
    std::copy(std::begin(d->m_szVanishFile), std::end(d->m_szVanishFile), next);
    Launch(next, o.firstLevel, o.Launcher, o.attached, static_cast<int>(o.physical), o.index);
  }
  // Both flags are read before Free(), after which the record no longer speaks for this object.
  const bool freezing = (o.SpecialFlag & 1) != 0;
  const bool counted = o.counted != 0;
  o.Free();
  if (!freezing) return;
  // Only what was counted is given back: the count never wraps below 0.
  if (counted && m_dwFreeze) --m_dwFreeze;
  // With two counted freezing objects the first to end takes the count from 2 to 1 and changes
  // nothing; the second brings it to 0, which releases the characters and gives the player input
  // back.
  if (!m_dwFreeze) {
    gc_NpcSet.SetFreezeAll(0);
    gc_Player.m_bCanInput = 1;
  }
}

void TFlySet::Update() {
  // Read once, so every object in this pass sees the same answer.
  const int due = gc_Game.m_bUpdateDue != 0;
  for (int i = 1; i < kCount; ++i)
    if (m_Obj[i].IsLive()) UpdateOne(m_Obj[i], due);
}

void TFlySet::UpdateOne(TFlyObj& o, int due) {
  FlyDrs* d = o.Drs();
  if (!d) {
    // Its definition left the pool: the object ends here, without its vanish.
    o.Free();
    return;
  }
  if (o.WaitFrame > 0) {
    // The wait runs down on draw ticks only, and the object neither moves nor animates meanwhile.
    // The tick that reaches 0 takes back one freeze of the launcher, and the object starts on the
    // next update.
    if (due && --o.WaitFrame == 0 && o.Launcher >= 0 && o.Launcher < TNpc::kCount) g_Npc[o.Launcher].DecFreeze();
    return;
  }
  d->SetSoundPos(o.Doing, o.CurX, o.CurY);
  int stepped = 0;
  const uint32_t now = plat::TickMs();
  // The unsigned difference stays right when the tick counter wraps. At most one frame is stepped
  // per update, and time lost in a long gap is not caught up.
  if (now - o.frameTime >= o.Interval) {
    o.frameTime = now;
    stepped = 1;
    if (++o.Frame >= o.FrmCount) o.Frame = 0;
  }
  // True only in the update that brings the frame back to 0; a picture of one frame wraps at every
  // step.
  const int wrapped = stepped && o.Frame == 0;
  const int mk = static_cast<int>(d->m_dwMoveKind);
  switch (o.Doing) {
    case FlyDrs::kStart: {
      // These kinds already strike around their tile while the start picture plays, and get their
      // LifeFrame from the definition when flying begins.
      const bool hits = (mk >= 2 && mk <= 7) || mk == 9 || mk == 11 || mk == 20;
      if (wrapped) {
        if (hits) o.LifeFrame = static_cast<uint16_t>(d->m_dwLifeFrame);
        EnterPhase(o, FlyDrs::kFlying);
        return;
      }
      // The counter moves only on draw ticks of the striking kinds, so the area is struck on every
      // 11th of them.
      if (hits && due && ++o.tick >= 11) {
        o.tick = 0;
        StrikeArea(o, static_cast<int>(d->m_dwRegion), 0);
      }
      return;
    }
    case FlyDrs::kVanish:
      // The light fades by one for each animation frame and stops at 0.
      if (stepped && o.Lum > 0) --o.Lum;
      if (wrapped) Finish(o);
      return;
    default: Fly(o, *d, due, stepped); return;
  }
}

void TFlySet::Fly(TFlyObj& o, FlyDrs& d, int due, int stepped) {
  const int mk = static_cast<int>(d.m_dwMoveKind);
  const int region = static_cast<int>(d.m_dwRegion);
  const int wrapped = stepped && o.Frame == 0;
  // LifeFrame - 1 on a draw tick; 1 when it had already run out.
  auto lifeOut = [&o]() {
    // With LifeFrame 3, three calls answer false and the fourth true. Each call uses up life, so
    // callers put their other conditions before it.
    if (o.LifeFrame < 1) return true;
    --o.LifeFrame;
    return false;
  };
  switch (mk) {
    case 1:
    case 15:
    case 23:
      if (!stepped) return;
      // Strikes once per round, about two thirds through: with 10 frames at frame 6, with 2 frames
      // at frame 0.
      if (o.Frame == (o.FrmCount / 3) * 2) {
        StrikeArea(o, region, mk == 23);
        if (!o.IsLive()) return;
      }
      // This comes after the strike, so an Only object with one or two frames, whose strike frame
      // is 0, still strikes before it vanishes.
      if ((due && !d.m_dwOnly && lifeOut()) || (d.m_dwOnly && o.Frame == 0)) Vanish(o);
      return;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 16:
      if (d.m_dwOnly && wrapped) {
        Vanish(o);
        return;
      }
      if (due) Straight(o, d);
      return;
    case 9:
    case 11:
    case 20:
      // With Only the object lives one round of its animation: the wrap ends it on whatever
      // frame it comes, as for the other kinds; a draw tick seldom falls on it.
      if (d.m_dwOnly && wrapped) {
        Vanish(o);
        return;
      }
      if (!due) return;
      if (!d.m_dwOnly && lifeOut()) {
        Vanish(o);
        return;
      }
      if (++o.tick >= 11) {
        o.tick = 0;
        StrikeArea(o, region, 0);
      }
      return;
    case 13: {
      // The object follows the player's character, including its offset within the tile. Without a
      // player it stays where it is, but its life still runs down.
      if (const int p = PlayerIndex()) {
        const TNpc& n = g_Npc[p];
        TileCentre(n.m_MapX, n.m_MapY, o.CurX, o.CurY);
        o.CurX += n.m_sOffX;
        o.CurY += n.m_sOffY;
        MoveMark(o);
      }
      if (due && o.LifeFrame) --o.LifeFrame;
      // Once life is used up the object waits for frame 0, so the animation is not cut off midway.
      if (!o.LifeFrame && o.Frame == 0) {
        Vanish(o);
        if (d.m_dwSpecialKind == 3 && o.Launcher >= 0 && o.Launcher < TNpc::kCount)
          g_Npc[o.Launcher].m_dwManaShield = 0;
      }
      return;
    }
    case 14:
    case 19: {
      // An attached index out of range falls back to record 0 instead of reading past the table.
      TNpc& a = g_Npc[o.attached < TNpc::kCount ? o.attached : 0];
      if (!a.IsLive()) {
        Vanish(o);
        return;
      }
      TileCentre(a.m_MapX, a.m_MapY, o.CurX, o.CurY);
      o.CurX += a.m_sOffX;
      o.CurY += a.m_sOffY;
      MoveMark(o);
      bool end = false;
      if (due) {
        // Negative damage heals: subtracting -5 adds 5 life on each draw tick, capped at the
        // maximum. The 64-bit sum cannot overflow before the cap.
        if (o.Damage < 0)
          a.m_nLife = static_cast<int32_t>(std::min<int64_t>(int64_t(a.m_nLife) - o.Damage, a.m_nLifeMax));
        end = !d.m_dwOnly && lifeOut();
      }
      if (d.m_dwOnly && wrapped) end = true;
      if (!end) return;
      // Positive damage is dealt once, when the object ends, and only if the character it is
      // attached to is hostile or bit 128 is set.
      if (o.Damage > 0 && (Hostile(o, a) || (o.SpecialKind & 128)))
        Strike(o, a, o.Damage, o.SpecialDamage, static_cast<int32_t>(o.SpLifeTime), o.SpInterval, 1);
      // The strike may have freed the object, and a freed one must not enter the vanish phase.
      if (o.IsLive()) Vanish(o);
      return;
    }
    case 17:
    case 18: {
      if (!due) return;
      Advance(o);
      // Progress is measured along X, or along Y when source and target share the same X.
      const bool byX = o.SrcX != o.DesX;
      const int total = byX ? std::abs(o.SrcX - o.DesX) : std::abs(o.SrcY - o.DesY);
      const int done = byX ? std::abs(o.SrcX - o.CurX) : std::abs(o.SrcY - o.CurY);
      // A half sine lifts the object by up to 150 pixels, negative being up: with total 200, done
      // 50 gives -106 and done 100 gives -150. At the end the value is cut to 0, which counts as
      // landed below; so does a total of 0.
      o.ZOffset = static_cast<int16_t>(total ? -150.0 * std::sin(M_PI * done / total) : 0);
      MoveMark(o);
      if (o.ZOffset >= 0) {
        StrikeArea(o, region, 0);
        if (o.IsLive()) Vanish(o);
        return;
      }
      // Only within 10 pixels of the ground can a barrier or a character on its own tile stop the
      // object; higher up it passes over both. A barrier ends it without a strike.
      if (o.ZOffset > -10 && (Barrier(o.MapX, o.MapY) || StrikeArea(o, 0, 0))) {
        if (o.IsLive()) Vanish(o);
        return;
      }
      if (lifeOut()) Vanish(o);
      return;
    }
    case 21:
    case 22: {
      if (!due) return;
      o.CurX += d.m_sXOffset;
      o.CurY += d.m_sYOffset;
      // An axis is reached when the distance left is 0 or has changed sign against the step: with
      // a step of 8 and 3 pixels left, the move leaves -5 and the product is -40. An axis without
      // a step counts as reached.
      const bool reachedX = !d.m_sXOffset || (o.DesX - o.CurX) * d.m_sXOffset <= 0;
      const bool reachedY = !d.m_sYOffset || (o.DesY - o.CurY) * d.m_sYOffset <= 0;
      if (reachedX && reachedY) {
        o.CurX = o.DesX;
        o.CurY = o.DesY;
      }
      MoveMark(o);
      if (!(reachedX && reachedY)) return;
      // Vanishing first means a strike that frees the object is not followed by a phase change.
      // Region counts only as 0 or 1 here, so at most 3 x 3 tiles are struck.
      Vanish(o);
      StrikeArea(o, region ? 1 : 0, 0);
      return;
    }
    default:
      if (due && lifeOut()) Vanish(o);
      return;
  }
}

// One draw tick of a straight flight.
void TFlySet::Straight(TFlyObj& o, FlyDrs& d) {
  // With Only no life is used; Fly ends the object at the animation's wrap.
  if (!d.m_dwOnly) {
    if (o.LifeFrame < 1) {
      Vanish(o);
      return;
    }
    --o.LifeFrame;
  }
  Advance(o);
  MoveMark(o);
  // Tested before any strike, so characters on a blocking tile are not hit.
  if (Barrier(o.MapX, o.MapY)) {
    Vanish(o);
    return;
  }
  const int region = static_cast<int>(d.m_dwRegion);
  const bool pierce = (o.SpecialKind & 64) != 0;
  // Kinds 4 to 8 and 10 hold 32 directions, brought down to the 8 that Map::Step takes: 22 becomes
  // 5. The others already hold 8.
  const int dir8 = o.MoveKind() >= 4 && o.MoveKind() <= 10 && o.MoveKind() != 9 ? (o.FlyDir & 31) / 4 : o.FlyDir & 7;
  if (region && !pierce) {
    if (o.AttackDir == 0) {
      const int hit = StrikeTile(o, o.MapX, o.MapY, 100, 1);
      if (!hit) return;
      if (hit == 1) {
        // The shot passes on through Region - 1 more tiles, weaker by 3/5 at each.
        int x = o.MapX, y = o.MapY;
        for (int i = 1; i < region; ++i) {
          Map::Step(x, y, dir8);
          // The object's own values shrink before each tile, even an empty one: with Region 3 and
          // Damage 100 the tiles take 100, 60 and 36. On these further tiles every valid target is
          // struck, not just the first.
          o.Damage = ThreeFifths(o.Damage);
          o.SpecialDamage = static_cast<uint16_t>(ThreeFifths(o.SpecialDamage));
          o.SpLifeTime = static_cast<uint32_t>(ThreeFifths(static_cast<int32_t>(o.SpLifeTime)));
          o.SpInterval = static_cast<uint16_t>(ThreeFifths(o.SpInterval));
          ForEachOn(o, x, y, [&](TNpc& n) {
            if (StraightTarget(o, n))
              Strike(o, n, o.Damage, o.SpecialDamage, static_cast<int32_t>(o.SpLifeTime), o.SpInterval, 1);
            return true;
          });
        }
      }
      Vanish(o);
    } else if (o.AttackDir == 1 || o.AttackDir == 2) {
      bool centre = false;
      for (int dy = -region; dy <= region; ++dy) {
        for (int dx = -region; dx <= region; ++dx) {
          // The share falls with distance from the centre: with Region 2 it is 4 in the middle, 3
          // beside it and 0 in the corners, so Damage 100 strikes for 100, 75 and 0.
          const int share = 2 * region - std::abs(dx) - std::abs(dy);
          ForEachOn(o, o.MapX + dx, o.MapY + dy, [&](TNpc& n) {
            if (!StraightTarget(o, n)) return true;
            const int32_t damage = static_cast<int32_t>(int64_t(o.Damage) * share / region / 2);
            // Without this test a corner's share of 0 would wipe out the special values for the
            // characters struck after it.
            if (damage) {
              o.SpecialDamage = static_cast<uint16_t>(o.SpecialDamage * share / region / 2);
              o.SpLifeTime = static_cast<uint32_t>(static_cast<int64_t>(o.SpLifeTime) * share / region / 2);
              o.SpInterval = static_cast<uint16_t>(o.SpInterval * share / region / 2);
            }
            Strike(o, n, damage, o.SpecialDamage, static_cast<int32_t>(o.SpLifeTime), o.SpInterval, 1);
            if (!dx && !dy) centre = true;
            return true;
          });
        }
      }
      // Hits around the centre let the shot fly on; only one on its own tile ends it.
      if (centre) Vanish(o);
    }
    return;
  }
  if (const int hit = StrikeTile(o, o.MapX, o.MapY, 100, 1)) {
    if (!pierce) Vanish(o);
    (void)hit;
    return;
  }
  // Nobody on the tile: the tiles beside the flight.
  const int half = o.FlyDir / 2;
  const int sides[2] = {half + 2 > 7 ? 0 : half + 2, half < 2 ? 0 : half - 2};
  for (const int side : sides) {
    int x = o.MapX, y = o.MapY;
    Map::Step(x, y, side);
    // A side hit is weaker and the shot flies on. Only a bow shot's hit on a Kind 4 character ends
    // it, unless it pierces.
    const int hit = StrikeTile(o, x, y, 60, 1);
    if (hit == 2 && !pierce) {
      Vanish(o);
      return;
    }
  }
}

// ---- Drawing -----------------------------------------------------------------------------------

void TFlySet::Draw(TFlyObj& o) {
  const FlyDrs* d = o.Drs();
  if (!d || o.WaitFrame) return;
  // Steps back from the tile's centre to its corner, the reverse of TileCentre.
  int x = o.CurX - 32, y = o.CurY - 16;
  Map.WorldToScreen(x, y);
  // Depth is taken before ZOffset is added, so a thrown object is sorted by the ground beneath it
  // and not by its height.
  const int depth = y + Map.GetCameraY();
  const int dir = o.ImgDir >= 0 && o.ImgDir < std::max<int>(o.picDirs, 1) ? o.ImgDir : 0;
  const int frame = o.Frame >= 0 && o.Frame < o.FrmCount ? o.Frame : 0;
  // Frames lie direction after direction: with 8 frames each, direction 2 and frame 3 is picture
  // 19.
  d->Draw(o.Doing, x, y + o.ZOffset, o.FrmCount * dir + frame, depth);
}

int TFlySet::DrawAt(int x, int y, int before) {
  bool other = false;
  for (int i = 1; i < kCount; ++i) {
    TFlyObj& o = m_Obj[i];
    if (!o.IsLive() || o.MapX != x || o.MapY != y) continue;
    const FlyDrs* d = o.Drs();
    if (!d) continue;
    // At most one object is drawn per tile and pass: the first in index order whose
    // BeforeCasterShow fits the pass.
    if ((d->m_dwBeforeCasterShow != 0) == (before != 0)) {
      Draw(o);
      return 1;
    }
    other = true;
  }
  // The mark is dropped only when no live object with a definition stands here. One that belongs
  // to the other pass keeps it, or that pass would lose its object.
  if (!other) Map.RemoveFlyObj(x, y);
  return 0;
}

int TFlySet::DrawAtBefore(int x, int y) { return DrawAt(x, y, 1); }
int TFlySet::DrawAtAfter(int x, int y) { return DrawAt(x, y, 0); }

void TFlySet::Relight() const {
  for (int i = 1; i < kCount; ++i)
    if (m_Obj[i].IsLive()) Map.SpreadLight(m_Obj[i].MapX, m_Obj[i].MapY, m_Obj[i].Lum);
}
