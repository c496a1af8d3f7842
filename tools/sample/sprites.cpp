// Sprites, images and shadows drawn by code: a figure walking in eight directions, a spark with
// soft edges, a translucent panel, an ellipse shadow and the four cursor shapes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/sample/canvas.h"
#include "tools/sample/sample.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool WriteBytes(const sample::Context& ctx, const char* path, const std::string& bytes) {
  return ctx.WriteFile(path, bytes.data(), bytes.size());
}

using sample::Canvas;

// The walking figure: 8 directions (south first, clockwise) of 4 steps, 40 x 72, feet 8 pixels
// above the bottom edge.
enum { kRim, kSkin, kShirt, kShirtShade, kTrousers, kHair, kBoots };
const std::vector<writers::Rgb> kFigurePalette = {{20, 20, 30},  {230, 190, 150}, {60, 90, 200}, {40, 60, 150},
                                                  {90, 70, 50},  {50, 30, 15},    {35, 35, 35}};

std::string FigureFrame(int dir, int step) {
  Canvas c(40, 72);
  const double a = dir * kPi / 4;           // 0 faces the viewer (south)
  const double sx = std::sin(a), sy = std::cos(a);
  // Steps: a stride, the right leg passing (lifted), the other stride, the left leg passing.
  const double swing = (step == 0 ? -5 : step == 2 ? 5 : 0);
  const int lifted = step == 1 ? 1 : step == 3 ? -1 : 0;
  const int cx = 20, foot = 72 - 8;
  // Legs, swinging along the direction of travel.
  for (int leg = -1; leg <= 1; leg += 2) {
    const double fx = cx + leg * 4 * std::fabs(sy) + leg * swing * sx;
    const double fy = foot + leg * swing * sy * 0.3 - (leg == lifted ? 3 : 0);
    c.Rect(static_cast<int>(std::lround(fx)) - 2, foot - 22, static_cast<int>(std::lround(fx)) + 1,
           static_cast<int>(std::lround(fy)) - 3, kTrousers);
    c.Rect(static_cast<int>(std::lround(fx)) - 3, static_cast<int>(std::lround(fy)) - 3,
           static_cast<int>(std::lround(fx)) + 2, static_cast<int>(std::lround(fy)), kBoots);
  }
  // Body, narrower from the side, and the arms swinging against the legs.
  const int half = static_cast<int>(std::lround(5 + 4 * std::fabs(sy)));
  c.Rect(cx - half, foot - 44, cx + half, foot - 22, kShirt);
  c.Rect(cx - half, foot - 44, cx - half + 2, foot - 22, kShirtShade);
  for (int arm = -1; arm <= 1; arm += 2) {
    const int ax = cx + arm * (half + 2) - static_cast<int>(std::lround(arm * swing * sx * 0.6));
    c.Rect(ax - 1, foot - 43, ax + 1, foot - 27, kShirtShade);
    c.Rect(ax - 1, foot - 26, ax + 1, foot - 24, kSkin);
  }
  // Head: hair on the far side, the face towards the direction faced.
  c.Ellipse(cx, foot - 52, 8, 9, kSkin);
  c.Ellipse(cx - sx * 3, foot - 54 - sy * 2, 8, 7, kHair);
  if (sy > -0.5) {
    c.Ellipse(cx + sx * 4, foot - 50, 5.5, 5.5, kSkin);
    c.Set(cx + static_cast<int>(std::lround(sx * 6)) - 2, foot - 52, kRim);
    if (std::fabs(sx) < 0.9) c.Set(cx + static_cast<int>(std::lround(sx * 6)) + 2, foot - 52, kRim);
  }
  c.Outline(kRim);
  return writers::ByteRunFrame(c.w, c.h, c.px);
}

std::string Figure() {
  writers::MpcFile m;
  m.version = "MPC File Ver2.0";
  m.width = 40;
  m.height = 72;
  m.directions = 8;
  m.interval = 120;
  m.anchor = 8;
  m.base = 10;
  m.palette = kFigurePalette;
  for (int d = 0; d < 8; ++d)
    for (int s = 0; s < 4; ++s) m.frames.push_back(FigureFrame(d, s));
  return writers::BuildMpc(m);
}

// The spark: 6 frames of a glowing ring, 48 x 48, opaque in its core and with edge pixels that
// fade out at both borders.
std::string Spark() {
  writers::MpcFile m;
  m.version = "MPC File Ver2.1";
  m.flags = 2;
  m.width = m.height = 48;
  m.directions = 1;
  m.interval = 60;
  m.anchor = 0;
  for (int i = 0; i < 16; ++i)
    m.palette.push_back({255, static_cast<uint8_t>(255 - i * 10), static_cast<uint8_t>(std::max(0, 220 - i * 18))});
  for (int f = 0; f < 6; ++f) {
    const double radius = 6 + f * 3.2, width = 4.5;
    std::vector<writers::AlphaPixel> px(48 * 48);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const double d = std::hypot(x + 0.5 - 24, y + 0.5 - 24) - radius;
        const double t = std::fabs(d) / width;  // 0 at the ring's middle, 1 at its borders
        writers::AlphaPixel& p = px[static_cast<size_t>(y * 48 + x)];
        const uint8_t index = static_cast<uint8_t>(std::min(15.0, f * 2 + t * 6));
        if (t < 0.5) p = {writers::AlphaPixel::Opaque, 0, index};
        else if (t < 1.0) p = {writers::AlphaPixel::Edge, static_cast<uint8_t>(std::lround((1.0 - t) * 2 * 30)), index};
      }
    m.frames.push_back(writers::AlphaRunFrame(48, 48, px));
  }
  return writers::BuildMpc(m);
}

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

// The panel: 160 x 96, a light opaque border two pixels wide, a dark translucent body at one
// half and corners cut round.
std::string Panel() {
  const int w = 160, h = 96, r = 8;
  std::vector<writers::RpcPixel> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cx = std::clamp(x, r, w - 1 - r), cy = std::clamp(y, r, h - 1 - r);
      const double d = std::hypot(x - cx, y - cy);  // beyond r only in a corner
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      if (d > r) px.push_back({0, 0});
      else if (d > r - 2 || edge < 2) px.push_back({31, Rgb565(200, 190, 150)});
      else px.push_back({16, Rgb565(20, 30, 60 + y)});
    }
  writers::RpcFile f;
  f.width = w;
  f.height = h;
  f.directions = 1;
  f.interval = 0;
  f.frames = {writers::RpcFrame(w, h, px)};
  return writers::BuildRpc(f);
}

// The shadow: one ellipse 64 x 32, drawn under a figure standing at the same anchor.
std::string EllipseShadow() {
  std::vector<uint8_t> cover(64 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const double u = (x + 0.5 - 32) / 30, v = (y + 0.5 - 16) / 12;
      cover[static_cast<size_t>(y * 64 + x)] = u * u + v * v <= 1.0;
    }
  writers::ShdFile s;
  s.width = 64;
  s.height = 32;
  s.anchor = 8;
  s.frames = {writers::ShadowRunFrame(64, 32, cover)};
  return writers::BuildShd(s);
}

// Cursor shapes, 24 x 24 with the hot spot at the top-left, two frames each: 0 the arrow, 1 the
// sword (attack), 2 the speech bubble (talk), 3 the hammer (repair).
enum { kCurRim, kCurWhite, kCurGlow, kCurBlade, kCurWood, kCurIron };
const std::vector<writers::Rgb> kCursorPalette = {{10, 10, 10},   {250, 250, 240}, {255, 220, 90},
                                                  {190, 200, 215}, {140, 90, 40},   {110, 110, 120}};

Canvas CursorShape(int shape, int frame) {
  Canvas c(24, 24);
  const int body = frame ? kCurGlow : kCurWhite;
  switch (shape) {
    case 0:
      for (int y = 1; y < 17; ++y)
        for (int x = 1; x <= y * 2 / 3 && x < 12; ++x) c.Set(x, y, body);
      c.Rect(5, 14, 7, 21, body);
      break;
    case 1:
      for (int i = 1; i < 17; ++i) c.Rect(i, i, i + 1, i + 1, kCurBlade);
      c.Rect(13, 17, 19, 18, frame ? kCurGlow : kCurIron);
      c.Rect(17, 13, 18, 19, frame ? kCurGlow : kCurIron);
      c.Rect(19, 19, 21, 21, kCurWood);
      break;
    case 2:
      c.Ellipse(12, 9, 10, 7.5, body);
      c.Rect(6, 15, 9, 20, body);
      for (int x = 7; x <= 17; x += 5) c.Rect(x, 8, x + 1, 9, kCurRim);
      break;
    default:
      c.Rect(3, 2, 15, 7, kCurIron);
      c.Rect(8, 8, 10, 21, kCurWood);
      if (frame) c.Rect(3, 2, 5, 7, kCurGlow);
      break;
  }
  c.Outline(kCurRim);
  return c;
}

std::string Cursor(int shape) {
  writers::MpcFile m;
  m.version = "MPC File Ver2.0";
  m.width = m.height = 24;
  m.directions = 1;
  m.interval = 250;
  m.palette = kCursorPalette;
  for (int f = 0; f < 2; ++f) {
    const Canvas c = CursorShape(shape, f);
    m.frames.push_back(writers::ByteRunFrame(c.w, c.h, c.px));
  }
  return writers::BuildMpc(m);
}

}  // namespace

// In the directories of the sample's game paths: Gfx \Gfx, Character, Effects and Gui ui.
SAMPLE_STEP(Sprites, 40) {
  if (!WriteBytes(ctx, "\\Gfx\\Character\\Walker.mpc", Figure()) ||
      !WriteBytes(ctx, "\\Gfx\\Character\\Walker.shd", EllipseShadow()) ||
      !WriteBytes(ctx, "\\Gfx\\Effects\\Spark.mpc", Spark()) ||
      !WriteBytes(ctx, "\\Gfx\\ui\\common\\Panel.rpc", Panel()))
    return false;
  // The cursor's shapes: <Gfx>\<Gui>\common\mouse0.mpc to mouse3.mpc.
  for (int i = 0; i < 4; ++i) {
    const std::string name = "\\Gfx\\ui\\common\\mouse" + std::to_string(i) + ".mpc";
    if (!WriteBytes(ctx, name.c_str(), Cursor(i))) return false;
  }
  return true;
}
