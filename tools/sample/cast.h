// The sample's characters as their animation resources know them: for each one its resource file
// in \ini\NpcRes, the Kind it is read for, its look and the actions it has, each an INI section
// naming a sprite "<stem>_<action>.mpc" and its shadow ".shd" in \Gfx\Character and a sound in
// \sound. The player's character has two files, on foot (heroS00.ini) and riding (heroS01.ini),
// as the player's state numbers them. The characters step and the tests share this table.
#pragma once

#include <string>
#include <vector>

#include "tools/writers/figure_maker.h"

namespace sample {

struct CastAction {
  const char* section;
  writers::FigureAction action;
  const char* sound;  // in \sound, "" for none
};

struct CastMember {
  const char* stem;  // of the sprite files
  const char* ini;   // the resource file in \ini\NpcRes
  int kind;          // the character Kind that reads it
  writers::FigureLook look;
  std::vector<CastAction> actions;
};

// The file of an action's sprite or shadow: sections of one action share it.
inline std::string CastSprite(const CastMember& m, const CastAction& a, const char* ext) {
  static const char* const kNames[] = {"stand",      "stand1",    "walk",     "run",      "jump",   "attack",
                                       "attack1",    "attack2",   "magic",    "hurt",     "defend", "death",
                                       "standfight", "walkfight", "runfight", "jumpfight"};
  return std::string(m.stem) + "_" + kNames[static_cast<int>(a.action)] + "." + ext;
}

inline std::vector<CastMember> Cast() {
  using writers::FigureAction;
  using writers::FigureKind;
  using writers::FigureLook;
  using writers::Weapon;
  const std::vector<CastAction> townsfolk = {{"Stand", FigureAction::Stand, ""},
                                             {"Stand1", FigureAction::Stand1, ""},
                                             {"Walk", FigureAction::Walk, "step.wav"}};
  auto fighter = [](const char* attack, const char* hurt) {
    return std::vector<CastAction>{
        {"Stand", FigureAction::Stand, ""},         {"Stand1", FigureAction::Stand1, ""},
        {"Walk", FigureAction::Walk, "step.wav"},   {"Run", FigureAction::Run, "step.wav"},
        {"Jump", FigureAction::Jump, "swing.wav"},  {"Attack", FigureAction::Attack, attack},
        {"Attack1", FigureAction::Attack1, attack}, {"Attack2", FigureAction::Attack2, attack},
        {"Hurt", FigureAction::Hurt, hurt},         {"Defend", FigureAction::Defend, "clank.wav"},
        {"Death", FigureAction::Death, "fall.wav"}};
  };
  const std::vector<CastAction> fightStance = {{"StandFight", FigureAction::StandFight, ""},
                                               {"WalkFight", FigureAction::WalkFight, ""},
                                               {"RunFight", FigureAction::RunFight, ""},
                                               {"JumpFight", FigureAction::JumpFight, ""}};
  auto join = [](std::vector<CastAction> a, const std::vector<CastAction>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<CastAction> magic = {{"Magic", FigureAction::Magic, "magic.wav"},
                                         {"Magic1", FigureAction::Magic, "magic.wav"},
                                         {"Magic2", FigureAction::Magic, "magic.wav"},
                                         {"Magic3", FigureAction::Magic, "magic.wav"}};
  std::vector<CastMember> cast;

  // The hero: sword and shield, a red cape behind.
  FigureLook hero;
  hero.shirt = {50, 85, 200};
  hero.hair = {70, 40, 20};
  hero.accent = {200, 40, 40};
  hero.weapon = Weapon::Sword;
  hero.shield = hero.cape = true;
  cast.push_back({"hero", "heroS00.ini", 3, hero, join(join(fighter("swing.wav", "hit.wav"), fightStance), magic)});
  FigureLook rider = hero;
  rider.kind = FigureKind::Rider;
  rider.fur = {150, 95, 50};
  std::vector<CastAction> riding = fighter("swing.wav", "hit.wav");
  riding.erase(riding.begin() + 4);  // no jump on horseback
  for (CastAction& a : riding)
    if (a.action == FigureAction::Walk || a.action == FigureAction::Run) a.sound = "hoof.wav";
  cast.push_back({"herohorse", "heroS01.ini", 3, rider, join(riding, magic)});

  // Townspeople who only stand, look about and walk.
  FigureLook elder;
  elder.weapon = Weapon::Staff;
  elder.robe = elder.beard = true;
  elder.hair = {225, 225, 220};
  elder.shirt = {115, 80, 145};
  elder.accent = {200, 170, 60};
  cast.push_back({"elder", "elder.ini", 0, elder, townsfolk});
  FigureLook grocer;
  grocer.shirt = {70, 140, 70};
  grocer.hair = {30, 25, 20};
  grocer.accent = {235, 230, 210};
  grocer.trousers = {90, 70, 40};
  cast.push_back({"grocer", "grocer.ini", 0, grocer, townsfolk});
  FigureLook doctor;
  doctor.robe = true;
  doctor.shirt = {225, 225, 215};
  doctor.hair = {25, 25, 30};
  doctor.accent = {190, 30, 40};
  cast.push_back({"doctor", "doctor.ini", 0, doctor, townsfolk});

  // Animals of the town.
  FigureLook hen;
  hen.kind = FigureKind::Hen;
  hen.fur = {200, 195, 185};
  cast.push_back({"hen",
                  "hen.ini",
                  2,
                  hen,
                  {{"Stand", FigureAction::Stand, ""},
                   {"Stand1", FigureAction::Stand1, "cluck.wav"},
                   {"Walk", FigureAction::Walk, ""},
                   {"Run", FigureAction::Run, "cluck.wav"}}});
  FigureLook cat;
  cat.kind = FigureKind::Cat;
  cat.fur = {225, 145, 60};
  cast.push_back({"cat",
                  "cat.ini",
                  6,
                  cat,
                  {{"Stand", FigureAction::Stand, ""},
                   {"Stand1", FigureAction::Stand1, "meow.wav"},
                   {"Walk", FigureAction::Walk, ""},
                   {"Run", FigureAction::Run, ""},
                   {"Jump", FigureAction::Jump, "meow.wav"}}});

  // Enemies: a swordsman with his fight stance, an archer, the wolves and their den.
  FigureLook bandit;
  bandit.shirt = {95, 55, 40};
  bandit.hair = {160, 30, 30};
  bandit.hood = true;
  bandit.trousers = {45, 40, 40};
  bandit.accent = {60, 50, 40};
  bandit.weapon = Weapon::Sword;
  cast.push_back({"bandit", "bandit.ini", 1, bandit, join(fighter("swing.wav", "hit.wav"), fightStance)});
  FigureLook archer;
  archer.shirt = {120, 90, 60};
  archer.hair = {60, 110, 50};
  archer.hood = archer.quiver = true;
  archer.weapon = Weapon::Bow;
  cast.push_back({"archer", "archer.ini", 9, archer, fighter("bowshot.wav", "hit.wav")});
  FigureLook wolf;
  wolf.kind = FigureKind::Wolf;
  wolf.fur = {125, 125, 132};
  std::vector<CastAction> wolfActions = fighter("growl.wav", "growl.wav");
  wolfActions[1].sound = "howl.wav";
  for (CastAction& a : wolfActions)
    if (a.action == FigureAction::Walk || a.action == FigureAction::Run) a.sound = "";
  cast.push_back({"wolf", "wolf.ini", 1, wolf, wolfActions});
  FigureLook den;
  den.kind = FigureKind::Den;
  cast.push_back({"den",
                  "den.ini",
                  7,
                  den,
                  {{"Stand", FigureAction::Stand, ""},
                   {"Stand1", FigureAction::Stand1, ""},
                   {"Attack", FigureAction::Attack, "rumble.wav"},
                   {"Attack1", FigureAction::Attack1, "rumble.wav"},
                   {"Hurt", FigureAction::Hurt, "growl.wav"},
                   {"Defend", FigureAction::Defend, "clank.wav"},
                   {"Death", FigureAction::Death, "fall.wav"}}});
  return cast;
}

}  // namespace sample
