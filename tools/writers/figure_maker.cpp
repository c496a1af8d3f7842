// The cast of the figure maker: people (with their weapons, shields, capes and robes), the wolf,
// the cat, the hen, the horse with its rider and the den, posed for every action as scenes of the
// drawing core (figure_core.h), and the sprites made of them.
#include "tools/writers/figure_maker.h"

#include <algorithm>
#include <cmath>

#include "tools/writers/figure_core.h"
#include "tools/writers/frame_writer.h"

namespace writers {
namespace {

using namespace figure;

// ---- Timing of the actions -----------------------------------------------------------------------

int BaseInterval(FigureAction a) {
  switch (a) {
    case FigureAction::Stand:
    case FigureAction::StandFight: return 180;
    case FigureAction::Stand1: return 150;
    case FigureAction::Walk:
    case FigureAction::WalkFight: return 90;
    case FigureAction::Run:
    case FigureAction::RunFight: return 70;
    case FigureAction::Defend:
    case FigureAction::Death: return 110;
    default: return 85;
  }
}

// ---- People --------------------------------------------------------------------------------------

struct PersonPose {
  // Points are in the figure's frame, with the ground at height 0 and left at negative r. Hands
  // and feet are absolute points, not offsets from the pelvis, so moving the pelvis alone bends
  // the limbs instead of carrying them along.
  V3 pelvis{0, 0, 30};
  double lean = 0, twist = 0, headPitch = 0;
  V3 footL{0, -5, 0}, footR{0, 5, 0};
  V3 handL{1, -12, 21}, handR{1, 12, 21};
  V3 weapon{0.45, 0.15, -0.88};  // from the right hand (the bow: its facing from the left hand)
  double draw = -1;              // the bow's string pulled to the right hand, with an arrow
  double orb = 0;
  V3 orbAt;
  double fall = 0;  // backward, radians
  bool astride = false;
};

// The rest of the hands and weapon for a figure's weapon.
void Rest(const FigureLook& look, PersonPose& p) {
  switch (look.weapon) {
    case Weapon::Sword:
      p.handR = {3, 12, 22};
      p.weapon = {0.5, 0.15, -0.85};
      break;
    case Weapon::Bow:
      p.handL = {4, -12, 24};
      p.weapon = {1, -0.2, 0};
      break;
    case Weapon::Staff:
      p.handR = {4, 12, 26};
      p.weapon = {0.08, 0, 1};
      break;
    case Weapon::None: break;
  }
}

// One stride cycle over n frames. A foot is lifted while its cosine is positive, which is when its
// sine carries it forward, and stays on the ground while it slides back. The feet are replaced but
// hands and pelvis are added to, so the hands must be placed first. With 8 frames, frame 2 has the
// left foot at full stride, the left hand furthest back and the pelvis 1.2 lower.
void Walking(PersonPose& p, int i, int n, double stride, double lift, double swing) {
  const double a = 2 * kPi * i / n;
  p.footL = {stride * std::sin(a), -5, std::max(0.0, lift * std::cos(a))};
  p.footR = {-stride * std::sin(a), 5, std::max(0.0, -lift * std::cos(a))};
  p.handL.f += -swing * std::sin(a);
  p.handR.f += swing * std::sin(a);
  p.pelvis.u -= 1.2 * (1 - std::fabs(std::cos(a)));
}

// The pelvis sinks by up to 6 at both ends and is back at its usual height in the middle, where
// the feet are drawn up by 10. The leap shows in the feet leaving the ground; the body does not
// rise above its standing height.
void Jumping(PersonPose& p, int i, int n) {
  const double crouch = Key({6, 2, 0, 0, 2, 6}, i, n), tuck = Key({0, 6, 10, 10, 5, 0}, i, n);
  p.pelvis.u -= crouch;
  p.footL = {2 + tuck * 0.3, -5, tuck};
  p.footR = {-2 + tuck * 0.3, 5, tuck};
  p.lean = 0.1 + crouch * 0.03;
}

void FightArms(const FigureLook& look, PersonPose& p, double b) {
  if (look.weapon == Weapon::Bow) {
    p.handL = {12, -6, 44 + b};
  } else {
    p.handR = {9, 9, 38 + b};
    p.weapon = {0.65, -0.15, 0.72};
    p.handL = {9, -8, 38 + b};
  }
}

// Starts from the default pose with the weapon at rest, then lets the action move what it needs.
// The angle a makes one full turn over n frames, so frame n would equal frame 0 and movements
// built on it loop without a jump. Tables read through Key stretch to whatever n is passed.
PersonPose PersonAction(const FigureLook& look, FigureAction action, int i, int n) {
  PersonPose p;
  Rest(look, p);
  const double a = 2 * kPi * i / n, b = 0.7 * std::sin(a);
  const bool sword = look.weapon == Weapon::Sword, bow = look.weapon == Weapon::Bow;
  switch (action) {
    case FigureAction::Stand:
      p.pelvis.u += 0.3 * b;
      p.handL.u += 0.5 * b;
      p.handR.u += 0.5 * b;
      break;
    case FigureAction::Stand1: {
      // Waves the free hand and nods.
      V3& free = (sword || look.weapon == Weapon::Staff) ? p.handL : p.handR;
      // The side is read before the hand is overwritten. It keeps the wave on the hand's own side,
      // between 10 and 16 outward.
      const double side = free.r < 0 ? -1 : 1;
      free = {6, side * (13 + 3 * std::sin(a)), 52 + 2 * std::cos(a)};
      p.headPitch = 0.12 * std::sin(a);
      break;
    }
    case FigureAction::Walk: Walking(p, i, n, 7, 3, 5); break;
    case FigureAction::Run:
      p.lean = 0.28;
      p.handL = {0, -11, 36};
      p.handR = {0, 11, 36};
      // Both hands were just set for running, so the weapon hand has to be put back. Walking must
      // follow, because it adds its swing to wherever the hands are.
      Rest(look, p);
      if (sword) p.handR = {2, 11, 34};
      Walking(p, i, n, 12, 6, 9);
      p.pelvis.u -= 1;
      break;
    case FigureAction::Jump:
      Jumping(p, i, n);
      p.handL = {6, -11, 44 + Key({0, 6, 10, 10, 6, 0}, i, n)};
      if (!sword) p.handR = {6, 11, 44 + Key({0, 6, 10, 10, 6, 0}, i, n)};
      break;
    case FigureAction::Attack:
      if (bow) {
        // d is how far the string is drawn. The bow arm is fully out at d = 0.5, while the right
        // hand keeps moving back until d = 1. On the last frame draw is -1, so the string is
        // straight and the arrow gone.
        const double d = Key({0, 0.35, 0.75, 1, 1, 0.2}, i, n);
        p.handL = Lerp(V3{5, -11, 30}, V3{15, -3, 46}, std::min(1.0, d * 2));
        p.handR = Lerp(V3{13, -1, 46}, V3{1, 4, 48}, d);
        p.draw = i < n - 1 ? d : -1;
        p.weapon = {1, 0, 0};
      } else if (sword) {
        p.handR = {Key({-2, -3, 2, 12, 15, 9}, i, n), Key({11, 10, 9, 6, 4, 8}, i, n),
                   Key({50, 60, 62, 48, 34, 28}, i, n)};
        p.weapon =
            Norm({Key({-0.3, -0.7, 0.2, 0.95, 0.8, 0.5}, i, n), 0.05, Key({0.95, 0.7, 1, 0.3, -0.6, -0.85}, i, n)});
        p.lean = Key({-0.05, -0.1, 0, 0.2, 0.3, 0.15}, i, n);
        p.footL.f = 6;
      } else {
        p.handR = {Key({2, 10, 18, 10}, i, n), 8, 44};
        p.lean = 0.1;
      }
      break;
    case FigureAction::Attack1:
      if (bow) {
        // Takes over the whole standing shot, string and arrow included, and then lowers the body.
        // The hands are absolute points, so they stay at shooting height while the pelvis drops
        // from 30 to 19. The call goes one level deep, as Attack does not call back.
        p = PersonAction(look, FigureAction::Attack, i, n);
        p.pelvis.u = 19;  // kneeling
        p.footR = {-9, 5, 0};
        p.footL = {8, -5, 0};
      } else {
        const double d = Key({0, 0.2, 0.7, 1, 0.8, 0.3}, i, n);
        p.handR = Lerp(V3{0, 10, 40}, V3{20, 3, 42}, d);
        p.weapon = Norm({1, -0.1, 0.05});
        p.lean = 0.22 * d;
        p.footR.f = 7 * d;
      }
      break;
    case FigureAction::Attack2:
      if (bow) {
        p = PersonAction(look, FigureAction::Attack, i, n);
        p.lean = 0.15;
        p.twist = -0.3;
      } else {
        // The sweep angle runs from right to left; with 6 frames, frame 2 stands at 0.28. Hand and
        // blade use the same angle and the shoulders follow at 0.45 of it. The max keeps a single
        // frame from dividing by zero.
        const double th = Lerp(1.4, -1.4, double(i) / std::max(1, n - 1));
        p.handR = {5 + 11 * std::cos(th), 4 + 11 * std::sin(th), 40};
        p.weapon = Norm({std::cos(th), std::sin(th), 0.05});
        p.twist = th * 0.45;
      }
      break;
    case FigureAction::Magic: {
      // Two stages: up raises the hands during frames 0 to 4, and push thrusts them forward over
      // the rest. With 8 frames, push is 1/3 at frame 5 and 1 at frame 7. The outer Lerp starts
      // from the raised hands, so the stages join without a jump. The orb's radius grows from 2 to
      // 7 and ends at 5.
      const double up = std::min(1.0, double(i) / 4), push = i > 4 ? double(i - 4) / std::max(1, n - 5) : 0;
      p.handL = Lerp(Lerp(V3{2, -12, 24}, V3{3, -5, 70}, up), V3{16, -4, 50}, push);
      p.handR = Lerp(Lerp(V3{2, 12, 24}, V3{3, 5, 70}, up), V3{16, 4, 50}, push);
      p.weapon = {0, 0, 1};
      p.orb = 2 + 5 * up - 2 * push;
      p.orbAt = Lerp(V3{4, 0, 74}, V3{24, 0, 50}, push);
      p.lean = 0.15 * push;
      break;
    }
    case FigureAction::Hurt: {
      const double k = Key({0.4, 1, 0.7, 0.3}, i, n);
      p.lean = -0.35 * k;
      p.headPitch = -0.3 * k;
      p.handL = {-4 * k, -14 - 3 * k, 30 + 10 * k};
      p.handR = {-4 * k, 14 + 3 * k, 30 + 10 * k};
      p.pelvis.f = -2 * k;
      break;
    }
    case FigureAction::Defend: {
      const double k = Key({0.5, 1, 1, 0.6}, i, n);
      p.handL = Lerp(p.handL, V3{10, -3, 46}, k);
      if (sword) {
        p.handR = {-2, 12, 30};
        p.weapon = Norm({-0.2, 0.2, 0.95});
      } else {
        p.handR = Lerp(p.handR, V3{10, 3, 46}, k);
      }
      p.pelvis.u -= 2 * k;
      p.lean = 0.1 * k;
      break;
    }
    case FigureAction::Death:
      // The last two keys of fall are equal, so with 8 frames the body lies still at the end.
      // Build tips the whole scene by this angle afterwards; here the pelvis sinks and the arms
      // are flung out, fully so by about half way.
      p.pelvis.u -= Key({0, 3, 6, 6, 5, 4, 3, 3}, i, n);
      p.fall = Key({0, 0.12, 0.35, 0.7, 1.05, 1.35, 1.5708, 1.5708}, i, n);
      p.handL = Lerp(p.handL, V3{-2, -16, 34}, std::min(1.0, 2.0 * i / std::max(1, n - 1)));
      p.handR = Lerp(p.handR, V3{-2, 16, 34}, std::min(1.0, 2.0 * i / std::max(1, n - 1)));
      if (sword && i > 1) p.weapon = Norm({0.3, 0.9, 0.1});
      break;
    case FigureAction::StandFight:
      p.footL = {5, -7, 0};
      p.footR = {-4, 7, 0};
      p.pelvis.u = 27 + 0.4 * b;
      p.lean = 0.12;
      FightArms(look, p, b);
      break;
    case FigureAction::WalkFight:
      FightArms(look, p, 0);
      Walking(p, i, n, 5, 2.5, 0);
      p.pelvis.u -= 2;
      p.lean = 0.1;
      break;
    case FigureAction::RunFight:
      FightArms(look, p, 0);
      Walking(p, i, n, 11, 5, 0);
      p.lean = 0.3;
      break;
    case FigureAction::JumpFight:
      Jumping(p, i, n);
      p.handR = {4, 9, 58};
      p.weapon = Norm({0.5, 0, 0.85});
      p.handL = {8, -10, 42};
      break;
  }
  return p;
}

void PersonParts(Scene& sc, const FigureLook& look, PersonPose p) {
  // Builds the body as a chain: the chest is placed from the pelvis and the head from the chest,
  // so a lean carries everything above it. In the default pose the chest is at height 48 and the
  // head at 59.5. twist turns just the shoulder line.
  const V3 chest = p.pelvis + Pitch({0, 0, 18}, p.lean);
  const V3 head = chest + Pitch({0, 0, 11.5}, p.lean + p.headPitch);
  const V3 shoulder = Yaw({0, 10, 0}, p.twist);
  const V3 sL = chest - shoulder + V3{0, 0, -1}, sR = chest + shoulder + V3{0, 0, -1};
  const V3 hipL = p.pelvis + V3{0, -5, -2}, hipR = p.pelvis + V3{0, 5, -2};
  // Legs: knees bend forward, feet point forward.
  for (int side = -1; side <= 1; side += 2) {
    const V3 hip = side < 0 ? hipL : hipR;
    V3 ankle = (side < 0 ? p.footL : p.footR) + V3{0, 0, 3};
    // Joint may pull ankle in, and the shin and boot are drawn to the changed point, so a foot
    // placed beyond reach shortens the step rather than tearing the leg. A hip at 28 above an
    // ankle at 3 is 25 away, within the 29.5 of both bones.
    const V3 knee = Joint(hip, ankle, 15, 14.5, p.astride ? V3{1, side * 0.6, 0.2} : V3{1, 0, 0});
    sc.Bone(hip, knee, 3.8, 3.1, kTrousers);
    sc.Bone(knee, ankle, 3.1, 2.6, kTrousers);
    sc.Bone(ankle, ankle + V3{4, 0, -1.5}, 2.6, 2.4, kBoots);
  }
  sc.Bone(p.pelvis, chest, 6.2, 7.2, kShirt);
  sc.Ball(p.pelvis + V3{0, 0, 1.5}, 6.5, kAccent);                      // the belt
  sc.Ball(p.pelvis + Pitch({6.3, 0, 1.5}, p.lean * 0.3), 1.8, kMetal);  // its buckle, in front
  if (look.robe) sc.Bone(p.pelvis + V3{0, 0, 1}, V3{p.pelvis.f * 0.3, 0, 5}, 7.2, 11, kShirt);
  if (look.cape) sc.Bone(chest + Pitch({-4.5, 0, 0}, p.lean), p.pelvis + V3{-7.5, 0, -14}, 4.8, 6.2, kAccent);
  if (look.quiver) {
    const V3 q0 = chest + Pitch({-6.5, 3, 6}, p.lean), q1 = chest + Pitch({-7, -3, -14}, p.lean);
    sc.Bone(q0, q1, 2.6, 2.6, kWood);
    sc.Ball(q0 + V3{0, 0, 2}, 2, kWhite);
  }
  // Arms: elbows bend backward and outward.
  V3 hands[2] = {p.handL, p.handR};
  V3 elbows[2];
  for (int k = 0; k < 2; ++k) {
    const V3 s = k ? sR : sL;
    // The hand in this array moves too when it is beyond the arm's 25 units of reach. Shield,
    // weapon and string below therefore start from hands and elbows, not from p.handL and p.handR.
    elbows[k] = Joint(s, hands[k], 13, 12, {-0.6, k ? 0.5 : -0.5, -0.3});
    sc.Bone(s, elbows[k], 3, 2.6, kShirt);
    sc.Bone(elbows[k], hands[k], 2.6, 2.2, kShirt);
    sc.Ball(hands[k], 2.6, kSkin);
  }
  // Head: the face forward, the hair (or hood) behind and on top.
  const double nod = p.lean + p.headPitch;
  sc.Bone(chest, head, 2.8, 2.8, kSkin);
  sc.Ball(head, 7, kSkin);
  if (look.hood)
    sc.Ball(head + Pitch({-2.2, 0, 0.6}, nod), 8.3, kHair);
  else
    sc.Ball(head + Pitch({-1.8, 0, 1.5}, nod), 7.1, kHair);
  if (look.beard) sc.Ball(head + Pitch({4.4, 0, -4}, nod), 4.3, kWhite);
  for (int side = -1; side <= 1; side += 2) sc.Ball(head + Pitch({6.3, side * 2.6, 0.8}, nod), 1.15, kEye, true);
  sc.Ball(head + Pitch({7.1, 0, -1}, nod), 1.3, kSkin);
  // The shield on the left forearm, its boss outward.
  if (look.shield) {
    const V3 at = Lerp(elbows[0], hands[0], 0.55) + V3{0.5, -3.2, 0};
    sc.Ball(at, 7, kWood);
    sc.Ball(at + V3{1.5, -5.8, 0}, 2.4, kMetal);
  }
  const V3 hand = hands[1];
  const V3 dir = Norm(p.weapon);
  switch (look.weapon) {
    case Weapon::Sword: {
      sc.Bone(hand, hand + dir * 27, 1.6, 0.9, kMetal);
      V3 cross = {dir.r, -dir.f, 0};
      // A blade close to upright has almost no ground direction left to turn sideways, so the
      // guard then lies straight across the body.
      if (Len(cross) < 0.2) cross = {0, 1, 0};
      cross = Norm(cross);
      sc.Bone(hand + dir * 2.5 + cross * 4, hand + dir * 2.5 - cross * 4, 1.1, 1.1, kAccent);
      break;
    }
    case Weapon::Staff:
      sc.Bone(hand - dir * 24, hand + dir * 22, 1.4, 1.4, kWood);
      sc.Ball(hand + dir * 23.5, 2.6, kGlow, true);
      break;
    case Weapon::Bow: {
      const V3 grip = hands[0];
      const V3 face = Norm(V3{dir.f, dir.r, 0});
      V3 prev{};
      for (int k = 0; k <= 6; ++k) {
        // s runs from -1 at the lower tip to 1 at the upper. The limb bulges 5 forward at s = 0
        // and not at all at the tips, where the string is tied; k = 0 only sets the starting
        // point.
        const double s = -1 + k / 3.0;
        const V3 pt = grip + face * (5 * (1 - s * s)) + V3{0, 0, 15 * s};
        if (k) sc.Bone(prev, pt, 1.2, 1.2, kWood);
        prev = pt;
      }
      const V3 top = grip + V3{0, 0, 15}, bottom = grip - V3{0, 0, 15};
      // A draw of exactly 0 already ties both string halves to the right hand, while the arrow
      // appears only above 0.2.
      if (p.draw >= 0) {
        sc.Bone(top, hand, 0.5, 0.5, kWhite, true);
        sc.Bone(hand, bottom, 0.5, 0.5, kWhite, true);
        if (p.draw > 0.2) sc.Bone(hand, grip + face * 8, 0.8, 0.6, kMetal, true);
      } else {
        sc.Bone(top, bottom, 0.5, 0.5, kWhite, true);
      }
      break;
    }
    case Weapon::None: break;
  }
  if (p.orb > 0) sc.Ball(p.orbAt, p.orb, kGlow, true);
}

// Falls backward about the feet, the body coming to rest over its own tile.
void Fall(Scene& sc, double angle) {
  if (angle <= 0) return;
  // k is 1 when the body is flat. Turning about the feet would lay a body 60 tall from 0 to -60;
  // the shift of 32 makes that 32 to -28, about centred. The raise of 5 and the floor at 0 keep
  // points from going below the ground.
  const double k = angle / (kPi / 2);
  sc.Transform([&](V3 v) {
    V3 w = Pitch(v, -angle);
    w.f += 32 * k;
    w.u = std::max(w.u + 5 * k, 0.0);
    return w;
  });
}

// ---- Animals, the horse and the den --------------------------------------------------------------

struct Beast {
  double length, height, width, legs;  // shoulder to hip, top of the legs, half the stance, leg length
  V3 body{0, 0, 0};                    // shift of the body
  double pitch = 0;                    // nose up
  V3 head{0, 0, 0};                    // shift of the head against the body
  V3 feet[4];                          // front left, front right, hind left, hind right
  double jaw = 0, roll = 0, tail = 0;
};

Beast BeastFor(FigureKind kind) {
  Beast b;
  const double sizes[3][4] = {{30, 19, 4.5, 19}, {19, 12, 3.2, 12}, {44, 33, 6.5, 33}};  // wolf, cat, horse
  const double* z = sizes[kind == FigureKind::Wolf ? 0 : kind == FigureKind::Cat ? 1 : 2];
  b.length = z[0], b.height = z[1], b.width = z[2], b.legs = z[3];
  // Odd k is the right side and k below 2 the front; BeastAction and BeastParts rely on this
  // order. The wolf's front left foot starts at (15, -4.5, 0).
  for (int k = 0; k < 4; ++k) b.feet[k] = {(k < 2 ? 1 : -1) * b.length / 2, (k % 2 ? 1 : -1) * b.width, 0};
  return b;
}

void Gait(Beast& b, int i, int n, double stride, double lift, bool gallop) {
  const double a = 2 * kPi * i / n;
  // Walk: diagonal pairs together; gallop: the front pair against the hind pair.
  const double phase[4] = {0, kPi, gallop ? kPi : kPi, gallop ? kPi : 0};
  for (int k = 0; k < 4; ++k) {
    const double ph = a + phase[k] + (gallop && k % 2 ? 0.5 : 0);
    b.feet[k].f += stride * std::sin(ph);
    b.feet[k].u = std::max(0.0, lift * std::cos(ph));
  }
  b.body.u += gallop ? 2 * std::sin(2 * a) : -0.6 * std::fabs(std::sin(a));
  if (gallop) b.pitch = 0.08 * std::sin(a);
}

Beast BeastAction(FigureKind kind, FigureAction action, int i, int n) {
  Beast b = BeastFor(kind);
  // s scales the shifts to the body's length: 1 for the wolf, about 0.63 for the cat and 1.47 for
  // the horse.
  const double a = 2 * kPi * i / n, s = b.length / 30;
  switch (action) {
    case FigureAction::Stand:
    case FigureAction::StandFight:
    case FigureAction::Magic:
      b.body.u += 0.5 * std::sin(a) * s;
      b.tail = 0.3 * std::sin(a);
      break;
    case FigureAction::Stand1:
      if (kind == FigureKind::Cat) {  // sits down, tail swaying
        b.pitch = Key({0, 0.35, 0.45, 0.45, 0.35, 0}, i, n);
        b.tail = 0.8 * std::sin(a);
      } else {  // head up: the wolf howls, the horse tosses its head
        const double k = Key({0, 0.6, 1, 1, 0.6, 0}, i, n);
        b.head = {-3 * k * s, 0, 7 * k * s};
        b.jaw = kind == FigureKind::Wolf ? 0.5 * k : 0;
      }
      break;
    case FigureAction::Walk:
    case FigureAction::WalkFight: Gait(b, i, n, 5 * s, 3 * s, false); break;
    case FigureAction::Run:
    case FigureAction::RunFight: Gait(b, i, n, 9 * s, 6 * s, true); break;
    case FigureAction::Jump:
    case FigureAction::JumpFight: {
      const double k = Key({0, 0.6, 1, 1, 0.6, 0}, i, n), crouch = Key({1, 0.3, 0, 0, 0.3, 1}, i, n);
      b.body.u -= 3 * crouch * s;
      b.pitch = 0.25 * Key({0, 1, 0.2, -0.6, -0.3, 0}, i, n);
      for (int f = 0; f < 4; ++f) {
        b.feet[f].f += (f < 2 ? 6 : -6) * k * s;
        b.feet[f].u = 4 * k * s;
      }
      break;
    }
    case FigureAction::Attack: {
      // Body and front feet go forward together. BeastParts adds 0.3 of the body's shift to each
      // foot, so at k = 1 the wolf's front feet end 4 + 2.4 = 6.4 further on and its hind feet
      // 2.4.
      const double k = Key({0, 0.5, 1, 1, 0.5, 0}, i, n);
      b.body.f += 8 * k * s;
      b.head = {5 * k * s, 0, -6 * k * s};
      b.jaw = 0.9 * k;
      b.feet[0].f += 4 * k * s;
      b.feet[1].f += 4 * k * s;
      break;
    }
    case FigureAction::Attack1: {
      const double k = Key({0, 0.6, 1, 1, 0.5, 0}, i, n);
      b.pitch = 0.5 * k;
      b.feet[0] = b.feet[0] + V3{4 * k * s, 0, 9 * k * s};
      b.feet[1] = b.feet[1] + V3{4 * k * s, 0, 9 * k * s};
      b.jaw = 0.4 * k;
      break;
    }
    case FigureAction::Attack2: {
      const double th = Lerp(1, -1, double(i) / std::max(1, n - 1));
      b.head = {0, 6 * th * s, -1 * s};
      b.jaw = 0.5;
      break;
    }
    case FigureAction::Hurt: {
      const double k = Key({0.4, 1, 0.7, 0.3}, i, n);
      b.body.f -= 3 * k * s;
      b.head = {-2 * k * s, 0, 4 * k * s};
      b.pitch = 0.15 * k;
      break;
    }
    case FigureAction::Defend: {
      const double k = Key({0.5, 1, 1, 0.6}, i, n);
      b.body.u -= 4 * k * s;
      b.head = {-2 * k * s, 0, -4 * k * s};
      break;
    }
    case FigureAction::Death:
      // roll is only recorded here; Build applies it to the finished scene, so that a rider falls
      // with the horse.
      b.roll = Key({0, 0.3, 0.8, 1.3, 1.5708, 1.5708}, i, n);
      b.body.u -= Key({0, 2, 3, 3, 3, 3}, i, n) * s;
      break;
    default: break;
  }
  return b;
}

void BeastParts(Scene& sc, FigureKind kind, const Beast& b) {
  const double s = b.length / 30, R = (kind == FigureKind::Cat ? 4.5 : kind == FigureKind::Wolf ? 6.5 : 10.5);
  const V3 centre = b.body + V3{0, 0, b.height + R * 0.35};
  // The body tilts about its middle. pitch means nose up, hence the minus sign for Pitch, which
  // tips forward. At 0.45 the cat's shoulders rise by about 4.1 and its hips drop by as much;
  // legs, neck and tail hang from these two points.
  const V3 front = centre + Pitch({b.length / 2, 0, 0}, -b.pitch),
           back = centre + Pitch({-b.length / 2, 0, 0}, -b.pitch);
  sc.Bone(back, front, R * 0.95, R, kFur);
  const bool horse = kind == FigureKind::Rider;
  // Legs from the shoulders and hips; the hind knees bend backward.
  for (int k = 0; k < 4; ++k) {
    const V3 top = (k < 2 ? front : back) + V3{0, (k % 2 ? 1 : -1) * b.width, -R * 0.4};
    // Feet follow 0.3 of the body's shift, so the legs slant when it lunges. Joint can pull foot
    // in, so it must run before the lower leg and the hoof are drawn.
    V3 foot = b.feet[k] + b.body * 0.3 + V3{0, 0, 1.5 * s};
    const V3 knee = Joint(top, foot, b.legs * 0.5, b.legs * 0.52, k < 2 ? V3{-0.3, 0, 0} : V3{-1, 0, 0});
    sc.Bone(top, knee, 2.4 * s + (horse ? 2.5 : 0), 1.9 * s + (horse ? 1.2 : 0), kFur);
    sc.Bone(knee, foot, 1.9 * s + (horse ? 1.2 : 0), 1.5 * s + (horse ? 0.9 : 0), k < 2 ? kFur : kFurDark);
    if (horse) sc.Ball(foot, 2.4, kEye);  // hooves
  }
  // Neck and head.
  const V3 neckTop = front + (horse ? V3{9, 0, 16} : V3{4 * s, 0, 6 * s}) + b.head * 0.5;
  // Half of the head's shift has moved the top of the neck and the other half is added here, so
  // the head gets all of it and the neck bends to follow.
  const V3 headAt = neckTop + (horse ? V3{5, 0, 2} : V3{2 * s, 0, 1 * s}) + b.head * 0.5;
  sc.Bone(front, neckTop, R * 0.72, R * (horse ? 0.5 : 0.55), kFur);
  const double hr = horse ? 5.6 : kind == FigureKind::Cat ? 4 : 5;
  sc.Ball(headAt, hr, kFur);
  const V3 snoutEnd = headAt + (horse ? V3{10, 0, -6} : kind == FigureKind::Cat ? V3{3.5, 0, -1} : V3{8, 0, -2});
  sc.Bone(headAt, snoutEnd, hr * 0.7, hr * (kind == FigureKind::Cat ? 0.4 : 0.45), kFur);
  if (b.jaw > 0) sc.Bone(headAt + V3{0, 0, -2}, snoutEnd + V3{-1, 0, -2 - 5 * b.jaw}, hr * 0.4, hr * 0.3, kFurDark);
  sc.Ball(snoutEnd + V3{0.5, 0, 0.3}, hr * 0.28, kEye, true);  // the nose
  for (int side = -1; side <= 1; side += 2) {
    sc.Ball(headAt + V3{hr * 0.65, side * hr * 0.5, hr * 0.35}, 0.9 * std::max(1.0, s * 0.9), kEye, true);
    sc.Ball(headAt + V3{-hr * 0.2, side * hr * 0.5, hr * 0.95}, hr * 0.38, kFurDark);  // ears
  }
  if (horse) {
    sc.Bone(front + V3{0, 0, R * 0.6}, neckTop + V3{-2, 0, 3}, 2.5, 2.2, kHair);  // the mane
    sc.Bone(back, back + V3{-8, 0, -16 + 4 * b.tail}, 3, 2, kHair);
    sc.Bone(centre + V3{-9, 0, R * 0.8}, centre + V3{6, 0, R * 0.85}, 6.5, 6.5, kAccent);  // the saddle
  } else if (kind == FigureKind::Cat) {
    sc.Bone(back, back + V3{-6, 3 * b.tail, 5}, 1.6, 1.4, kFur);
  } else {
    sc.Bone(back, back + V3{-10, 2 * b.tail, -7}, 2.6, 1.6, kFurDark);
  }
}

void HenParts(Scene& sc, FigureAction action, int i, int n) {
  const double a = 2 * kPi * i / n;
  V3 head{5, 0, 18};
  double wing = 0, lift = 0;
  V3 feet[2] = {{0, -2.5, 0}, {0, 2.5, 0}};
  switch (action) {
    case FigureAction::Stand1: head = Lerp(V3{5, 0, 18}, V3{8.5, 0, 5}, Key({0, 0.7, 1, 0.3, 1, 0}, i, n)); break;
    case FigureAction::Walk:
    case FigureAction::Run: {
      const double stride = action == FigureAction::Run ? 4 : 2.5;
      feet[0].f = stride * std::sin(a);
      feet[1].f = -stride * std::sin(a);
      feet[0].u = std::max(0.0, 1.5 * std::cos(a));
      feet[1].u = std::max(0.0, -1.5 * std::cos(a));
      head.f += 1.5 * std::sin(2 * a);
      if (action == FigureAction::Run) wing = 0.5 + 0.5 * std::sin(2 * a);
      break;
    }
    case FigureAction::Jump:
      lift = Key({0, 4, 6, 4, 0}, i, n);
      wing = 1;
      break;
    default: head.u += 0.5 * std::sin(a); break;
  }
  const V3 up{0, 0, lift};
  sc.Ball(V3{0, 0, 11} + up, 7, kWhite);
  sc.Bone(V3{-5, 0, 13} + up, V3{-10, 0, 20} + up, 3.6, 2, kWhite);
  for (int side = -1; side <= 1; side += 2) {
    sc.Ball(V3{-1, side * (5.5 + 2 * wing), 12 + 3 * wing} + up, 3.8, kFurDark);
    const V3 hip{0, side * 2.5, 6};
    // The hip rises with the whole lift but the foot by 0.3 of it, so the legs stretch in the
    // jump.
    sc.Bone(hip + up, feet[side < 0 ? 0 : 1] + up * 0.3, 0.9, 0.8, kBeak);
  }
  sc.Bone(V3{3, 0, 13} + up, head + up, 3, 2.6, kWhite);
  sc.Ball(head + up, 3.6, kWhite);
  sc.Ball(head + up + V3{0.5, 0, 3.6}, 1.9, kComb);
  sc.Bone(head + up + V3{3, 0, 0}, head + up + V3{5.6, 0, -0.6}, 1.3, 0.5, kBeak);
  sc.Ball(head + up + V3{2.5, 0, -2.5}, 1.1, kComb);
  for (int side = -1; side <= 1; side += 2) sc.Ball(head + up + V3{2.2, side * 2.1, 0.9}, 0.75, kEye, true);
}

void DenParts(Scene& sc, FigureAction action, int i, int n) {
  const double a = 2 * kPi * i / n;
  double sink = 0, glow = 0, shake = 0;
  bool eyes = true, shut = false;
  switch (action) {
    case FigureAction::Stand: eyes = i != n / 2; break;
    case FigureAction::Attack:
    case FigureAction::Attack1: glow = Key({1, 4, 7, 9, 6, 2}, i, n); break;
    case FigureAction::Hurt: shake = 2.5 * std::sin(a * 2); break;
    case FigureAction::Defend: shut = i > 0; break;
    case FigureAction::Death:
      sink = Key({0, 0.1, 0.25, 0.4, 0.5, 0.55}, i, n);
      eyes = i == 0;
      break;
    default: break;
  }
  sc.Ball({-4, 0, 4}, 27, kEarth);
  sc.Ball({6, -14, 2}, 14, kEarth);
  sc.Ball({4, 16, 2}, 13, kEarth);
  for (int k = 0; k < 5; ++k) sc.Ball({22.0 - k * 2, -18.0 + k * 9, 1}, 4.5, kFurDark);  // stones round it
  sc.Ball({17, 0, 10}, 10.5, kCave);
  if (shut) {
    sc.Ball({25, -4, 7}, 5.5, kEarth);
    sc.Ball({25, 4, 8}, 5.5, kEarth);
    sc.Ball({25, 0, 14}, 5, kEarth);
  }
  if (glow > 0) sc.Ball({24, 0, 10}, glow, kGlow, true);
  if (eyes && !shut)
    for (int side = -1; side <= 1; side += 2) sc.Ball({26.5, side * 4.0, 13}, 1.6, kComb, true);
  // Must come after the last part is added, as it moves only what the scene already holds. Sinking
  // scales heights and leaves the radii alone: at 0.55 the large mound's centre goes from 4 to 1.8
  // but its radius stays 27.
  sc.Transform([&](V3 v) { return V3{v.f, v.r + shake, v.u * (1 - sink)}; });
}

// ---- Stages --------------------------------------------------------------------------------------

Stage StageOf(FigureKind kind) {
  // One size serves all actions of a kind, so it has to hold the widest pose; Render cuts off what
  // goes beyond. footY must be at most height - 16, or the anchor in MakeFigure turns negative and
  // FigureMpc casts it to a huge unsigned number.
  switch (kind) {
    case FigureKind::Person: return {112, 120, 56, 92};
    case FigureKind::Rider: return {160, 140, 80, 108};
    case FigureKind::Den: return {128, 100, 64, 72};
    default: return {96, 84, 48, 62};
  }
}

// Height in pixels of the head's line above the feet (what the body height marks).
int HeadLine(FigureKind kind) {
  switch (kind) {
    case FigureKind::Person: return 66;
    case FigureKind::Rider: return 90;
    case FigureKind::Den: return 38;
    case FigureKind::Wolf: return 38;
    case FigureKind::Cat: return 30;
    case FigureKind::Hen: return 22;
  }
  return 30;
}

Scene Build(const FigureLook& look, FigureAction action, int i, int n) {
  Scene sc;
  switch (look.kind) {
    case FigureKind::Person: {
      const PersonPose p = PersonAction(look, action, i, n);
      PersonParts(sc, look, p);
      Fall(sc, p.fall);
      break;
    }
    case FigureKind::Rider: {
      Beast horse = BeastAction(FigureKind::Rider, action, i, n);
      const double roll = horse.roll;
      horse.roll = 0;
      BeastParts(sc, FigureKind::Rider, horse);
      // The rider's arms and body as on foot, the legs astride the saddle.
      FigureAction upper = action;
      // On foot these actions move the legs and pelvis or tip the body over, which does not suit a
      // seated rider, so the upper body takes the Stand pose.
      if (action == FigureAction::Walk || action == FigureAction::Run || action == FigureAction::Jump ||
          action == FigureAction::Death)
        upper = FigureAction::Stand;
      PersonPose p = PersonAction(look, upper, i, n);
      const V3 seat = horse.body + V3{-1, 0, horse.height + 20};
      // Taken before the pelvis is replaced. It carries the hands and the orb from a person on
      // foot up to the saddle; weapon is a direction and needs no shift. A pelvis at 30 and a seat
      // at 33 + 20 = 53 give 23 upward.
      const V3 shift = seat - p.pelvis;
      p.pelvis = seat;
      p.handL = p.handL + shift + V3{0, 0, -6};
      p.handR = p.handR + shift + V3{0, 0, -6};
      p.orbAt = p.orbAt + shift;
      p.footL = seat + V3{5, -11, -20};
      p.footR = seat + V3{5, 11, -20};
      p.astride = true;
      if (action == FigureAction::Run) p.lean = 0.3;
      // Also true for the plain Stand action. Both hands go forward over the horse's neck, except
      // that a sword hand is held out to the right.
      if (upper == FigureAction::Stand) {
        p.handL = seat + V3{11, -4, 14};
        p.handR = seat + V3{11, 4, 14};
        if (look.weapon == Weapon::Sword) p.handR = seat + V3{6, 11, 8};
      }
      PersonParts(sc, look, p);
      if (roll > 0)
        sc.Transform([&](V3 v) {
          // Tips horse and rider together onto their left side, then raises them by up to 10 to
          // lie on the ground. The floor at 0 catches points further left, such as the rider's
          // left foot at r = -11.
          V3 w = Roll(v, roll);
          w.u = std::max(0.0, w.u + 10 * roll / (kPi / 2));
          return w;
        });
      break;
    }
    case FigureKind::Wolf:
    case FigureKind::Cat: {
      const Beast b = BeastAction(look.kind, action, i, n);
      BeastParts(sc, look.kind, b);
      if (b.roll > 0) {
        // The same body radius as in BeastParts, and the two must agree: after a full roll a spine
        // at r = 0 rests at height R, so the body just touches the ground.
        const double R = look.kind == FigureKind::Cat ? 4.5 : 6.5;
        sc.Transform([&](V3 v) {
          V3 w = Roll(v, b.roll);
          w.u = std::max(0.0, w.u + R * b.roll / (kPi / 2));
          return w;
        });
      }
      break;
    }
    case FigureKind::Hen: HenParts(sc, action, i, n); break;
    case FigureKind::Den: DenParts(sc, action, i, n); break;
  }
  return sc;
}

}  // namespace

// MakeFigure passes this number on as n, so it also sets how finely the Key tables are sampled. A
// rider does not count as a beast here: its death has 8 frames, and the horse's six keys are
// spread over them.
int FigureFrames(FigureKind kind, FigureAction action) {
  if (kind == FigureKind::Den)
    return action == FigureAction::Attack || action == FigureAction::Attack1 || action == FigureAction::Death ? 6 : 4;
  const bool beast = kind == FigureKind::Wolf || kind == FigureKind::Cat || kind == FigureKind::Hen;
  switch (action) {
    case FigureAction::Stand:
    case FigureAction::StandFight:
    case FigureAction::Hurt:
    case FigureAction::Defend: return 4;
    case FigureAction::Walk:
    case FigureAction::WalkFight: return 8;
    case FigureAction::Magic: return beast ? 4 : 8;
    case FigureAction::Death: return beast ? 6 : 8;
    default: return 6;
  }
}

// Poses the scene anew for each frame; the pose is the same in each direction and just the view
// differs. For a person the anchor is 120 - 92 - 16 = 12, the head's line lies 57 above the feet
// (0.87 of 66, rounded) and base is 120 - (92 - 57) = 85.
FigureSprite MakeFigure(const FigureLook& look, FigureAction action) {
  FigureSprite s;
  const Stage st = StageOf(look.kind);
  s.width = st.width;
  s.height = st.height;
  // The feet on the tile's centre: the bottom edge lies anchor + 16 below them.
  s.anchor = st.height - st.footY - 16;
  // The head's line: frame top + body height, where body height = height - base.
  s.base = st.height - (st.footY - int(std::lround(0.87 * HeadLine(look.kind))));
  s.directions = look.kind == FigureKind::Den ? 1 : 8;
  s.framesPerDir = FigureFrames(look.kind, action);
  s.interval = BaseInterval(action);
  s.palette = Palette(look);
  // Frames are stored direction by direction, with the shadows in step, at index d * framesPerDir
  // + i. Frame 2 of direction 3 of a walking person is number 26.
  for (int d = 0; d < s.directions; ++d) {
    const View view(d, st);
    for (int i = 0; i < s.framesPerDir; ++i) {
      const Scene sc = Build(look, action, i, s.framesPerDir);
      IndexPicture pic;
      std::vector<uint8_t> shadow;
      Render(sc, view, st, &pic, &shadow);
      s.frames.push_back(std::move(pic));
      s.shadows.push_back(std::move(shadow));
    }
  }
  return s;
}

// Keeps the sprite's frame order, direction after direction. Uncovered pixels reach ByteRunFrame
// as -1, and the palette must be the one the pixel indices were made for.
std::string FigureMpc(const FigureSprite& s) {
  MpcFile m;
  m.version = "MPC File Ver2.0";
  m.width = uint32_t(s.width);
  m.height = uint32_t(s.height);
  m.directions = uint32_t(s.directions);
  m.interval = uint32_t(s.interval);
  m.anchor = uint32_t(s.anchor);
  m.base = uint32_t(s.base);
  m.palette = s.palette;
  for (const IndexPicture& f : s.frames) m.frames.push_back(ByteRunFrame(f.width, f.height, f.px));
  return BuildMpc(m);
}

// Sets size, anchor and frames alone. A shadow belongs to the picture with the same index in
// FigureMpc's output, so both have to come from the same sprite.
std::string FigureShd(const FigureSprite& s) {
  ShdFile f;
  f.width = uint32_t(s.width);
  f.height = uint32_t(s.height);
  f.anchor = uint32_t(s.anchor);
  for (const auto& sh : s.shadows) f.frames.push_back(ShadowRunFrame(s.width, s.height, sh));
  return BuildShd(f);
}

}  // namespace writers
