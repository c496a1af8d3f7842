// What the combat code takes from owners above the characters: the player object, the script
// runner and the duel. They fill the table at start-up; an empty entry acts as written beside it.
#pragma once

#include <cstdint>

struct TCombatLinks {
  // The player's invincibility switch is on. Empty: off.
  int (*playerInvincible)();
  // The player's defence bonus added to Defend against physical hits. Empty: 0.
  int32_t (*playerDefenceBonus)();
  // The player's attack without the weapon and defence without the equipment, the bases of a
  // lowered attack or defence. Empty: the record's Attack and Defend.
  int32_t (*playerBaseAttack)();
  int32_t (*playerBaseDefence)();
  // TPlayer::HorseAbsorbDamage: the horse's share taken off; the damage left. Empty: unchanged.
  int32_t (*horseAbsorb)(int32_t damage);
  // The player's equipment wear for an attack (kind 1) or a hit (kind 2, with the damage).
  void (*countWear)(int kind, int32_t damage);
  // The player gains life, mana or experience. Empty: nothing.
  void (*addLife)(int32_t n);
  void (*addMana)(int32_t n);
  void (*addExp)(int32_t n);
  // The duel flag (empty: 0), a kill the duel records, and goods handed to the duel.
  int (*duelMode)();
  void (*duelKill)(int attacker, int victim);
  void (*duelGoods)(int goods);
  // Runs the character's DeathScript with the runner's owner set to it in the map's script
  // directory; for the player's character the runner's queue is then cleared and the countdown
  // timer stopped. Empty: the script does not run.
  void (*runDeathScript)(int index, const char* script);
  // A character dies: the play screen's enemy bar lets it go when it is the one shown. Empty:
  // nothing.
  void (*clearSelected)(int index);
  // The partner column shows a partner's numbers again. Empty: nothing.
  void (*refreshPartner)(int index);
};

// Empty until the owners fill it; tests fill the entries they watch and clear them after.
extern TCombatLinks gc_CombatLinks;

// The stun: when the last one began and how long it lasts (ms).
extern uint32_t g_dwStunStart, g_dwStunLength;

// The chance in 100 that a hit or an effect of an attacker lands: its Evade minus the victim's
// plus 90, in 16-bit arithmetic, held to 50..100.
int HitChance(int16_t attackerEvade, int16_t victimEvade);

// A hit's direction as a character direction: the 32 directions of a flying object (8 and up)
// become the nearest of the eight; 0..7 stay as they are.
int HitDirToNpcDir(int dir);
