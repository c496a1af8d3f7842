// The reactions to a hit (hurt, defend, hurt slide, stun), death and its script, and the end of
// a status effect. The thrown-back flight is with the combat states' update.
#include <cstring>

#include "characters/combat/combat.h"
#include "characters/move/movehelpers.h"
#include "characters/npc/npc.h"
#include "engine/effects/effectimage.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/script/deathscript.h"
#include "platform/system.h"
#include "screens/hud/column.h"
#include "world/goods/goodskind.h"

// One pair serves all characters: Stun writes the start, and its callers write the length after
// it.
uint32_t g_dwStunStart = 0, g_dwStunLength = 0;

namespace {

// Turns a hit's direction round, so that the victim faces where the hit came from: 2 gives 6.
constexpr uint8_t kOpposite[8] = {4, 5, 6, 7, 0, 1, 2, 3};

}  // namespace

void TNpc::ClearEffect(int k) {
  if (k >= 1 && k <= 4) {
    const int slot = k - 1;
    // Effect k sits in slot k - 1 with bit 2 << slot, so k 3 clears bit 8 and slot 2.
    m_byState &= static_cast<uint8_t>(~(2u << slot));
    m_nEffectElapsed[slot] = 0;
    m_nEffectLength[slot] = 0;
    m_nEffectAmount[slot] = 0;
    if (k == 2 && (m_byKind == 3 || m_byKind == 5)) TintColumnLifeBar(m_sIndex, 255, 255, 255);
  } else if (k == 5) {
    g_dwStunStart = plat::TickMs();
    SetStand();
  }
}

void TNpc::Hurt(int forced) {
  // A slow that is the only effect blocks even a forced hurt; together with another effect it does
  // not.
  if (m_byState == kEffectSlow) return;
  if (!forced && (m_byActState == 10 || m_byActState == 20 || m_byActState == 9)) return;
  // Tested before Stop, so a character without this image carries on undisturbed.
  if (!m_Res.GetImage(NpcRes::kHurt)) return;
  Stop();
  m_byActState = 10;
  m_Res.SetAction(NpcRes::kHurt, 0);
  PlayNpcSound(*this, 0);
  m_byIcon = 1;
  m_sIconFrame = 0;
  m_Res.SetTrail(0);
}

void TNpc::Defend(int dir) {
  if (m_byActState == 11 || m_byActState == 9) return;
  if (!m_Res.GetImage(NpcRes::kDefend)) return;
  Stop();
  m_byDir = kOpposite[HitDirToNpcDir(dir)];
  m_byActState = 11;
  m_Res.SetAction(NpcRes::kDefend, 0);
  PlayNpcSound(*this, 0);
  // Drops the release of an attack that the defence broke off.
  m_dwHitPending = 0;
  m_dwThink = 0;
  m_byIcon = 2;
  m_sIconFrame = 0;
  m_Res.SetTrail(0);
}

void TNpc::HurtSlide(int dir, int slot) {
  if (m_byActState == 20 || m_byActState == 9) return;
  m_dwSlideStopped = 0;
  if (!m_Res.GetImage(slot)) {
    // Without the image the odd kinds do not slide, while the even kinds slide in their standing
    // image.
    if (m_byKind % 2 == 1) return;
    slot = NpcRes::kStand;
    if (!m_Res.GetImage(slot)) return;
  }
  Stop();
  dir = HitDirToNpcDir(dir);
  m_byDir = kOpposite[dir > 7 ? 0 : dir];
  m_byActState = 20;
  m_Res.SetAction(slot, 0);
  // UpdateHurtSlide lowers this speed by steps of 2 and pushes the body backwards for at most two
  // tiles.
  m_bySlideSpeed = 8;
  m_byTilesSlid = 0;
  PlayNpcSound(*this, 0);
  m_dwThink = 0;
  m_byTurnMode = 0;
  m_Res.SetTrail(0);
  if (slot == NpcRes::kHurt + 1) {
    m_byIcon = 8;
    m_sIconFrame = 0;
  }
}

void TNpc::Stun() {
  // A second stun does not restart the time of a running one.
  if (m_byActState == 19) return;
  Stop();
  m_byActState = 19;
  m_Res.SetAction(NpcRes::kStand, 0);
  g_dwStunStart = plat::TickMs();
  m_dwThink = 0;
  m_sStunFrame = 0;
  gc_SpecialImage.PlaySoundAt(0, m_MapX, m_MapY);
  m_Res.SetTrail(0);
}

void TNpc::RunDeathScript() {
  if (!m_szDeathScript[0]) return;
  ::RunDeathScript(m_sIndex, m_szDeathScript);
  // Cleared after the call, which reads this same buffer; a second death call then runs nothing.
  // The player's character keeps its script.
  if (m_byKind != 3) m_szDeathScript[0] = 0;
}

void TNpc::Die() {
  // State 27 is let through, because a delayed death ends here.
  if (m_byActState == 12 || m_byActState == 24) return;
  m_byState = 0;
  RunDeathScript();
  gc_Game.ClearEnemy(m_sIndex);
  // In a duel no body is left: the goods go to the duel as its prize and the character leaves at
  // once.
  if (g_dwDuelMode) {
    // A drop level becomes the goods it draws, as on a body left on the map.
    if (m_sGoods < 0) m_sGoods = static_cast<int16_t>(gc_GoodsKindList.PickRandomId(-m_sGoods, 0));
    if (m_sGoods > 0) gc_Duel.SetPrize(m_sGoods);
    if (m_byKind == 3)
      PlaceAt(0, 0);
    else
      Remove();
    return;
  }
  if (m_Res.GetImage(NpcRes::kDeath)) {
    Stop();
    // UpdateFightState leaves the body when this animation comes round to frame 0.
    m_byActState = 12;
    m_Res.SetAction(NpcRes::kDeath, 0);
    PlayNpcSound(*this, 0);
    m_dwThink = 0;
  }
  m_dwHoldSpecial = 0;
}

// Stands for a second in state 27, in which BeHit and the effects pass it by, until
// UpdateFightState calls Die.
void TNpc::DieLater() {
  if (m_byActState == 12 || m_byActState == 24 || m_byActState == 27) return;
  Stop();
  m_byActState = 27;
  m_Res.SetAction(NpcRes::kStand, 0);
  m_dwDieTick = plat::TickMs();
  m_dwThink = 0;
}
