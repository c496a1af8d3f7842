// What the combat code shares between its files and with the flying objects: the stun's clock,
// the hit chance and the direction of a hit.
#pragma once

#include <cstdint>

// The stun: when the last one began and how long it lasts (ms).
extern uint32_t g_dwStunStart, g_dwStunLength;

// The chance in 100 that a hit or an effect of an attacker lands: its Evade minus the victim's
// plus 90, in 16-bit arithmetic, held to 50..100.
int HitChance(int16_t attackerEvade, int16_t victimEvade);

// A hit's direction as a character direction: the 32 directions of a flying object (8 and up)
// become the nearest of the eight; 0..7 stay as they are.
int HitDirToNpcDir(int dir);
