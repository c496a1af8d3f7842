// The new game's player (\ini\GameInit): the hero's record (with his death script, death.cpp)
// and player keys in player.ini, an empty partner file, and Goods.dat with the hero's sword drawn
// (somewhat worn: the grocer repairs it) and two potions in the quick slots. The hero's pictures
// are those of the cast (heroS00.ini on foot, heroS01.ini riding, numbered from the NpcIni
// hero.ini by the player's state). The hero's magic list comes with the flights (flights.cpp).
#include <string>

#include "tools/sample/maps.h"
#include "tools/sample/sample.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/npc_writer.h"
#include "tools/writers/player_writer.h"

namespace sample {

// Where the hero starts: on the town's road south of the pond.
constexpr int kHeroX = 20, kHeroY = 58;

}  // namespace sample

namespace {

writers::NpcKeys HeroRecord() {
  return writers::NpcRecord("\xA4\xD6\xAB\x4C", 3, sample::kHeroX, sample::kHeroY)  // 少俠
      .Key("NpcIni", "hero.ini")
      .Key("FaceIcon", 5)  // his little face in the character column (face 0 is the pony's)
      .Key("Dir", 4)
      .Key("WalkSpeed", 2)
      .Key("Life", 200)
      .Key("LifeMax", 200)
      .Key("Thew", 150)
      .Key("ThewMax", 150)
      .Key("Mana", 120)
      .Key("ManaMax", 120)
      .Key("Attack", 50)  // 20 of the hero's own and 30 of the sword drawn
      .Key("Defend", 10)
      .Key("Evade", 15)
      .Key("Level", 1)
      .Key("Exp", 0)
      .Key("LevelUpExp", 100)
      .Key("AttackRadius", 1)
      .Key("AttackSpeed", 1)
      .Key("FlyIni", "slash.ini")
      .Key("AttackType", 1)
      .Key("BodyIni", "herobody.ini")  // he lies there while his death script runs (bodies.cpp)
      .Key("DeathScript", "Death.txt");
}

writers::NpcKeys HeroKeys() {
  writers::NpcKeys k;
  k.Key("CanRun", 1).Key("CanJump", 1).Key("CanChangeWeapon", 1).Key("CanExpendThew", 1);
  k.Key("CanUpDownHorse", 1).Key("MagicSelect", 0).Key("CanFight", 1).Key("RunMode", 0);
  k.Key("EquipAttack", 1).Key("ArrowNum", 0).Key("MaxArrowNum", 50).Key("Magic", 0);
  k.Key("LevelIni", "level-hard.ini").Key("DefImgFile", "hero.ini").Key("Skill", 0);
  for (int i = 0; i <= 10; ++i) k.Key("Skill" + std::to_string(i), 0);
  k.Key("Money", 200);
  return k;
}

writers::GoodsRecord Item(uint16_t slot) {
  writers::GoodsRecord r;
  r.slot = slot;
  r.fretPercent = 10;
  r.spInterval = 75;
  return r;
}

std::string HeroGoods() {
  writers::GoodsDat dat;
  dat.bag.resize(99);
  writers::GoodsRecord sword = Item(91);
  sword.attack = 30;
  sword.cost = 300;
  sword.solidityMax = 100;
  sword.solidity = 80;  // worn: a repair costs (100 - 80) x 300 / 100 / 2 = 30
  dat.bag[90] = {1, sword};     // the sword (goods 1) in the sword slot
  dat.bag[82] = {9, Item(83)};  // potions (goods 9) on keys 1 and 2
  dat.bag[83] = {9, Item(84)};
  return writers::GoodsDatBytes(dat);
}

}  // namespace

SAMPLE_STEP(Player, 56) {
  const writers::MapFile town = sample::TownMap();
  if (town.tiles[size_t(sample::kHeroY * town.width + sample::kHeroX)].flags) return false;  // a free tile
  const std::string goods = HeroGoods();
  return ctx.WriteText("\\ini\\GameInit\\player.ini", writers::Lzpk(writers::PlayerIni(HeroRecord(), HeroKeys()))) &&
         ctx.WriteText("\\ini\\GameInit\\partner.ini", writers::Lzpk(writers::CharacterFileIni("", {}))) &&
         ctx.WriteFile("\\ini\\GameInit\\Goods.dat", goods.data(), goods.size());
}
