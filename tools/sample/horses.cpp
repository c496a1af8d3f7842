// The player's horse and levels: Horse.ini naming horse 1, the pony's file in \ini\Horse (its
// [Init] keys and the levels it can reach, read both as the horse file and as its level file),
// the pony's picture for the horse screens and his little face, and the hero's level table
// \ini\level\level-hard.ini.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/horse_writer.h"
#include "tools/writers/level_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

constexpr int kLevels = 20;

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

// A brown horse's head in profile, facing left, with a dark mane and a white blaze, on a dusky
// ground that fills its square: the index of its colour in kPonyColours.
enum PonyColour { kGround, kMane, kBlaze, kEye, kCoat };
constexpr uint8_t kPonyColours[][3] = {{46, 58, 84}, {60, 35, 20}, {235, 230, 220}, {20, 15, 10}, {150, 95, 50}};
int PonyHead(double u, double v) {
  const double head = std::pow((u + 0.15) / 0.8, 2) + std::pow((v - 0.05) / 0.45, 2);
  const double muzzle = std::pow((u + 0.6) / 0.3, 2) + std::pow((v - 0.35) / 0.3, 2);
  const bool neck = u > 0.1 && u < 0.75 && v > -0.2 && v < 0.95 - 0.3 * (u - 0.1);
  const bool ear = u > 0.15 && u < 0.35 && v < -0.3 && v > -0.75 + 0.8 * std::fabs(u - 0.25);
  if (head > 1 && muzzle > 1 && !neck && !ear) return kGround;
  if (neck && u > 0.45 && v < 0.6) return kMane;
  if (std::fabs(u + 0.35) < 0.07 && v > -0.2 && v < 0.3) return kBlaze;
  if (std::hypot(u + 0.05, v + 0.05) < 0.07) return kEye;
  return kCoat;
}

// The pony's colour indexes over a square of kPonySize pixels, row by row.
constexpr int kPonySize = 48;
std::vector<int> PonyPixels() {
  std::vector<int> px;
  for (int y = 0; y < kPonySize; ++y)
    for (int x = 0; x < kPonySize; ++x)
      px.push_back(PonyHead((x + 0.5) / kPonySize * 2 - 1, (y + 0.5) / kPonySize * 2 - 1));
  return px;
}

}  // namespace

SAMPLE_STEP(HorseNames, 52) { return ctx.WriteText("\\ini\\Horse.ini", writers::HorseNameListIni({{1, "pony.ini"}})); }

SAMPLE_STEP(HorsePony, 52) {
  writers::HorseFile pony;
  pony.image = "pony.rpc";
  pony.name = "\xA4\x70\xB0\xA8";                  // 小馬
  pony.info = "\xB0\xB7\xA7\xA7\xAA\xBA\xB0\xA8";  // 健壯的馬
  pony.life = pony.lifeMax = 150;
  pony.cost = 400;  // the stable asks his worth
  pony.defend = 30;
  pony.specialFlag = 1;  // regains Life while ridden
  pony.level = 1;
  pony.maxLevel = 5;
  for (int l = 1; l <= 5; ++l)
    pony.levels.push_back(
        {l, 200L * l, 150L + 50 * (l - 1), 150L + 50 * (l - 1), 400L + 150 * (l - 1), 30L + 5 * (l - 1)});
  return ctx.WriteText("\\ini\\Horse\\pony.ini", writers::HorseIni(pony));
}

// The pony's picture for the horse screens, and the same pixels as his little face for the
// partner column's horse row (face 0 of LittleFace.ini: a horse the stable sells has no other).
SAMPLE_STEP(HorsePicture, 52) {
  const std::vector<int> px = PonyPixels();
  writers::RpcFile f;
  f.width = f.height = kPonySize;
  std::vector<writers::RpcPixel> rpc;
  for (int i : px) rpc.push_back({31, Rgb565(kPonyColours[i][0], kPonyColours[i][1], kPonyColours[i][2])});
  f.frames.push_back(writers::RpcFrame(kPonySize, kPonySize, rpc));
  const std::string picture = writers::BuildRpc(f);
  writers::MpcFile m;
  m.width = m.height = kPonySize;
  for (const auto& c : kPonyColours) m.palette.push_back({c[0], c[1], c[2]});
  m.frames = {writers::ByteRunFrame(kPonySize, kPonySize, px)};
  const std::string face = writers::BuildMpc(m);
  return ctx.WriteFile("\\ini\\Horse\\pony.rpc", picture.data(), picture.size()) &&
         ctx.WriteFile("\\Gfx\\Portrait\\face00.mpc", face.data(), face.size());
}

// Level n is reached with 50 n (n - 1) experience (level 2 at 100, as the new hero's record
// says) and adds 20 LifeMax, 10 ThewMax and ManaMax, 3 Attack, 2 Defend and 1 Evade.
SAMPLE_STEP(LevelTable, 52) {
  std::vector<writers::PlayerLevel> table;
  for (int n = 2; n <= kLevels; ++n) {
    writers::PlayerLevel l;
    l.level = n;
    l.levelUpExp = 50L * n * (n - 1);
    l.lifeMax = 20;
    l.thewMax = l.manaMax = 10;
    l.attack = 3;
    l.defend = 2;
    l.evade = 1;
    table.push_back(l);
  }
  return ctx.WriteText("\\ini\\level\\level-hard.ini", writers::PlayerLevelIni(table, kLevels));
}
