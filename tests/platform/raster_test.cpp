#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/cpu.h"

namespace {

using namespace plat::raster;
using plat::PixelFormat;

// A device over a small target whose transforms are all identity: clip space is world space
// and w is 1, so a vertex is placed by its screen pixel through the viewport's inverse.
struct Scene {
  explicit Scene(int w = 16, int h = 16, PixelFormat f = PixelFormat::Rgb565)
      : target(plat::CreateSurface(w, h, f)), device(target.get()) {
    device.BeginScene();
  }
  LitVertex At(float sx, float sy, uint32_t colour, float tu = 0, float tv = 0) const {
    LitVertex v;
    v.x = sx * 2 / target->width - 1;
    v.y = 1 - sy * 2 / target->height;
    v.z = 0.5f;
    v.color = colour;
    v.tu = tu;
    v.tv = tv;
    return v;
  }
  // Screen rectangle [x0, x1) x [y0, y1) as a clockwise strip: top-left, top-right,
  // bottom-left, bottom-right.
  bool Quad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0, float v0 = 0, float u1 = 1,
            float v1 = 1) {
    LitVertex q[4] = {At(x0, y0, colour, u0, v0), At(x1, y0, colour, u1, v0), At(x0, y1, colour, u0, v1),
                      At(x1, y1, colour, u1, v1)};
    return device.DrawTriangleStrip(q, 4);
  }
  uint16_t Px(int x, int y) const { return target->Row(y)[x]; }
  void Fill(uint16_t c) { plat::FillRect(*target, nullptr, c); }
  int Count(uint16_t c) const {
    int n = 0;
    for (int y = 0; y < target->height; ++y)
      for (int x = 0; x < target->width; ++x) n += Px(x, y) == c;
    return n;
  }
  // The target's pixels row by row, and back.
  std::vector<uint16_t> Pixels() const {
    std::vector<uint16_t> out;
    for (int y = 0; y < target->height; ++y) out.insert(out.end(), target->Row(y), target->Row(y) + target->width);
    return out;
  }
  void Put(const std::vector<uint16_t>& pixels) {
    for (int y = 0; y < target->height; ++y)
      std::copy_n(&pixels[size_t(y) * size_t(target->width)], target->width, target->Row(y));
  }
  // Draws through texture from now on, filtered linearly or not, added onto the target or
  // not, its key counted or not; the states, for more.
  RenderStates& UseTexture(const plat::Surface* texture, bool linear, bool add, bool key) {
    device.SetTexture(texture);
    RenderStates& st = device.States();
    st.magFilter = linear ? TextureFilter::Linear : TextureFilter::Point;
    st.alphaBlendEnable = add;
    st.srcBlend = st.dstBlend = BlendFactor::One;
    st.colorKeyEnable = key;
    return st;
  }

  plat::SurfacePtr target;
  Device device;
};

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>(r << 11 | g << 5 | b); }

TEST(RasterMatrix, ViewAndProjectionMatchTheirClosedForms) {
  Matrix v;
  ASSERT_TRUE(ViewMatrix(v, {0, 0, -5}, {0, 0, 0}, {0, 1, 0}));
  Matrix expect = TranslationMatrix(0, 0, 5);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(v.m[i][j], expect.m[i][j], 1e-6) << i << j;

  // Looking straight along the world's up: z stands in for up, and x points left.
  ASSERT_TRUE(ViewMatrix(v, {10, 0, 10}, {10, 30, 10}, {0, 1, 0}));
  EXPECT_FLOAT_EQ(v.m[0][0], -1);  // right = (-1, 0, 0)
  EXPECT_FLOAT_EQ(v.m[2][1], 1);   // up = (0, 0, 1)
  EXPECT_FLOAT_EQ(v.m[1][2], 1);   // view = (0, 1, 0)
  EXPECT_FLOAT_EQ(v.m[3][0], 10);
  EXPECT_FLOAT_EQ(v.m[3][1], -10);
  EXPECT_FLOAT_EQ(v.m[3][2], 0);
  Matrix untouched = IdentityMatrix();
  EXPECT_FALSE(ViewMatrix(untouched, {1, 2, 3}, {1, 2, 3}, {0, 1, 0}));
  EXPECT_FLOAT_EQ(untouched.m[3][0], 0);

  Matrix p;
  ASSERT_TRUE(ProjectionMatrix(p, 1.3f, 0.8f, 1, 100));
  const float cot = std::cos(0.65f) / std::sin(0.65f);
  EXPECT_FLOAT_EQ(p.m[0][0], 0.8f * cot);
  EXPECT_FLOAT_EQ(p.m[1][1], cot);
  EXPECT_FLOAT_EQ(p.m[2][2], 100.0f / 99);
  EXPECT_FLOAT_EQ(p.m[2][3], 1);
  EXPECT_FLOAT_EQ(p.m[3][2], -100.0f / 99);
  EXPECT_FALSE(ProjectionMatrix(p, 1.3f, 0.8f, 5, 5.001f));
  EXPECT_FALSE(ProjectionMatrix(p, 0.0f, 0.8f, 1, 100));
}

TEST(RasterFill, QuadCoversItsPixelsOnceByTheTopLeftRule) {
  Scene s;
  s.Fill(0);
  // Additive with a small colour: a pixel drawn twice would show 2.
  s.device.States().alphaBlendEnable = true;
  s.device.States().srcBlend = s.device.States().dstBlend = BlendFactor::One;
  ASSERT_TRUE(s.Quad(2, 1, 6, 4, 0xFF080808));  // one step in each channel
  const uint16_t once = Rgb565(1, 2, 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
      EXPECT_EQ(s.Px(x, y), inside ? once : 0) << x << "," << y;
    }
  EXPECT_EQ(s.device.PixelsDrawn(), 12u);
  // Half-pixel edges: centres at whole coordinates decide.
  s.Fill(0);
  s.device.States().alphaBlendEnable = false;
  ASSERT_TRUE(s.Quad(1.5f, 0.5f, 3.5f, 2.0f, 0xFFFFFFFF));
  EXPECT_EQ(s.Count(0xFFFF), 2);  // columns 2 and 3 of row 1; row 2 lies on the bottom edge
  EXPECT_EQ(s.Px(2, 1), 0xFFFF);
  EXPECT_EQ(s.Px(3, 1), 0xFFFF);
  EXPECT_EQ(s.Px(2, 2), 0);
}

TEST(RasterFill, CounterClockwiseTrianglesAreCulledByDefault) {
  Scene s;
  LitVertex ccw[3] = {s.At(2, 2, 0xFFFFFFFF), s.At(2, 10, 0xFFFFFFFF), s.At(10, 2, 0xFFFFFFFF)};
  ASSERT_TRUE(s.device.DrawTriangleStrip(ccw, 3));
  EXPECT_EQ(s.Count(0xFFFF), 0);
  s.device.States().cull = CullMode::None;
  ASSERT_TRUE(s.device.DrawTriangleStrip(ccw, 3));
  EXPECT_GT(s.Count(0xFFFF), 0);
  s.Fill(0);
  s.device.States().cull = CullMode::Clockwise;
  ASSERT_TRUE(s.Quad(2, 2, 8, 8, 0xFFFFFFFF));
  EXPECT_EQ(s.Count(0xFFFF), 0);
}

TEST(RasterFill, FlatColourAndAdditiveSaturationInBothFormats) {
  struct Case {
    PixelFormat format;
    uint16_t dst;
    uint32_t colour;
    bool add;
    uint16_t expect;
  };
  const Case cases[] = {
      {PixelFormat::Rgb565, 0x1234, 0xFF808080, false, Rgb565(16, 32, 16)},
      {PixelFormat::Rgb565, 0xFFFF, 0xFF101010, true, 0xFFFF},  // saturates
      {PixelFormat::Rgb565, Rgb565(30, 60, 2), 0x00202020, true, Rgb565(31, 63, 6)},
      {PixelFormat::Rgb565, Rgb565(3, 5, 7), 0x00000000, true, Rgb565(3, 5, 7)},  // black adds nothing
      {PixelFormat::Rgb555, 0x7FFF, 0xFF101010, true, 0x7FFF},
      {PixelFormat::Rgb555, 0x0421, 0xFF808080, false, static_cast<uint16_t>(16 << 10 | 16 << 5 | 16)},
      {PixelFormat::Rgb555, static_cast<uint16_t>(30 << 10 | 2 << 5 | 1), 0xFF100810, true,
       static_cast<uint16_t>(31 << 10 | 3 << 5 | 3)},
  };
  for (const Case& c : cases) {
    Scene s(8, 8, c.format);
    s.Fill(c.dst);
    s.device.States().alphaBlendEnable = c.add;
    s.device.States().srcBlend = s.device.States().dstBlend = BlendFactor::One;
    ASSERT_TRUE(s.Quad(0, 0, 8, 8, c.colour));
    EXPECT_EQ(s.Px(4, 4), c.expect) << std::hex << c.dst << " " << c.colour;
  }
  // Source Zero, destination One leaves the target; specular adds to the colour.
  Scene s(8, 8);
  s.Fill(0x0841);
  s.device.States().alphaBlendEnable = true;
  s.device.States().srcBlend = BlendFactor::Zero;
  s.device.States().dstBlend = BlendFactor::One;
  ASSERT_TRUE(s.Quad(0, 0, 8, 8, 0xFFFFFFFF));
  EXPECT_EQ(s.Count(0x0841), 64);
  s.device.States().alphaBlendEnable = false;
  s.device.States().specularEnable = true;
  LitVertex q[4] = {s.At(0, 0, 0xFF400000), s.At(8, 0, 0xFF400000), s.At(0, 8, 0xFF400000), s.At(8, 8, 0xFF400000)};
  for (LitVertex& v : q) v.specular = 0x00004000;
  ASSERT_TRUE(s.device.DrawTriangleStrip(q, 4));
  EXPECT_EQ(s.Px(3, 3), Rgb565(8, 16, 0));
}

// A texture whose texel (x, y) holds x in red and y in blue (white where asked).
plat::SurfacePtr CoordTexture(int w, int h, PixelFormat f = PixelFormat::Rgb565) {
  auto t = plat::CreateSurface(w, h, f);
  const int rs = f == PixelFormat::Rgb565 ? 11 : 10;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->Row(y)[x] = static_cast<uint16_t>(x << rs | y);
  return t;
}

TEST(RasterTexture, OneToOneCopyAndWrappedCoordinates) {
  for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555}) {
    auto tex = CoordTexture(8, 4, f);
    Scene s(16, 16, f);
    s.device.SetTexture(tex.get());
    ASSERT_TRUE(s.Quad(0, 0, 8, 4, 0xFFFFFFFF));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(s.Px(x, y), tex->Row(y)[x]) << x << "," << y;
    // Whole turns change nothing; half a turn starts in the middle, wrapping round.
    s.Fill(0);
    ASSERT_TRUE(s.Quad(0, 8, 8, 12, 0xFFFFFFFF, -3, 7, -2, 8));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(s.Px(x, 9), tex->Row(1)[x]) << x;
    ASSERT_TRUE(s.Quad(8, 0, 16, 4, 0xFFFFFFFF, 10000.5f, 0, 10001.5f, 1));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(s.Px(8 + x, 2), tex->Row(2)[(x + 4) % 8]) << x;
  }
}

TEST(RasterTexture, RedTexelIsKeptAndKeyedBlackChangesNothing) {
  auto tex = plat::CreateSurface(2, 1, PixelFormat::Rgb565);
  tex->Row(0)[0] = 0xF800;  // pure red
  tex->Row(0)[1] = 0;       // black, the key
  tex->hasColorKey = true;
  tex->colorKey = 0;
  Scene s(4, 2);
  s.Fill(0x1234);
  s.device.SetTexture(tex.get());
  s.device.States().colorKeyEnable = true;
  ASSERT_TRUE(s.Quad(0, 0, 4, 2, 0xFFFFFFFF));
  EXPECT_EQ(s.Px(0, 0), 0xF800);
  EXPECT_EQ(s.Px(1, 1), 0xF800);
  EXPECT_EQ(s.Px(2, 0), 0x1234);
  EXPECT_EQ(s.Px(3, 1), 0x1234);
  // Without keying black is drawn; additive black adds nothing either way.
  s.device.States().colorKeyEnable = false;
  ASSERT_TRUE(s.Quad(0, 0, 4, 2, 0xFFFFFFFF));
  EXPECT_EQ(s.Px(3, 1), 0);
  s.Fill(0x1234);
  s.device.States().alphaBlendEnable = true;
  s.device.States().srcBlend = s.device.States().dstBlend = BlendFactor::One;
  s.device.States().magFilter = TextureFilter::Linear;
  ASSERT_TRUE(s.Quad(0, 0, 4, 2, 0xFFFFFFFF));
  EXPECT_EQ(s.Px(3, 0), 0x1234);
}

TEST(RasterTexture, TexelTimesColour) {
  auto tex = plat::CreateSurface(1, 1, PixelFormat::Rgb565);
  tex->Row(0)[0] = 0xFFFF;
  Scene s(4, 4);
  s.device.SetTexture(tex.get());
  ASSERT_TRUE(s.Quad(0, 0, 4, 4, 0x88888888));
  // 255 x 0x88 / 255 = 0x88: 17 of 31, 34 of 63.
  EXPECT_EQ(s.Px(1, 1), Rgb565(17, 34, 17));
  ASSERT_TRUE(s.Quad(0, 0, 4, 4, 0xFF00FF00));
  EXPECT_EQ(s.Px(1, 1), Rgb565(0, 63, 0));
}

TEST(RasterTexture, LinearFilterBlendsBetweenTexelCentres) {
  auto tex = plat::CreateSurface(2, 1, PixelFormat::Rgb565);
  tex->Row(0)[0] = 0;
  tex->Row(0)[1] = 0xFFFF;
  Scene s(32, 1);
  s.device.SetTexture(tex.get());
  s.device.States().magFilter = TextureFilter::Linear;
  // Only the left half of the turn: from texel 0's centre to texel 1's.
  ASSERT_TRUE(s.Quad(0, 0, 32, 1, 0xFFFFFFFF, 0.25f, 0, 0.75f, 1));
  int last = -1;
  for (int x = 0; x < 32; ++x) {
    const int red = s.Px(x, 0) >> 11;
    EXPECT_GE(red, last) << x;
    last = red;
  }
  EXPECT_EQ(s.Px(0, 0), 0);
  EXPECT_NEAR(s.Px(16, 0) >> 11, 15, 1);
  EXPECT_GE(s.Px(31, 0) >> 11, 29);
}

TEST(RasterTexture, PerspectiveCorrectAlongDepth) {
  // A strip whose right side lies three times as far: the texel column at each pixel follows
  // u = (u/w) / (1/w) interpolated on the screen, not u itself.
  const int W = 64;
  auto tex = CoordTexture(32, 1);
  Scene s(W, 4);
  Matrix proj = IdentityMatrix();
  proj.m[2][3] = 1;  // w = z
  proj.m[3][3] = 0;
  s.device.SetTransform(TransformKind::Projection, proj);
  s.device.SetTexture(tex.get());
  auto at = [&](float sx, float sy, float w, float u) {
    LitVertex v;
    v.x = (sx * 2 / W - 1) * w;
    v.y = (1 - sy * 2 / 4) * w;
    v.z = w;
    v.color = 0xFFFFFFFF;
    v.tu = u;
    return v;
  };
  LitVertex q[4] = {at(0, 0, 1, 0), at(W, 0, 3, 1), at(0, 4, 1, 0), at(W, 4, 3, 1)};
  ASSERT_TRUE(s.device.DrawTriangleStrip(q, 4));
  for (int x : {8, 21, 32, 47, 60}) {
    const double t = double(x) / W;  // screen fraction
    const double u = (t / 3) / ((1 - t) + t / 3);
    const int column = s.Px(x, 2) >> 11;
    EXPECT_NEAR(column, u * 32, 1.01) << x;
    EXPECT_GT(std::abs(column - t * 32), 2) << x;  // far from the affine answer
  }
}

// The effects' view and projection: the eye at (10, 0, 10) looking along y.
bool LookAtThePlane(Scene& s) {
  Matrix view, proj;
  if (!ViewMatrix(view, {10, 0, 10}, {10, 30, 10}, {0, 1, 0}) || !ProjectionMatrix(proj, 1.3f, 0.8f, 1, 100))
    return false;
  s.device.SetTransform(TransformKind::View, view);
  s.device.SetTransform(TransformKind::Projection, proj);
  return true;
}
// The clouds' plane, tilted away from the eye, with the texture turns times across it.
bool DrawThePlane(Scene& s, float turns, uint32_t colour, uint32_t specular = 0) {
  const float pos[4][3] = {{-25, 20, -25}, {45, 20, -20}, {-25, 40, 45}, {45, 40, 45}};
  LitVertex q[4];
  for (int i = 0; i < 4; ++i) {
    q[i].x = pos[i][0], q[i].y = pos[i][1], q[i].z = pos[i][2];
    q[i].color = colour;
    q[i].specular = specular;
    q[i].tu = (i & 1 ? turns : 0) - 0.37f;
    q[i].tv = (i & 2 ? turns : 0) + 5.21f;
  }
  return s.device.DrawTriangleStrip(q, 4);
}

// The per-pixel loop (no level: the reference) and then every instruction set's, in turn.
struct Loop {
  bool perPixel;
  plat::cpu::Level level;
  void Use() const {
    plat::raster::PerPixelForTest(perPixel);
    plat::cpu::LimitForTest(level);
  }
  static void Reset() {
    plat::raster::PerPixelForTest(false);
    plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
  }
  std::string Name() const { return perPixel ? "per-pixel" : "level " + std::to_string(int(level)); }
};
const Loop kLoops[] = {{true, plat::cpu::Level::Avx512},
                       {false, plat::cpu::Level::Base},
                       {false, plat::cpu::Level::Avx2},
                       {false, plat::cpu::Level::Avx512}};

// Power-of-two textures go through a texel loop a register of pixels at a time where the
// processor has one: it draws what the per-pixel loop draws, in every mode, magnified (texels
// picked from rows loaded whole), minified and across the wrap (texels gathered one by one).
TEST(RasterTexture, EveryInstructionSetDrawsTheSamePixels) {
  std::mt19937 rng(7);
  for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555})
    for (int mode = 0; mode < 8; ++mode) {
      const bool linear = mode & 1, add = mode & 2, key = mode & 4;
      auto tex = plat::CreateSurface(64, 32, f);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) tex->Row(y)[x] = rng() % 4 ? uint16_t(rng()) : 0;
      tex->hasColorKey = true;
      tex->colorKey = 0;
      std::vector<uint16_t> first, base(160 * 120);
      for (auto& p : base) p = uint16_t(rng());
      for (const Loop& loop : kLoops) {
        loop.Use();
        Scene s(160, 120, f);
        s.Put(base);
        ASSERT_TRUE(LookAtThePlane(s));
        RenderStates& st = s.UseTexture(tex.get(), linear, add, key);
        st.cull = CullMode::None;
        // A tilted plane once with the texture spread wide, once packed many times over, then
        // a third time with a specular that lifts even black texels.
        for (float turns : {0.7f, 23.0f}) ASSERT_TRUE(DrawThePlane(s, turns, 0xFFC0B0A0));
        st.specularEnable = true;
        ASSERT_TRUE(DrawThePlane(s, 3.3f, 0xFF4080C0, 0x00081C30));
        const std::vector<uint16_t> got = s.Pixels();
        if (first.empty()) first = got;
        EXPECT_TRUE(got == first) << loop.Name() << " mode " << mode << (f == PixelFormat::Rgb565 ? " 565" : " 555");
        EXPECT_NE(got, base) << "nothing drawn";
      }
      Loop::Reset();
    }
}

// Added, the texels of a stretch of sky (black, keyed, or so dark that times the colour they are
// black) leave the screen as it is, and the renderer leaves such stretches out: what it adds is
// still the picture that it draws onto black, added channel by channel with saturation, at every
// instruction set, for clouds spread wide and packed many times over.
TEST(RasterTexture, AddedCloudsAddWhatTheyDrawOntoBlack) {
  std::mt19937 rng(11);
  for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555}) {
    const bool is565 = f == PixelFormat::Rgb565;
    // Blobs of cloud in a sky of black, keyed black and texels that the colour turns black.
    auto tex = plat::CreateSurface(64, 64, f);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const double v = std::sin(x * 0.3) * std::cos(y * 0.21) + std::sin((x + 2 * y) * 0.11);
        const uint16_t dark = is565 ? Rgb565(1, 1, 1) : uint16_t(1 << 10 | 1 << 5 | 1);
        tex->Row(y)[x] = v > 0.6 ? uint16_t(rng()) : v > 0.3 ? dark : 0;
      }
    tex->hasColorKey = true;
    tex->colorKey = 0;
    std::vector<uint16_t> base(160 * 120);
    for (auto& p : base) p = uint16_t(rng() & (is565 ? 0xFFFF : 0x7FFF));
    for (float turns : {0.7f, 9.0f})
      for (const Loop& loop : kLoops) {
        SCOPED_TRACE(std::string(is565 ? "565" : "555") + " " + loop.Name() + " turns " + std::to_string(turns));
        loop.Use();
        // added: over the background; alone: written onto black.
        std::vector<uint16_t> drawn[2];
        for (bool added : {true, false}) {
          Scene s(160, 120, f);
          for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) s.target->Row(y)[x] = added ? base[size_t(y) * 160 + x] : 0;
          ASSERT_TRUE(LookAtThePlane(s));
          s.UseTexture(tex.get(), true, added, true).cull = CullMode::None;
          ASSERT_TRUE(DrawThePlane(s, turns, 0x88888888));
          drawn[added] = s.Pixels();
        }
        const int rshift = is565 ? 11 : 10, gmax = is565 ? 63 : 31;
        int changed = 0;
        for (size_t i = 0; i < base.size(); ++i) {
          const uint16_t d = base[i], c = drawn[0][i];
          const int r = std::min(31, (d >> rshift & 31) + (c >> rshift & 31));
          const int g = std::min(gmax, (d >> 5 & gmax) + (c >> 5 & gmax));
          const int b = std::min(31, (d & 31) + (c & 31));
          const uint16_t want = uint16_t(r << rshift | g << 5 | b);
          changed += want != d;
          if (drawn[1][i] != want) {
            ADD_FAILURE() << "pixel " << i % 160 << ", " << i / 160;
            break;
          }
        }
        EXPECT_GT(changed, 1000) << "no clouds drawn";
      }
  }
  Loop::Reset();
}

// The wrapped layout's last rows: a texture magnified and turned so that the blocks' rows cross
// its bottom edge, whose windows of three rows start at the last row and so read the texture's
// first two again below it, and its right edge likewise; every loop draws what the per-pixel
// loop draws, the colour fading from frame to frame.
TEST(RasterTexture, WindowsAtTheTexturesEdgesReadItsWrappedRows) {
  std::mt19937 rng(5);
  for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555})
    for (bool key : {false, true}) {
      auto tex = plat::CreateSurface(16, 16, f);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->Row(y)[x] = rng() % 5 ? uint16_t(rng() & 0x7BEF) : 0;
      tex->hasColorKey = true;
      tex->colorKey = 0;
      std::vector<uint16_t> base(160 * 24);
      for (auto& p : base) p = uint16_t(rng() & 0x3DEF);
      std::vector<uint16_t> first;
      for (const Loop& loop : kLoops) {
        loop.Use();
        Scene s(160, 24, f);
        s.Put(base);
        s.UseTexture(tex.get(), true, true, key);
        std::vector<uint16_t> got;
        // v runs 4 texels along the screen's x across the bottom edge (a row more every 40
        // pixels), u half a texture down the y across the right edge.
        for (uint32_t grey : {0x88u, 0x87u, 0x40u}) {
          const uint32_t colour = 0x88u << 24 | grey << 16 | grey << 8 | grey;
          LitVertex q[4] = {s.At(0, 0, colour, 13.7f / 16, 13.6f / 16), s.At(160, 0, colour, 13.7f / 16, 17.6f / 16),
                            s.At(0, 24, colour, 21.7f / 16, 13.6f / 16), s.At(160, 24, colour, 21.7f / 16, 17.6f / 16)};
          ASSERT_TRUE(s.device.DrawTriangleStrip(q, 4));
          const std::vector<uint16_t> frame = s.Pixels();
          got.insert(got.end(), frame.begin(), frame.end());
        }
        if (first.empty()) first = got;
        EXPECT_TRUE(got == first) << loop.Name() << (key ? " keyed" : "")
                                  << (f == PixelFormat::Rgb565 ? " 565" : " 555");
      }
      Loop::Reset();
    }
}

// Spans of every length from 1 to 300 pixels (a triangle's rows), and rows longer than a run of
// blocks, so that runs of eight full blocks, the blocks after them and a short last block fall
// at every place: the magnified clouds, blobs and sky, crossing the texture's right edge, add at
// every level what the per-pixel loop adds.
TEST(RasterTexture, SpansOfEveryLengthDrawWhatThePerPixelLoopDraws) {
  // A square whose rows run 1 to 300 pixels, u from 0.9 to 3.2 turns along a row (about a
  // quarter of a texel a pixel), v a few texels down the screen; and a wide strip whose rows
  // run 27 to 1100 pixels, past a run of 64 blocks of 16 (u 8.6 turns along a row).
  struct Case {
    int w, h;
    float uEnd, vEnd;
  };
  const Case cases[] = {{300, 300, 3.2f, 0.6f}, {1100, 40, 9.5f, 0.4f}};
  std::mt19937 rng(3);
  for (const Case& c : cases)
    for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555})
      for (bool key : {false, true}) {
        SCOPED_TRACE(std::to_string(c.w) + " wide");
        auto tex = plat::CreateSurface(32, 32, f);
        for (int y = 0; y < 32; ++y)
          for (int x = 0; x < 32; ++x)
            tex->Row(y)[x] = (x / 5 + y / 7) % 3 == 0 ? uint16_t((rng() & 0x7BEF) | 0x0421) : 0;
        tex->hasColorKey = true;
        tex->colorKey = 0;
        std::vector<uint16_t> base(size_t(c.w) * c.h);
        for (auto& p : base) p = uint16_t(rng() & 0x3DEF);
        std::vector<uint16_t> first;
        for (const Loop& loop : kLoops) {
          loop.Use();
          Scene s(c.w, c.h, f);
          s.Put(base);
          s.UseTexture(tex.get(), true, true, key).cull = CullMode::None;
          for (uint32_t grey : {0x88u, 0x40u}) {
            const uint32_t colour = 0x88u << 24 | grey << 16 | grey << 8 | grey;
            LitVertex tri[3] = {s.At(0, 0, colour, 0.9f, 0.3f), s.At(float(c.w), 0, colour, c.uEnd, 0.35f),
                                s.At(0, float(c.h), colour, 0.9f, c.vEnd)};
            ASSERT_TRUE(s.device.DrawTriangleStrip(tri, 3));
          }
          const std::vector<uint16_t> got = s.Pixels();
          if (first.empty()) first = got;
          EXPECT_TRUE(got == first) << loop.Name() << (key ? " keyed" : "")
                                    << (f == PixelFormat::Rgb565 ? " 565" : " 555");
          EXPECT_NE(got, base) << "nothing drawn";
        }
        Loop::Reset();
      }
}

// Magnified rows, added and filtered, drawn a register of lanes at a time from rows of texels:
// the texture's coordinates rising and falling along the rows, constant or sloping down them,
// across the texture's edges and with steps about and past half a texel a pixel (up to half a
// 16.16 word a block), in both formats, keyed and not. Each level draws what the per-pixel loop
// draws.
TEST(RasterTexture, MagnifiedRowsInEveryDirectionDrawWhatThePerPixelLoopDraws) {
  struct Case {
    const char* name;
    float u[4], v[4];  // top-left, top-right, bottom-left, bottom-right
  };
  const Case kCases[] = {
      {"rising, level rows", {0.1f, 1.9f, 0.1f, 1.9f}, {0.2f, 0.2f, 0.9f, 0.9f}},
      {"falling, level rows", {2.7f, 0.4f, 2.7f, 0.4f}, {0.9f, 0.9f, 0.1f, 0.1f}},
      {"rising, sloping down", {0.3f, 1.6f, 0.2f, 1.5f}, {0.1f, 0.45f, 0.7f, 1.05f}},
      {"falling, sloping up", {1.6f, 0.3f, 1.7f, 0.4f}, {0.8f, 0.3f, 1.4f, 0.9f}},
      {"rising nearly half a texel a pixel", {0.05f, 2.99f, 0.05f, 2.99f}, {0.3f, 0.3f, 0.8f, 0.8f}},
      {"falling nearly half a texel a pixel", {2.96f, 0.02f, 2.96f, 0.02f}, {0.5f, 0.5f, 0.0f, 0.0f}},
      {"past half a texel a pixel", {0.0f, 3.4f, 0.0f, 3.4f}, {0.1f, 0.1f, 0.6f, 0.6f}},
      {"across the edges", {-0.6f, 0.7f, -0.6f, 0.7f}, {-0.3f, -0.3f, 0.4f, 0.4f}},
      {"slanting steeply", {0.2f, 0.9f, 0.6f, 1.3f}, {0.0f, 1.1f, 0.3f, 1.4f}},
      // Rows across thousands of turns: 16.16 words past 2^31.
      {"a thousand turns along a row", {0.1f, 1500.3f, 0.1f, 1500.3f}, {0.2f, 0.2f, 0.9f, 0.9f}},
      {"thousands of turns down the rows", {0.3f, 1.6f, 0.2f, 1.5f}, {0.1f, 2500.45f, 0.7f, 2501.05f}},
      // Steps of more than half a turn of a 32-bit 16.16 word a block: the words the long way.
      {"half a word a block along the rows", {0.0f, 3e5f, 0.0f, 3e5f}, {0.1f, 0.1f, 0.6f, 0.6f}},
      {"half a word a block along the rows, falling", {4e5f, 0.2f, 4e5f, 0.2f}, {0.1f, 0.3f, 0.6f, 0.8f}},
      {"half a word a block down the rows", {0.1f, 0.4f, 0.1f, 0.4f}, {0.0f, 4e5f, 0.5f, 4e5f}},
      // Rows too far out for the blocks' words four at a time: they are made one by one.
      {"far out down the rows, level", {0.0f, 0.0f, 4e10f, 4e10f}, {0.2f, 0.2f, 0.9f, 0.9f}},
      {"far out down the rows, sloping", {0.0f, 0.0f, 4e10f, 4e10f}, {0.1f, 0.45f, 0.7f, 1.05f}},
  };
  std::mt19937 rng(5);
  for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555})
    for (bool key : {false, true}) {
      // Blobs of colour between black and keyed black.
      auto tex = plat::CreateSurface(32, 16, f);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) tex->Row(y)[x] = (x / 3 + y / 2) % 4 == 0 ? 0 : (x + y) % 5 ? uint16_t(rng()) : 0;
      tex->hasColorKey = true;
      tex->colorKey = 0;
      std::vector<uint16_t> base(192 * 48);
      for (auto& p : base) p = uint16_t(rng());
      for (const Case& c : kCases) {
        std::vector<uint16_t> first;
        for (const Loop& loop : kLoops) {
          loop.Use();
          Scene s(192, 48, f);
          s.Put(base);
          s.UseTexture(tex.get(), true, true, key).cull = CullMode::None;
          const float corner[4][2] = {{0, 0}, {192, 0}, {0, 48}, {192, 48}};
          LitVertex q[4];
          for (int i = 0; i < 4; ++i) q[i] = s.At(corner[i][0], corner[i][1], 0xFFC8B4A0, c.u[i], c.v[i]);
          ASSERT_TRUE(s.device.DrawTriangleStrip(q, 4));
          const std::vector<uint16_t> got = s.Pixels();
          if (first.empty()) first = got;
          EXPECT_TRUE(got == first) << c.name << ", " << loop.Name() << (key ? " keyed" : "")
                                    << (f == PixelFormat::Rgb565 ? " 565" : " 555");
          EXPECT_NE(got, base) << c.name << ": nothing drawn";
        }
        Loop::Reset();
      }
    }
}

// Textures a texel or two wide (narrower than a register of baked texels), magnified and
// wrapping many times across the screen, keyed and not, added and written: every level draws
// what the per-pixel loop draws.
TEST(RasterTexture, TexturesATexelOrTwoWideDrawWhatThePerPixelLoopDraws) {
  const int kSizes[][2] = {{1, 1}, {1, 4}, {2, 2}, {2, 8}};
  std::mt19937 rng(9);
  for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555})
    for (const auto& size : kSizes)
      for (int mode = 0; mode < 4; ++mode) {
        const bool add = mode & 1, key = mode & 2;
        auto tex = plat::CreateSurface(size[0], size[1], f);
        for (int y = 0; y < size[1]; ++y)
          for (int x = 0; x < size[0]; ++x) tex->Row(y)[x] = (x + y) % 3 ? uint16_t(rng()) : 0;
        tex->hasColorKey = true;
        tex->colorKey = 0;
        std::vector<uint16_t> base(96 * 32), first;
        for (auto& p : base) p = uint16_t(rng());
        for (const Loop& loop : kLoops) {
          loop.Use();
          Scene s(96, 32, f);
          s.Put(base);
          s.UseTexture(tex.get(), true, add, key).cull = CullMode::None;
          // About a third of a texel a pixel along the rows, sloping down them.
          LitVertex q[4] = {s.At(0, 0, 0xFFC8B4A0, 0.3f, 0.2f), s.At(96, 0, 0xFFC8B4A0, 0.3f + 32 / 3.0f, 0.9f),
                            s.At(0, 32, 0xFFC8B4A0, 0.1f, 6.2f), s.At(96, 32, 0xFFC8B4A0, 0.1f + 32 / 3.0f, 6.9f)};
          ASSERT_TRUE(s.device.DrawTriangleStrip(q, 4));
          const std::vector<uint16_t> got = s.Pixels();
          if (first.empty()) first = got;
          EXPECT_TRUE(got == first) << size[0] << " x " << size[1] << ", " << loop.Name() << (add ? " added" : "")
                                    << (key ? " keyed" : "") << (f == PixelFormat::Rgb565 ? " 565" : " 555");
        }
        Loop::Reset();
      }
}

// A texture changed between strips is baked again; an unchanged one is not needed to be.
TEST(RasterTexture, AChangedTextureIsSeenByTheNextStrip) {
  auto tex = plat::CreateSurface(4, 4, PixelFormat::Rgb565);
  plat::FillRect(*tex, nullptr, 0xF800);
  Scene s(8, 8);
  s.device.SetTexture(tex.get());
  ASSERT_TRUE(s.Quad(0, 0, 8, 8, 0xFFFFFFFF));
  EXPECT_EQ(s.Px(3, 3), 0xF800);
  ASSERT_TRUE(s.Quad(0, 0, 8, 8, 0xFFFFFFFF));
  EXPECT_EQ(s.Px(3, 3), 0xF800);
  plat::FillRect(*tex, nullptr, 0x07E0);
  ASSERT_TRUE(s.Quad(0, 0, 8, 8, 0xFFFFFFFF));
  EXPECT_EQ(s.Px(3, 3), 0x07E0);
}

TEST(RasterClip, NearPlaneAndFarOffCoordinates) {
  Scene s(16, 16);
  // A triangle reaching behind the near plane (z < 0) draws only its front part.
  LitVertex t[3] = {s.At(0, 0, 0xFFFFFFFF), s.At(16, 0, 0xFFFFFFFF), s.At(0, 16, 0xFFFFFFFF)};
  t[2].z = -0.5f;  // the bottom corner behind: z = 0 half way down the left edge
  ASSERT_TRUE(s.device.DrawTriangleStrip(t, 3));
  EXPECT_EQ(s.Px(1, 1), 0xFFFF);
  EXPECT_EQ(s.Px(0, 12), 0);
  s.Fill(0);
  for (LitVertex& v : t) v.z = -1;
  ASSERT_TRUE(s.device.DrawTriangleStrip(t, 3));
  EXPECT_EQ(s.Count(0), 256);
  // Enormous screen coordinates are cut to the viewport.
  LitVertex big[4] = {s.At(-1e9f, -1e9f, 0xFFFFFFFF), s.At(1e9f, -1e9f, 0xFFFFFFFF), s.At(-1e9f, 1e9f, 0xFFFFFFFF),
                      s.At(1e9f, 1e9f, 0xFFFFFFFF)};
  ASSERT_TRUE(s.device.DrawTriangleStrip(big, 4));
  EXPECT_EQ(s.Count(0xFFFF), 256);
  // The viewport limits the pixels.
  s.Fill(0);
  s.device.SetViewport(Viewport{4, 4, 8, 8});
  ASSERT_TRUE(s.device.DrawTriangleStrip(big, 4));
  EXPECT_EQ(s.Count(0xFFFF), 64);
  EXPECT_EQ(s.Px(3, 3), 0);
  EXPECT_EQ(s.Px(11, 11), 0xFFFF);
}

TEST(RasterDevice, DrawsOnlyInsideAScene) {
  auto target = plat::CreateSurface(4, 4, PixelFormat::Rgb565);
  Device d(target.get());
  LitVertex v[3];
  EXPECT_FALSE(d.DrawTriangleStrip(v, 3));
  EXPECT_FALSE(d.EndScene());
  EXPECT_TRUE(d.BeginScene());
  EXPECT_FALSE(d.BeginScene());
  EXPECT_FALSE(d.DrawTriangleStrip(v, 2));
  EXPECT_FALSE(d.DrawTriangleStrip(nullptr, 3));
  EXPECT_TRUE(d.DrawTriangleStrip(v, 3));
  target->lost = true;
  EXPECT_FALSE(d.DrawTriangleStrip(v, 3));
  target->lost = false;
  d.SetRenderTarget(nullptr);
  EXPECT_FALSE(d.DrawTriangleStrip(v, 3));
  EXPECT_TRUE(d.EndScene());
}

}  // namespace
