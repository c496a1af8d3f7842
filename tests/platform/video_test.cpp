// Surfaces in memory and the screen under SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "platform/cpu.h"
#include "platform/video.h"
#include "platform/video/null/null-video.h"
#include "platform/video/pacing.h"
#include "platform/video/video-internal.h"
#include "tests/support/test_support.h"

namespace {

using plat::PixelFormat;
using plat::Rect;

// Every pixel gets its own value, so a misplaced copy shows.
void Pattern(plat::Surface& s, uint16_t salt) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.Row(y)[x] = static_cast<uint16_t>(salt + y * 131 + x * 7);
}

std::vector<uint16_t> Pixels(const plat::Surface& s) {
  std::vector<uint16_t> v;
  for (int y = 0; y < s.height; ++y) v.insert(v.end(), s.Row(y), s.Row(y) + s.width);
  return v;
}

TEST(SurfaceTest, PitchIsRoundedToFourBytesAndPixelsStartZero) {
  auto s = plat::CreateSurface(3, 2, PixelFormat::Rgb555);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->pitch, 8);
  EXPECT_EQ(s->format, PixelFormat::Rgb555);
  EXPECT_EQ(Pixels(*s), std::vector<uint16_t>(6, 0));
  EXPECT_EQ(plat::CreateSurface(800, 600, PixelFormat::Rgb565)->pitch, 1600);
  EXPECT_FALSE(plat::CreateSurface(0, 5, PixelFormat::Rgb565));
  EXPECT_FALSE(plat::CreateSurface(5, -1, PixelFormat::Rgb565));
  EXPECT_FALSE(plat::CreateSurface(20000, 1, PixelFormat::Rgb565));
}

TEST(SurfaceTest, FillIsClippedToTheSurface) {
  auto s = plat::CreateSurface(4, 3, PixelFormat::Rgb565);
  Rect r{-2, 1, 2, 10};
  ASSERT_TRUE(plat::FillRect(*s, &r, 7));
  EXPECT_EQ(Pixels(*s), (std::vector<uint16_t>{0, 0, 0, 0, 7, 7, 0, 0, 7, 7, 0, 0}));
  ASSERT_TRUE(plat::FillRect(*s, nullptr, 9));
  EXPECT_EQ(Pixels(*s), std::vector<uint16_t>(12, 9));
}

// The copy against a pixel-by-pixel reference, over placements that cross every edge.
TEST(SurfaceTest, CopyMatchesAReferenceWhereverItIsPlaced) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pos(-12, 20), len(-2, 14);
  for (int trial = 0; trial < 400; ++trial) {
    auto src = plat::CreateSurface(9, 7, PixelFormat::Rgb565);
    auto dst = plat::CreateSurface(11, 8, PixelFormat::Rgb565);
    Pattern(*src, 1000);
    Pattern(*dst, 5);
    const bool keyed = trial % 3 == 0;
    src->hasColorKey = trial % 2 == 0;
    src->colorKey = src->Row(2)[3];
    Rect sr{pos(rng), pos(rng), 0, 0};
    sr.right = sr.left + len(rng);
    sr.bottom = sr.top + len(rng);
    int x = pos(rng), y = pos(rng);
    std::vector<uint16_t> expect = Pixels(*dst);
    for (int sy = std::max(sr.top, 0); sy < std::min(sr.bottom, src->height); ++sy) {
      for (int sx = std::max(sr.left, 0); sx < std::min(sr.right, src->width); ++sx) {
        int dx = x + sx - sr.left, dy = y + sy - sr.top;
        if (dx < 0 || dy < 0 || dx >= dst->width || dy >= dst->height) continue;
        uint16_t p = src->Row(sy)[sx];
        if (keyed && src->hasColorKey && p == src->colorKey) continue;
        expect[size_t(dy) * dst->width + dx] = p;
      }
    }
    ASSERT_TRUE(plat::CopyRect(*dst, x, y, *src, sr, keyed));
    ASSERT_EQ(Pixels(*dst), expect) << "trial " << trial << " rect " << sr.left << "," << sr.top << ","
                                    << sr.right << "," << sr.bottom << " to " << x << "," << y;
  }
}

TEST(SurfaceTest, KeyedCopiesOfAnyWidthAreTheSameAtEveryLevel) {
  // Rows wide enough for the widest vectors, with key pixels in runs and alone, copied at every
  // width and odd offsets: the key's pixels keep the destination's, the others are the source's.
  auto src = plat::CreateSurface(150, 3, PixelFormat::Rgb565);
  auto dst = plat::CreateSurface(160, 3, PixelFormat::Rgb565);
  Pattern(*src, 1000);
  src->hasColorKey = true;
  src->colorKey = 0x0001;
  for (int x = 0; x < 150; ++x)
    if (x % 7 == 0 || (x >= 40 && x < 75) || x == 149) src->Row(1)[x] = 0x0001;
  for (auto level : {plat::cpu::Level::Base, plat::cpu::Level::Avx2, plat::cpu::Level::Avx512}) {
    plat::cpu::LimitForTest(level);
    for (int w = 1; w <= 150; w += 1 + w / 16)
      for (int off : {0, 3}) {
        Pattern(*dst, 5);
        std::vector<uint16_t> expect = Pixels(*dst);
        for (int x = 0; x < w && off + x < 150; ++x) {
          const uint16_t p = src->Row(1)[off + x];
          if (p != 0x0001) expect[size_t(2) * 160 + 7 + x] = p;
        }
        ASSERT_TRUE(plat::CopyRect(*dst, 7, 2, *src, Rect{off, 1, off + w, 2}, true));
        ASSERT_EQ(Pixels(*dst), expect) << "level " << int(level) << " width " << w << " offset " << off;
      }
  }
  plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
}

TEST(SurfaceTest, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  auto s = plat::CreateSurface(6, 6, PixelFormat::Rgb565);
  Pattern(*s, 0);
  std::vector<uint16_t> before = Pixels(*s);
  ASSERT_TRUE(plat::CopyRect(*s, 1, 1, *s, Rect{0, 0, 5, 5}, false));
  for (int y = 1; y < 6; ++y)
    for (int x = 1; x < 6; ++x) EXPECT_EQ(s->Row(y)[x], before[size_t(y - 1) * 6 + x - 1]) << x << "," << y;
}

TEST(SurfaceTest, StretchScalesByNearestPixelAndRefusesRectsOutside) {
  auto src = plat::CreateSurface(2, 2, PixelFormat::Rgb565);
  auto dst = plat::CreateSurface(4, 4, PixelFormat::Rgb565);
  src->Row(0)[0] = 1;
  src->Row(0)[1] = 2;
  src->Row(1)[0] = 3;
  src->Row(1)[1] = 4;
  ASSERT_TRUE(plat::StretchRect(*dst, Rect{0, 0, 4, 4}, *src, Rect{0, 0, 2, 2}, false));
  EXPECT_EQ(Pixels(*dst), (std::vector<uint16_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  EXPECT_FALSE(plat::StretchRect(*dst, Rect{0, 0, 5, 4}, *src, Rect{0, 0, 2, 2}, false));
  EXPECT_FALSE(plat::StretchRect(*dst, Rect{0, 0, 4, 4}, *src, Rect{1, 1, 1, 2}, false));
}

TEST(SurfaceTest, LostSurfacesRefuseEverythingUntilRestored) {
  auto a = plat::CreateSurface(4, 4, PixelFormat::Rgb565);
  auto b = plat::CreateSurface(4, 4, PixelFormat::Rgb565);
  size_t live = plat::LiveSurfaceCount();
  EXPECT_GE(live, 2u);
  plat::FillRect(*a, nullptr, 5);
  a->lost = b->lost = true;  // as a display that took its memory back leaves them
  EXPECT_EQ(plat::LockSurface(*a), nullptr);
  EXPECT_FALSE(plat::FillRect(*a, nullptr, 1));
  EXPECT_FALSE(plat::CopyRect(*b, 0, 0, *a, Rect{0, 0, 4, 4}, false));
  EXPECT_TRUE(plat::RestoreSurface(*a));
  EXPECT_FALSE(a->lost);
  EXPECT_EQ(plat::LockSurface(*a), a->pixels);
  EXPECT_EQ(Pixels(*a), std::vector<uint16_t>(16, 0));  // a restored surface's pixels are gone
  b.reset();
  EXPECT_EQ(plat::LiveSurfaceCount(), live - 1);
}

TEST(BmpTest, WritesABottomUpTwentyFourBitFile) {
  testing_support::TempDir dir;
  const uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2
  std::string path = dir.Make("a.bmp");
  ASSERT_TRUE(plat::WriteBmp24(path, rgb, 2, 2));
  std::string f = testing_support::ReadHostFile(path);
  ASSERT_EQ(f.size(), 54u + 2 * 8);
  EXPECT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(uint8_t(f[2]), 70);
  EXPECT_EQ(uint8_t(f[10]), 54);
  EXPECT_EQ(uint8_t(f[28]), 24);
  // The bottom row first, blue green red, padded to four bytes.
  EXPECT_EQ(f.substr(54, 8), std::string("\x09\x08\x07\x0C\x0B\x0A\0\0", 8));
  EXPECT_EQ(f.substr(62, 8), std::string("\x03\x02\x01\x06\x05\x04\0\0", 8));
}

class ScreenTest : public ::testing::TestWithParam<PixelFormat> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(plat::AppInit());
    if (!plat::MainWindowExists()) {
      ASSERT_TRUE(plat::CreateMainWindow("Game Window", 800, 600));
    }
  }
  void TearDown() override {
    plat::CloseScreen();
    plat::SetWindowMode(false, 800, 600);
  }
};

// Every 5- and 6-bit channel value reaches the window in its own format, windowed and full screen.
TEST_P(ScreenTest, PresentedFrameReadsBackInItsFormat) {
  const PixelFormat f = GetParam();
  const bool is565 = f == PixelFormat::Rgb565;
  for (bool full : {false, true}) {
    ASSERT_TRUE(plat::SetWindowMode(full, 800, 600));
    ASSERT_TRUE(plat::OpenScreen(800, 600, f, false));
    auto frame = plat::CreateSurface(800, 600, f);
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        uint16_t r = x & 31, g = (x >> 5) & (is565 ? 63 : 31), b = y & 31;
        frame->Row(y)[x] = is565 ? uint16_t(r << 11 | g << 5 | b) : uint16_t(r << 10 | g << 5 | b);
      }
    }
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    EXPECT_FALSE(plat::ReadPresentedFrame(rgb, w, h));  // nothing presented yet
    ASSERT_TRUE(plat::PresentSurface(*frame));
    ASSERT_TRUE(plat::ReadPresentedFrame(rgb, w, h));
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const uint8_t* p = &rgb[(size_t(y) * 800 + x) * 3];
        int r = x & 31, g = (x >> 5) & (is565 ? 63 : 31), b = y & 31;
        if (p[0] >> 3 != r || p[1] >> (is565 ? 2 : 3) != g || p[2] >> 3 != b) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << (full ? "full screen" : "windowed");
  }
}

// The dummy driver's renderer is a software one: a windowed frame goes straight into the window's
// surface through our widening loop, a full-screen one through the host's texture and scaler.
// Both show every 16-bit value alike, with each instruction set the loop is built for.
TEST_P(ScreenTest, SoftwarePresentWidensAsTheHostDoes) {
  const PixelFormat f = GetParam();
  auto frame = plat::CreateSurface(800, 600, f);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) frame->Row(y)[x] = uint16_t(y * 800 + x);
  std::vector<uint8_t> host;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::SetWindowMode(true, 800, 600));
  ASSERT_TRUE(plat::OpenScreen(800, 600, f, false));
  ASSERT_TRUE(plat::PresentSurface(*frame));
  ASSERT_TRUE(plat::ReadPresentedFrame(host, w, h));
  ASSERT_TRUE(plat::SetWindowMode(false, 800, 600));
  for (auto level : {plat::cpu::Level::Base, plat::cpu::Level::Avx2, plat::cpu::Level::Avx512}) {
    plat::cpu::LimitForTest(level);
    std::vector<uint8_t> ours;
    ASSERT_TRUE(plat::PresentSurface(*frame));
    ASSERT_TRUE(plat::ReadPresentedFrame(ours, w, h));
    EXPECT_TRUE(ours == host) << "level " << int(level);
  }
  plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
}

// The null display's loss (SDL's screens are never lost) takes every surface and the screen.
TEST_P(ScreenTest, PresentRefusesALostScreenOrAnotherFormat) {
  const PixelFormat f = GetParam();
  ASSERT_TRUE(plat::OpenScreen(800, 600, f, true));
  auto frame = plat::CreateSurface(800, 600, f);
  auto other = plat::CreateSurface(800, 600, f == PixelFormat::Rgb565 ? PixelFormat::Rgb555 : PixelFormat::Rgb565);
  auto small = plat::CreateSurface(640, 480, f);
  EXPECT_FALSE(plat::PresentSurface(*other));
  EXPECT_FALSE(plat::PresentSurface(*small));
  EXPECT_FALSE(plat::video::NullDisplayLosesMemory());
  EXPECT_FALSE(plat::ScreenLost() || frame->lost);
  testing_support::ScopedEnv null("GAME_NULL", "video");
  ASSERT_TRUE(plat::OpenScreen(800, 600, f, true));
  EXPECT_FALSE(plat::PresentSurface(*small));
  ASSERT_TRUE(plat::video::NullDisplayLosesMemory());
  EXPECT_TRUE(plat::ScreenLost());
  EXPECT_TRUE(frame->lost && other->lost && small->lost);
  plat::RestoreSurface(*frame);
  EXPECT_FALSE(plat::PresentSurface(*frame));
  plat::RestoreScreen();
  EXPECT_TRUE(plat::PresentSurface(*frame));
}

// The null screen keeps the frame in memory and gives it back as the SDL screen shows it.
TEST_P(ScreenTest, TheNullScreenReadsBackWhatSdlShows) {
  const PixelFormat f = GetParam();
  auto frame = plat::CreateSurface(800, 600, f);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) frame->Row(y)[x] = uint16_t(y * 800 + x);
  std::vector<uint8_t> sdl, null;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::OpenScreen(800, 600, f, false));
  ASSERT_TRUE(plat::PresentSurface(*frame));
  ASSERT_TRUE(plat::ReadPresentedFrame(sdl, w, h));
  testing_support::ScopedEnv choice("GAME_NULL", "audio,video");
  ASSERT_TRUE(plat::OpenScreen(800, 600, f, true));
  EXPECT_FALSE(plat::ScreenVsync());
  EXPECT_FALSE(plat::ReadPresentedFrame(null, w, h));  // nothing presented yet
  ASSERT_TRUE(plat::PresentSurface(*frame));
  frame->Row(0)[0] = 0;  // the screen holds its own copy
  ASSERT_TRUE(plat::ReadPresentedFrame(null, w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_TRUE(null == sdl);
}

TEST_P(ScreenTest, SnapshotIsTheFrameAsA24BitBmp) {
  const PixelFormat f = GetParam();
  ASSERT_TRUE(plat::OpenScreen(800, 600, f, false));
  auto frame = plat::CreateSurface(800, 600, f);
  const uint16_t white = f == PixelFormat::Rgb565 ? 0xFFFF : 0x7FFF;
  plat::Rect r{0, 0, 1, 1};
  plat::FillRect(*frame, &r, white);  // the top-left pixel: last row of the file
  ASSERT_TRUE(plat::PresentSurface(*frame));
  testing_support::TempDir dir;
  std::string path = dir.Make("s.bmp");
  ASSERT_TRUE(plat::SnapPresentedFrame(path));
  std::string file = testing_support::ReadHostFile(path);
  ASSERT_EQ(file.size(), 1440054u);
  size_t last = 54 + size_t(599) * 2400;
  for (int i = 0; i < 3; ++i) EXPECT_GE(uint8_t(file[last + i]), 0xF8) << i;  // white, however widened
  EXPECT_EQ(file.substr(last + 3, 3), std::string(3, '\0'));
  EXPECT_EQ(file.find_first_not_of('\0', 54), last);
}

// Rows of any width and pitch, in both layouts: every value of a channel as the host widens it
// (5 bits: floor(v * 255 / 31); the 6-bit green as its two halves, floor(8h * 255 / 63) + 4l).
// Presents are held to the refresh on a real display only, and never while the fixed tick runs.
TEST(PacingTest, OnlyAScreenOnARealDisplayWithTheHostsClockIsPaced) {
  struct Case {
    std::string_view driver;
    uint32_t fixedTick;
    bool paced;
  };
  for (const Case& c :
       {Case{"x11", 0, true}, Case{"wayland", 0, true}, Case{"kmsdrm", 0, true}, Case{"x11", 20, false},
        Case{"dummy", 0, false}, Case{"offscreen", 0, false}, Case{"dummy", 20, false}, Case{"", 0, false}})
    EXPECT_EQ(plat::video::PacesPresents(c.driver, c.fixedTick), c.paced) << c.driver << " " << c.fixedTick;
}

TEST(PacingTest, ARefreshPeriodOfAnUnknownRateIsSixtyHertz) {
  EXPECT_EQ(plat::video::RefreshPeriodNs(60), 16666666u);
  EXPECT_EQ(plat::video::RefreshPeriodNs(144), 6944444u);
  EXPECT_EQ(plat::video::RefreshPeriodNs(0), plat::video::RefreshPeriodNs(60));
  EXPECT_EQ(plat::video::RefreshPeriodNs(-5), plat::video::RefreshPeriodNs(60));
}

// On a held clock: each present waits out what is left of the period since the last one ended
// (its wait included), none once the period has passed; a present the host's vsync held starts
// the next period where it ended.
TEST(PacingTest, APresentWaitsOutTheRestOfTheRefreshPeriod) {
  constexpr uint64_t kMs = 1000000, kPeriod = 16 * kMs;
  plat::video::PresentPacer pacer(kPeriod);
  uint64_t now = 5000 * kMs;
  EXPECT_EQ(pacer.WaitAfterPresent(now), 0u);  // the first
  now += 1 * kMs;
  EXPECT_EQ(pacer.WaitAfterPresent(now), 15 * kMs);
  now += 15 * kMs;  // the wait
  now += 4 * kMs;   // a frame's work
  EXPECT_EQ(pacer.WaitAfterPresent(now), 12 * kMs);
  now += 12 * kMs + 40 * kMs;  // a long frame
  EXPECT_EQ(pacer.WaitAfterPresent(now), 0u);
  EXPECT_EQ(pacer.WaitAfterPresent(now), kPeriod);  // at once again
  now += kPeriod;
  pacer.PresentHeldByHost(now + 3 * kMs);
  EXPECT_EQ(pacer.WaitAfterPresent(now + 5 * kMs), 14 * kMs);
  // A reading behind the last present's end counts as no time passed.
  EXPECT_EQ(pacer.WaitAfterPresent(now), kPeriod);
}

TEST(WidenTest, RowsOfAnyWidthInEitherLayout) {
  auto five = [](int v) { return v * 255 / 31; };
  auto six = [](int v) { return (v >> 3) * 8 * 255 / 63 + 4 * (v & 7); };
  constexpr int kW = 37, kH = 3, kSrcPitch = 80, kDstPitch = 4 * kW + 12;
  std::vector<uint16_t> src(kSrcPitch / 2 * kH);
  std::mt19937 rng(3);
  for (auto& p : src) p = uint16_t(rng());
  for (auto level : {plat::cpu::Level::Base, plat::cpu::Level::Avx2, plat::cpu::Level::Avx512})
    for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555})
      for (auto layout : {plat::video::Layout32::Rgb, plat::video::Layout32::Bgr}) {
        plat::cpu::LimitForTest(level);
        std::vector<uint8_t> dst(kDstPitch * kH, 0xAB);
        plat::video::WidenTo32(src.data(), kSrcPitch, f, dst.data(), kDstPitch, kW, kH, layout);
        for (int y = 0; y < kH; ++y) {
          for (int x = 0; x < kW; ++x) {
            const int p = src[size_t(y) * kSrcPitch / 2 + x];
            const bool is565 = f == PixelFormat::Rgb565;
            const int r = five(is565 ? p >> 11 : (p >> 10) & 31), b = five(p & 31);
            const int g = is565 ? six((p >> 5) & 63) : five((p >> 5) & 31);
            uint32_t v;
            std::memcpy(&v, &dst[size_t(y) * kDstPitch + 4 * x], 4);
            const uint32_t want = layout == plat::video::Layout32::Rgb ? uint32_t(0xFF000000u | r << 16 | g << 8 | b)
                                                                        : uint32_t(0xFF000000u | b << 16 | g << 8 | r);
            ASSERT_EQ(v, want) << "level " << int(level) << " at " << x << "," << y;
          }
          EXPECT_EQ(dst[size_t(y) * kDstPitch + 4 * kW], 0xAB) << "past the row";
        }
      }
  plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
}

INSTANTIATE_TEST_SUITE_P(Formats, ScreenTest, ::testing::Values(PixelFormat::Rgb565, PixelFormat::Rgb555),
                         [](const auto& info) { return info.param == PixelFormat::Rgb565 ? "Rgb565" : "Rgb555"; });

}  // namespace
