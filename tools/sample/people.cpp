// The town's people: the character file of a new game (\Ini\GameInit\town.npc) with a talker, a
// shopkeeper, a healer, wandering hens and a cat, two kinds of bandits and a wolf den that makes
// wolves from the template \ini\npc\wolf.ini; their attack sets in \ini\Attack and the numbers
// per level in \ini\level\level-npc.ini. Their pictures come with the character sprites.
#include <string>
#include <vector>

#include "tools/sample/knight.h"
#include "tools/sample/maps.h"
#include "tools/sample/sample.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/npc_writer.h"

namespace {

using writers::NpcKeys;
using writers::NpcRecord;

// The town's people, each on a free tile of the town.
std::vector<NpcKeys> TownPeople() {
  std::vector<NpcKeys> people;
  // Townspeople who talk when the player comes close: their scripts say what they do.
  people.push_back(NpcRecord("\xAA\xF8\xA6\xD1", 0, 12, 28)  // 長老, the elder
                       .Key("NpcIni", "elder.ini")
                       .Key("Dir", 7)
                       .Key("DialogRadius", 2)
                       .Key("ScriptFile", "Elder.txt")
                       .Key("FaceIcon", 1));
  people.push_back(NpcRecord("\xC2\xF8\xB3\x66\xB0\xD3", 0, 8, 24)  // 雜貨商, the grocer
                       .Key("NpcIni", "grocer.ini")
                       .Key("ScriptFile", "Shop.txt")
                       .Key("FaceIcon", 2));
  people.push_back(NpcRecord("\xA4\x6A\xA4\xD2", 0, 30, 26)  // 大夫, the doctor
                       .Key("NpcIni", "doctor.ini")
                       .Key("Dir", 1)
                       .Key("ScriptFile", "Healer.txt")
                       .Key("LightColor", 1)
                       .Key("FaceIcon", 3));
  // Hens of one flock, wandering around where they start, and a cat that hops about.
  for (auto [x, y] : {std::pair{22, 50}, std::pair{24, 54}})
    people.push_back(NpcRecord("\xA5\xC0\xC2\xFB", 2, x, y)  // 母雞
                         .Key("NpcIni", "hen.ini")
                         .Key("Action", 1)
                         .Key("WalkSpeed", 1)
                         .Key("Mana", 1)
                         .Key("VisionRadius", 4));
  people.push_back(NpcRecord("\xA4\x70\xBF\xDF", 6, 12, 40)  // 小貓
                       .Key("NpcIni", "cat.ini")
                       .Key("Action", 1)
                       .Key("Mana", 2)
                       .Key("VisionRadius", 5));
  // Bandits by the south gate: a swordsman who patrols and an archer who keeps his distance.
  people.push_back(NpcRecord("\xA4\x73\xB8\xE9", 1, 15, 70)  // 山賊
                       .Key("NpcIni", "bandit.ini")
                       .Key("Relation", 1)
                       .Key("Action", 2)
                       .Key("FixedPos", writers::FixedPosHex({{15, 70}, {15, 64}, {23, 64}, {23, 70}}))
                       .Key("Life", 120)
                       .Key("LifeMax", 120)
                       .Key("Attack", 18)
                       .Key("Defend", 6)
                       .Key("Level", 2)
                       .Key("Exp", 100)  // the gate's worst: beating him is worth the hero's first level
                       .Key("AttackSpeed", 2)
                       .Key("FlyIni", "slash.ini")
                       .Key("AttackSetFile", "bandit.ini")
                       .Key("BodyIni", "body.ini")
                       .Key("Goods", -1));
  people.push_back(NpcRecord("\xA4\x7D\xA4\xE2", 9, 25, 72)  // 弓手
                       .Key("NpcIni", "archer.ini")
                       .Key("Relation", 1)
                       .Key("Life", 80)
                       .Key("LifeMax", 80)
                       .Key("Attack", 14)
                       .Key("Level", 2)
                       .Key("Exp", 35)
                       .Key("AttackRadius", 6)
                       .Key("AttackSpeed", 3)
                       .Key("FlyIni", "arrow.ini")
                       .Key("AttackSetFile", "archer.ini")
                       .Key("AttackType", 4)
                       .Key("BodyIni", "body.ini"));
  // The wolf den: three wolves at most, one every two seconds, not replaced once killed.
  people.push_back(NpcRecord("\xAF\x54\xA5\xDE", 7, 30, 68)  // 狼穴
                       .Key("NpcIni", "den.ini")
                       .Key("Relation", 1)
                       .Key("Life", 300)
                       .Key("LifeMax", 300)
                       .Key("Exp", 60)
                       .Key("Creature1", "wolf.ini")
                       .Key("Creature2", "wolf.ini")
                       .Key("Creature3", "wolf.ini")
                       .Key("CreatureCount", 3)
                       .Key("CreatureInterval", 64)
                       .Key("CreateAlways", 0));
  // The keepers of the town's services west of the road, facing it: the groom's stable, the
  // officer's barracks and the smith's forge (their scripts: services.cpp).
  people.push_back(NpcRecord("\xB0\xA8\xA4\xD2", 0, 16, 46)  // 馬夫, the groom
                       .Key("NpcIni", "grocer.ini")
                       .Key("Dir", 6)
                       .Key("ScriptFile", "Stable.txt"));
  people.push_back(NpcRecord("\xAE\xD5\xB1\x4C", 0, 17, 51)  // 校尉, the officer
                       .Key("NpcIni", "bandit.ini")
                       .Key("Dir", 6)
                       .Key("ScriptFile", "Barracks.txt"));
  people.push_back(NpcRecord("\xC5\x4B\xA6\x4B", 0, 16, 56)  // 鐵匠, the smith
                       .Key("NpcIni", "doctor.ini")
                       .Key("Dir", 6)
                       .Key("ScriptFile", "Smithy.txt"));
  // The white knight, who offers a duel in the arena.
  people.push_back(sample::TownKnightRecord());
  return people;
}

NpcKeys Wolf() {
  return NpcRecord("\xB3\xA5\xAF\x54", 1, 0, 0)  // 野狼
      .Key("NpcIni", "wolf.ini")
      .Key("Relation", 1)
      .Key("WalkSpeed", 2)
      .Key("Life", 60)
      .Key("LifeMax", 60)
      .Key("Attack", 12)
      .Key("Level", 1)
      .Key("Exp", 15)
      .Key("VisionRadius", 8)
      .Key("FlyIni", "bite.ini")
      .Key("AttackSetFile", "wolf.ini");
}

std::string AttackSets(const char* near, const char* far, long farReach) {
  return writers::AttackSetIni({
      {"Default", {{0, {}, 1, 1, 2, near}, {1, 130, 1, 1, 3, near}, {2, 110, farReach, 2, 4, far}}},
      {"Level2", {{1, 140, {}, 2, {}, {}}}},
  });
}

}  // namespace

SAMPLE_STEP(People, 55) {
  const writers::MapFile town = sample::TownMap();
  const std::vector<NpcKeys> people = TownPeople();
  for (const NpcKeys& p : people) {
    long x = -1, y = -1;
    for (const auto& [k, v] : p.keys) {
      if (k == "MapX") x = std::stol(v);
      if (k == "MapY") y = std::stol(v);
    }
    if (x < 0 || y < 0 || x >= town.width || y >= town.height || town.tiles[size_t(y * town.width + x)].flags)
      return false;  // everybody stands on a free tile
  }
  return ctx.WriteText("\\ini\\GameInit\\town.npc",
                       writers::Lzpk(writers::CharacterFileIni(sample::kTownMap, people))) &&
         ctx.WriteText("\\ini\\npc\\wolf.ini", writers::NpcTemplateIni(Wolf())) &&
         ctx.WriteText("\\ini\\Attack\\bandit.ini", AttackSets("slash.ini", "thunder.ini", 4)) &&
         ctx.WriteText("\\ini\\Attack\\archer.ini", AttackSets("stab.ini", "arrow.ini", 6)) &&
         ctx.WriteText("\\ini\\Attack\\wolf.ini", AttackSets("bite.ini", "bite.ini", 1)) && [&] {
           std::vector<writers::NpcLevel> levels;
           for (int l = 1; l <= 10; ++l)
             levels.push_back({l, 10L * l, 60L + 40 * l, 8L + 4 * l, 4L + 3 * l, 10L + 2 * l});
           return ctx.WriteText("\\ini\\level\\level-npc.ini", writers::LevelNpcIni(levels));
         }();
}
