// RPC run-length images (TRle16, TRle16Lib) in their three load modes, their two draw paths and
// the file checks; and the mapped file under mode 4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define RLE16_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RLE16_TEST_ASAN 1
#endif
#endif
#ifdef RLE16_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "engine/data/mapfile.h"
#include "engine/display/blitcore.h"
#include "tests/engine/sprite_root.h"

using writers::RpcFile;
using writers::RpcPixel;

namespace {

// A w x h frame: per pixel the alpha of column band x % 4 (transparent, opaque, half, a quarter)
// and a colour of its own.
std::vector<RpcPixel> Pattern(int w, int h) {
  std::vector<RpcPixel> p;
  const uint8_t alphas[4] = {0, 31, 16, 8};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.push_back({alphas[(x / 3) % 4], static_cast<uint16_t>(0x8000 | (x * 37 + y * 101))});
  return p;
}

RpcFile Image(int w, int h, int frames = 2) {
  RpcFile r;
  r.width = static_cast<uint32_t>(w);
  r.height = static_cast<uint32_t>(h);
  r.directions = 2;
  r.hasBox = true;
  r.interval = 0;
  for (int i = 0; i < frames; ++i) {
    std::vector<RpcPixel> p = Pattern(w, h);
    for (RpcPixel& px : p) px.colour = static_cast<uint16_t>(px.colour + i);
    r.frames.push_back(writers::RpcFrame(w, h, p));
    r.gaps.push_back(static_cast<uint32_t>(3 * i + 1));
  }
  return r;
}

// The 5-6-5 blends of the two paths, per channel.
uint16_t Blend(uint16_t s, uint16_t d, int a, bool fast) {
  auto ch = [&](int shift, int mask) {
    const int sv = (s >> shift) & mask, dv = (d >> shift) & mask;
    return (fast ? dv + (((sv - dv) * a) >> 5) : (sv * a + dv * (32 - a)) >> 5) << shift;
  };
  return static_cast<uint16_t>(ch(11, 31) | ch(5, 63) | ch(0, 31));
}

// Heap bytes in use (what the program asked for, under the address sanitizer).
size_t HeapInUse() {
#ifdef RLE16_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace

class Rle16Test : public SpriteRootTest {
 protected:
  // The background: a colour per pixel.
  void Background() {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) Px(x, y) = static_cast<uint16_t>(x * 7 + y * 13);
  }
  // The screen after drawing frame 1 of slot s at (x, y) over the background.
  std::vector<uint16_t> DrawnScreen(int s, int x, int y) {
    Background();
    gc_Rle16Lib.Draw(s, x, y, 1);
    return Block(0, 0, W, H);
  }
};

TEST_F(Rle16Test, TheThreeModesAndAPurgeDrawAlike) {
  RpcFile r = Image(30, 20);
  r.xOffset = 5;
  r.yOffset = -7;
  Write("gui/p.rpc", writers::BuildRpc(r));
  SetDataDir("\\gui");
  // Bare names are stored as given and looked up root-relative: each load takes a slot.
  const int m1 = gc_Rle16Lib.Load("p.rpc", 1);
  const int m2 = gc_Rle16Lib.Load("p.rpc", 2);
  const int m4 = gc_Rle16Lib.Load("p.rpc", 4);
  ASSERT_EQ(std::vector<int>({m1, m2, m4}), std::vector<int>({1, 2, 3}));
  EXPECT_FALSE(gc_Rle16Lib.Item(m2)->FramesPresent());
  for (int x : {100, 790}) {  // wholly inside, and across the right edge
    SCOPED_TRACE(x);
    const std::vector<uint16_t> want = DrawnScreen(m1, x, 300);
    EXPECT_EQ(DrawnScreen(m2, x, 300), want);
    EXPECT_EQ(DrawnScreen(m4, x, 300), want);
    gc_Rle16Lib.PurgeAll();
    EXPECT_FALSE(gc_Rle16Lib.Item(m2)->FramesPresent());
    EXPECT_EQ(DrawnScreen(m2, x, 300), want);
    // Opaque pixel (3, 0) of frame 1, at the position less the offsets.
    EXPECT_EQ(Px(x - 5 + 3, 300 + 7), static_cast<uint16_t>(0x8000 | (3 * 37)) + 1);
  }
  EXPECT_EQ(gc_Rle16Lib.GetInterval(m1), 0);
  EXPECT_EQ(gc_Rle16Lib.GetDirFrames(m1), 1);
  EXPECT_EQ(gc_Rle16Lib.Item(m1)->Box()[2], 30u);
  // The root-relative form shares its slot, with the mode of the first load.
  const int shared = gc_Rle16Lib.Load("\\gui\\p.rpc", 2);
  EXPECT_EQ(shared, 4);
  EXPECT_EQ(gc_Rle16Lib.Load(DataRelativeName("p.rpc").c_str(), 1), shared);
  EXPECT_EQ(gc_Rle16Lib.GetRefCount(shared), 2);
  EXPECT_EQ(gc_Rle16Lib.Item(shared)->Mode(), 2);
}

// A file of many empty frames costs one block for its frames, not an allocation each: loading
// it grows the heap by less than twice the file's size.
TEST_F(Rle16Test, ManyEmptyFramesStayNearTheFilesSize) {
  RpcFile r;
  r.width = r.height = 4;
  r.frames.assign(200000, "");
  const std::string file = writers::BuildRpc(r);
  Write("many.rpc", file);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TRle16 image;
    const size_t before = HeapInUse();
    ASSERT_EQ(image.Load("many.rpc", mode), 1);
    if (mode == 2) {
      ASSERT_EQ(image.LoadFrames(), 1);
    }
    EXPECT_EQ(image.FrameCount(), 200000u);
    EXPECT_LT(HeapInUse() - before, 2 * file.size());
  }
}

// A mode-2 image read at its first draw finds its file whatever the data directory is by then.
TEST_F(Rle16Test, FramesAreReadFromTheFileOfTheLoad) {
  Write("gui/p.rpc", writers::BuildRpc(Image(30, 20)));
  Write("other/p.rpc", "not this one");
  SetDataDir("\\gui");
  const int s = gc_Rle16Lib.Load("p.rpc", 2);
  SetDataDir("\\other");
  Background();
  gc_Rle16Lib.Draw(s, 100, 100, 0);
  EXPECT_TRUE(gc_Rle16Lib.Item(s)->FramesPresent());
  EXPECT_EQ(Px(103, 100), 0x8000 | (3 * 37));
  // A file that cannot be opened at the draw is tried again at the next one; one that reads
  // short frees the image.
  gc_Rle16Lib.Purge(s);
  m_root.WriteFile("gui/p.rpc.keep", m_root.ReadFile("gui/p.rpc"));
  std::remove((Root() + "/gui/p.rpc").c_str());
  Background();
  gc_Rle16Lib.Draw(s, 100, 100, 0);
  EXPECT_EQ(Px(103, 100), 103 * 7 + 100 * 13);
  EXPECT_TRUE(gc_Rle16Lib.Item(s)->IsLoaded());
  const std::string whole = m_root.ReadFile("gui/p.rpc.keep");
  Write("gui/p.rpc", whole);
  gc_Rle16Lib.Draw(s, 100, 100, 0);
  EXPECT_EQ(Px(103, 100), 0x8000 | (3 * 37));
  gc_Rle16Lib.Purge(s);
  Write("gui/p.rpc", whole.substr(0, whole.size() - 1));
  gc_Rle16Lib.Draw(s, 100, 100, 0);
  EXPECT_FALSE(gc_Rle16Lib.Item(s)->IsLoaded());
  Write("gui/p.rpc", whole);
  Background();
  gc_Rle16Lib.Draw(s, 100, 100, 0);
  EXPECT_EQ(Px(103, 100), 103 * 7 + 100 * 13);
}

TEST_F(Rle16Test, ClippingAtTheScreenEdges) {
  std::vector<RpcPixel> p;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) p.push_back({31, static_cast<uint16_t>(1000 + x)});
  RpcFile r;
  r.width = 100;
  r.height = 50;
  r.frames = {writers::RpcFrame(100, 50, p)};
  Write("a.rpc", writers::BuildRpc(r));
  const int s = gc_Rle16Lib.Load("a.rpc", 1);
  gc_Rle16Lib.Draw(s, -20, 10, 0);
  const Box b = Changed();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 79);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.bottom, 59);
  EXPECT_EQ(b.count, 80 * 50);
  EXPECT_EQ(Px(0, 10), 1020);
  EXPECT_EQ(Px(79, 59), 1099);
  ClearScreen(0);
  for (auto [x, y] : {std::pair{-100, 10}, {800, 10}, {10, -50}, {10, 600}}) gc_Rle16Lib.Draw(s, x, y, 0);
  gc_Rle16Lib.Draw(s, 10, 10, 1);
  gc_Rle16Lib.Draw(s, 10, 10, -1);
  EXPECT_EQ(Changed().count, 0);
  // Clipped at every side by a small clip rectangle.
  DirectDraw::g_rcClip = plat::Rect{30, 20, 60, 40};
  gc_Rle16Lib.Draw(s, 0, 0, 0);
  const Box c = Changed();
  EXPECT_EQ(c.count, 30 * 20);
  EXPECT_EQ(Px(30, 20), 1030);
  EXPECT_TRUE(GuardIntact());
}

TEST_F(Rle16Test, RunsAndTheBlendsOfBothPaths) {
  // One row: {3, 0} {3, 31} {3, 16}.
  RpcFile r;
  r.width = 9;
  r.height = 1;
  std::vector<RpcPixel> p;
  for (int i = 0; i < 9; ++i) p.push_back({static_cast<uint8_t>(i < 3 ? 0 : i < 6 ? 31 : 16), 0xF81F});
  r.frames = {writers::RpcFrame(9, 1, p)};
  EXPECT_EQ(r.frames[0].size(), 2u + 2 + 2 + 6 + 2 + 6);
  Write("a.rpc", writers::BuildRpc(r));
  const int s = gc_Rle16Lib.Load("a.rpc", 1);
  const uint16_t d = 0x07E0 | 0x0801;
  for (int x : {100, -1}) {  // the fast path, and the clipped one (first column outside)
    SCOPED_TRACE(x);
    ClearScreen(d);
    gc_Rle16Lib.Draw(s, x, 10, 0);
    const bool fast = x >= 0;
    EXPECT_EQ(Px(x + 3, 10), 0xF81F);
    for (int i = 6; i < 9; ++i) EXPECT_EQ(Px(x + i, 10), Blend(0xF81F, d, 16, fast));
    EXPECT_EQ(Changed(d).count, 6);
  }
}

// Runs of every kind and length, opaque ones copied as blocks, give what a pixel-by-pixel
// draw of the picture gives: wholly inside the clip (the fast blend), cut at each edge and
// inside a small clip rectangle (the clipped blend), on both screens, held and mapped.
TEST_F(Rle16Test, RunsOfEveryKindDrawAsThePictureDoesPixelByPixel) {
  // Rows of runs of random kinds (transparent, opaque, translucent at any level) and lengths,
  // some longer than one run holds (255).
  constexpr int kW = 601, kH = 23;
  std::vector<RpcPixel> p;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW;) {
      const uint32_t kind = next(3);
      const uint8_t a = kind == 0 ? 0 : kind == 1 ? 31 : static_cast<uint8_t>(1 + next(30));
      const int n = std::min<int>(kW - x, next(8) == 0 ? 1 + next(300) : 1 + next(9));
      for (int i = 0; i < n; ++i, ++x) p.push_back({a, static_cast<uint16_t>(next(0x10000))});
    }
  RpcFile r;
  r.width = kW;
  r.height = kH;
  r.xOffset = 3;
  r.yOffset = 2;
  r.frames = {writers::RpcFrame(kW, kH, p)};
  Write("runs.rpc", writers::BuildRpc(r));
  struct Case {
    int x, y;
    plat::Rect clip;
  };
  const plat::Rect screen{0, 0, W, H};
  const Case cases[] = {
      {100, 300, screen},                              // wholly inside
      {-17, 300, screen},         {250, 300, screen},  // across the left and the right edge
      {100, -7, screen},          {100, 590, screen},  // across the top and the bottom
      {-5, -4, {40, 5, 333, 15}},                      // inside a small clip rectangle
      {-300, 300, {0, 0, 20, H}},                      // a clip narrower than one run
  };
  for (bool is565 : {true, false}) {
    SetScreenPixelLayout(is565);
    for (int mode : {1, 4}) {
      const int s = gc_Rle16Lib.Load("runs.rpc", mode);
      ASSERT_GT(s, 0);
      for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(is565) + " mode " + std::to_string(mode) + " at " + std::to_string(c.x) + ", " +
                     std::to_string(c.y));
        Background();
        std::vector<uint16_t> want = Block(0, 0, W, H);
        const int left = c.x - 3, top = c.y - 2;
        const bool fast =
            left >= c.clip.left && left + kW <= c.clip.right && top >= c.clip.top && top + kH <= c.clip.bottom;
        const uint32_t m = is565 ? 0x07E0F81Fu : 0x03E0FC1Fu;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const int sx = left + x, sy = top + y;
            const RpcPixel& px = p[size_t(y) * kW + x];
            if (px.a == 0 || sx < c.clip.left || sx >= c.clip.right || sy < c.clip.top || sy >= c.clip.bottom) continue;
            const uint16_t colour =
                is565 ? px.colour : static_cast<uint16_t>(((px.colour >> 1) & 0x7FE0) | (px.colour & 0x1F));
            uint16_t& d = want[size_t(sy) * W + sx];
            if (px.a == 31)
              d = colour;
            else if (fast)
              plat::pixel::Put(&d, is565 ? plat::pixel::Edge565(colour, px.a) : plat::pixel::Edge555(colour, px.a));
            else
              plat::pixel::Put(&d, plat::pixel::Alpha(colour, px.a, m));
          }
        Background();
        DirectDraw::g_rcClip = c.clip;
        gc_Rle16Lib.Draw(s, c.x, c.y, 0);
        DirectDraw::g_rcClip = screen;
        const std::vector<uint16_t> got = Block(0, 0, W, H);
        size_t first = 0;
        while (first < got.size() && got[first] == want[first]) ++first;
        EXPECT_EQ(first, got.size()) << "the first pixel that differs: (" << first % W << ", " << first / W << ")";
      }
      gc_Rle16Lib.Release(s);
    }
  }
  EXPECT_TRUE(GuardIntact());
}

TEST_F(Rle16Test, DepthEqualityDiffersBetweenThePaths) {
  std::vector<RpcPixel> p(4 * 2, {31, 0x1234});
  p[1].a = 16;
  RpcFile r;
  r.width = 4;
  r.height = 2;
  r.frames = {writers::RpcFrame(4, 2, p)};
  Write("a.rpc", writers::BuildRpc(r));
  const int s = gc_Rle16Lib.Load("a.rpc", 1);
  for (bool is565 : {true, false}) {
    SetScreenPixelLayout(is565);
    for (int x : {100, -1}) {
      SCOPED_TRACE(std::to_string(is565) + " " + std::to_string(x));
      const int visible = x >= 0 ? 8 : 6;
      FillDepth(300);
      ClearScreen(0);
      gc_Rle16Lib.DrawDepth(s, x, 10, 0, m_depth.data(), 300, m_columns.data(), m_rows.data());
      EXPECT_EQ(Changed().count, x >= 0 ? visible : 0);  // equal: fast passes, clipped not
      gc_Rle16Lib.DrawDepth(s, x, 10, 0, m_depth.data(), 301, m_columns.data(), m_rows.data());
      EXPECT_EQ(Changed().count, visible);
      ClearScreen(0);
      gc_Rle16Lib.DrawDepth(s, x, 10, 0, m_depth.data(), 299, m_columns.data(), m_rows.data());
      EXPECT_EQ(Changed().count, 0);
      // The lookup goes through the tables: a column mapped elsewhere takes that depth.
      m_columns[x + 2] = 700;
      SetDepth(700, 10, 0);
      gc_Rle16Lib.DrawDepth(s, x, 10, 0, m_depth.data(), 299, m_columns.data(), m_rows.data());
      EXPECT_EQ(Changed().count, 1);
      m_columns[x + 2] = static_cast<uint16_t>(x + 2);
    }
  }
  gc_Rle16Lib.DrawDepth(s, 10, 10, 0, nullptr, 999, m_columns.data(), m_rows.data());
}

TEST_F(Rle16Test, OnA555ScreenColoursAreConverted) {
  SetScreenPixelLayout(false);
  std::vector<RpcPixel> p = {{31, 0xFFFF}, {31, 0xF800}, {31, 0x07E0}, {16, 0xFFFF}, {0, 0}};
  RpcFile r;
  r.width = 5;
  r.height = 1;
  r.frames = {writers::RpcFrame(5, 1, p)};
  Write("a.rpc", writers::BuildRpc(r));
  for (int mode : {1, 2, 4}) {
    SCOPED_TRACE(mode);
    const int s = gc_Rle16Lib.Load("a.rpc", mode);
    ClearScreen(0);
    gc_Rle16Lib.Draw(s, 10, 10, 0);
    EXPECT_EQ(Block(10, 10, 5, 1), (std::vector<uint16_t>{0x7FFF, 0x7C00, 0x03E0, 0x3DEF, 0}));
    gc_Rle16Lib.Release(s);
  }
}

TEST_F(Rle16Test, Positions) {
  RpcFile r = Image(64, 40, 1);
  r.yOffset = 10;
  Write("a.rpc", writers::BuildRpc(r));
  const int s = gc_Rle16Lib.Load("a.rpc", 1);
  int x = 100, y = 200, depth = 500;
  gc_Rle16Lib.GetDepthDrawPos(s, &x, &y, &depth);
  EXPECT_EQ(std::vector<int>({x, y, depth}), std::vector<int>({100, 180, 520}));
  gc_Rle16Lib.CenterPos(s, &x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({68, 160}));
}

TEST_F(Rle16Test, FilesWhoseTablesDoNotFitAreRefused) {
  const RpcFile good = Image(6, 4);
  struct Case {
    const char* what;
    std::string bytes;
  };
  RpcFile r = good;
  std::vector<Case> cases;
  r.sizes = {static_cast<uint32_t>(good.frames[0].size()), static_cast<uint32_t>(good.frames[1].size()) + 1};
  cases.push_back({"frames longer than the file", writers::BuildRpc(r)});
  r = good;
  r.frameCount = 100000;
  cases.push_back({"more frames than the table holds", writers::BuildRpc(r)});
  // The second entry's gap (64 header + 16 box + 48 directions + 12 + 1 gap byte + 8).
  std::string gap = writers::BuildRpc(good);
  gap[149] = 0, gap[150] = 0, gap[151] = 0, gap[152] = '\x80';
  cases.push_back({"a gap past the end", gap});
  r = good;
  r.sizes = {0xFFFFFFF0u, 0x20u};  // the sum wraps in 32 bits
  cases.push_back({"sizes that wrap", writers::BuildRpc(r)});
  std::string dirs = writers::BuildRpc(good);
  dirs[24] = '\xFF', dirs[25] = '\xFF', dirs[26] = '\xFF', dirs[27] = '\x0F';
  cases.push_back({"direction records past the end", dirs});
  cases.push_back({"a short header", writers::BuildRpc(good).substr(0, 63)});
  cases.push_back({"a flagged box cut off", writers::BuildRpc(good).substr(0, 70)});
  cases.push_back({"nothing at all", ""});
  for (const Case& c : cases) {
    Write("bad.rpc", c.bytes);
    for (int mode : {1, 2, 4}) EXPECT_EQ(gc_Rle16Lib.Load("bad.rpc", mode), 0) << c.what << " mode " << mode;
  }
  Write("bad.rpc", writers::BuildRpc(good));
  EXPECT_EQ(gc_Rle16Lib.Load("bad.rpc", 8), 0);
  EXPECT_EQ(gc_Rle16Lib.Load("bad.rpc", 6), 1);
  EXPECT_EQ(gc_Rle16Lib.Item(1)->FramesPresent(), 0);
}

// Damaged runs end the drawing inside the frame's bytes and the clip rectangle.
TEST_F(Rle16Test, DamagedRunsStayInBounds) {
  const std::string table = std::string("\x04\x00\x04\x00", 4);
  const std::vector<std::string> frames = {
      table + std::string("\x09\x1F\x01\x02", 4),          // a run past the width, colours cut off
      table + std::string("\x02\x1F\x01\x02\x03\x04", 6),  // the second row missing
      std::string("\x10\x00", 2),                          // a row table longer than the frame
      table + std::string("\x00\x1F\x00\x1F\x00\x1F", 6),  // runs of no pixels up to the end
  };
  for (const std::string& f : frames) {
    RpcFile r;
    r.width = 2;
    r.height = 2;
    r.frames = {f};
    Write("d.rpc", writers::BuildRpc(r));
    for (int mode : {1, 4}) {
      const int s = gc_Rle16Lib.Load("d.rpc", mode);
      ASSERT_NE(s, 0);
      for (int x : {-1, 5, 799}) gc_Rle16Lib.Draw(s, x, 599, 0);
      gc_Rle16Lib.DrawDepth(s, 5, 5, 0, m_depth.data(), 1, m_columns.data(), m_rows.data());
      gc_Rle16Lib.Release(s);
    }
  }
  EXPECT_TRUE(GuardIntact());
}

TEST_F(DataRootTest, MappedFilesReadAndSeekWithinTheirSize) {
  Write("m/a.bin", "0123456789");
  TMapFile f;
  SetDataDir("\\m");
  ASSERT_EQ(f.Open("a.bin"), 1);
  EXPECT_EQ(f.GetSize(), 10u);
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 4), 1);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(f.Read(buf, 7), 0);  // 6 left: nothing copied, the position stays
  EXPECT_EQ(f.Tell(), 4u);
  struct Seek {
    int32_t offset;
    int origin, ok;
    uint32_t pos;
  } seeks[] = {{10, 0, 1, 10}, {11, 0, 0, 10}, {-1, 0, 0, 10}, {-10, 1, 1, 0}, {-1, 1, 0, 0}, {3, 1, 1, 3},
               {0, 2, 1, 10},  {-10, 2, 1, 0}, {-11, 2, 0, 0}, {1, 2, 0, 0},   {5, 7, 1, 0}};
  for (const Seek& s : seeks) {
    EXPECT_EQ(f.Seek(s.offset, s.origin), s.ok) << s.offset << " " << s.origin;
    EXPECT_EQ(f.Tell(), s.pos) << s.offset << " " << s.origin;
  }
  EXPECT_EQ(*f.Current(), '0');
  EXPECT_EQ(f.End() - f.Begin(), 10);
  f.Close();
  EXPECT_EQ(f.Read(buf, 1), 0);
  EXPECT_EQ(f.Open("missing.bin"), 0);
  Write("m/empty.bin", "");
  EXPECT_EQ(f.Open("empty.bin"), 0);
  EXPECT_EQ(f.Open("..\\m\\a.bin"), 0);  // below the root only
  EXPECT_EQ(f.Open("\\m\\A.BIN"), 1);
  EXPECT_EQ(f.IsOpen(), 1);
}
