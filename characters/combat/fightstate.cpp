// The update of the combat states: the attacks that release their flight two thirds into the
// animation, the second attack, the player's magic and its spin, the dash, hurt, defend, the
// hurt slide, the stun, death with the body and the dropped goods, and the thrown-back flight.
#include <algorithm>

#include "characters/combat/combat.h"
#include "characters/fly/flyset.h"
#include "characters/move/movehelpers.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/effects/effectimage.h"
#include "game/play/game.h"
#include "platform/system.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

constexpr int kStepX[8] = {0, -2, -2, -2, 0, 2, 2, 2};
constexpr int kStepY[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kStunImage = 0;
constexpr uint32_t kDieLaterMs = 1000;
constexpr uint32_t kDashStunMs = 2000;
constexpr int kDefendHold = 11;

bool GameTick() { return gc_Game.m_bUpdateDue != 0; }

bool Crossed(int offX, int offY) { return std::abs(offX) / 2 + std::abs(offY) >= 16; }

bool LastFrame(const NpcRes& r) { return r.GetFrame() == r.GetFrames() - 1; }

// Stands and thinks again, its tile the start cell of what comes next.
void StandFromMove(TNpc& n) {
  n.m_sNextX = static_cast<int16_t>(n.m_MapX);
  n.m_sNextY = static_cast<int16_t>(n.m_MapY);
  n.Res().SetTrail(0);
  n.SetStand();
  n.m_dwThink = 1;
}

void StandAndThink(TNpc& n) {
  n.SetStand();
  n.m_dwThink = 1;
}

// The point of a straight flight's line at the current step (from the start cell by the
// velocity) and the tile under it.
void LinePoint(const TNpc& n, int* px, int* py, int* tx, int* ty) {
  int x = n.m_sNextX, y = n.m_sNextY;
  Map::TileToPixel(x, y);
  *px = x + n.m_sVelX * n.m_sStep / 1000;
  *py = y + n.m_sVelY * n.m_sStep / 1000;
  *tx = *px + 32;
  *ty = *py + 16;
  Map::PixelToTile(*tx, *ty);
}

// The body moves onto the tile under the point, offset to the point, and the step goes on.
void PlaceOnLine(TNpc& n, int px, int py, int tx, int ty) {
  MoveNpcToTile(n, tx, ty);
  Map::TileToPixel(tx, ty);
  n.m_sOffX = static_cast<int16_t>(px - tx);
  n.m_sOffY = static_cast<int16_t>(py - ty);
  ++n.m_sStep;
}

// A goods item the map's list took that no free tile around could hold goes back: nothing of it
// stays in the list without a tile.
void DropOrRelease(int slot, int x, int y, int dir) {
  TGoodsItem* item = slot > 0 ? Map.GetGoods().Item(slot) : nullptr;
  if (!item || item->IsEmpty()) return;
  if (Map.DropGoodsNear(x, y, item, dir)) return;
  gc_GoodsKindList.Release(item->KindSlot);
  item->Zero();
}

}  // namespace

// The end of a death: the body left on the tile, the goods dropped, the character gone (the
// player's character only moved away).
static void LeaveBody(TNpc& n) {
  const int x = n.m_MapX, y = n.m_MapY;
  if (n.m_szBodyIni[0] && gc_ObjSet.Template().LoadIni(n.m_szBodyIni)) {
    if (TObj* o = gc_ObjSet.GetLive(gc_ObjSet.AddObj(x, y))) o->SetDir(n.m_byDir);
  }
  if (n.m_sGoods > 0) {
    DropOrRelease(Map.GetGoods().Add(n.m_sGoods, 0, 0), x, y, -1);
  } else if (n.m_sGoods < 0) {
    const int id = gc_GoodsKindList.PickRandomId(-n.m_sGoods, 0);
    n.m_sGoods = static_cast<int16_t>(id);
    if (id > 0) DropOrRelease(Map.GetGoods().Add(id, 1, 1), x, y, n.m_byDir & 7);
  }
  if (n.m_byKind == 3)
    n.PlaceAt(0, 0);
  else
    n.Remove();
}

void TNpc::ThrowBack(int dir) {
  if (m_byActState == 24 || m_byActState == 12 || m_byActState == 27) return;
  m_byState = 0;
  dir = HitDirToNpcDir(dir);
  m_sOffX = m_sOffY = 0;
  m_sLift = 0;
  int x = m_MapX, y = m_MapY;
  Map::StepN(x, y, dir, 6);
  // Planned before the death script runs, so that a throw that cannot fly dies with the script
  // run once.
  if (!PlanFlight(x, y, 12, 1)) return Die();
  m_nDestX = x;
  m_nDestY = y;
  RunDeathScript();
  gc_Game.ClearEnemy(m_sIndex);
  if (!m_Res.GetImage(NpcRes::kDeath)) return;
  Stop();
  m_byActState = 24;
  m_Res.SetAction(NpcRes::kDeath, 0);
  PlayNpcSound(*this, 0);
  m_dwHitPending = 1;
  m_bySlideSpeed = 8;
  m_sStep = 8;  // the flight starts at its eighth step
  m_dwSlideStopped = 0;  // landed
  m_byTilesSlid = 0;     // the death animation reached its last frame
  m_dwThink = 0;
}

namespace {

void UpdateAttack(TNpc& n) {
  if (n.m_byTurnMode || !n.Res().Advance()) return;
  NpcRes& r = n.Res();
  const int frame = r.GetFrame(), frames = r.GetFrames();
  if (n.m_byKind == 3 && gc_Player.m_bAlwaysAttack) {
    // The held attack launches on every frame from a third on and keeps cycling.
    if (frame >= frames / 3) {
      gc_FlySet.Launch(n.m_szFlyIni, 1, n.m_sIndex, n.m_sTarget, 1, 0);
      n.AfterBowLaunch();
      if (n.m_dwHitPending) {
        PlayNpcSound(n, 1);
        n.m_dwHitPending = 0;
      }
    }
    return;
  }
  if (n.m_dwHitPending && frame >= frames * 2 / 3) {
    gc_FlySet.Launch(n.m_szFlyIni, n.m_sAttackLevel, n.m_sIndex, n.m_sTarget, 1, 0);
    n.AfterBowLaunch();
    PlayNpcSound(n, 0);
    n.m_dwHitPending = 0;
  }
  if (frame == 0) StandAndThink(n);
}

void UpdateSecondAttack(TNpc& n) {
  NpcRes& r = n.Res();
  if (!r.Advance()) return;
  if (n.m_dwHitPending && r.GetFrame() >= r.GetFrames() * 2 / 3) {
    const TAttackSlot& s = n.m_Attack[1];
    gc_FlySet.Launch(s.szFlyIni, s.wLevel, n.m_sIndex, n.m_sTarget, 0, 0);
    PlayNpcSound(n, 0);
    n.m_dwHitPending = 0;
  }
  if (r.GetFrame() == 0) StandAndThink(n);
}

void UpdateMagic(TNpc& n, bool spin) {
  NpcRes& r = n.Res();
  if (n.m_byTurnMode || !r.Advance()) return;
  if (n.m_dwHitPending && r.GetFrame() >= r.GetFrames() / 3 * 2) {
    // The use action releases the goods the player holds to throw; without any, the magic.
    const bool threw = !spin && gc_Player.UseHeldGoods();
    if (!threw && gc_Player.LaunchSelectedMagic()) PlayNpcSound(n, 0);
    n.m_dwHitPending = 0;
  }
  if (r.GetFrame() != 0) return;
  if (spin && n.m_sStep == 3) {
    // A full spin: one more release per direction until the turn goal is reached.
    n.m_dwHitPending = 1;
    n.m_byDir = static_cast<uint8_t>((n.m_byDir + 1) & 7);
    if (n.m_byDir != n.m_byTurnGoal) return;
  }
  if (spin) r.SetTrail(0);
  StandAndThink(n);
}

void UpdateDefend(TNpc& n) {
  NpcRes& r = n.Res();
  if (n.m_byTurnMode || !r.Advance() || r.GetFrame() != 0) return;
  // The count lives in the kill tick, which nothing resets: only a fresh character holds its
  // first defence for ten more frames.
  ++n.m_dwKillTick;
  r.SetFrame(r.GetFrames() - 1);
  if (n.m_dwKillTick >= kDefendHold) StandAndThink(n);
}

void UpdateStun(TNpc& n) {
  gc_SpecialImage.PlaySoundAt(kStunImage, n.m_MapX, n.m_MapY);
  const int frame = gc_SpecialImage.NextFrame(kStunImage, n.m_sStunFrame, &n.m_dwEffectTicks[2]);
  if (frame == -2)
    n.m_sStunFrame = 0;
  else if (frame >= 0)
    n.m_sStunFrame = static_cast<int16_t>(frame);
  if (plat::TickMs() - g_dwStunStart > g_dwStunLength) StandAndThink(n);
}

void UpdateHurtSlide(TNpc& n) {
  if (!GameTick()) return;
  n.m_dwThink = 0;
  NpcRes& r = n.Res();
  int s = n.m_bySlideSpeed;
  if (s < 8) {
    if (s < 2) {
      n.m_dwSlideStopped = 1;
      if (r.GetFrame() == 0) return StandFromMove(n);
    } else {
      s -= 2;
    }
  } else if (r.Advance() && r.GetFrame() == 0) {
    if (n.m_dwSlideStopped) return StandFromMove(n);
    s -= 2;
  }
  n.m_bySlideSpeed = static_cast<uint8_t>(s);
  if (n.m_dwSlideStopped || n.m_byTilesSlid >= 2) return;
  const int dir = (n.m_byDir + 4) & 7;
  n.m_sOffX = static_cast<int16_t>(n.m_sOffX + kStepX[dir] * s);
  n.m_sOffY = static_cast<int16_t>(n.m_sOffY + kStepY[dir] * s);
  if (Crossed(n.m_sOffX, n.m_sOffY)) {
    if (!Map.TestPass(n.m_MapX, n.m_MapY, dir)) {
      n.m_dwSlideStopped = 1;
      if (r.GetFrame() == 0) StandFromMove(n);
      return;
    }
    int x = n.m_MapX, y = n.m_MapY;
    Map::Step(x, y, dir);
    MoveNpcToTile(n, x, y);
    n.m_sOffX = static_cast<int16_t>(-n.m_sOffX);
    n.m_sOffY = static_cast<int16_t>(-n.m_sOffY);
  }
  FollowFlightCamera(n, kStepX[dir] * s, kStepY[dir] * s);
  if (n.m_sOffX == 0 && n.m_sOffY == 0) ++n.m_byTilesSlid;
}

void UpdateDash(TNpc& n) {
  n.m_dwThink = 0;
  NpcRes& r = n.Res();
  if (!n.m_sJumpPhase && r.Advance() && r.GetFrame() == 0) {
    if (n.m_dwSlideStopped) return StandFromMove(n);
    // The last frame is held while the dash goes on.
    n.m_sJumpPhase = 1;
    r.SetFrame(r.GetFrames() - 1);
    if (n.m_dwHitPending) {
      PlayNpcSound(n, 0);
      n.m_dwHitPending = 0;
    }
  }
  if (!GameTick()) return;
  if (!n.m_dwSlideStopped && n.m_sStep <= n.m_sStepCount) {
    int px, py, tx, ty;
    LinePoint(n, &px, &py, &tx, &ty);
    const int other = Map.GetNpcAt(tx, ty, n.m_sIndex);
    if (other >= 1 && other < TNpc::kCount && other != n.m_sIndex && g_Npc[other].IsLive()) {
      TNpc& o = g_Npc[other];
      if (o.m_byKind != 0 && o.m_byRelation + n.m_byRelation == 1)
        o.BeHit(n.m_nAttack, n.m_sIndex, n.m_byDir, (n.m_wSpecialKind & kSpecialStun) ? 0x21 : 0x20, 0, 0);
      else
        o.HurtSlide(n.m_byDir, NpcRes::kHurt);
    }
    if ((tx != n.m_MapX || ty != n.m_MapY) && Map.GetBlock(tx, ty) != 0) {
      n.m_dwSlideStopped = 1;
      if (LastFrame(r)) StandFromMove(n);
      if (Map.GetBarrier(tx, ty)) {
        n.Stun();
        g_dwStunLength = kDashStunMs;
      }
      return;
    }
    PlaceOnLine(n, px, py, tx, ty);
    FollowFlightCamera(n, n.m_sVelX / 1000, n.m_sVelY / 1000);
  }
  if (n.m_sStep > n.m_sStepCount) {
    n.m_dwSlideStopped = 1;
    if (LastFrame(r)) StandFromMove(n);
  }
}

void UpdateThrownBack(TNpc& n) {
  NpcRes& r = n.Res();
  // The death animation plays to its last frame and stays there.
  if (!n.m_byTilesSlid && r.Advance() && r.GetFrame() == 0) {
    r.SetFrame(r.GetFrames() - 1);
    n.m_byTilesSlid = 1;
  } else if (n.m_byTilesSlid) {
    r.SetFrame(r.GetFrames() - 1);
  }
  if (!n.m_dwSlideStopped && GameTick()) {
    int px, py, tx, ty;
    LinePoint(n, &px, &py, &tx, &ty);
    PlaceOnLine(n, px, py, tx, ty);
    if (n.m_sStep < n.m_sStepCount * 2 / 3)
      n.m_sLift = static_cast<int16_t>(n.m_sLift - 4);
    else
      n.m_sLift = static_cast<int16_t>(std::min(n.m_sLift + 6, 0));
    if (n.m_byKind == 3) FollowFlightCamera(n, n.m_sVelX / 1000, n.m_sVelY / 1000);
    if (n.m_sStep > n.m_sStepCount) {
      n.m_sOffX = n.m_sOffY = 0;
      n.m_sLift = 0;
      n.m_sNextX = static_cast<int16_t>(n.m_MapX);
      n.m_sNextY = static_cast<int16_t>(n.m_MapY);
      n.m_dwSlideStopped = 1;
    }
  }
  if (n.m_dwSlideStopped && n.m_byTilesSlid) LeaveBody(n);
}

}  // namespace

void TNpc::UpdateFightState(int state) {
  switch (state) {
    case 5:
    case 6:
    case 7: return UpdateAttack(*this);
    case 9: return UpdateMagic(*this, true);
    case 26: return UpdateMagic(*this, false);
    case 25: return UpdateSecondAttack(*this);
    case 10:
      if (m_Res.Advance() && m_Res.GetFrame() == 0) StandAndThink(*this);
      return;
    case 11: return UpdateDefend(*this);
    case 12:
      if (m_Res.Advance() && m_Res.GetFrame() == 0) LeaveBody(*this);
      return;
    case 19: return UpdateStun(*this);
    case 20: return UpdateHurtSlide(*this);
    case 23: return UpdateDash(*this);
    case 24: return UpdateThrownBack(*this);
    case 27:
      if (plat::TickMs() - m_dwDieTick > kDieLaterMs) Die();
      return;
  }
}
