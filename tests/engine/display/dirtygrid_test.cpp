/*
 * Checks the grid that repaints each screen cell at most once until it is reset, and the dimming
 * of 16-bit pixels. The fixture gives the grid a callback that appends the rectangles it is asked
 * to paint to a shared list. Tests reset the grid with Init, clear that list, call Mark or
 * Restore, and compare the list with the cells they expect. The dimming tests use a slow
 * per-channel reference instead, and choose the screen pixel layout first because the dimming
 * calls take no format argument.
 */
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/pixelformat.h"

namespace {

struct Painted {
  int x, y, w, h;
  bool operator==(const Painted& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
// Global because RecordPaint has no context argument through which it could reach the fixture.
// Tests clear it between steps to see only the paints of the latest call.
std::vector<Painted> g_painted;
int RecordPaint(int x, int y, int w, int h) {
  g_painted.push_back({x, y, w, h});
  return 1;
}
// Cell (column, row) as the grid paints it at 800 x 600.
Painted Cell(int c, int r) { return {c * 40, r * 30, 40, 30}; }

class DirtyGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected cells depend on this size: 800 / 20 columns = 40 pixels, 600 / 20 rows = 30.
    SetScreenMode(0, 800, 600);
    grid.Init();
    g_painted.clear();
  }
  TDirtyGrid grid{RecordPaint};
};

// Without Init both calls return 0, whereas an initialised grid returns 1 even when the rectangle
// touches no cell.
TEST_F(DirtyGridTest, NothingBeforeInit) {
  TDirtyGrid fresh;
  plat::Rect r{0, 0, 10, 10};
  EXPECT_EQ(fresh.Restore(r), 0);
  EXPECT_EQ(fresh.Mark(r), 0);
  EXPECT_EQ(fresh.m_bActive, 1);
}

// Each rectangle on a fresh grid: the cells painted, in order.
TEST_F(DirtyGridTest, RestorePaintsEachTouchedCellOnce) {
  // Right and bottom are exclusive: {0, 0, 40, 30} stays in cell (0, 0), while {39, 29, 41, 31}
  // covers pixels 39 to 40 and 29 to 30, so it reaches columns 0 and 1 and rows 0 and 1.
  struct Case {
    plat::Rect rect;
    std::vector<Painted> painted;
  } cases[] = {
      {{0, 0, 40, 30}, {Cell(0, 0)}},
      {{-100, -100, -1, 50}, {}},
      {{790, 590, 900, 700}, {Cell(19, 19)}},
      {{39, 29, 41, 31}, {Cell(0, 0), Cell(1, 0), Cell(0, 1), Cell(1, 1)}},
      {{40, 30, 80, 60}, {Cell(1, 1)}},
      {{801, 0, 900, 10}, {}},
      {{0, 601, 10, 700}, {}},
      {{0, 600, 10, 700}, {}},   // top on the edge: clamped to an empty row range
      {{-5, 580, 30, 650}, {Cell(0, 19)}},
      {{0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom);
    grid.Init();
    g_painted.clear();
    // Restore clamps the rectangle in place, so it gets a copy and the second call can start from
    // the original values again.
    plat::Rect r = c.rect;
    EXPECT_EQ(grid.Restore(r), 1);
    EXPECT_EQ(g_painted, c.painted);
    g_painted.clear();
    r = c.rect;
    EXPECT_EQ(grid.Restore(r), 1);
    EXPECT_TRUE(g_painted.empty()) << "a second call paints nothing";
  }
}

TEST_F(DirtyGridTest, WholeScreenIsRowMajorAndTheRectIsClampedInPlace) {
  plat::Rect r{-5, -5, 900, 700};
  EXPECT_EQ(grid.Restore(r), 1);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  // Restore clamps to the last pixel, 799 and 599, while Mark clamps to 800 and 600.
  EXPECT_EQ(r.right, 799);
  EXPECT_EQ(r.bottom, 599);
  ASSERT_EQ(g_painted.size(), 400u);
  for (int i = 0; i < 400; ++i) ASSERT_EQ(g_painted[i], Cell(i % 20, i / 20)) << i;
}

TEST_F(DirtyGridTest, MarkedCellsAreNeverPainted) {
  plat::Rect all{-10, -10, 5000, 5000};
  EXPECT_EQ(grid.Mark(all), 1);
  EXPECT_EQ(all.right, 800);
  EXPECT_EQ(all.bottom, 600);
  EXPECT_TRUE(g_painted.empty());
  // Each rectangle is taken by value because the list's elements are const and Restore writes to
  // its argument.
  for (plat::Rect r : {plat::Rect{0, 0, 800, 600}, plat::Rect{100, 100, 120, 130}, plat::Rect{790, 590, 900, 700}}) {
    EXPECT_EQ(grid.Restore(r), 1);
  }
  EXPECT_TRUE(g_painted.empty());
  // A partial mark: only the unmarked neighbours get painted.
  grid.Init();
  // Covers cell (0, 0) only, since column 1 starts at x = 40.
  plat::Rect m{0, 0, 40, 30};
  grid.Mark(m);
  EXPECT_EQ(grid.MarkAt(0, 0), 1);
  EXPECT_EQ(grid.MarkAt(1, 0), 0);
  plat::Rect r{0, 0, 80, 30};
  grid.Restore(r);
  EXPECT_EQ(g_painted, (std::vector<Painted>{Cell(1, 0)}));
  // Rectangles off the screen mark nothing.
  grid.Init();
  for (plat::Rect off : {plat::Rect{900, 700, 1000, 800}, plat::Rect{-100, -100, -50, -50}}) grid.Mark(off);
  for (int i = 0; i < 400; ++i) ASSERT_EQ(grid.MarkAt(i % 20, i / 20), 0);
}

// The reference: each channel times k / 32, rounded down.
uint16_t DimOne(uint16_t p, int k, bool is565) {
  // For 0xFFFF at k = 16 the channels become 31 * 16 / 32 = 15, 63 * 16 / 32 = 31 and 15, which
  // pack to 0x7BEF.
  if (is565) return uint16_t(((p >> 11) * k / 32) << 11 | (((p >> 5) & 63) * k / 32) << 5 | (p & 31) * k / 32);
  return uint16_t(((p >> 15) * k / 32) << 15 | (((p >> 10) & 31) * k / 32) << 10 | (((p >> 5) & 31) * k / 32) << 5 |
                  (p & 31) * k / 32);
}

TEST(DimTest, DimPixelsScalesEveryChannelInBothFormats) {
  std::mt19937 rng(3);
  for (bool is565 : {true, false}) {
    SetScreenPixelLayout(is565);
    for (int k = 0; k <= 32; ++k) {
      // 37 pixels also leave one over for code that works on pairs.
      std::vector<uint16_t> p(37);  // odd: the last pixel is dimmed on its own
      for (auto& v : p) v = uint16_t(rng() & (is565 ? 0xFFFF : 0x7FFF));
      p[0] = is565 ? 0xFFFF : 0x7FFF;
      std::vector<uint16_t> expect(p.size());
      for (size_t i = 0; i < p.size(); ++i) expect[i] = DimOne(p[i], k, is565);
      DimPixels(p.data() + 0, 37, k);
      ASSERT_EQ(p, expect) << "k " << k << (is565 ? " 565" : " 555");
    }
  }
  SetScreenPixelLayout(true);
  // The third pixel lies past the count of 2 and must keep its value.
  uint16_t w[3] = {0xFFFF, 0xFFFF, 0x1234};
  DimPixels(w, 2, 16);
  EXPECT_EQ(w[0], 0x7BEF);
  EXPECT_EQ(w[1], 0x7BEF);
  EXPECT_EQ(w[2], 0x1234);
  DimPixels(w, 2, 32);
  EXPECT_EQ(w[0], 0x7BEF);
  DimPixels(w, 2, 0);
  EXPECT_EQ(w[1], 0);
}

// DimRect on a screen-sized array: exactly the pixels of the rectangle change, also where it
// reaches past the edges (the array ends at the last screen pixel, so an overrun shows).
TEST(DimTest, DimRectChangesExactlyItsPixels) {
  SetScreenMode(0, 800, 600);
  SetScreenPixelLayout(true);
  struct Case {
    int left, top, right, bottom;
    int x0, y0, x1, y1;  // the pixels expected to change
  } cases[] = {
      {10, 10, 13, 12, 10, 10, 13, 12},  {11, 10, 13, 12, 11, 10, 13, 12},  {5, 5, 5, 9, 0, 0, 0, 0},
      {-5, -5, 3, 2, 0, 0, 3, 2},        {797, 598, 900, 700, 797, 598, 800, 600},
      {-10, 590, 1000, 600, 0, 590, 800, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
    std::vector<uint16_t> screen(800 * 600, 0xFFFF);
    // The row length is given in pixels here, not bytes.
    DimRect(c.left, c.top, c.right, c.bottom, screen.data(), 800, 15);
    int changed = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        uint16_t v = screen[size_t(y) * 800 + x];
        // At level 15 white becomes 0x73AE, so a dimmed pixel cannot be mistaken for an untouched
        // one.
        ASSERT_EQ(v, inside ? DimOne(0xFFFF, 15, true) : 0xFFFF) << x << "," << y;
        changed += inside;
      }
    EXPECT_EQ(changed, (c.x1 - c.x0) * (c.y1 - c.y0));
  }
}

}  // namespace
