// Character pictures drawn by code: people, a wolf, a cat, a hen, a horse with its rider and a
// creature den, posed for every action of the animation resources and seen from the eight
// directions (0 faces the viewer, then clockwise on the screen: 1 down-left ... 6 right, 7
// down-right). A figure is a few spheres and capsules in its own frame (forward, right, up),
// turned to the direction, projected onto the screen and drawn with a depth test, three tones per
// material, a dark rim round it and its shadow cast on the ground towards the lower right. The
// face, the weapon in the right hand, the shield on the left arm and the hair, hood or cape on
// the back tell the directions apart.
//
// Placement follows the sprite draws: a frame's top-left is the anchor point plus
// (-(width - 64) / 2, anchor - height + 32), so the feet stand on the tile's centre (32, 16); the
// body height (height - base) puts the head's line at the top of the head.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/sprite_writer.h"

namespace writers {

enum class FigureKind { Person, Wolf, Cat, Hen, Rider, Den };
enum class Weapon { None, Sword, Bow, Staff };

enum class FigureAction {
  Stand,
  Stand1,
  Walk,
  Run,
  Jump,
  Attack,
  Attack1,
  Attack2,
  Magic,
  Hurt,
  Defend,
  Death,
  StandFight,
  WalkFight,
  RunFight,
  JumpFight,
};

// The colours of a figure, by material.
struct FigureLook {
  FigureKind kind = FigureKind::Person;
  Rgb skin{230, 190, 150}, hair{60, 40, 20}, shirt{60, 90, 200}, trousers{70, 60, 50}, boots{60, 40, 25};
  Rgb accent{220, 180, 40};  // belt, trim, cape
  Rgb fur{130, 130, 135};    // animals and the horse
  Weapon weapon = Weapon::None;
  bool shield = false, cape = false, robe = false, hood = false, beard = false, quiver = false;
};

// Index pixels, -1 transparent, rows top first.
struct IndexPicture {
  int width = 0, height = 0;
  std::vector<int> px;
  int At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? px[size_t(y * width + x)] : -1; }
};

struct FigureSprite {
  int width = 0, height = 0, anchor = 0, base = 0;
  int directions = 8, framesPerDir = 1, interval = 100;
  std::vector<Rgb> palette;
  std::vector<IndexPicture> frames;           // direction by direction
  std::vector<std::vector<uint8_t>> shadows;  // the same layout, 1 where the shadow falls
};

// The frames per direction of an action (the den has one direction).
int FigureFrames(FigureKind kind, FigureAction action);
FigureSprite MakeFigure(const FigureLook& look, FigureAction action);
// The sprite as an MPC file (byte runs) and its shadow as an SHD file of the same frames.
std::string FigureMpc(const FigureSprite& sprite);
std::string FigureShd(const FigureSprite& sprite);

}  // namespace writers
