// Movement: walking and running from cell to cell along the walkers' cells, the tile crossing
// and the camera that follows, turning, straight flights (the jump and the hop), vanishing and
// reappearing, waiting for a neighbour, slides, the special action and the duel step.
#include <cmath>
#include <cstdlib>

#include "characters/move/movehelpers.h"
#include "characters/move/moves.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "game/duel/duel.h"
#include "platform/system.h"
#include "world/map/map.h"

using npcmove::GameTick;
using npcmove::IsFinal;
using npcmove::IsPlayer;
using npcmove::kStepX;
using npcmove::kStepY;

namespace {

constexpr int kMaxGoalSteps = 20;  // a goal moved when the path finder finds none
constexpr int kFlightSpeed = 16;
constexpr int kJumpLift = 4, kHopLift = 6;
constexpr int kJumpThew = 10;
constexpr int kJumpTakeOffFrame = 10;
constexpr uint32_t kSpecialHoldMs = 500;
constexpr int kSlideSpeed = 3;

// The body has crossed into the next tile.
bool Crossed(int offX, int offY) { return std::abs(offX) / 2 + std::abs(offY) >= 16; }

int UseThew(int amount) { return gc_Player.UseThew(amount); }

// The camera moves with a flight while it stays inside the map.
void FollowFlight(int dx, int dy) {
  const int maxX = Map.GetWidth() * 64 - Map.GetViewWidth() - 64;
  // Map rows lie 16 pixels apart, so two rows count for 32 pixels of height.
  int maxY = (Map.GetHeight() - 1) / 2 * 32 - Map.GetViewHeight();
  if (Map.GetHeight() >= 200) maxY -= 160;
  const int nx = Map.GetCameraX() + dx, ny = Map.GetCameraY() + dy;
  // Each axis is judged alone: with the camera at x 10 and dx -16 the x move is dropped, while y
  // can still follow.
  Map.MoveCamera(nx >= 0 && nx <= maxX ? dx : 0, ny >= 0 && ny <= maxY ? dy : 0);
}

}  // namespace

void MoveNpcToTile(TNpc& n, int x, int y) { TNpcMoves::MoveToTile(n, x, y); }

void PlayNpcSound(TNpc& n, int loop) { TNpcMoves::PlayHere(n, loop); }

void FollowFlightCamera(const TNpc& n, int dx, int dy) {
  if (gc_NpcSet.GetFollowed() == n.m_sIndex) FollowFlight(dx, dy);
}

// ---- Tiles, sounds and the end of a walk ----------------------------------------------------------

void TNpcMoves::MoveToTile(TNpc& n, int x, int y) {
  // A character already marked on this tile keeps its mark. One that is off the map goes on, even
  // for the same coordinates, so that it gets marked again.
  if (n.m_bOnMap && n.m_MapX == x && n.m_MapY == y) return;
  // This must run while m_MapX and m_MapY still name the old tile.
  n.TakeOffTile();
  n.m_MapX = x;
  n.m_MapY = y;
  if (Map.GetTile(x, y)) {
    Map.AddNpc(x, y, n.m_sIndex);
    n.m_bOnMap = 1;
  }
}

void TNpcMoves::PlayHere(TNpc& n, int loop) {
  if (IsPlayer(n))
    n.m_Res.PlaySound(loop, 0, 0);
  else
    n.m_Res.PlaySound(loop, Map.GetSoundPan(n.m_MapX, n.m_MapY), Map.GetSoundVolume(n.m_MapX, n.m_MapY));
}

void TNpcMoves::EndWalk(TNpc& n) {
  n.m_sTarget = 0;
  n.m_wUseObj = 0;
  n.m_wPickGoods = 0;
  n.SetStand();
  if (IsPlayer(n)) n.m_dwPathResult = 1;
}

bool TNpcMoves::Contested(const TNpc& n, int x, int y, bool duel) {
  for (int d = 0; d < 8; ++d) {
    // Step changes its arguments, so each direction starts from a fresh copy of the wanted cell.
    int bx = x, by = y;
    Map::Step(bx, by, d);
    const TNpc* o = npcmove::Other(n, Map.GetNpcAt(bx, by, n.m_sIndex));
    if (!o) continue;
    const int s = o->m_byActState;
    // A neighbour counts only while it moves toward this very cell; one that stands still, or
    // heads elsewhere, is no rival.
    if ((s == 2 || s == 3 || (duel && s == 21)) && o->m_sNextX == x && o->m_sNextY == y) return true;
  }
  return false;
}

// ---- Entering the actions -------------------------------------------------------------------------

void TNpcMoves::EnterWalk(TNpc& n) {
  // A character already walking keeps its animation running, and the new path simply takes over at
  // its next StepPath.
  if (n.m_byActState == 2) return;
  // Walk speed 0 marks a character that does not step: it fades out and comes back at its
  // destination through UpdateVanish.
  if (n.m_byWalkSpeed == 0) return EnterVanish(n);
  if (!n.m_Res.GetImage(NpcRes::kWalk)) return;
  n.Stop();
  n.m_byActState = 2;
  n.m_Res.SetAction(NpcRes::kWalk, 0);
  if (IsPlayer(n)) n.m_Res.PlaySound(1, 0, 0);
}

void TNpcMoves::EnterRun(TNpc& n) {
  if (n.m_byActState == 3) return;
  // The player pays 1 thew to start running; if it cannot be paid, run mode goes off and the
  // current action stays.
  if (IsPlayer(n) && !UseThew(1)) {
    gc_Player.SetRunMode(0);
    return;
  }
  if (n.m_byWalkSpeed == 0) return EnterVanish(n);
  if (!n.m_Res.GetImage(NpcRes::kRun)) return EnterWalk(n);
  n.Stop();
  n.m_byActState = 3;
  n.m_Res.SetAction(NpcRes::kRun, 0);
  if (IsPlayer(n)) n.m_Res.PlaySound(1, 0, 0);
}

void TNpcMoves::EnterVanish(TNpc& n) {
  n.Stop();
  n.m_byActState = 16;
  n.m_Res.SetAction(NpcRes::kFadeOut, 0);
  n.m_sLift = 0;
  n.m_dwThink = 0;
}

// The wait lasts until the stand animation next moves on; UpdateWait then sets out again for the
// kept destination.
void TNpcMoves::EnterWait(TNpc& n) {
  n.Stop();
  n.m_byActState = 14;
  n.m_Res.SetAction(NpcRes::kStand, 0);
}

void TNpcMoves::EnterIdle(TNpc& n) {
  if (!n.m_Res.GetImage(NpcRes::kStand1)) return;
  n.Stop();
  n.m_byActState = 1;
  n.m_Res.SetAction(NpcRes::kStand1, 0);
  PlayHere(n, 0);
}

void TNpcMoves::EnterSpecial(TNpc& n) {
  n.Stop();
  n.m_byActState = 13;
  // The special action borrows the jump's phase field: 0 while the animation plays, 1 while its
  // last frame is held.
  n.m_sJumpPhase = 0;
  n.m_Res.SetAction(NpcRes::kSpecial, 0);
}

// ---- Walking ---------------------------------------------------------------------------------------

uint32_t TNpc::FindPath(int x, int y) {
  uint32_t result;
  // Mode 0 uses the step walker alone; any other mode searches a path and has the second try
  // below.
  if (m_byPathFinder == 0) {
    result = static_cast<uint32_t>(m_StepWalker.Start(m_MapX, m_MapY, x, y));
  } else {
    result = static_cast<uint32_t>(m_PathFinder.Find(m_MapX, m_MapY, x, y));
    if (!result) {
      // No way there: the goal moves from the character toward (x, y) until something blocks.
      int gx = m_MapX, gy = m_MapY;
      Map.StepUntilBlocked(gx, gy, Map::GetDirection(m_MapX, m_MapY, x, y) & 7, kMaxGoalSteps);
      const int found = m_PathFinder.Find(m_MapX, m_MapY, gx, gy);
      // The second try counts only if the character's own cell is walkable, whatever the finder
      // returned.
      result = (Map.GetBarrier(m_MapX, m_MapY) & (kTileNoWalk | kTileBlocked)) ? 0 : static_cast<uint32_t>(found);
    }
  }
  m_dwPathResult = result;
  return result;
}

void TNpc::WalkTo(int x, int y) {
  if (IsFinal(m_byActState)) return;
  // The destination is stored before the search because StepPath, UpdateVanish and UpdateWait read
  // it later.
  m_nDestX = x;
  m_nDestY = y;
  if (FindPath(x, y)) TNpcMoves::EnterWalk(*this);
}

void TNpc::RunTo(int x, int y) {
  if (IsFinal(m_byActState)) return;
  m_nDestX = x;
  m_nDestY = y;
  if (FindPath(x, y)) TNpcMoves::EnterRun(*this);
}

int TNpcMoves::WalkStep(TNpc& n, int speed, bool camera) {
  const int dir = n.m_byDir & 7;
  n.m_sOffX = static_cast<int16_t>(n.m_sOffX + kStepX[dir] * speed);
  n.m_sOffY = static_cast<int16_t>(n.m_sOffY + kStepY[dir] * speed);
  // The offset is measured from the tile's centre, and half way to the next tile it changes sign.
  // At speed 3 in direction 0 it grows 3, 6 up to 18, becomes -18 on the new tile and comes back
  // to 0 in six more ticks. Mirroring, rather than subtracting the tile size, makes the walk end
  // on exactly 0 at speeds that do not divide the tile.
  if (Crossed(n.m_sOffX, n.m_sOffY)) {
    MoveToTile(n, n.m_sNextX, n.m_sNextY);
    n.m_sOffX = static_cast<int16_t>(-n.m_sOffX);
    n.m_sOffY = static_cast<int16_t>(-n.m_sOffY);
  }
  if (camera && gc_NpcSet.GetFollowed() == n.m_sIndex) {
    int px = n.m_MapX, py = n.m_MapY;
    Map::TileToPixel(px, py);
    // The added 32 and 16 turn the tile's corner into its centre, the point the camera follows.
    const int follow = Map.GetFollowDir(px + 32 + n.m_sOffX, py + 16 + n.m_sOffY, dir);
    if (follow >= 0) Map.FollowScroll(kStepX[dir] * speed, kStepY[dir] * speed, follow);
  }
  return n.m_sOffX == 0 && n.m_sOffY == 0;
}

void TNpcMoves::UpdateWalk(TNpc& n, bool run) {
  // The body stays where it is until the turn is finished.
  if (n.m_byTurnMode) return;
  n.m_Res.Advance();
  if (!GameTick()) return;
  int speed = run ? 2 * n.m_byWalkSpeed : n.m_byWalkSpeed;
  if (run && n.m_byWalkSpeed == 0) {
    n.m_dwThink = 1;
    return;
  }
  // This holds for running too: walk speed 1 runs at 2 on every second tick, which averages 1 a
  // tick.
  if (n.m_byWalkSpeed == 1) {
    // Speed 1 moves on every second game tick only.
    n.m_bHalfTick ^= 1;
    if (!n.m_bHalfTick) return;
  }
  // Nothing below runs between tiles, so the next StepPath starts from a centred character.
  if (!WalkStep(n, speed, true)) return;
  // Each tile run costs the player another thew; when it cannot be paid, the run stops here on a
  // whole tile.
  if (run && IsPlayer(n) && !UseThew(1)) n.SetStand();
  n.m_dwThink = 1;
}

void TNpc::StepPath() {
  const int state = m_byActState;
  // The states that have a next cell to choose are walking, running and fading out.
  if (state != 2 && state != 3 && state != 16) return;
  if (state == 16 && m_sTarget) {
    // Reappearing near the target: a tile a few free steps from it in a random direction.
    if (const TNpc* t = npcmove::Other(*this, m_sTarget)) {
      for (int i = 0; i < 8; ++i) {
        int x = t->m_MapX, y = t->m_MapY;
        // With an attack radius of 6 the try goes up to 5 steps from the target. The first try
        // that succeeds is taken; if all eight fail, the destination stays as ordered.
        if (Map.StepUntilBlocked(x, y, Random(7), m_byAttackRadius / 2 + 2)) {
          m_nDestX = x;
          m_nDestY = y;
          break;
        }
      }
    }
    // A fading character needs no path: its next cell is the destination itself, and it faces
    // there at once.
    m_sNextX = static_cast<int16_t>(m_nDestX);
    m_sNextY = static_cast<int16_t>(m_nDestY);
    FaceCellNow(m_nDestX, m_nDestY);
    return;
  }
  uint16_t x = 0, y = 0;
  const int more = m_byPathFinder == 0 ? m_StepWalker.Next(&x, &y) : m_PathFinder.Next(&x, &y);
  // An exhausted path is the normal end of a walk, and EndWalk also forgets the target and the
  // pending orders.
  if (!more) return TNpcMoves::EndWalk(*this);
  m_sNextX = static_cast<int16_t>(x);
  m_sNextY = static_cast<int16_t>(y);
  FaceCell(x, y);
  const int dir = Map::GetDirection(m_MapX, m_MapY, x, y) & 7;
  if (npcmove::IsPlayer(*this)) {
    // The player walks through people but never into a wall or off the map.
    if (!Map.InMap(x, y) || (Map.GetBarrier(x, y) & (kTileNoWalk | kTileBlocked))) return SetStand();
  } else if (!Map.TestPass(m_MapX, m_MapY, dir)) {
    return SetStand();
  }
  // The rival check comes last, when the cell is known to be passable, so a wait is not spent on a
  // blocked cell.
  if (TNpcMoves::Contested(*this, x, y, false)) TNpcMoves::EnterWait(*this);
}

// ---- Turning ---------------------------------------------------------------------------------------

void TNpc::FaceCell(int x, int y) {
  // The character's own tile gives no direction, and images with fewer than 8 directions cannot
  // show one.
  if ((x == m_MapX && y == m_MapY) || m_byActState == 20 || m_Res.GetDirections() < 8) return;
  const int goal = Map::GetDirection(m_MapX, m_MapY, x, y) & 7;
  m_byTurnGoal = static_cast<uint8_t>(goal);
  if (goal == m_byDir) {
    m_byTurnMode = 0;
    return;
  }
  // From direction 1 to goal 7 the difference is 6, so mode 1 counts down over 0 to 7 in two
  // steps; from 1 to 3 mode 2 counts up.
  const int d = goal - m_byDir;
  // The shorter way round; exactly four apart, a lower Dir turns by -1.
  if (std::abs(d) >= 4)
    m_byTurnMode = m_byDir < goal ? 1 : 2;
  else
    m_byTurnMode = goal > m_byDir ? 2 : 1;
  m_dwTurnTick = plat::TickMs();
}

void TNpc::FaceCellNow(int x, int y) {
  if ((x == m_MapX && y == m_MapY) || m_byActState == 20 || m_Res.GetDirections() < 8) return;
  // The goal is set along with the direction so that no half-finished turn is left behind.
  m_byDir = m_byTurnGoal = static_cast<uint8_t>(Map::GetDirection(m_MapX, m_MapY, x, y) & 7);
  m_byTurnMode = 0;
}

void TNpc::FaceNpc(int index) {
  const TNpc* o = npcmove::Other(*this, index);
  if (!o) return;
  SetStand();
  FaceCell(o->m_MapX, o->m_MapY);
}

// ---- Straight flights ------------------------------------------------------------------------------

TFlightLine::TFlightLine(const TNpc& n, int x, int y, int speed) : sx(n.m_MapX), sy(n.m_MapY) {
  int ex = x, ey = y;
  Map::TileToPixel(sx, sy);
  Map::TileToPixel(ex, ey);
  // 64-bit values keep the squares, and the products with speed and 1000, from overflowing.
  const int64_t dx = ex - sx, dy = ey - sy;
  const int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  // For dx 96, dy 128 and speed 16 the distance is 160, so the velocity is (9600, 12800) and the
  // count 10. A zero distance leaves everything at 0, which also avoids the division.
  if (d > 0 && speed > 0) {
    vx = static_cast<int>(dx * speed * 1000 / d);
    vy = static_cast<int>(dy * speed * 1000 / d);
    count = d / speed;
  }
}

// The position is worked out from the start for each step, so rounding does not add up: at
// velocity 9600, step 5 lies 48 pixels along. The added 32 and 16 reach the tile's centre.
void TFlightLine::StepTile(int s, int* tx, int* ty) const {
  *tx = sx + vx * s / 1000 + 32;
  *ty = sy + vy * s / 1000 + 16;
  Map::PixelToTile(*tx, *ty);
}

void TFlightLine::Store(TNpc& n, int steps) const {
  n.m_sStepCount = static_cast<int16_t>(steps < 2 ? 0 : steps);
  // The narrowing holds for speeds up to 32, whose velocity is at most 32000.
  n.m_sVelX = static_cast<int16_t>(vx);
  n.m_sVelY = static_cast<int16_t>(vy);
  n.m_sNextX = static_cast<int16_t>(n.m_MapX);
  n.m_sNextY = static_cast<int16_t>(n.m_MapY);
}

int TNpc::PlanFlight(int x, int y, int speed, int traps) {
  // The goal must be entirely free, even of the kind of block that a flight may pass over.
  if (Map.GetBlock(x, y) != 0 || speed < 1) return 0;
  const TFlightLine line(*this, x, y, speed);
  int count = line.count, lastFree = 0;
  for (int s = 1; s <= count; ++s) {
    int tx = 0, ty = 0;
    line.StepTile(s, &tx, &ty);
    char trap[Map::kNameSize];
    // With traps on, the flight is cut short at the first trap tile on its line, so the character
    // comes down on it.
    if (traps && Map.GetTrapScriptAt(tx, ty, trap)) {
      count = s;
      break;
    }
    // A block with bit 0x20 may be flown over but does not count as a landing place. If step 6 is
    // free, 7 and 8 have the bit and 9 is a wall, the flight ends at step 6.
    const int block = Map.GetBlock(tx, ty);
    if (block == 0) {
      lastFree = s;
    } else if (!(block & 0x20)) {
      count = lastFree;  // a wall: down on the last free step
      break;
    }
  }
  line.Store(*this, count);
  return 1;
}

int TNpc::FlightStep(int lift) {
  if (!GameTick()) return 0;
  if (m_sStep <= m_sStepCount) {
    // During a flight m_sNextX and m_sNextY hold the start cell, not the next one; each position
    // is the start plus velocity times step.
    int px = m_sNextX, py = m_sNextY;
    Map::TileToPixel(px, py);
    px += m_sVelX * m_sStep / 1000;
    py += m_sVelY * m_sStep / 1000;
    int tx = px + 32, ty = py + 16;
    Map::PixelToTile(tx, ty);
    TNpcMoves::MoveToTile(*this, tx, ty);
    int cx = tx, cy = ty;
    Map::TileToPixel(cx, cy);
    // The tile changes as the body crosses it, and the offset keeps the drawn position on the
    // line.
    m_sOffX = static_cast<int16_t>(px - cx);
    m_sOffY = static_cast<int16_t>(py - cy);
    ++m_sStep;
    m_sLift = static_cast<int16_t>(m_sLift + (m_sStep < m_sStepCount / 2 ? -lift : lift));
    if (gc_NpcSet.GetFollowed() == m_sIndex) FollowFlight(m_sVelX / 1000, m_sVelY / 1000);
  }
  // A plan with no steps lands here on its first tick, since step 1 is already past a count of 0.
  if (m_sStep <= m_sStepCount) return 0;
  // Landing clears whatever offset and lift the steps left, so the character stands exactly on its
  // tile.
  m_sOffX = m_sOffY = 0;
  m_sLift = 0;
  return 1;
}

namespace {

// What a plan writes, kept so that a flight that does not start leaves the walk as it was.
struct FlightFields {
  int16_t nextX, nextY, count, velX, velY;
  explicit FlightFields(const TNpc& n)
      : nextX(n.m_sNextX), nextY(n.m_sNextY), count(n.m_sStepCount), velX(n.m_sVelX), velY(n.m_sVelY) {}
  void Restore(TNpc& n) const {
    n.m_sNextX = nextX, n.m_sNextY = nextY, n.m_sStepCount = count, n.m_sVelX = velX, n.m_sVelY = velY;
  }
};

// A flight's destination (a step short of (x, y) for speed 0) and its plan; false when the order
// is ignored (a final state, the same destination again) or the goal blocks.
bool PlanFlightTo(TNpc& n, int x, int y, int traps) {
  if (IsFinal(n.m_byActState) || (x == n.m_nDestX && y == n.m_nDestY)) return false;
  n.m_nDestX = x;
  n.m_nDestY = y;
  if (n.m_byWalkSpeed == 0) Map::StepBack(n.m_nDestX, n.m_nDestY, n.m_byDir & 7, 1);
  return n.PlanFlight(n.m_nDestX, n.m_nDestY, kFlightSpeed, traps) != 0;
}

}  // namespace

void TNpc::JumpTo(int x, int y) {
  // PlanFlight overwrites m_sNextX and m_sNextY, which a walk in progress is still heading for, so
  // they are saved first.
  const FlightFields before(*this);
  // No restore is needed here, because PlanFlight stores its line only when it succeeds.
  if (!PlanFlightTo(*this, x, y, 1)) return;
  FaceCell(m_nDestX, m_nDestY);
  // UseThew is tested last, so a jump refused for another reason costs the player nothing.
  if (!m_Res.GetImage(NpcRes::kJump) || m_byActState == 4 || (IsPlayer(*this) && !UseThew(kJumpThew))) {
    before.Restore(*this);
    return;
  }
  Stop();
  m_sJumpPhase = 0;
  m_byActState = 4;
  m_Res.SetAction(NpcRes::kJump, 0);
  TNpcMoves::PlayHere(*this, 0);
}

void TNpc::HopTo(int x, int y) {
  const FlightFields before(*this);
  if (!PlanFlightTo(*this, x, y, 0)) return;
  // The direction is set at once because UpdateHop does not move while a turn is running.
  FaceCellNow(m_nDestX, m_nDestY);
  if (!m_Res.GetImage(NpcRes::kRun) || m_byActState == 29) {
    before.Restore(*this);
    return;
  }
  Stop();
  m_byActState = 29;
  // A character already showing the run image keeps its frame instead of starting the animation
  // over.
  if (m_Res.GetSlot() != NpcRes::kRun) m_Res.SetAction(NpcRes::kRun, 0);
  if (!IsPlayer(*this) && Random(10) < 2) TNpcMoves::PlayHere(*this, 0);
  // A hop has no take-off phase, so its first step is set here; a jump does this in UpdateJump.
  m_sStep = 1;
}

// A jump has three phases: the take-off frames on the ground, the flight, and the rest of the
// animation after landing.
void TNpcMoves::UpdateJump(TNpc& n) {
  switch (n.m_sJumpPhase) {
    case 0:
      n.m_Res.Advance();
      if (n.m_Res.GetFrame() >= kJumpTakeOffFrame) {
        // The line is anchored to the tile held at the moment of take-off.
        n.m_sNextX = static_cast<int16_t>(n.m_MapX);
        n.m_sNextY = static_cast<int16_t>(n.m_MapY);
        n.m_sStep = 1;
        n.m_sJumpPhase = 1;
      }
      break;
    case 1:
      n.m_Res.Advance();
      if (n.FlightStep(kJumpLift)) n.m_sJumpPhase = 2;
      break;
    default:
      if (n.m_Res.Advance() && n.m_Res.GetFrame() == 0) {
        n.SetStand();
        n.m_dwThink = 1;
      }
      break;
  }
}

void TNpcMoves::UpdateHop(TNpc& n) {
  if (n.m_byTurnMode) return;
  n.m_Res.Advance();
  // A character that already stands or is in a final state is left alone, since SetStand would
  // pull it out of that state.
  if (!n.FlightStep(kHopLift) || n.m_byActState == 0 || IsFinal(n.m_byActState)) return;
  n.SetStand();
  n.m_dwThink = 1;
}

// ---- Standing, idling, waiting, vanishing ---------------------------------------------------------

void TNpcMoves::UpdateStand(TNpc& n) {
  if (!n.m_Res.Advance()) return;
  // Idling starts only outside a fight and when the stand animation is back at its first frame, so
  // it does not cut the cycle short.
  if (!n.m_dwFight && n.m_Res.GetFrame() == 0 && Random(100) < 20) EnterIdle(n);
  n.m_dwThink = 1;
}

void TNpcMoves::UpdateIdle(TNpc& n) {
  if (!n.m_Res.Advance()) return;
  if (n.m_Res.GetFrame() == 0) {
    n.SetStand();
    n.m_dwThink = 1;
  }
  // Kind 2 thinks again only when the idle animation is over; other kinds think at each new frame.
  if (n.m_byKind != 2) n.m_dwThink = 1;
}

void TNpcMoves::UpdateWait(TNpc& n) {
  if (!n.m_Res.Advance()) return;
  // WalkTo searches again from the current tile, so the new path can take account of what changed
  // during the wait.
  n.WalkTo(n.m_nDestX, n.m_nDestY);
  n.m_dwThink = 1;
}

void TNpcMoves::UpdateVanish(TNpc& n) {
  // The character keeps its old tile until the fade is complete, then changes tile while it is
  // unseen.
  if (!n.m_Res.AdvanceFade()) return;
  n.TakeOffTile();
  n.m_byActState = 18;
  n.m_Res.SetAction(NpcRes::kFadeIn, 0);
  n.m_sOffX = n.m_sOffY = 0;
  MoveToTile(n, n.m_nDestX, n.m_nDestY);
}

void TNpcMoves::UpdateReappear(TNpc& n) {
  if (n.m_Res.AdvanceFade()) n.SetStand();
}

// ---- Slides and the special action -----------------------------------------------------------------

void TNpc::Slide(int dir, int y) {
  if (m_byActState == 31 || IsFinal(m_byActState)) return;
  // For a direction of -1 the second argument is handed to HurtSlide; in a plain slide it is not
  // used.
  if (dir == -1) return HurtSlide(y, NpcRes::kStand);
  if (dir < 0 || dir > 7 || !m_Res.GetImage(NpcRes::kStand)) return;
  Stop();
  // The turn goal carries the slide's direction, so the character can slide one way while m_byDir
  // faces another. UpdateSlide sets it back to m_byDir at the end.
  m_byTurnGoal = static_cast<uint8_t>(dir);
  m_byActState = 31;
  m_Res.SetAction(NpcRes::kStand, 0);
  m_bySlideSpeed = kSlideSpeed;
  m_sStep = 0;
  m_dwThink = 0;
}

void TNpcMoves::UpdateSlide(TNpc& n) {
  n.m_Res.Advance();
  const int dir = n.m_byTurnGoal & 7;
  n.m_sOffX = static_cast<int16_t>(n.m_sOffX + kStepX[dir] * n.m_bySlideSpeed);
  n.m_sOffY = static_cast<int16_t>(n.m_sOffY + kStepY[dir] * n.m_bySlideSpeed);
  if (Crossed(n.m_sOffX, n.m_sOffY)) {
    int x = n.m_MapX, y = n.m_MapY;
    // A slide has no planned next cell, so the neighbour is worked out at the crossing.
    Map::Step(x, y, dir);
    MoveToTile(n, x, y);
    n.m_sOffX = static_cast<int16_t>(-n.m_sOffX);
    n.m_sOffY = static_cast<int16_t>(-n.m_sOffY);
  }
  // The slide covers one tile and ends when the mirrored offsets are back at 0, as in WalkStep.
  if (n.m_sOffX || n.m_sOffY) return;
  n.SetStand();
  n.m_dwThink = 1;
  n.m_byTurnGoal = n.m_byDir;
}

int TNpc::SetActionFile(int slot, const char* file) { return m_Res.LoadActionFile(slot, file); }

void TNpc::DoSpecialAction(const char* file) {
  // If the file does not load, the current action goes on untouched.
  if (!SetActionFile(NpcRes::kSpecial, file)) return;
  TNpcMoves::EnterSpecial(*this);
  m_dwThink = 0;
}

void TNpcMoves::UpdateSpecial(TNpc& n) {
  if (n.m_sJumpPhase == 0) {
    if (n.m_Res.Advance() && n.m_Res.GetFrame() == 0) {
      // The last frame is held from now on.
      n.m_Res.SetFrame(n.m_Res.GetFrames() - 1);
      // m_dwKillTick serves here as the start of the hold.
      n.m_dwKillTick = plat::TickMs();
      n.m_sJumpPhase = 1;
    }
    return;
  }
  // Both must be met: more than 500 ms have passed and m_dwHoldSpecial is 0, so a set flag holds
  // the frame for as long as it stays set.
  if (plat::TickMs() - n.m_dwKillTick <= kSpecialHoldMs || n.m_dwHoldSpecial) return;
  n.m_Res.ReleaseSlot(NpcRes::kSpecial);
  n.SetStand();
}

// ---- The duel step ---------------------------------------------------------------------------------

void TNpc::OrderDuelStep(int x, int y) { SetCommand(21, x, y, 0); }

void TNpc::DuelStepTo(int x, int y) {
  m_nDestX = x;
  m_nDestY = y;
  TDetourWalker* w = gc_Duel.WalkerOf(m_sIndex);
  // The walker is restarted before the state is checked, so a character already in the duel step
  // changes course without restarting its animation.
  if (!w || !w->Start(m_MapX, m_MapY, x, y)) return;
  if (m_byActState == 21 || !m_Res.GetImage(NpcRes::kRun)) return;
  Stop();
  m_byActState = 21;
  m_Res.SetAction(NpcRes::kRun, 0);
  TNpcMoves::PlayHere(*this, 0);
}

void TNpcMoves::DuelThink(TNpc& n) {
  const int state = n.m_byActState;
  // This is the duel's counterpart of StepPath, taking its cells from the fighter's detour walker
  // instead of the character's own finders.
  if (state != 2 && state != 3 && state != 21) return;
  TDetourWalker* w = gc_Duel.WalkerOf(n.m_sIndex);
  uint16_t x = 0, y = 0;
  if (!w || !w->Next(&x, &y)) return EndWalk(n);
  n.m_sNextX = static_cast<int16_t>(x);
  n.m_sNextY = static_cast<int16_t>(y);
  n.FaceCell(x, y);
  if (!IsPlayer(n) && !Map.TestPass(n.m_MapX, n.m_MapY, Map::GetDirection(n.m_MapX, n.m_MapY, x, y) & 7)) {
    DebugLog("\nif (!Map.TestPass(m_MapX,m_MapY,m_byDir))\n");
    return n.SetStand();
  }
  // The duel flag makes neighbours in the duel step count as rivals, along with those walking or
  // running.
  if (Contested(n, x, y, true)) EnterWait(n);
}

void TNpcMoves::UpdateDuelStep(TNpc& n) {
  if (n.m_byTurnMode) return;
  n.m_Res.Advance();
  if (!GameTick()) return;
  // Walk speed 0 moves at 1 here instead of vanishing, and the false leaves the camera alone.
  if (WalkStep(n, n.m_byWalkSpeed ? n.m_byWalkSpeed : 1, false)) n.m_dwThink = 1;
}
