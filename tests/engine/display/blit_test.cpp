// The sprite run blitters against a naive per-pixel model of the picture each frame was written
// from, over random frames (small ones with short runs, wide ones with runs longer than a vector
// register), a table of clip positions, both pixel formats, both kinds of column table and every
// instruction set the blitters are built for; damaged frames inside a guard band; the outline
// against a 4-neighbour ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/display/blit.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"
#include "platform/cpu.h"
#include "tests/engine/drawing_target.h"
#include "tools/writers/frame_writer.h"

namespace {

using writers::AlphaPixel;

// The screen: W x H pixels inside a guard band of G pixels; the clip rectangle lies inside it.
constexpr int W = 112, H = 24, G = 3, kStride = W + 2 * G;
constexpr int kClipL = 4, kClipT = 3, kClipR = 108, kClipB = 21;
constexpr int kDepthWidth = 800;  // the depth buffer's row length, as on the real screen
constexpr int kColours = 40;

// One pixel of the picture a frame is written from.
struct Src {
  enum Kind : uint8_t { T, O, E, S } kind = T;  // transparent, opaque, edge, shadow
  uint8_t index = 0, alpha = 0;
};
enum class Runs { Byte, Shadow, Alpha };
struct Picture {
  Runs runs;
  int w, h, dx, dy;
  std::vector<Src> px;
  std::string bytes;
  SpriteFrame Frame() const { return {reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())}; }
};

// Random runs of random length, so rows hold long and short runs of every kind; wide pictures
// have runs of up to 70 pixels. Indices are below colours.
Picture RandomPicture(std::mt19937& rng, Runs runs, bool wide = false, int colours = kColours) {
  const int maxRun = wide ? 70 : 6;
  Picture p{runs, 1 + int(rng() % (wide ? 100 : 14)), 1 + int(rng() % 12), int(rng() % 7) - 3, int(rng() % 7) - 3, {}, {}};
  p.px.resize(size_t(p.w * p.h));
  Src::Kind kinds[3];
  int nk = 2;
  if (runs == Runs::Byte) kinds[0] = Src::T, kinds[1] = Src::O;
  if (runs == Runs::Shadow) kinds[0] = Src::T, kinds[1] = Src::S;
  if (runs == Runs::Alpha) kinds[0] = Src::T, kinds[1] = Src::O, kinds[2] = Src::E, nk = 3;
  for (size_t i = 0; i < p.px.size();) {
    const Src::Kind k = kinds[rng() % nk];
    for (size_t n = 1 + rng() % maxRun; n && i < p.px.size(); --n, ++i)
      p.px[i] = Src{k, uint8_t(rng() % colours), uint8_t(rng() % 33)};
  }
  if (runs == Runs::Byte) {
    std::vector<int> v;
    for (auto& s : p.px) v.push_back(s.kind == Src::O ? s.index : -1);
    p.bytes = writers::ByteRunFrame(p.w, p.h, v, p.dx, p.dy);
  } else if (runs == Runs::Shadow) {
    std::vector<uint8_t> v;
    for (auto& s : p.px) v.push_back(s.kind == Src::S);
    p.bytes = writers::ShadowRunFrame(p.w, p.h, v, p.dx, p.dy);
  } else {
    std::vector<AlphaPixel> v;
    for (auto& s : p.px) {
      auto k = s.kind == Src::O ? AlphaPixel::Opaque : s.kind == Src::E ? AlphaPixel::Edge : AlphaPixel::Transparent;
      v.push_back(AlphaPixel{k, s.alpha, s.index});
    }
    p.bytes = writers::AlphaRunFrame(p.w, p.h, v, p.dx, p.dy);
  }
  return p;
}

// Channel fields of a 16-bit pixel: {shift, bits} for red, green, blue.
struct Fields {
  int shift[3], bits[3];
};
constexpr Fields k565{{11, 5, 0}, {5, 6, 5}};
constexpr Fields k555{{10, 5, 0}, {5, 5, 5}};
// The 5-5-5 edge blend keeps the unused top bit with red (its mask is 0xFC1F).
constexpr Fields k555Edge{{10, 5, 0}, {6, 5, 5}};

template <class F>
uint16_t PerChannel(uint16_t s, uint16_t d, const Fields& f, F fn) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const int m = (1 << f.bits[c]) - 1;
    const int sv = (s >> f.shift[c]) & m, dv = (d >> f.shift[c]) & m;
    out |= uint32_t(fn(sv, dv) & m) << f.shift[c];
  }
  return uint16_t(out);
}
int FloorDiv32(int v) { return v >= 0 ? v / 32 : -((-v + 31) / 32); }
uint16_t RefEdge(uint16_t s, uint16_t d, int a, const Fields& f) {
  return PerChannel(s, d, f, [a](int sv, int dv) { return dv + FloorDiv32(a * (sv - dv)); });
}
uint16_t RefAlpha(uint16_t s, uint16_t d, int a, const Fields& f) {
  return PerChannel(s, d, f, [a](int sv, int dv) { return (sv * a + dv * (32 - a)) / 32; });
}
uint16_t RefShade(uint16_t d, int k, const Fields& f) {
  return PerChannel(0, d, f, [k](int, int dv) { return dv * k / 32; });
}

enum Member {
  kSprite,
  kSpriteAlpha,
  kSpriteDepth,
  kSpriteDepthColor,
  kShadow,
  kShadowDepth,
  kAlphaRuns,
  kAlphaRunsDepth,
  kAlphaRunsDepthColor,
  kAlphaRunsDepthOutline,
  kAlphaRunsDepthAlpha,
  kMemberCount
};
struct MemberInfo {
  const char* name;
  Runs runs;
  bool offset;  // drawn at (x + dx, y + dy)
  bool depth;
};
const MemberInfo kMembers[kMemberCount] = {
    {"BltSprite", Runs::Byte, false, false},
    {"BltSpriteAlpha", Runs::Byte, true, false},
    {"BltSpriteDepth", Runs::Byte, false, true},
    {"BltSpriteDepthColor", Runs::Byte, false, true},
    {"BltShadow", Runs::Shadow, true, false},
    {"BltShadowDepth", Runs::Shadow, true, true},
    {"BltAlphaRuns", Runs::Alpha, false, false},
    {"BltAlphaRunsDepth", Runs::Alpha, false, true},
    {"BltAlphaRunsDepthColor", Runs::Alpha, false, true},
    {"BltAlphaRunsDepthOutline", Runs::Alpha, false, true},
    {"BltAlphaRunsDepthAlpha", Runs::Alpha, true, true},
};

// The drawing parameters of one call.
struct Params {
  bool is565 = true;
  uint32_t alpha = 16, shadow = 16;
  uint16_t colour = 0, hidden = 0, outline = 0xFFFF;
  int depth = 0;
  bool locked = true;  // false: no pixel pointer, as when the back buffer is not locked
};

class BlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectDraw::GetScreenWidth(), kDepthWidth);
    buf.assign(size_t(kStride) * (H + 2 * G), 0);
    depthValues.assign(size_t(kDepthWidth) * H, 0);
    UseColumns(false);
    for (int y = 0; y < H; ++y) rows.push_back(uint16_t((y * 7 + 5) % H));
    palette.resize(kColours);
  }
  // Scattered columns, or those of a scrolled buffer: one after the other, turning at its end.
  void UseColumns(bool scrolled) {
    columns.clear();
    for (int x = 0; x < W; ++x)
      columns.push_back(uint16_t(scrolled ? (x + kDepthWidth - 60) % kDepthWidth : (x * 37 + 11) % kDepthWidth));
  }
  uint16_t* Screen() { return &buf[size_t(G) * kStride + G]; }
  uint16_t& Px(std::vector<uint16_t>& b, int x, int y) { return b[size_t(y + G) * kStride + x + G]; }
  uint16_t DepthAt(int x, int y) { return depthValues[size_t(rows[size_t(y)]) * kDepthWidth + columns[size_t(x)]]; }

  void Randomise(std::mt19937& rng, int base) {
    for (auto& p : buf) p = uint16_t(rng());
    for (auto& p : palette) p = uint16_t(rng());
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        depthValues[size_t(rows[size_t(y)]) * kDepthWidth + columns[size_t(x)]] = uint16_t(base - 2 + int(rng() % 5));
  }

  void TearDown() override {
    SetScreenPixelLayout(true);
    SelectBlitters(1);
    SetAlphaLevel(16);
    SetShadowLevel(16);
    SetOutlineColor(0xFFFF);
    plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
  }
  // The display's drawing state for one call.
  void Use(const Params& p) {
    target.Use(p.locked ? Screen() : nullptr, kStride * 2, plat::Rect{kClipL, kClipT, kClipR, kClipB});
    SetScreenPixelLayout(p.is565);
    SelectBlitMode();
    SetAlphaLevel(int(p.alpha));
    SetShadowLevel(int(p.shadow));
    SetOutlineColor(p.outline);
  }

  // Draws through the member (the alpha-run pair through the blitter table); x, y are the
  // arguments the caller passes.
  void Call(Member m, int x, int y, SpriteFrame f, const Params& p) {
    Use(p);
    const uint16_t *v = depthValues.data(), *cols = columns.data(), *rws = rows.data();
    const Palette16 pal{palette.data(), uint32_t(palette.size())};
    switch (m) {
      case kSprite: return BltSprite(x, y, f, pal);
      case kSpriteAlpha: return BltSpriteAlpha(x, y, f, pal);
      case kSpriteDepth: return BltSpriteDepth(x, y, f, v, pal, p.depth, cols, rws);
      case kSpriteDepthColor: return BltSpriteDepthColor(x, y, f, v, p.depth, cols, rws, p.colour);
      case kShadow: return BltShadow(x, y, f);
      case kShadowDepth: return BltShadowDepth(x, y, f, v, p.depth, cols, rws);
      case kAlphaRuns: return g_Blitters.plain(x, y, f, pal);
      case kAlphaRunsDepth: return g_Blitters.depth(x, y, f, v, pal, p.depth, cols, rws, p.hidden);
      case kAlphaRunsDepthColor: return BltAlphaRunsDepthColor(x, y, f, v, p.depth, cols, rws, p.colour, p.hidden);
      case kAlphaRunsDepthOutline: return BltAlphaRunsDepthOutline(x, y, f, v, pal, p.depth, cols, rws);
      case kAlphaRunsDepthAlpha: return BltAlphaRunsDepthAlpha(x, y, f, v, pal, p.depth, cols, rws);
      default: return;
    }
  }

  // The model: every pixel of the picture at its screen place, by the member's rule.
  std::vector<uint16_t> Expected(Member m, const Picture& pic, int x, int y, const Params& p) {
    std::vector<uint16_t> out = buf;
    const MemberInfo& info = kMembers[m];
    const int ox = x + (info.offset ? pic.dx : 0), oy = y + (info.offset ? pic.dy : 0);
    const Fields& f = p.is565 ? k565 : k555;
    for (int r = 0; r < pic.h; ++r)
      for (int c = 0; c < pic.w; ++c) {
        const int sx = ox + c, sy = oy + r;
        if (sx < kClipL || sx >= kClipR || sy < kClipT || sy >= kClipB) continue;
        const Src& s = pic.px[size_t(r * pic.w + c)];
        if (s.kind == Src::T) continue;
        uint16_t& d = Px(out, sx, sy);
        const uint16_t S = palette[s.index];
        const bool pass = !info.depth || p.depth >= int(DepthAt(sx, sy));
        const bool opaque = s.kind == Src::O || s.kind == Src::S, edge = s.kind == Src::E;
        switch (m) {
          case kSprite:
          case kSpriteDepth:
            if (pass) d = S;
            break;
          case kSpriteAlpha:
            d = RefAlpha(S, d, int(p.alpha), f);
            break;
          case kSpriteDepthColor:
            if (pass) d = p.colour;
            break;
          case kShadow:
            d = 0;
            break;
          case kShadowDepth:
            if (pass) d = RefShade(d, int(p.shadow), f);
            break;
          case kAlphaRuns:
          case kAlphaRunsDepth:
            if (opaque && pass) d = S;
            if (edge && pass) d = RefEdge(S, d, s.alpha, p.is565 ? k565 : k555Edge);
            if (edge && !pass && p.hidden) d = p.hidden;
            break;
          case kAlphaRunsDepthColor:
            if (pass) d = p.colour;
            if (edge && !pass && p.hidden) d = p.hidden;
            break;
          case kAlphaRunsDepthOutline:
            if (opaque && pass) d = S;
            if (edge && p.outline) d = p.outline;
            break;
          case kAlphaRunsDepthAlpha:
            if (opaque && pass) d = RefAlpha(S, d, int(p.alpha), f);
            break;
          default:
            break;
        }
      }
    return out;
  }

  std::vector<uint16_t> buf, depthValues, columns, rows, palette;
  DrawingTarget target;
};

// Where a frame of size n lands against the clip span [lo, hi): wholly before, across the
// start, inside, across the end, wholly after.
int Place(int mode, int lo, int hi, int n) {
  switch (mode) {
    case 0: return lo - n;
    case 1: return lo - n / 2 - 1;
    case 2: return lo + 1;
    case 3: return hi - n / 2;
    default: return hi;
  }
}

TEST_F(BlitTest, EveryMemberMatchesThePerPixelModel) {
  std::mt19937 rng(1234);
  const uint32_t alphas[] = {0, 32, 16, 7};
  const uint32_t shadows[] = {16, 0, 32, 21};
  // Depths inside the buffer's values, and below and above every value there can be.
  const int depths[] = {100, 100, 100, -1, 65535, 100};
  const int colourCounts[] = {kColours, 256, 200};
  const plat::cpu::Level levels[] = {plat::cpu::Level::Base, plat::cpu::Level::Avx2, plat::cpu::Level::Avx512};
  int draws = 0;
  for (plat::cpu::Level level : levels)
    for (int m = 0; m < kMemberCount; ++m)
      for (bool is565 : {true, false})
        for (int i = 0; i < 12; ++i) {
          plat::cpu::LimitForTest(level);
          const Member member = Member(m);
          palette.resize(size_t(colourCounts[i % 3]));
          const Picture pic = RandomPicture(rng, kMembers[m].runs, i % 2 == 1, colourCounts[i % 3]);
          UseColumns(i % 4 >= 2);
          Params p;
          p.is565 = is565;
          p.alpha = alphas[i % 4];
          p.shadow = shadows[i % 4];
          p.colour = uint16_t(rng());
          p.hidden = i % 2 ? 0 : uint16_t(rng() | 1);
          p.outline = i % 3 ? uint16_t(rng() | 1) : 0;
          p.depth = depths[i % 6];
          for (int xm = 0; xm < 5; ++xm)
            for (int ym = 0; ym < 5; ++ym) {
              Randomise(rng, p.depth);
              const int ox = Place(xm, kClipL, kClipR, pic.w), oy = Place(ym, kClipT, kClipB, pic.h);
              const int x = ox - (kMembers[m].offset ? pic.dx : 0), y = oy - (kMembers[m].offset ? pic.dy : 0);
              const std::vector<uint16_t> want = Expected(member, pic, x, y, p);
              Call(member, x, y, pic.Frame(), p);
              ASSERT_EQ(buf, want) << kMembers[m].name << (is565 ? " 565" : " 555") << " level " << int(level)
                                   << " frame " << i << " at " << x << "," << y << " size " << pic.w << "x" << pic.h;
              ++draws;
            }
        }
  EXPECT_GT(draws, 0);
}

TEST_F(BlitTest, DepthEqualPassesAndLessLeavesThePixel) {
  // One opaque pixel at (10, 10) over a buffer value of 500.
  const std::string f = writers::ByteRunFrame(1, 1, {3});
  const SpriteFrame frame{reinterpret_cast<const uint8_t*>(f.data()), uint32_t(f.size())};
  palette[3] = 0x1234;
  struct Case {
    int depth;
    uint16_t value;
    bool drawn;
  } cases[] = {{500, 500, true}, {499, 500, false}, {501, 500, true}, {-1, 0, false}, {65535, 65535, true}};
  for (const Case& c : cases) {
    Px(buf, 10, 10) = 0;
    depthValues[size_t(rows[10]) * kDepthWidth + columns[10]] = c.value;
    Params p;
    p.depth = c.depth;
    Call(kSpriteDepth, 10, 10, frame, p);
    EXPECT_EQ(Px(buf, 10, 10), c.drawn ? 0x1234 : 0) << c.depth << " vs " << c.value;
  }
}

TEST_F(BlitTest, ShadowLevel16HalvesWhite) {
  const std::string f = writers::ShadowRunFrame(2, 1, {1, 1});
  std::fill(buf.begin(), buf.end(), 0xFFFF);
  Params p;
  p.depth = 1;
  Call(kShadowDepth, 10, 10, {reinterpret_cast<const uint8_t*>(f.data()), uint32_t(f.size())}, p);
  EXPECT_EQ(Px(buf, 10, 10), 0x7BEF);
  EXPECT_EQ(Px(buf, 11, 10), 0x7BEF);
  EXPECT_EQ(Px(buf, 12, 10), 0xFFFF);
}

TEST_F(BlitTest, NothingIsDrawnWithoutFrameSizeOrDepthBuffer) {
  const std::string f = writers::ByteRunFrame(2, 2, {1, 1, 1, 1});
  const std::vector<uint16_t> before = buf;
  Use(Params{});
  const Palette16 pal{palette.data(), kColours};
  BltSprite(10, 10, {nullptr, 100}, pal);
  BltSprite(10, 10, {reinterpret_cast<const uint8_t*>(f.data()), 19}, pal);
  const SpriteFrame whole{reinterpret_cast<const uint8_t*>(f.data()), uint32_t(f.size())};
  BltSpriteDepth(10, 10, whole, nullptr, pal, 65535, columns.data(), rows.data());
  BltSpriteDepth(10, 10, whole, depthValues.data(), pal, 65535, nullptr, rows.data());
  BltSpriteDepth(10, 10, whole, depthValues.data(), pal, 65535, columns.data(), nullptr);
  for (int32_t w : {0, -1}) {
    std::string bad = writers::FrameHeader(w, 2) + f.substr(20);
    BltSprite(10, 10, {reinterpret_cast<const uint8_t*>(bad.data()), uint32_t(bad.size())}, pal);
    bad = writers::FrameHeader(2, w) + f.substr(20);
    BltSprite(10, 10, {reinterpret_cast<const uint8_t*>(bad.data()), uint32_t(bad.size())}, pal);
  }
  EXPECT_EQ(buf, before);
}

// With the clip rectangle still set but no back buffer locked, no member draws (nor reads)
// anything: none writes through the missing pixel pointer.
TEST_F(BlitTest, NothingIsDrawnWithoutALockedBackBuffer) {
  std::mt19937 rng(5);
  const std::vector<uint16_t> before = buf;
  Params p;
  p.locked = false;
  p.depth = 65535;
  p.hidden = 0x1234;
  for (int m = 0; m < kMemberCount; ++m)
    for (int i = 0; i < 4; ++i) Call(Member(m), kClipL + 1, kClipT + 1, RandomPicture(rng, kMembers[m].runs).Frame(), p);
  const std::string square = writers::ByteRunFrame(3, 3, std::vector<int>(9, 1));
  DrawSpriteOutline(kClipL + 2, kClipT + 2, {reinterpret_cast<const uint8_t*>(square.data()), uint32_t(square.size())});
  EXPECT_EQ(buf, before);
}

TEST_F(BlitTest, TableHoldsTheMembersOfTheScreensFormat) {
  SelectBlitters(0);
  EXPECT_EQ(g_Blitters.plain, &BltAlphaRuns555);
  EXPECT_EQ(g_Blitters.depth, &BltAlphaRunsDepth555);
  SelectBlitters(1);
  EXPECT_EQ(g_Blitters.plain, &BltAlphaRuns565);
  EXPECT_EQ(g_Blitters.depth, &BltAlphaRunsDepth565);
  SetScreenPixelLayout(false);
  SelectBlitMode();
  EXPECT_EQ(g_Blitters.plain, &BltAlphaRuns555);
}

TEST(PeopleBoardTest, ZeroKeepsTheLastNonZeroColours) {
  SetPeopleBoardColors(0x1111, 0x2222);
  SetPeopleBoardColors(0, 0);
  EXPECT_EQ(g_wPeopleBoardColor[0], 0);
  EXPECT_EQ(g_wPeopleBoardColor[1], 0);
  EXPECT_EQ(g_wLastPeopleBoardColor[0], 0x1111);
  EXPECT_EQ(g_wLastPeopleBoardColor[1], 0x2222);
  SetPeopleBoardColors(0, 0x3333);
  EXPECT_EQ(g_wLastPeopleBoardColor[0], 0x1111);
  EXPECT_EQ(g_wLastPeopleBoardColor[1], 0x3333);
}

// A damaged frame: the first row is sound, the second holds the damage. Only the first row may
// be drawn; nothing outside the frame's first row changes, guard band included.
TEST_F(BlitTest, DamagedFramesStopInsideTheFrame) {
  using writers::AlphaRunEdge;
  using writers::AlphaRunOpaque;
  using writers::AlphaRunSkip;
  using writers::ByteRunOpaque;
  using writers::ByteRunSkip;
  using writers::FrameHeader;
  using writers::ShadowRun;
  struct Case {
    const char* what;
    Member member;
    std::string bytes;  // the frame, 4 wide
    size_t cut = 0;     // bytes dropped from the end
  };
  const std::string byteRow = ByteRunOpaque({1, 2, 3, 4});
  const std::string alphaRow = AlphaRunOpaque({1, 2, 3, 4});
  const Case cases[] = {
      {"byte run past the width", kSprite, FrameHeader(4, 3) + byteRow + ByteRunOpaque({1, 2, 3, 4, 5, 6}) + byteRow},
      {"skip past the width", kSpriteDepth, FrameHeader(4, 3) + byteRow + ByteRunSkip(5) + byteRow},
      {"index past the colours", kSprite, FrameHeader(4, 2) + byteRow + ByteRunOpaque({kColours, 1, 2, 4})},
      {"data ends in a run", kSpriteAlpha, FrameHeader(4, 2) + byteRow + ByteRunOpaque({1, 2, 3, 4}), 2},
      {"data ends before a control", kSpriteDepthColor, FrameHeader(4, 5) + byteRow},
      {"empty runs to the end", kSprite, FrameHeader(4, 2) + byteRow + std::string(64, char(0x80))},
      {"shadow past the width", kShadow, FrameHeader(4, 2) + ShadowRun(4) + ShadowRun(5)},
      {"shadow skip past the width", kShadowDepth, FrameHeader(4, 2) + ShadowRun(4) + ByteRunSkip(5) + ShadowRun(4)},
      {"alpha run past the width", kAlphaRuns, FrameHeader(4, 2) + alphaRow + AlphaRunOpaque({1, 2, 3, 4, 5})},
      {"edge run past the width", kAlphaRunsDepth, FrameHeader(4, 2) + alphaRow + AlphaRunEdge({{8, 1}, {8, 1}, {8, 1}, {8, 1}, {8, 1}})},
      {"edge index past the colours", kAlphaRuns, FrameHeader(4, 2) + alphaRow + AlphaRunEdge({{8, 1}, {8, 200}}) + AlphaRunSkip(2)},
      {"alpha skip past the width", kAlphaRunsDepthColor, FrameHeader(4, 2) + alphaRow + AlphaRunSkip(0x3FFF)},
      {"edge data ends", kAlphaRunsDepthOutline, FrameHeader(4, 2) + alphaRow + AlphaRunEdge({{8, 1}, {8, 1}, {8, 1}, {8, 1}}), 3},
      {"half a control", kAlphaRunsDepthAlpha, FrameHeader(4, 2) + alphaRow + std::string(1, '\x02')},
  };
  for (const Case& c : cases) {
    std::fill(buf.begin(), buf.end(), 0x5555);
    std::fill(depthValues.begin(), depthValues.end(), 0);
    std::fill(palette.begin(), palette.end(), 0x1111);
    const std::string bytes = c.bytes.substr(0, c.bytes.size() - c.cut);
    Params p;
    p.alpha = 32;
    p.depth = 1;
    p.colour = 0x1111;
    Call(c.member, kClipL, kClipT, {reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())}, p);
    for (int y = -G; y < H + G; ++y)
      for (int x = -G; x < W + G; ++x) {
        const bool firstRow = y == kClipT && x >= kClipL && x < kClipL + 4;
        const uint16_t v = Px(buf, x, y);
        if (firstRow)
          EXPECT_TRUE(v == 0x1111 || (c.member == kShadow && v == 0) || c.member == kShadowDepth) << c.what;
        else
          ASSERT_EQ(v, 0x5555) << c.what << " at " << x << "," << y;
      }
  }
}

TEST_F(BlitTest, AnIndexAtOrPastTheColourCountStopsTheRun) {
  // One row of 20 opaque pixels, all index 0 but one; the palette has count entries.
  for (uint32_t count : {1u, 40u, 127u, 128u, 129u, 200u, 255u})
    for (int at : {0, 7, 8, 15, 19})
      for (bool bad : {true, false}) {
        std::vector<int> px(20, 0);
        px[size_t(at)] = int(bad ? count : count - 1);
        const std::string f = writers::ByteRunFrame(20, 1, px);
        std::vector<uint16_t> colours(count, 0x1111);
        std::fill(buf.begin(), buf.end(), 0x5555);
        Use(Params{});
        BltSprite(kClipL, kClipT, {reinterpret_cast<const uint8_t*>(f.data()), uint32_t(f.size())},
                  {colours.data(), count});
        const size_t drawn = size_t(std::count(buf.begin(), buf.end(), 0x1111));
        EXPECT_EQ(drawn, bad ? 0u : 20u) << "count " << count << " at " << at;
      }
}

TEST_F(BlitTest, HugeSizesAndOffsetsStayInsideTheClip) {
  std::fill(buf.begin(), buf.end(), 0x5555);
  const std::vector<uint16_t> before = buf;
  Params p;
  const std::string row = writers::ByteRunOpaque({1, 2});
  struct Case {
    int32_t w, h, dx, dy;
    int x, y;
  } cases[] = {
      {0x7FFFFFFF, 2, 0, 0, kClipR + 1, kClipT},           // starts right of the clip
      {2, 0x7FFFFFFF, 0, 0, kClipL, kClipB + 1},           // starts below
      {2, 2, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},  // offset far off the screen
      {2, 2, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    const std::string f = writers::FrameHeader(c.w, c.h, c.dx, c.dy) + row + row;
    for (Member m : {kSprite, kSpriteAlpha})
      Call(m, c.x, c.y, {reinterpret_cast<const uint8_t*>(f.data()), uint32_t(f.size())}, p);
  }
  EXPECT_EQ(buf, before);
  // A frame far wider than its data, drawn from inside the clip: only the data's pixels.
  const std::string wide = writers::FrameHeader(0x7FFFFFFF, 0x7FFFFFFF) + row;
  palette[1] = palette[2] = 0x1111;
  Call(kSprite, kClipR - 2, kClipT, {reinterpret_cast<const uint8_t*>(wide.data()), uint32_t(wide.size())}, p);
  EXPECT_EQ(Px(buf, kClipR - 2, kClipT), 0x1111);
  EXPECT_EQ(Px(buf, kClipR - 1, kClipT), 0x1111);
  EXPECT_EQ(Px(buf, kClipR, kClipT), 0x5555);
  EXPECT_EQ(Px(buf, kClipR - 2, kClipT + 1), 0x5555);
}

// ---- outline ----

class OutlineTest : public BlitTest {
 protected:
  // The plotted pixels: uncovered positions 4-adjacent to a covered one, clipped.
  std::vector<uint16_t> Ring(const std::vector<int>& px, int w, int h, int x, int y, uint16_t colour) {
    std::vector<uint16_t> out = buf;
    auto cov = [&](int c, int r) { return c >= 0 && r >= 0 && c < w && r < h && px[size_t(r * w + c)] >= 0; };
    for (int r = -1; r <= h; ++r)
      for (int c = -1; c <= w; ++c) {
        if (cov(c, r) || !(cov(c - 1, r) || cov(c + 1, r) || cov(c, r - 1) || cov(c, r + 1))) continue;
        const int sx = x + c, sy = y + r;
        if (sx >= kClipL && sx < kClipR && sy >= kClipT && sy < kClipB) Px(out, sx, sy) = colour;
      }
    return out;
  }
  void Draw(const std::string& f, int x, int y, uint16_t colour) {
    Params p;
    p.outline = colour;
    Use(p);
    DrawSpriteOutline(x, y, {reinterpret_cast<const uint8_t*>(f.data()), uint32_t(f.size())});
  }
};

TEST_F(OutlineTest, ThreeByThreeGetsItsTwelveNeighbours) {
  const std::vector<int> px(9, 1);
  Draw(writers::ByteRunFrame(3, 3, px), 10, 10, 0xF00F);
  int plotted = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (Px(buf, x, y) == 0xF00F) {
        ++plotted;
        const bool side = (x == 9 || x == 13) && y >= 10 && y <= 12;
        const bool end = (y == 9 || y == 13) && x >= 10 && x <= 12;
        EXPECT_TRUE(side || end) << x << "," << y;
      }
  EXPECT_EQ(plotted, 12);
}

TEST_F(OutlineTest, RandomShapesMatchTheRing) {
  std::mt19937 rng(77);
  for (int i = 0; i < 200; ++i) {
    const Picture pic = RandomPicture(rng, Runs::Byte);
    std::vector<int> px;
    for (auto& s : pic.px) px.push_back(s.kind == Src::O ? 1 : -1);
    for (auto& v : buf) v = uint16_t(rng() & 0x7FFF);
    const int x = Place(int(rng() % 5), kClipL, kClipR, pic.w), y = Place(int(rng() % 5), kClipT, kClipB, pic.h);
    const std::vector<uint16_t> want = Ring(px, pic.w, pic.h, x, y, 0x8001);
    Draw(pic.bytes, x, y, 0x8001);
    ASSERT_EQ(buf, want) << "shape " << i;
  }
}

TEST_F(OutlineTest, FramesOverTheMaskSizeDrawNothing) {
  // 400 x 401 is 160,400 pixels, more than the mask holds; 400 x 400 fits.
  for (int h : {401, 400}) {
    std::fill(buf.begin(), buf.end(), 0);
    std::string f = writers::FrameHeader(400, h);
    for (int r = 0; r < h; ++r) f += writers::ByteRunOpaque({1}) + writers::ByteRunSkip(127) + writers::ByteRunSkip(127) +
                                     writers::ByteRunSkip(127) + writers::ByteRunSkip(18);
    Draw(f, kClipL + 1, kClipT + 1, 0xFFFF);
    EXPECT_EQ(Px(buf, kClipL, kClipT + 1), h == 400 ? 0xFFFF : 0) << h;
    EXPECT_EQ(Px(buf, kClipL + 1, kClipT), h == 400 ? 0xFFFF : 0) << h;
  }
  // Sizes whose product overflows 32 bits are refused too.
  std::fill(buf.begin(), buf.end(), 0);
  const std::string huge = writers::FrameHeader(0x10000, 0x10001) + writers::ByteRunOpaque({1});
  Draw(huge, kClipL + 1, kClipT + 1, 0xFFFF);
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0), ptrdiff_t(buf.size()));
}

}  // namespace
