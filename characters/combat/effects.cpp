// The status effects a magic hit lays on a character (slow, poison, attack and defence lowered)
// and their course on the game tick.
#include <algorithm>

#include "characters/combat/combat.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/effects/effectimage.h"
#include "engine/shell/debuglog.h"
#include "game/play/game.h"
#include "platform/system.h"
#include "screens/hud/column.h"

namespace {

constexpr int kWeakImage = 5;  // the special image of a lowered defence

// Takes resistance/255 off a value: 300 at resistance 51 leaves 240, and resistance 255 leaves 0.
int32_t Resisted(int32_t v, uint8_t resistance) { return v - v * resistance / 255; }

// Kinds 3 and 5 have their column life bar coloured; for other kinds the call does nothing.
void Tint(const TNpc& n, uint8_t r, uint8_t g, uint8_t b) {
  if (n.m_byKind == 3 || n.m_byKind == 5) TintColumnLifeBar(n.m_sIndex, r, g, b);
}

// Effect lengths and intervals are counted in these updates, so no effect time passes on a call
// without one due.
bool GameTick() { return gc_Game.m_bUpdateDue != 0; }

// The lowered amount and length of attack or defence from the base value: weak characters lose
// (10 - min(m + 1, 9)) tenths for twice as long, others (10 - min(m, 9)) tenths less their
// resistance. m comes back one higher for a weak character.
void Lower(int32_t& m, int32_t base, int32_t lengthBase, uint8_t resistance, bool weak, int32_t& amount,
           int32_t& length) {
  // With m 3 and base 200 a weak character loses 6 tenths, 120, and m becomes 4. Others lose 7
  // tenths, 140, which resistance 51 cuts to 112. A negative m would give more than ten tenths, so
  // the amount is capped at the base.
  if (weak) {
    m = std::min(m + 1, 9);
    length = 2 * lengthBase;
    amount = std::min((10 - m) * base / 10, base);
  } else {
    length = Resisted(lengthBase, resistance);
    amount = std::min(Resisted((10 - std::min(m, 9)) * base / 10, resistance), base);
  }
}

}  // namespace

// Lays the effects named in bits on the character after one hit roll shared by them all. An effect
// already running is not renewed, and a resistance of 255 shuts its kind out. TickEffects then
// runs the counts set here.
void TNpc::ApplyEffects(uint32_t bits, uint32_t second, int32_t m, int32_t a, int32_t lengthBase,
                        int16_t intervalBase) {
  (void)second;
  if (bits == 0) return;
  // A base of 1000 gives a length of 30 updates.
  const int32_t D = lengthBase * 3 / 100;
  // A base of 100 gives an interval of 4; below 25 it is held at 1.
  const int32_t I = intervalBase >= 25 ? intervalBase / 25 : 1;
  // Kind 7, the even kinds and characters in death (12), thrown back (24) or waiting to die (27)
  // take no effect.
  if (m_byKind == 7 || m_byKind % 2 == 0 || m_byActState == 12 || m_byActState == 24 || m_byActState == 27) return;
  const bool validAttacker = a >= 1 && a < kCount && g_Npc[a].IsLive();
  const int16_t attEvade = validAttacker ? g_Npc[a].m_sEvade : 0;
  if (Random(100) > HitChance(attEvade, m_sEvade)) return;

  if ((bits & kEffectSlow) && !(m_byState & kEffectSlow) && m_byDefendIce < 255) {
    m_byState |= kEffectSlow;
    m_nEffectElapsed[0] = 0;
    m_nEffectAmount[0] = 0;
    int32_t length, interval;
    if (!(m_wDefendSpecialSub & kEffectSlow)) {
      length = Resisted(D, m_byDefendIce);
      interval = Resisted(I, m_byDefendIce);
    } else {
      length = 2 * D;
      interval = 4 * I;
    }
    // A base length under 34 makes D 0, and such a slow is taken back at once.
    if (length <= 0 || interval <= 0) {
      m_byState &= static_cast<uint8_t>(~kEffectSlow);
      m_nEffectLength[0] = 0;
      m_sEffectInterval[0] = 0;
    } else {
      m_nEffectLength[0] = length;
      m_sEffectInterval[0] = static_cast<int16_t>(std::min(interval, 32767));
      m_nEffectElapsed[0] = 1;
    }
  }
  if ((bits & kEffectPoison) && !(m_byState & kEffectPoison) && m_byDefendPoison < 255) {
    m_nEffectElapsed[1] = 0;
    m_byState |= kEffectPoison;
    // The amount is a percentage of the life left, taken every 40 updates; a weak character pays
    // four times as much every 20.
    if (!(m_wDefendSpecialSub & kEffectPoison)) {
      m_sEffectInterval[1] = 40;
      m_nEffectLength[1] = Resisted(D, m_byDefendPoison);
      m_nEffectAmount[1] = Resisted(m, m_byDefendPoison);
    } else {
      m_sEffectInterval[1] = 20;
      m_nEffectLength[1] = 2 * D;
      m_nEffectAmount[1] = 4 * m;
    }
    if (m_nEffectAmount[1] < 0) {
      m_byState &= static_cast<uint8_t>(~kEffectPoison);
      m_nEffectAmount[1] = m_nEffectLength[1] = 0;
    } else {
      Tint(*this, 0, 255, 0);
    }
  }
  if ((bits & kEffectAttackDown) && !(m_byState & kEffectAttackDown) && m_byDefendFire < 255) {
    m_nEffectElapsed[2] = 0;
    m_byState |= kEffectAttackDown;
    const int32_t base = m_byKind == 3 ? gc_Player.GetAttackWithoutWeapon() : m_nAttack;
    Lower(m, base, D, m_byDefendFire, m_wDefendSpecialSub & kEffectAttackDown, m_nEffectAmount[2], m_nEffectLength[2]);
    // Both attack values fall by the same stored amount, and TickEffects adds that amount back to
    // both.
    m_nAttack -= m_nEffectAmount[2];
    m_Attack[0].nAttack -= m_nEffectAmount[2];
  }
  if ((bits & kEffectDefendDown) && !(m_byState & kEffectDefendDown) && m_byDefendLighting < 255) {
    m_sWeakFrame = 0;
    m_dwEffectTicks[0] = plat::TickMs();
    m_nEffectElapsed[3] = 0;
    m_byState |= kEffectDefendDown;
    const int32_t base = m_byKind == 3 ? gc_Player.GetDefendWithoutEquip() : m_nDefend;
    // When the same hit has just lowered a weak character's attack, m can already be one higher
    // here, which makes this loss a tenth smaller.
    Lower(m, base, D, m_byDefendLighting, m_wDefendSpecialSub & kEffectDefendDown, m_nEffectAmount[3],
          m_nEffectLength[3]);
    m_nDefend -= m_nEffectAmount[3];
  }
  if (validAttacker && ((m_wSpecialKind & kSpecialProvoke) || m_byRelation + g_Npc[a].m_byRelation == 1)) Provoke(a);
}

// Returns true on the calls a slowed character should skip. Each effect tests its end before it
// counts, so it ends on the call after its count has reached the length.
bool TNpc::TickEffects() {
  if (m_byState == 0 || m_byActState == 12 || m_byActState == 24 || m_byActState == 27) return false;
  const bool tick = GameTick();
  bool skip = false;
  if (m_byState & kEffectSlow) {
    if (m_nEffectElapsed[0] < m_nEffectLength[0]) {
      if (tick) ++m_nEffectElapsed[0];
      // With interval 4 the counts 2 and 3 answer true and 4 answers false; interval 1 never
      // skips.
      skip = m_sEffectInterval[0] <= 0 || m_nEffectElapsed[0] % m_sEffectInterval[0] != 0;
    } else {
      m_byState &= static_cast<uint8_t>(~kEffectSlow);
      m_nEffectElapsed[0] = 0;
    }
  }
  if (m_byState & kEffectPoison) {
    if (m_nEffectElapsed[1] >= m_nEffectLength[1]) {
      m_byState &= static_cast<uint8_t>(~kEffectPoison);
      m_nEffectElapsed[1] = 0;
      Tint(*this, 255, 255, 255);
    } else if (tick) {
      ++m_nEffectElapsed[1];
      // The loss follows the life left: 10 percent of 200 takes 20, the next time 18. The product
      // is formed in 64 bits so that it cannot overflow. If the loss kills, Die clears m_byState
      // and the blocks below find nothing to do.
      if (m_sEffectInterval[1] > 0 && m_nEffectElapsed[1] % m_sEffectInterval[1] == 0)
        TakeDirectDamage(static_cast<int32_t>(int64_t{m_nEffectAmount[1]} * m_nLife / 100));
    }
  }
  if (m_byState & kEffectAttackDown) {
    if (m_nEffectElapsed[2] >= m_nEffectLength[2]) {
      m_byState &= static_cast<uint8_t>(~kEffectAttackDown);
      m_nEffectElapsed[2] = 0;
      m_nAttack += m_nEffectAmount[2];
      m_Attack[0].nAttack += m_nEffectAmount[2];
    } else if (tick) {
      ++m_nEffectElapsed[2];
    }
  }
  if (m_byState & kEffectDefendDown) {
    if (m_nEffectElapsed[3] >= m_nEffectLength[3]) {
      m_byState &= static_cast<uint8_t>(~kEffectDefendDown);
      m_nEffectElapsed[3] = 0;
      m_nDefend += m_nEffectAmount[3];
    } else {
      if (tick) ++m_nEffectElapsed[3];
      // The weakness image over the head, on its own clock.
      gc_SpecialImage.PlaySoundAt(kWeakImage, m_MapX, m_MapY);
      // A result of -2 starts the image again; other negative results keep the current frame.
      const int frame = gc_SpecialImage.NextFrame(kWeakImage, m_sWeakFrame, &m_dwEffectTicks[0]);
      if (frame == -2)
        m_sWeakFrame = 0;
      else if (frame >= 0)
        m_sWeakFrame = static_cast<int16_t>(frame);
    }
  }
  return skip;
}
