/*
 * Connects nine entries of the combat table to the global player object through lambdas that
 * capture nothing and so convert to plain function pointers. Each one reads or changes gc_Player
 * at the moment of the call.
 */
#include "characters/combat/combatplayer.h"

#include "characters/combat/combatlinks.h"
#include "characters/player/player.h"

// Sets only the player's own entries; the others in the table keep what they held.
void FillPlayerCombatLinks(TCombatLinks& links) {
  links.playerInvincible = [] { return gc_Player.IsInvincible(); };
  links.playerDefenceBonus = [] { return int32_t{gc_Player.m_sDefendBonus}; };
  links.playerBaseAttack = [] { return gc_Player.GetAttackWithoutWeapon(); };
  links.playerBaseDefence = [] { return gc_Player.GetDefendWithoutEquip(); };
  links.addLife = [](int32_t n) { gc_Player.AddLife(n); };
  links.addMana = [](int32_t n) { gc_Player.AddMana(n); };
  links.addExp = [](int32_t n) { gc_Player.AddExp(n); };
  links.horseAbsorb = [](int32_t damage) { return gc_Player.HorseAbsorbDamage(damage); };
  links.countWear = [](int kind, int32_t damage) { gc_Player.WearEquipment(kind, damage); };
}
