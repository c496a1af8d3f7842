// Orders: the pending order run at the next think, and the orders the AI, the player and scripts
// give toward other characters, wander points, objects and goods.
#include "characters/move/moves.h"
#include "engine/effects/effectimage.h"
#include "engine/shell/debuglog.h"
#include "world/goods/goodslist.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

using npcmove::IsFinal;
using npcmove::IsPlayer;

namespace {

constexpr int kStunImage = 0;
constexpr int kPartnerGap = 2;  // tiles a partner keeps from the player it goes to
// Matches the eight entries of m_FixedPos, so an index taken modulo this stays inside the array.
constexpr int kWanderPoints = 8;

}  // namespace

// The order is copied and cleared before it is carried out, so an order set by the action itself
// stays pending for the next think instead of being wiped. A character in a final state loses its
// order, and a number without a case is dropped.
void TNpc::DoCommand() {
  const TNpcOrder o = m_Order;
  m_Order.nOrder = -1;
  if (o.nOrder == -1 || IsFinal(m_byActState)) return;
  // The stun's sound is stopped for every order that gets this far, even if the action then does
  // not start.
  if (m_byActState == 19) gc_SpecialImage.StopSound(kStunImage);
  const int x = o.nX, y = o.nY;
  switch (o.nOrder) {
    case 0: return SetStand();
    case 2: return WalkTo(x, y);
    case 3: return RunTo(x, y);
    case 4: return JumpTo(x, y);
    case 5:
      m_nDestX = x, m_nDestY = y;
      FaceCell(x, y);
      return BeginAttack();
    case 9:
      m_nDestX = x, m_nDestY = y;
      FaceCell(x, y);
      return CastSpinMagic(o.wParam);
    case 12: return Die();
    case 16:
      m_nDestX = x, m_nDestY = y;
      FaceCellNow(x, y);
      return TNpcMoves::EnterVanish(*this);
    case 19: return Stun();
    case 21: return DuelStepTo(x, y);
    case 22:
      m_nDestX = x, m_nDestY = y;
      FaceCellNow(x, y);
      return AttackSlot0();
    case 25: FaceCell(x, y); return SecondAttack();
    case 26: return CastMagic();
    case 29: return HopTo(x, y);
    case 31: return Slide(x, y);
  }
}

// Without an attack picture the state stays as it was. The pending hit set last is what a
// spawner's Spawn waits for before it puts a creature down.
void TNpc::AttackSlot0() {
  if (!m_Res.GetImage(NpcRes::kAttack)) return;
  m_byActState = 5;
  Stop();
  m_Res.SetAction(NpcRes::kAttack, 0);
  m_dwHitPending = 1;
}

void TNpc::MoveToNpc(int index, int run) {
  const TNpc* o = npcmove::Other(*this, index);
  if (!o) return;
  int x = o->m_MapX, y = o->m_MapY;
  if (m_byKind == 5 && IsPlayer(*o)) {
    // A partner stops short of the player, on the line from the player toward it.
    Map::StepN(x, y, Map::GetDirection(o->m_MapX, o->m_MapY, m_MapX, m_MapY) & 7, kPartnerGap);
  }
  // Speed 0 is tested before running, so such a character gets order 16 even when asked to run.
  if (m_byWalkSpeed == 0) return SetCommand(16, x, y, 0);
  if (run && m_Res.GetImage(NpcRes::kRun)) return SetCommand(3, x, y, 0);
  if (run && m_byKind == 5) {
    // A partner without running pictures keeps up by walking twice as fast as the player.
    for (int i = 1; i < kCount; ++i) {
      if (g_Npc[i].IsLive() && IsPlayer(g_Npc[i])) {
        m_byWalkSpeed = static_cast<uint8_t>(2 * g_Npc[i].m_byWalkSpeed);
        break;
      }
    }
  }
  SetCommand(2, x, y, 0);
}

// Each axis is stretched by factor: at x 10 with the other at x 7 and factor 2, the goal is 10 + 3
// * 2 = 16. After a path search that found nothing it gives no order and returns 0.
int TNpc::MoveAwayFrom(int index, int factor) {
  const TNpc* o = npcmove::Other(*this, index);
  if (!o || m_dwPathResult == 0) return 0;
  const int x = m_MapX + (m_MapX - o->m_MapX) * factor, y = m_MapY + (m_MapY - o->m_MapY) * factor;
  const bool runs = m_Res.GetImage(NpcRes::kRun) != 0;
  if (m_byKind == 6)
    SetCommand(runs ? 29 : 2, x, y, 0);
  else
    SetCommand(m_byWalkSpeed == 0 ? 16 : runs ? 3 : 2, x, y, 0);
  return 1;
}

// The tile is read now, so the order does not follow the other character if it moves before the
// next think.
void TNpc::OrderToNpc(int index, int order) {
  const TNpc* o = npcmove::Other(*this, index);
  if (!o) return;
  SetCommand(order, o->m_MapX, o->m_MapY, 0);
  if (IsPlayer(*this)) m_sTarget = 0;
}

void TNpc::WanderStep() {
  if (Random(100) >= 6) return;
  const TMapPoint p = m_FixedPos[m_byWanderPoint % kWanderPoints];
  // An end mark gives no order this time; the next call that passes the chance starts again at the
  // first point.
  if (p.x == 0) {
    m_byWanderPoint = 0;
    return;
  }
  const int order = m_byKind == 6 && Random(2) == 1 ? 29 : 2;
  SetCommand(order, p.x, p.y, 0);
  m_byWanderPoint = static_cast<uint8_t>((m_byWanderPoint + 1) % kWanderPoints);
  // Four draws in ten (6 to 9) also give back one life, up to the maximum.
  if (!IsPlayer(*this) && Random(10) > 5 && m_nLife < m_nLifeMax) ++m_nLife;
}

void TNpc::HopToObject(int object) {
  const TObj* o = gc_ObjSet.GetLive(object);
  if (!o) return;
  const int dx = Random(5) - 2;
  const int dy = Random(5) - 2;
  SetCommand(29, o->GetMapX() + dx, o->GetMapY() + dy, 0);
}

// Null or empty goods return 0 and leave the pending order alone. Otherwise the slot is remembered
// beside the order, to be picked up when the walk ends.
int TNpc::GoToGoods(const TGoodsItem* item) {
  if (!item || item->IsEmpty()) return 0;
  SetCommand(m_Res.GetImage(NpcRes::kRun) ? 3 : 2, item->MapX, item->MapY, 0);
  m_wPickGoods = item->Slot;
  return 1;
}
