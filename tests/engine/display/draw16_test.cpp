// The 16-bit drawing primitives, on a pixel array of their own with a guard ring around the
// drawing target.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"

namespace {

// GuardIntact cannot notice a stray write of this same value, so tests that rely on it must draw
// other colours.
constexpr uint16_t kGuard = 0xDEAD;

// A W x H target inside a buffer two pixels wider on each side; pitch in bytes of the buffer.
class Draw16Test : public ::testing::Test {
 protected:
  // The stride is 40 + 2 * 2 = 44 pixels, counted in pixels and not in bytes.
  static constexpr int W = 40, H = 30, kPad = 2, kStride = W + 2 * kPad;
  void SetUp() override {
    buf.assign(size_t(kStride) * (H + 2 * kPad), kGuard);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) Px(x, y) = 0;
    saved = {DirectDraw::g_pPixels, DirectDraw::g_lPitch, DirectDraw::g_rcClip};
    // Points at target pixel (0, 0), element 2 * 44 + 2 = 90 of the buffer, so a write slightly
    // out of range lands in the guard ring instead of outside the vector.
    DirectDraw::g_pPixels = &buf[size_t(kPad) * kStride + kPad];
    // The pitch is in bytes: 44 pixels * 2 = 88.
    DirectDraw::g_lPitch = kStride * 2;
    DirectDraw::g_rcClip = plat::Rect{0, 0, W, H};
  }
  void TearDown() override {
    DirectDraw::g_pPixels = saved.pixels;
    DirectDraw::g_lPitch = saved.pitch;
    DirectDraw::g_rcClip = saved.clip;
    // Some tests switch to 5-5-5, so 5-6-5 is set again for whatever runs next.
    SetScreenPixelLayout(true);
  }
  // Accepts coordinates from -kPad up to W + kPad - 1 and H + kPad - 1, which lets GuardIntact
  // address the ring through the same function.
  uint16_t& Px(int x, int y) { return buf[size_t(y + kPad) * kStride + x + kPad]; }
  // The pixels set to something other than 0 inside, and whether the guard ring is intact.
  std::vector<std::pair<int, int>> Drawn() {
    // Filled row by row, so expected lists must be in that order. A pixel drawn in colour 0 does
    // not show up here.
    std::vector<std::pair<int, int>> v;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Px(x, y)) v.push_back({x, y});
    return v;
  }
  bool GuardIntact() {
    for (int y = -kPad; y < H + kPad; ++y)
      for (int x = -kPad; x < W + kPad; ++x)
        if ((x < 0 || y < 0 || x >= W || y >= H) && Px(x, y) != kGuard) return false;
    return true;
  }

  std::vector<uint16_t> buf;
  struct {
    uint16_t* pixels;
    int32_t pitch;
    plat::Rect clip;
  } saved;
};

TEST_F(Draw16Test, MakeColorPacksIntoEitherFormat) {
  // Channels lose their low bits: 200 becomes 200 >> 3 = 25 for red and 200 >> 2 = 50 for 6-bit
  // green, giving 0xCE40. In 5-5-5 green is 25 as well, giving 0x6720.
  struct Case {
    int r, g, b;
    uint16_t c565, c555;
  } cases[] = {
      {255, 0, 0, 0xF800, 0x7C00},   {0, 255, 0, 0x07E0, 0x03E0},     {0, 0, 255, 0x001F, 0x001F},
      {255, 255, 255, 0xFFFF, 0x7FFF}, {200, 200, 0, 0xCE40, 0x6720}, {7, 3, 7, 0, 0},
      {0x1FF, 0x104, 0x108, 0xF821, 0x7C01},  // only the low 8 bits count
  };
  for (const Case& c : cases) {
    SetScreenPixelLayout(true);
    EXPECT_EQ(MakeColor16(c.r, c.g, c.b), c.c565) << c.r << "," << c.g << "," << c.b;
    SetScreenPixelLayout(false);
    EXPECT_EQ(MakeColor16(c.r, c.g, c.b), c.c555) << c.r << "," << c.g << "," << c.b;
  }
}

TEST_F(Draw16Test, ConversionsBetweenTheFormats) {
  // Green gains a zero low bit on the way to 5-6-5, so 31 becomes 62 and white turns into 0xFFDF,
  // not 0xFFFF. Bit 15 of 0x8001 is dropped.
  std::vector<uint16_t> p = {0x7FFF, 0x0000, 0x7C00, 0x03E0, 0x001F, 0x8001};
  Convert555To565(3, 2, p.data());
  EXPECT_EQ(p, (std::vector<uint16_t>{0xFFDF, 0x0000, 0xF800, 0x07C0, 0x001F, 0x0001}));
  // The 0x0020 entry has only the lowest green bit set, which 5-5-5 cannot hold, so it becomes 0.
  std::vector<uint16_t> q = {0xFFFF, 0xF800, 0x07E0, 0x0020, 0x001F, 0x0000};
  Convert565To555(6, 1, q.data());
  EXPECT_EQ(q, (std::vector<uint16_t>{0x7FFF, 0x7C00, 0x03E0, 0x0000, 0x001F, 0x0000}));
  // Every 5-5-5 colour comes back from 5-6-5 unchanged.
  std::vector<uint16_t> all(32768);
  for (int i = 0; i < 32768; ++i) all[i] = uint16_t(i);
  // Both calls cover 32768 pixels; the swapped width and height make no difference to packed data.
  Convert555To565(256, 128, all.data());
  Convert565To555(128, 256, all.data());
  for (int i = 0; i < 32768; ++i) ASSERT_EQ(all[i], i);
  // A zero width, a negative height and a null pointer must each leave the data alone.
  uint16_t one = 0x7FFF;
  Convert555To565(0, 1, &one);
  Convert555To565(1, -1, &one);
  Convert555To565(1, 1, nullptr);
  EXPECT_EQ(one, 0x7FFF);
}

TEST_F(Draw16Test, PixelsOnlyInsideTheClipRect) {
  DirectDraw::g_rcClip = plat::Rect{5, 6, 10, 12};
  PutPixel16(5, 6, 1);    // left, top: written
  PutPixel16(10, 7, 2);   // right: outside
  PutPixel16(7, 12, 3);   // bottom: outside
  PutPixel16(4, 7, 4);
  EXPECT_EQ(Drawn(), (std::vector<std::pair<int, int>>{{5, 6}}));
  // 99 is a marker: GetPixel16 leaves the output untouched when the position is outside the clip
  // rectangle.
  uint16_t out = 99;
  GetPixel16(5, 6, &out);
  EXPECT_EQ(out, 1);
  out = 99;
  GetPixel16(10, 6, &out);
  EXPECT_EQ(out, 99);
}

TEST_F(Draw16Test, LinesAndRectangles) {
  DrawRectFrame(plat::Rect{10, 10, 10, 10}, 1);
  EXPECT_EQ(Drawn(), (std::vector<std::pair<int, int>>{{10, 10}}));
  Px(10, 10) = 0;
  // Bottom 4 lies above top 5, so the rectangle is empty; its ends are not swapped, unlike those
  // of the lines further down.
  DrawFilledRect(plat::Rect{0, 5, 3, 4}, 1);
  EXPECT_TRUE(Drawn().empty());
  DrawRectFrame(plat::Rect{1, 1, 3, 4}, 2);  // edges inclusive: 3 x 4 frame, 10 pixels
  EXPECT_EQ(Drawn().size(), 10u);
  EXPECT_EQ(Px(3, 4), 2);
  EXPECT_EQ(Px(2, 2), 0);
  // Edges are inclusive here too: 3 x 2 = 6 pixels, which with the 10 of the frame make 16.
  DrawFilledRect(plat::Rect{20, 20, 22, 21}, 3);
  EXPECT_EQ(Px(22, 21), 3);
  EXPECT_EQ(Drawn().size(), 16u);
  // Reversed ends, and lines far past every edge, stay inside the clip rect.
  DrawHLine(INT32_MAX, INT32_MIN, 0, 4);
  DrawVLine(W - 1, INT32_MIN, INT32_MAX, 5);
  DrawFilledRect(plat::Rect{-1000, -1000, 1000, 1000}, 6);
  EXPECT_EQ(Drawn().size(), size_t(W) * H);
  EXPECT_TRUE(GuardIntact());
}

// The clip rectangle stays set when the back buffer is unlocked; no primitive may then write or
// read through the missing pixel pointer.
TEST_F(Draw16Test, NothingIsDrawnWithoutALockedBackBuffer) {
  DirectDraw::g_pPixels = nullptr;
  PutPixel16(5, 6, 1);
  uint16_t out = 99;
  GetPixel16(5, 6, &out);
  EXPECT_EQ(out, 99);
  DrawHLine(0, W - 1, 3, 1);
  DrawVLine(3, 0, H - 1, 1);
  DrawRectFrame(plat::Rect{1, 1, 8, 8}, 1);
  DrawFilledRect(plat::Rect{1, 1, 8, 8}, 1);
  const std::vector<uint16_t> block(16, 1);
  CopyBlock16(2, 2, 4, 4, block.data());
  CopyBlock16Scaled(2, 2, 4, 4, block.data(), 16, nullptr);
  // Drawn reads the buffer itself and not the global pointer, so it still works while that pointer
  // is null.
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(Draw16Test, AlphaAndShadowLevels) {
  SetAlphaLevel(20);
  // Levels outside 0 to 32 are ignored and the previous level stays.
  SetAlphaLevel(33);
  EXPECT_EQ(g_dwAlphaLevel, 20u);
  SetAlphaLevel(-1);
  EXPECT_EQ(g_dwAlphaLevel, 20u);
  SetAlphaLevel(0);
  EXPECT_EQ(g_dwAlphaLevel, 0u);
  SetAlphaLevel(32);
  EXPECT_EQ(g_dwAlphaLevel, 32u);
  // The shadow level is stored as given, with no such range check.
  SetShadowLevel(-7);
  EXPECT_EQ(g_nShadowLevel, -7);
  SetAlphaLevel(16);
  SetShadowLevel(16);
  BlitterTable before = g_Blitters;
  SelectBlitters(2);
  EXPECT_EQ(g_Blitters.plain, before.plain);
  EXPECT_EQ(g_Blitters.depth, before.depth);
}

// Block copies against a reference that puts each pixel through the clip test.
TEST_F(Draw16Test, BlockCopiesMatchAReferenceAtEveryPlacement) {
  const int bw = 7, bh = 5;
  std::vector<uint16_t> block(bw * bh);
  // Bit 15 is set in the small values so that no source pixel is 0 and a missed copy differs from
  // the cleared target.
  for (int i = 0; i < bw * bh; ++i) block[i] = uint16_t(0x8000 | (i * 977));
  // Smaller than the target on every side, so a pixel that escapes the clip lands where the
  // comparison sees it.
  const plat::Rect clip{3, 2, 33, 27};
  // Covers blocks fully inside, fully outside and cut at edges or corners. At (30, 10) only
  // columns 30 to 32 of the 7 survive; at (1, 26) one row of 5 pixels does.
  struct Place {
    int x, y;
  } places[] = {
      {10, 10}, {-7, 10}, {-3, 10}, {33, 10}, {30, 10}, {10, -5},  {10, -2}, {10, 27},
      {10, 24}, {-2, -1}, {30, 24}, {1, 26}, {29, 0},  {-20, -20}, {40, 40}, {3, 2},
  };
  for (int fmt = 0; fmt < 2; ++fmt) {
    SetScreenPixelLayout(fmt == 0);
    for (int k : {32, 16, 5, 0, -1}) {  // -1: the plain copy
      for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << "fmt " << fmt << " k " << k << " at " << p.x << "," << p.y);
        SetUp();
        DirectDraw::g_rcClip = clip;
        // Copied after the buffer was refilled, so it holds the cleared target and the guard ring.
        // Comparing whole buffers then also catches writes outside the target.
        std::vector<uint16_t> expect = buf;
        for (int r = 0; r < bh; ++r)
          for (int c = 0; c < bw; ++c) {
            int x = p.x + c, y = p.y + r;
            if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
            uint16_t s = block[r * bw + c];
            uint16_t v = s;
            if (k >= 0) {  // each channel times k / 32, rounded down
              if (fmt == 0)
                v = uint16_t(((s >> 11) * k / 32) << 11 | (((s >> 5) & 63) * k / 32) << 5 | (s & 31) * k / 32);
              else
                v = uint16_t((((s >> 10) & 31) * k / 32) << 10 | (((s >> 5) & 31) * k / 32) << 5 | (s & 31) * k / 32);
            }
            expect[size_t(y + kPad) * kStride + x + kPad] = v;
          }
        if (k < 0) CopyBlock16(p.x, p.y, bw, bh, block.data());
        else CopyBlock16Scaled(p.x, p.y, bw, bh, block.data(), k, nullptr);
        ASSERT_EQ(buf, expect);
      }
    }
  }
  SetUp();
  // A null source, a zero width and a negative height must draw nothing.
  CopyBlock16(0, 0, bw, bh, nullptr);
  CopyBlock16(0, 0, 0, bh, block.data());
  CopyBlock16Scaled(0, 0, bw, -1, block.data(), 16, nullptr);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(Draw16Test, ScaledCopyHalvesWhiteAndWritesAGivenDestination) {
  const uint16_t white = 0xFFFF;
  CopyBlock16Scaled(0, 0, 1, 1, &white, 16, nullptr);
  EXPECT_EQ(Px(0, 0), 0x7BEF);
  CopyBlock16Scaled(1, 0, 1, 1, &white, 32, nullptr);
  EXPECT_EQ(Px(1, 0), 0xFFFF);
  SetScreenPixelLayout(false);
  const uint16_t white555 = 0x7FFF;
  // Each 5-bit channel goes from 31 to 31 * 16 / 32 = 15, which packs to 0x3DEF in 5-5-5.
  CopyBlock16Scaled(2, 0, 1, 1, &white555, 16, nullptr);
  EXPECT_EQ(Px(2, 0), 0x3DEF);
  // Another destination, addressed with the back buffer's pitch and clip.
  std::vector<uint16_t> other(size_t(kStride) * (H + 2 * kPad), 0);
  // The destination pointer stands for pixel (0, 0), as the back buffer's does, so the block still
  // lands at (3, 1) from there and the back buffer stays unchanged.
  CopyBlock16Scaled(3, 1, 1, 1, &white555, 32, &other[size_t(kPad) * kStride + kPad]);
  EXPECT_EQ(other[size_t(1 + kPad) * kStride + 3 + kPad], 0x7FFF);
  EXPECT_EQ(Px(3, 1), 0);
}

}  // namespace
