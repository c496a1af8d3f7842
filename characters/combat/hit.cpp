// Hits and damage: the hit chance, the attacker's kind against the victim's defences, the
// elements, reflection, the mana shield, stealing, the reaction a hit draws and kill credit.
#include <algorithm>
#include <cstdio>

#include "characters/combat/combat.h"
#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "game/duel/duel.h"
#include "platform/system.h"
#include "screens/hud/partnercolumn.h"
#include "world/map/map.h"

namespace {

constexpr uint32_t kMsgStateChanged = 1002;

// Slot 0 is not a character here, so an attacker index of 0 means there is none.
bool ValidIndex(int i) { return i >= 1 && i < TNpc::kCount; }

// Null for an index out of range and for a character no longer live, so each use of an attacker
// has to test it.
TNpc* Attacker(int a) { return ValidIndex(a) && g_Npc[a].IsLive() ? &g_Npc[a] : nullptr; }

// Relations 0 and 1 oppose each other; two equal relations never do.
bool Hostile(const TNpc& x, const TNpc& y) { return x.m_byRelation + y.m_byRelation == 1; }

int32_t Resist(int32_t d, uint8_t resistance) { return d - resistance * d / 255; }

// The mana shield takes a third of the damage from Mana, and what Mana cannot pay from Life; it
// ends when Mana runs out. Without it Life pays, with a floating number and a white flash.
void LoseLife(TNpc& n, int32_t d, bool number, bool flash) {
  // With damage 90 and Mana 20 the shield charges 30: Mana pays 20, Life the missing 10, and the
  // shield ends. Life can fall below zero here; the callers set it back to 0.
  if (n.m_dwManaShield) {
    n.m_nMana -= d / 3;
    if (n.m_nMana < 0) {
      n.m_nLife += n.m_nMana;
      n.AddFloatNumber(-n.m_nMana);
      n.m_nMana = 0;
      n.m_dwManaShield = 0;
    }
    return;
  }
  n.m_nLife -= d;
  if (number) n.AddFloatNumber(d);
  // A flash still running is not started again.
  if (flash && n.m_sFlash <= 0) n.m_sFlash = 3;
}

}  // namespace

// Evade 20 against 50 gives 60; 10 against 80 gives 20, which is raised to 50.
int HitChance(int16_t attackerEvade, int16_t victimEvade) {
  auto chance = static_cast<int16_t>(attackerEvade - victimEvade + 90);
  return std::clamp<int>(chance, 50, 100);
}

int HitDirToNpcDir(int dir) {
  if (dir < 8) return dir < 0 ? 0 : dir;
  // Adding 2 rounds to the nearest: 13 gives 3, 14 gives 4, and 31 gives 8, which wraps to 0.
  return ((dir & 31) + 2) / 4 % 8;
}

// Adds the attacker's own traits to the flags that BeHit and ApplyDamage read: 0x20 for a slide or
// throw, 0x1 for a stun, 0x400 for stealing life.
uint32_t TNpc::GetAttackFlags(uint32_t flags) const {
  if (m_byAttackType & 2) flags |= 0x20;
  if (m_wSpecialKind & kSpecialStun) flags |= 0x1;
  if (m_byKind == 11 && m_byActState == 23) flags |= 0x20;
  if (m_wSpecialKind & kSpecialSteal) flags |= 0x400;
  return flags;
}

// Makes the attacker this character's target. The player's character is never given one, and kind
// 5 reacts only to a hostile attacker, whatever the provoking bits say.
void TNpc::Provoke(int attacker) {
  TNpc* a = Attacker(attacker);
  if (!a || m_byKind == 3) return;
  bool reacts = Hostile(*this, *a);
  if (m_byKind != 5) reacts = reacts || (m_wSpecialKind & kSpecialProvoke) || (a->m_wSpecialKind & kSpecialProvoke);
  if (!reacts) return;
  m_sTarget = static_cast<int16_t>(attacker);
  // The distance the AI measures, so that the attacker is still in sight at the next think.
  const int dist = Map::GetDistance(m_MapX, m_MapY, a->m_MapX, a->m_MapY);
  // The radius only grows, up to 255: a radius of 8 becomes 12 for an attacker 12 away.
  if (dist > m_byVisionRadius) m_byVisionRadius = static_cast<uint8_t>(std::min(dist, 255));
}

// A flying attack of the kinds that can be turned sent back at its launcher from this
// character, which defends: true when it was.
bool TNpc::Reflect(uint16_t fly, const TNpc* att, int dir) {
  if (Random(10) >= 6 || fly < 1 || fly >= TFlySet::kCount || !att) return false;
  const TFlyObj& o = gc_FlySet.Obj(fly);
  const FlyDrs* drs = o.IsLive() ? o.Drs() : nullptr;
  if (!drs) return false;
  switch (o.MoveKind()) {
    case 2:
    case 3:
    case 7:
    case 8:
    case 10:
    case 16:
    case 20: break;
    default: return false;
  }
  // The name is copied first, so that it does not depend on drs while Launch works.
  char file[FlyDrs::kFileSize];
  std::snprintf(file, sizeof(file), "%s", drs->File());
  // The launcher's tile becomes the destination before the launch, which is given target index 0.
  m_nDestX = att->m_MapX;
  m_nDestY = att->m_MapY;
  gc_FlySet.Launch(file, 1, m_sIndex, 0, 0, 0);
  Defend(dir);
  return true;
}

// Works out the damage, lets ApplyDamage take it and pick a reaction, then starts that reaction. A
// nonzero p marks a physical hit, which meets the evade roll and Defend; with p 0 the element
// resistances count instead, except for the player's character.
void TNpc::BeHit(int32_t d, int32_t a, int32_t dir, uint32_t flags, int32_t p, uint16_t fly) {
  if (d == 0) return;
  TNpc* att = Attacker(a);
  // Kind 4 runs away and can still be hurt; the other even kinds ignore hits.
  if (m_byKind == 4) {
    m_sTarget = static_cast<int16_t>(a);
    if (att) MoveAwayFrom(a, m_byVisionRadius + 2);
  } else if (m_byKind % 2 == 0) {
    return;
  }
  if (m_byActState == 12 || m_byActState == 27) return;
  dir = HitDirToNpcDir(dir);
  if (m_byIcon) m_byIconDir = static_cast<uint8_t>(dir);

  bool dodge = false, strong = false;
  const int16_t attEvade = att ? att->m_sEvade : 0;
  // For the odd kinds a missed roll changes the reaction and not the damage; kind 4 escapes the
  // hit altogether.
  if (p && Random(100) > HitChance(attEvade, m_sEvade)) {
    if (m_byKind % 2 == 0) return;
    dodge = true;
  }
  if (!p && (m_wSpecialKind & kSpecialStiff) && (m_wSpecialKind & kSpecialReflect) && Reflect(fly, att, dir)) return;
  if (m_byKind == 3) {
    if (dodge && Random(100) > 40) dodge = false;
  } else if (att) {
    const uint8_t t = att->m_byAttackType;
    // The lowest set bit of the attack type decides alone. Damage 100 becomes 10, 20 or 10 for
    // bits 1, 2 and 4 when the victim resists that bit, or 400 when it is weak to it.
    for (uint8_t bit : {uint8_t{1}, uint8_t{2}, uint8_t{4}}) {
      if (!(t & bit)) continue;
      if (m_byDefendNormalAdd & bit) {
        if (bit != 4) dodge = true;
        d = bit == 2 ? d / 5 : d / 10;
      } else if (m_byDefendNormalSub & bit) {
        d *= 4;
        strong = true;
      }
      break;
    }
  }
  if (p) {
    // Flag 0x100 passes the defence by. Otherwise the player's character takes off only a quarter:
    // Defend 60 and bonus 20 turn 50 into 30.
    if (!(flags & 0x100)) {
      if (m_byKind == 3) {
        d -= (m_nDefend + gc_Player.m_sDefendBonus) / 4;
      } else {
        d -= m_nDefend;
      }
    }
    d = std::max(d, 1);
  } else if (m_byKind != 3) {
    const struct {
      uint32_t bit;
      uint8_t resistance;
    } elements[] = {{0x2, m_byDefendIce}, {0x8, m_byDefendFire}, {0x10, m_byDefendLighting}, {0x4, m_byDefendPoison}};
    // Several element bits act one after another on the same damage: 100 at resistance 51 leaves
    // 80, and a weakness to the next element makes that 320.
    for (const auto& e : elements) {
      if (!(flags & e.bit)) continue;
      d = (m_wDefendSpecialSub & e.bit) ? d * 4 : Resist(d, e.resistance);
    }
    d = std::max(d, 0);
  }
  if (att && att->m_byKind == 3 && d >= 1 && p) att->m_nMana = std::min(att->m_nMana + 1, att->m_nManaMax);

  // The reaction is the number of the state to enter (10 hurt, 11 defend, 12 death, 19 stun, 20
  // slide, 24 thrown back) or -1 for none.
  const int reaction = ApplyDamage(d, a, flags, p);
  // A killing reaction must win over the dodge and weakness slides below, or the victim would
  // slide with no life left.
  const bool final = reaction == 12 || reaction == 24;
  if (dodge && !final) {
    if (reaction == 20 && (flags & 0x100))
      Hurt(1);
    else
      HurtSlide(dir, NpcRes::kHurt + 1);
  } else if (strong && d > m_nLife / 20 && !final) {
    HurtSlide(dir, NpcRes::kHurt);
  } else {
    const bool stiff = m_wSpecialKind & kSpecialStiff;
    switch (reaction) {
      case 10:
        if (flags & 0x100)
          Hurt(1);
        else if (!stiff)
          Hurt(0);
        break;
      case 11:
        // An attack of type 4 cannot be parried, so this answer then shows no reaction.
        if (flags & 0x100)
          Hurt(1);
        else if (!(att && (att->m_byAttackType & 4)))
          Defend(dir);
        break;
      case 24:
        if (!stiff) {
          ThrowBack(dir);
          return;
        }
        [[fallthrough]];  // a stiff victim is not thrown: it dies as from any killing blow
      case 12:
        if (flags & 0x1000)
          DieLater();
        else
          Die();
        return;
      case 19:
        Stun();
        // Damage 12 stuns for 2400 ms, and from 20 on the limit of 4000 holds. UpdateStun compares
        // this length with the time Stun noted.
        g_dwStunLength = static_cast<uint32_t>(std::min<int64_t>(int64_t{d} * 200, 4000));
        break;
      case 20:
        if ((flags & 0x100) || stiff)
          Hurt(1);
        else
          HurtSlide(dir, NpcRes::kHurt);
        break;
      default: break;
    }
  }
  if (final) return;
  if (att) {
    Provoke(a);
    if ((m_wSpecialKind & kSpecialProvoke) || (att->m_wSpecialKind & kSpecialProvoke)) Provoke(a);
  }
}

// Takes the damage from life or the shield, handles stealing and kill credit, and returns the
// reaction without starting it.
int TNpc::ApplyDamage(int32_t d, int32_t a, uint32_t flags, int32_t p) {
  (void)p;
  const bool player = m_byKind == 3;
  if (player) {
    // The horse takes its share first, so the equipment wears by what is left.
    d = gc_Player.HorseAbsorbDamage(d);
    gc_Player.WearEquipment(2, d);
    // Negative damage heals, but not past the maximum: at 80 of 100, -50 becomes -20.
    d = std::max(d, m_nLife - m_nLifeMax);
    gc_MsgQueue.Post(0, kMsgStateChanged);
  }
  LoseLife(*this, d, m_byKind != 7, true);
  TNpc* att = Attacker(a);
  if ((flags & 0x400) && Random(2) == 1 && att) {
    if (att->m_byKind == 3) {
      gc_Player.AddLife(d * 4 / 100);
      gc_MsgQueue.Post(0, kMsgStateChanged);
    } else {
      // Other attackers gain 4 percent of the victim's maximum life, not of the damage.
      att->m_nLife = std::min(att->m_nLife + m_nLifeMax * 4 / 100, att->m_nLifeMax);
    }
  }
  if ((flags & 0x800) && att && att->m_byKind == 3 && Random(2) == 1) gc_Player.AddMana(d * 4 / 100);
  if (m_byKind == 5) RefreshPartnerLife(m_sIndex);

  if (m_nLife > 0) {
    const bool stiff = m_wSpecialKind & kSpecialStiff;
    if ((flags & 0x1) && (d > m_nLife / 100 || d > 2 * m_nDefend) && Random(2) == 1) return 19;
    if (flags & 0x20) {
      // For the player's character in state 1 the slide is dropped, and the last return below
      // answers.
      if (!(player && gc_Player.m_sPlayerState == 1)) return 20;
    } else if (d <= m_nLife / 100) {
      const int r = Random(100);
      if (r < ((m_byKind != 3 && !stiff) ? 50 : 15)) return 11;
    } else {
      const int r1 = Random(100);
      const int r2 = Random(m_sEvade);
      // Evade 30 needs a draw above 10 for the hurt branch; a lower draw may lead to a defence.
      if (r2 > m_sEvade / 3) {
        if (r1 < 8) SetBoost(1);
        if (!stiff && !player) return 10;
        if (Random(10) > 7) return 10;
      } else if (r1 < 40 && !stiff && !player) {
        return 11;
      }
    }
    // Whatever no rule answered: a hit that only hurts still hurts.
    return (flags & 0x100) ? 10 : -1;
  }

  m_nLife = 0;
  if (att) {
    att->m_sTarget = 0;
    att->m_wLastVictim = static_cast<uint16_t>(m_sIndex);
    // A kill by kind 5 also gives its experience to the player, or to the duel's count while one
    // runs.
    if (att->m_byKind == 3 || att->m_byKind == 5) {
      if (g_dwDuelMode)
        gc_Duel.AddKillExp(m_sIndex);
      else
        gc_Player.AddExp(m_nExp);
    }
    att->m_dwKillTick = plat::TickMs();
  }
  if (!(flags & 0x20)) return 12;
  return (Random(30) < 15 || (flags & 0x200)) ? 24 : 12;
}

// Damage without attacker, hit roll or defence, as poison deals it; a death from it gives no
// experience.
void TNpc::TakeDirectDamage(int32_t d) {
  const bool player = m_byKind == 3;
  if (player && gc_Player.IsInvincible()) return;
  if (player) {
    d = std::max(d, m_nLife - m_nLifeMax);
    gc_MsgQueue.Post(0, kMsgStateChanged);
  }
  LoseLife(*this, d, true, false);
  if (m_nLife < 1) {
    m_nLife = 0;
    Die();
  } else if (d > m_nLife / 100 && Random(100) >= m_sEvade + 50) {
    // A higher Evade makes this flinch rarer, and from 50 on the draw would have to reach 100.
    Hurt(0);
  }
}
