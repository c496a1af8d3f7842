// Writer of the player's level files (\ini\level, e.g. level-hard.ini): [Head] Levels, then a
// section "Level%d" per level with LevelUpExp, LifeMax, ThewMax, ManaMax, Attack, Defend, Evade,
// NewMagic and NewMagicKind. Unset keys are not written (the reader's defaults apply).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace writers {

struct PlayerLevel {
  int level = 1;
  std::optional<long> levelUpExp, lifeMax, thewMax, manaMax, attack, defend, evade;
  std::string newMagic;  // empty: not written
  std::optional<long> newMagicKind;
};

// levels: the [Head] Levels value (unset: no [Head] section).
std::string PlayerLevelIni(const std::vector<PlayerLevel>& table, std::optional<long> levels = {});

}  // namespace writers
