// The display over the platform's video under SDL's dummy driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/display/pixelformat.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/video.h"
#include "platform/video/null/null-video.h"
#include "tests/engine/game_layers.h"
#include "tests/engine/game_window.h"
#include "tests/engine/refused_step.h"
#include "tests/support/log_has.h"
#include "tests/support/test_support.h"
#include "tools/writers/font_writer.h"
#include "velmora/font.h"

namespace {

using testing_support::LogHas;

// Layer indices in the order the redraw hook received them. The hook is passed nothing but the
// index, so the record is kept outside the fixture.
std::vector<int> g_redrawn;
void RecordLayer(int i) { g_redrawn.push_back(i); }

// The display, its settings and the game state are global, so every test starts from a windowed
// 800 x 600 setup with no display made. Tests call Create themselves, because several check what
// happens before it.
class DisplayTest : public ::testing::Test {
 protected:
  // One window serves the whole suite. Tests create and release only the display on top of it.
  static void SetUpTestSuite() {
    OpenGameWindow();
  }
  void SetUp() override {
    unsetenv("GAME_PIXEL_FORMAT");
    SetScreenMode(0, 800, 600);
    SetSmoothDisplay(0);
    DirectDraw::SetHostRefusals(nullptr);
    g_GameLayers.redraw.mapLayer = RecordLayer;
    g_redrawn.clear();
    GameState = PrevGameState = GS_SCRIPT;
    // Last on purpose: SetScreenMode writes to the log, and some tests compare the whole log text.
    ClearDebugLog();
  }
  // Release comes first, while the test's settings still hold. The neutral redraw hook goes back
  // in so that later suites do not record into g_redrawn.
  void TearDown() override {
    DirectDraw::Release();
    DirectDraw::SetHostRefusals(nullptr);
    g_GameLayers.redraw.mapLayer = NeutralGameLayers().redraw.mapLayer;
    unsetenv("GAME_PIXEL_FORMAT");
    SetScreenPixelLayout(true);
    DirectDraw::SetClipRect(plat::Rect{0, 0, 800, 600});
    GameState = PrevGameState = GS_SCRIPT;
  }

  // Returns a reference to one pixel, going through Row so that padding at the end of a row is
  // respected. The coordinates must lie inside the surface.
  static uint16_t& At(plat::Surface* s, int x, int y) { return s->Row(y)[x]; }
};

TEST_F(DisplayTest, CreatesTheScreenInEitherFormat) {
  struct Case {
    const char* env;
    uint16_t mask16;
    // The pair mask keeps green in the upper 16 bits and red and blue in the lower 16. For 565
    // that is 0x07E0 above 0xF81F.
    uint32_t pair;
    int green;
    uint16_t red;
    const char* log;
  } cases[] = {
      {nullptr, 0xFFFF, 0x07E0F81F, 6, 0xF800, "RGB 16 Bit Mask = ffff\r\nRGB 32 Bit Mask = 7e0f81f\r\n"},
      {"555", 0x7FFF, 0x03E07C1F, 5, 0x7C00, "RGB 16 Bit Mask = 7fff\r\nRGB 32 Bit Mask = 3e07c1f\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "565");
    // A Create over a live display keeps the old format, so without this Release the 555 case
    // would still report 565.
    DirectDraw::Release();
    ClearDebugLog();
    if (c.env) setenv("GAME_PIXEL_FORMAT", c.env, 1);
    ASSERT_EQ(DirectDraw::Create(), 1) << DebugLogText();
    EXPECT_EQ(DirectDraw::GetBitCount(), 16);
    EXPECT_EQ(DirectDraw::GetRGB16Mask(), c.mask16);
    EXPECT_EQ(ScreenPixelLayout().pairMask, c.pair);
    EXPECT_EQ(ScreenPixelLayout().greenBits, c.green);
    EXPECT_EQ(ScreenPixelLayout().greenShift, 5);
    // Red sits directly above green, which starts at bit 5: 5 + 6 = 11 for 565 and 5 + 5 = 10 for
    // 555.
    EXPECT_EQ(ScreenPixelLayout().redShift, c.green == 6 ? 11 : 10);
    EXPECT_EQ(DirectDraw::g_lPitch, 1600);
    EXPECT_EQ(DirectDraw::g_wRedColor, c.red);
    // White is 0xFFFF on both formats, so on 555 it also carries the top bit that the 0x7FFF mask
    // leaves out.
    EXPECT_EQ(DirectDraw::g_wWhiteColor, 0xFFFF);
    EXPECT_TRUE(LogHas(std::string("DirectDraw::GetSurfaceDesc()...\r\nSurface Width   = 800\r\nSurface Height  = 600\r\n"
                                   "Surface lPicth  = 1600\r\nRGB Bit Count   = 16\r\n") + c.log))
        << DebugLogText();
    EXPECT_FALSE(LogHas("DirectDraw::SetDisplayMode()..."));  // windowed: no mode lines
    // In a window the picture is presented to the client area, not to a rectangle at the screen's
    // origin.
    plat::Rect client = plat::MainWindowClientRect(), present = DirectDraw::GetPresentRect();
    EXPECT_EQ(present.left, client.left);
    EXPECT_EQ(present.right, client.right);
  }
}

// How a frame reaches the screen for each screen mode and SmoothDisplay value.
TEST_F(DisplayTest, PresentPathFollowsScreenModeAndSmoothDisplay) {
  // Flipping needs full screen and a mode of 3 or more, and mode 5 gets a second back buffer. The
  // mode is kept in one byte, so 256 becomes 0 and does not flip, yet it still sets the wait flag
  // because the value passed in was not zero.
  struct Case {
    int fullScreen, smooth;
    int backBuffers;
    bool flips;
    uint32_t waits;
    uint8_t flipMode;
  } cases[] = {
      {0, 0, 0, false, 0, 0},     {0, 3, 0, false, 1, 3},     {0, 5, 0, false, 1, 5},
      {1, 0, 0, false, 0, 0},     {1, 1, 0, false, 1, 1},     {1, 2, 0, false, 1, 2},
      {1, 3, 1, true, 1, 3},      {1, 4, 1, true, 1, 4},      {1, 5, 2, true, 1, 5},
      {1, 6, 1, true, 1, 6},      {1, 255, 1, true, 1, 255},  {1, 256, 0, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "full " << c.fullScreen << " smooth " << c.smooth);
    // Both settings must be in place before Create, which builds the flip chain from them.
    SetScreenMode(c.fullScreen, 800, 600);
    SetSmoothDisplay(c.smooth);
    ClearDebugLog();
    ASSERT_EQ(DirectDraw::Create(), 1) << DebugLogText();
    DirectDraw::PresentInfo info = DirectDraw::GetPresentInfo();
    EXPECT_EQ(info.flipChainBackBuffers, c.backBuffers);
    EXPECT_EQ(info.flips, c.flips);
    EXPECT_EQ(info.vsync, c.flips);  // only a flip waits for the refresh
    EXPECT_EQ(info.hasClipper, c.fullScreen == 0);  // windowed always blits through the clipper
    EXPECT_EQ(DirectDraw::GetBltFlags(), c.waits);
    EXPECT_EQ(DirectDraw::GetBltFastFlags(), c.waits);
    EXPECT_EQ(GetSmoothDisplay(), c.flipMode);
    if (c.fullScreen) {
      EXPECT_TRUE(LogHas("DirectDraw::SetDisplayMode()...\r\nScreen Width = 800\r\nScreen Height = 600\r\nScreen BPP = 16\r\n"));
      plat::Rect p = DirectDraw::GetPresentRect();
      EXPECT_EQ(p.left, 0);
      EXPECT_EQ(p.right, 800);
      EXPECT_EQ(p.bottom, 600);
    }
    // Either path shows the back buffer.
    ASSERT_EQ(DirectDraw::Lock(nullptr), 1);
    DirectDraw::FillRect(plat::Rect{0, 0, 800, 600}, 0x001F);
    DirectDraw::Present();
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPresentedFrame(rgb, w, h));
    // Only the top five bits are compared, so the test does not depend on how 5-bit colour is
    // widened to 8 bits.
    EXPECT_EQ(rgb[0] >> 3, 0);
    EXPECT_EQ(rgb[2] >> 3, 31);
    // Ends this case completely, so the next Create starts fresh instead of re-creating a live
    // display.
    DirectDraw::Release();
  }
}

TEST_F(DisplayTest, LockClampsTheClipRectOrKeepsIt) {
  uint16_t* before = DirectDraw::g_pPixels;
  EXPECT_EQ(DirectDraw::Lock(nullptr), 0);  // no display yet
  EXPECT_EQ(DirectDraw::g_pPixels, before);
  ASSERT_EQ(DirectDraw::Create(), 1);
  // Larger than the screen on all four sides, so every edge of the stored clip has to be clamped.
  plat::Rect wide{-10, -10, 900, 700};
  ASSERT_EQ(DirectDraw::Lock(&wide), 1);
  plat::Rect clip;
  DirectDraw::GetClipRect(&clip);
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.top, 0);
  EXPECT_EQ(clip.right, 800);
  EXPECT_EQ(clip.bottom, 600);
  EXPECT_EQ(DirectDraw::g_pPixels, DirectDraw::GetBackBuffer()->pixels);
  // With no rectangle given, Lock must leave this clip alone rather than reset it to the full
  // screen.
  DirectDraw::SetClipRect(plat::Rect{10, 20, 30, 40});
  ASSERT_EQ(DirectDraw::Lock(nullptr), 1);
  DirectDraw::GetClipRect(&clip);
  EXPECT_EQ(clip.left, 10);
  EXPECT_EQ(clip.bottom, 40);
  // A lost back buffer: the lock fails and the pointer stays.
  DirectDraw::GetBackBuffer()->lost = true;
  // Set to null so that a failed Lock that still stored the back buffer's address would be
  // noticed.
  DirectDraw::g_pPixels = nullptr;
  EXPECT_EQ(DirectDraw::Lock(&wide), 0);
  EXPECT_EQ(DirectDraw::g_pPixels, nullptr);
}

// A failure at each step: its two log lines, result 0, and Release frees what was made.
TEST_F(DisplayTest, CreateStopsAtAFailingStep) {
  // Steps are numbered in the order Create runs them. Step 5 is refused here although the tests
  // run in a window, so the step is asked for even when no mode lines are logged. Result 0x7777
  // has no name and shows the fallback text.
  struct Case {
    int step;
    int32_t result;
    const char* lines;
    size_t surfaces;  // left in place by the failure
    bool screen;
  } cases[] = {
      {2, DDERR_GENERIC, "DDERR_GENERIC\r\nDirectDraw::CreateDirectDraw() Failed\r\n", 0, false},
      {3, DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS\r\nDirectDraw::SetCooperativeLevel() Failed\r\n", 0, false},
      {5, DDERR_INVALIDMODE, "DDERR_INVALIDMODE\r\nDirectDraw::SetDisplayMode() Failed\r\n", 0, false},
      {6, DDERR_OUTOFVIDEOMEMORY, "DDERR_OUTOFVIDEOMEMORY\r\nDirectDraw::CreatePrimarySurface() Failed\r\n", 0, false},
      {7, DDERR_OUTOFMEMORY, "DDERR_OUTOFMEMORY\r\nDirectDraw::CreateBackBufSurface() Failed\r\n", 1, true},
      {8, DDERR_NOCOOPERATIVELEVELSET, "DDERR_NOCOOPERATIVELEVELSET\r\nDirectDraw::CreateClipper() Failed\r\n", 2, true},
      {9, 0x7777, "DDERR_UNKNOWN ???\r\nDirectDraw::GetSurfaceDesc() Failed\r\n", 2, true},
      {10, DDERR_GENERIC, "Get Primary Surface Information error!\r\nDirectDraw::StorePixelFormatData() Failed\r\n", 2, true},
  };
  // Surfaces are counted relative to this, so those already alive before the test do not matter.
  const size_t base = plat::LiveSurfaceCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ClearDebugLog();
    const RefusedStep refused(c.step, c.result);
    DirectDraw::SetHostRefusals(&refused);
    EXPECT_EQ(DirectDraw::Create(), 0);
    // The refusal object lives for one pass of the loop, so the display must drop its pointer
    // before the pass ends.
    DirectDraw::SetHostRefusals(nullptr);
    std::string log = DebugLogText();
    EXPECT_NE(log.find(c.lines), std::string::npos) << log;
    EXPECT_EQ(log.rfind(c.lines) + std::string(c.lines).size(), log.size()) << "the failing step is the last one run";
    EXPECT_EQ(plat::LiveSurfaceCount() - base, c.surfaces);
    EXPECT_EQ(plat::ScreenIsOpen(), c.screen);
    // From step 3 on the display counts as created even though Create returned 0. A failed Create
    // therefore still needs a Release.
    EXPECT_EQ(DirectDraw::IsCreated(), c.step > 2);
    DirectDraw::Release();
    EXPECT_EQ(plat::LiveSurfaceCount(), base);
    EXPECT_FALSE(plat::ScreenIsOpen());
    EXPECT_EQ(DirectDraw::IsCreated(), 0);
    EXPECT_EQ(DirectDraw::GetBackBuffer(), nullptr);
    EXPECT_EQ(DirectDraw::GetRenderTarget(), nullptr);
  }
}

TEST_F(DisplayTest, KeyedBltLeavesTheTargetUnderKeyPixels) {
  ASSERT_EQ(DirectDraw::Create(), 1);
  plat::Surface* target = DirectDraw::GetRenderTarget();
  // A value found nowhere in the back buffer, so a surviving 0x1234 means the blit skipped that
  // pixel.
  plat::FillRect(*target, nullptr, 0x1234);
  ASSERT_EQ(DirectDraw::Lock(nullptr), 1);
  DirectDraw::FillRect(plat::Rect{0, 0, 800, 600}, 31);  // the map's key colour
  DirectDraw::FillRect(plat::Rect{100, 100, 200, 150}, 0x4321);
  DirectDraw::Unlock();
  DirectDraw::SetBackBufColorKey(31);
  DirectDraw::BltToTarget(1);
  EXPECT_EQ(At(target, 0, 0), 0x1234);
  EXPECT_EQ(At(target, 99, 100), 0x1234);
  EXPECT_EQ(At(target, 100, 100), 0x4321);
  // Right and bottom edges are exclusive, so (199, 149) is the last pixel of the filled rectangle.
  EXPECT_EQ(At(target, 199, 149), 0x4321);
  EXPECT_EQ(At(target, 799, 599), 0x1234);
  // Without the key the whole back buffer is copied, key-coloured pixels included.
  DirectDraw::BltToTarget(0);
  EXPECT_EQ(At(target, 0, 0), 31);
}

TEST_F(DisplayTest, RestoreRedrawsOnlyLostLayersInMapStates) {
  testing_support::ScopedEnv null("GAME_NULL", "video");  // a display that can lose its memory
  ASSERT_EQ(DirectDraw::Create(), 1);
  std::vector<uint16_t> px(16 * 8, 0x0F0F);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(DirectDraw::CreateMapLayer(i, 16, 8, px.data()), 1);
  // Surfaces are restored in every state, but layers are redrawn only where the map is in use.
  // GS_PANEL depends on the state before it: redrawn when it came from GS_PLAY, not from GS_TITLE.
  struct Case {
    int32_t state, prev;
    std::vector<int> redrawn;
  } cases[] = {
      {GS_PLAY, GS_SCRIPT, {0, 2}}, {GS_PANEL, GS_TITLE, {}},  {GS_PANEL, GS_PLAY, {0, 2}},
      {GS_DUEL, GS_PLAY, {0, 2}},   {GS_TITLE, GS_PLAY, {}},   {GS_SELECTION, GS_TITLE, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " from " << c.prev);
    GameState = c.state;
    PrevGameState = c.prev;
    g_redrawn.clear();
    // Layer 1 is left intact, so its absence from g_redrawn shows that only lost layers are drawn
    // again.
    DirectDraw::GetMapLayer(0)->lost = true;
    DirectDraw::GetMapLayer(2)->lost = true;
    DirectDraw::GetBackBuffer()->lost = true;
    EXPECT_EQ(RestoreSurfacesOnActivate(), 1);
    EXPECT_EQ(g_redrawn, c.redrawn);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(DirectDraw::GetMapLayer(i)->lost);
    EXPECT_FALSE(DirectDraw::GetBackBuffer()->lost);
    EXPECT_EQ(DirectDraw::Lock(nullptr), 1);
  }
  // The whole device lost at once.
  GameState = GS_PLAY;
  g_redrawn.clear();
  // Losing the device takes all the surfaces with it, so this time layer 1 is redrawn too.
  ASSERT_TRUE(plat::video::NullDisplayLosesMemory());
  EXPECT_EQ(DirectDraw::RestoreSurfaces(), 1);
  EXPECT_EQ(g_redrawn, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(plat::ScreenLost());
  EXPECT_FALSE(DirectDraw::GetRenderTarget()->lost);
}

TEST_F(DisplayTest, MapLayersCopyRowsIntoTheirSurfaces) {
  std::vector<uint16_t> px = {1, 2, 3, 4, 5, 6};  // 3 x 2
  EXPECT_EQ(DirectDraw::CreateMapLayer(0, 3, 2, px.data()), 0);  // no display
  ASSERT_EQ(DirectDraw::Create(), 1);
  ClearDebugLog();
  // Slots outside the range at either end are refused with a log line. An empty slot inside the
  // range, as in the copy below, fails too.
  EXPECT_EQ(DirectDraw::CreateMapLayer(5, 3, 2, px.data()), 0);
  EXPECT_EQ(DirectDraw::CreateMapLayer(-1, 3, 2, px.data()), 0);
  EXPECT_EQ(DebugLogText(), "The number of map layer overlow!\r\nThe number of map layer overlow!\r\n");
  EXPECT_EQ(DirectDraw::CopyToMapLayer(1, 3, 2, px.data()), 0);  // empty slot
  ASSERT_EQ(DirectDraw::CreateMapLayer(1, 3, 2, px.data()), 1);
  plat::Surface* s = DirectDraw::GetMapLayer(1);
  // Three pixels take 6 bytes and the pitch is 8, so rows must be copied one at a time. A single
  // block copy would put 5, not 4, at the start of row 1.
  EXPECT_EQ(s->pitch, 8);
  EXPECT_EQ(At(s, 2, 0), 3);
  EXPECT_EQ(At(s, 0, 1), 4);
  EXPECT_EQ(At(s, 2, 1), 6);
  // A larger source is cut to the surface.
  std::vector<uint16_t> big(10 * 4, 9);
  EXPECT_EQ(DirectDraw::CopyToMapLayer(1, 10, 4, big.data()), 1);
  EXPECT_EQ(At(s, 2, 1), 9);
  ClearDebugLog();
  s->lost = true;
  EXPECT_EQ(DirectDraw::CopyToMapLayer(1, 3, 2, px.data()), 0);
  EXPECT_EQ(DebugLogText(), "The surface of map layer locked failed!\r\n");
  // Re-creating a slot replaces its surface.
  ASSERT_EQ(DirectDraw::CreateMapLayer(1, 5, 5, big.data()), 1);
  EXPECT_EQ(DirectDraw::GetMapLayer(1)->width, 5);
}

// The full-screen toggle re-creates everything, keeping the format and pitch the fonts and
// blitters were set up with, and brings back the map layers and the key colour.
TEST_F(DisplayTest, ToggleKeepsFormatPitchLayersAndKey) {
  ASSERT_EQ(DirectDraw::Create(), 1);
  // Large enough for the bigger layer. The 20 x 10 one reads only the first 200 entries.
  std::vector<uint16_t> px(64 * 32, 7);
  ASSERT_EQ(DirectDraw::CreateMapLayer(0, 64, 32, px.data()), 1);
  ASSERT_EQ(DirectDraw::CreateMapLayer(3, 20, 10, px.data()), 1);
  DirectDraw::SetBackBufColorKey(31);
  // Redrawing is tied to map states, and GS_PLAY is one of them.
  GameState = GS_PLAY;
  setenv("GAME_PIXEL_FORMAT", "555", 1);  // whatever the host would offer now
  for (int full : {1, 0}) {
    SCOPED_TRACE(full);
    g_redrawn.clear();
    SetScreenMode(full, 800, 600);
    // Called over a live display with no Release before it, which is what makes this a toggle
    // rather than a new start.
    ASSERT_EQ(DirectDraw::Create(), 1);
    EXPECT_EQ(DirectDraw::IsFullScreen(), full);
    EXPECT_EQ(DirectDraw::GetRGB16Mask(), 0xFFFF);
    EXPECT_EQ(ScreenPixelLayout().greenBits, 6);
    EXPECT_EQ(DirectDraw::g_lPitch, 1600);
    ASSERT_NE(DirectDraw::GetMapLayer(0), nullptr);
    ASSERT_NE(DirectDraw::GetMapLayer(3), nullptr);
    EXPECT_EQ(DirectDraw::GetMapLayer(0)->width, 64);
    EXPECT_EQ(DirectDraw::GetMapLayer(3)->height, 10);
    EXPECT_EQ(DirectDraw::GetMapLayer(1), nullptr);
    // The surfaces are new after a toggle, so their contents come back through the redraw hook, in
    // slot order and for used slots only.
    EXPECT_EQ(g_redrawn, (std::vector<int>{0, 3}));
    EXPECT_TRUE(DirectDraw::GetBackBuffer()->hasColorKey);
    EXPECT_EQ(DirectDraw::GetBackBuffer()->colorKey, 31);
  }
  // A release ends it: the next display is a new one.
  DirectDraw::Release();
  ASSERT_EQ(DirectDraw::Create(), 1);
  // Only now is the 555 setting from above picked up, since Release dropped the remembered format
  // along with the layers.
  EXPECT_EQ(DirectDraw::GetRGB16Mask(), 0x7FFF);
  EXPECT_EQ(DirectDraw::GetMapLayer(0), nullptr);
}

TEST_F(DisplayTest, FillRectIsClippedToTheBackBuffer) {
  ASSERT_EQ(DirectDraw::Create(), 1);
  ASSERT_EQ(DirectDraw::Lock(nullptr), 1);
  plat::Surface* bb = DirectDraw::GetBackBuffer();
  DirectDraw::FillRect(plat::Rect{-5, -5, 3, 2}, 0xAAAA);
  DirectDraw::FillRect(plat::Rect{798, 597, 900, 700}, 0x5555);
  // Lies wholly left of the screen and must draw nothing. Clipping only its left edge to 0 would
  // leave a right edge of -50.
  DirectDraw::FillRect(plat::Rect{-100, 300, -50, 310}, 0x1111);
  int changed = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) changed += At(bb, x, y) != 0;
  // The first rectangle keeps columns 0 to 2 and rows 0 to 1, the second columns 798 to 799 and
  // rows 597 to 599, so 12 pixels in all.
  EXPECT_EQ(changed, 3 * 2 + 2 * 3);
  EXPECT_EQ(At(bb, 2, 1), 0xAAAA);
  EXPECT_EQ(At(bb, 799, 599), 0x5555);
  EXPECT_EQ(At(bb, 798, 597), 0x5555);
}

TEST_F(DisplayTest, ClearCopyRectAndClearSurface) {
  ASSERT_EQ(DirectDraw::Create(), 1);
  plat::Surface* bb = DirectDraw::GetBackBuffer();
  DirectDraw::SetClipRect(plat::Rect{10, 10, 20, 20});
  // Clear fills the clip rectangle only, not the whole back buffer.
  DirectDraw::Clear(0x0101);
  EXPECT_EQ(At(bb, 10, 10), 0x0101);
  EXPECT_EQ(At(bb, 19, 19), 0x0101);
  EXPECT_EQ(At(bb, 20, 19), 0);
  EXPECT_EQ(At(bb, 9, 10), 0);
  // Scaled copy within the back buffer, the source clamped to the screen.
  DirectDraw::CopyRect(plat::Rect{100, 100, 120, 120}, plat::Rect{10, 10, 20, 20});
  EXPECT_EQ(At(bb, 100, 100), 0x0101);
  EXPECT_EQ(At(bb, 119, 119), 0x0101);
  EXPECT_EQ(At(bb, 120, 119), 0);
  EXPECT_EQ(DirectDraw::ClearSurface(nullptr, 1, nullptr), 0);
  plat::SurfacePtr s;
  ASSERT_EQ(DirectDraw::CreateSurface(s, 4, 4, 0), 1);
  plat::Rect r{1, 1, 3, 3};
  EXPECT_EQ(DirectDraw::ClearSurface(s.get(), 5, &r), 1);
  EXPECT_EQ(At(s.get(), 1, 1), 5);
  EXPECT_EQ(At(s.get(), 0, 0), 0);
  EXPECT_EQ(DirectDraw::ClearSurface(s.get(), 6, nullptr), 1);
  EXPECT_EQ(At(s.get(), 0, 0), 6);
  s->lost = true;
  EXPECT_EQ(DirectDraw::ClearSurface(s.get(), 6, nullptr), 0);
  // With no display CreateSurface fails and also empties the pointer it was given, so the surface
  // s held until then is gone.
  DirectDraw::Release();
  EXPECT_EQ(DirectDraw::CreateSurface(s, 4, 4, 0), 0);
  EXPECT_EQ(s, nullptr);
}

TEST_F(DisplayTest, SettingsLogAndScreenRectFollowsTheDisplay) {
  SetMemoryMode(0);
  SetScreenMode(1, 800, 600);
  EXPECT_EQ(DebugLogText(), "SetMemoryMode(0)...\r\nSetScreenMode(1)...\r\n");
  EXPECT_EQ(GetMemoryMode(), 0);
  SetMemoryMode(1);
  // A size other than the default shows that the screen rectangle and the clamp follow the current
  // setting.
  SetScreenMode(0, 640, 480);
  plat::Rect r{1, 2, 3, 4};
  GetScreenRect(&r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  plat::Rect c{-3, -4, 700, 500};
  ClampRectToScreen(c);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.top, 0);
  EXPECT_EQ(c.right, 640);
  EXPECT_EQ(c.bottom, 480);
  // TearDown does not reset the screen mode, so the usual size is put back here.
  SetScreenMode(0, 800, 600);
}

// Lock hands the back buffer and the clip rectangle to the bitmap fonts.
TEST_F(DisplayTest, LockSetsTheFontsTarget) {
  testing_support::TempDir dir;
  writers::FontFileWriter w(16, 16, kFontGlyphMax);
  w.SetGlyphLevels(writers::FontGlyphOfAscii('A'), std::vector<uint8_t>(16 * 16, 7));  // a full cell
  std::vector<uint8_t> bytes = w.Bytes();
  dir.WriteFile("f.fnt", std::string(bytes.begin(), bytes.end()));
  TFont16 font;
  ASSERT_EQ(font.LoadFont((dir.path() + "/f.fnt").c_str()), 1);
  font.SetColor(255, 255, 255);
  // The font code keeps its own pitch and masks. They must match the 565 back buffer: 800 pixels
  // of two bytes, and the same pair mask as the screen.
  Font_SetScreenPitch(1600);
  Font_SetRGBMask(0xFFFF, 0x07E0F81F);
  ASSERT_EQ(DirectDraw::Create(), 1);
  plat::Surface* bb = DirectDraw::GetBackBuffer();
  // Counts pixels that are not 0. The back buffer starts out black, so this is the number of
  // pixels the font has drawn so far.
  auto lit = [&] {
    int n = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) n += At(bb, x, y) != 0;
    return n;
  };
  plat::Rect clip{10, 10, 30, 20};
  ASSERT_EQ(DirectDraw::Lock(&clip), 1);
  font.TextOutA(8, 8, "A");  // the cell covers 8..23: columns 10..23 and rows 10..19 show
  // 14 columns by 10 rows are left of the 16 x 16 cell.
  EXPECT_EQ(lit(), 140);
  EXPECT_NE(At(bb, 10, 10), 0);
  EXPECT_NE(At(bb, 23, 19), 0);
  DirectDraw::SetClipRect(plat::Rect{0, 0, 800, 600});
  // The fonts receive the wider clip through this second Lock. The glyph is then drawn whole,
  // adding 16 x 16 = 256 pixels.
  ASSERT_EQ(DirectDraw::Lock(nullptr), 1);
  font.TextOutA(100, 100, "A");
  EXPECT_EQ(lit(), 140 + 256);
  font.Free();
}

TEST_F(DisplayTest, ErrorNames) {
  EXPECT_STREQ(DDErrorName(DDERR_OUTOFMEMORY), "DDERR_OUTOFMEMORY");
  EXPECT_STREQ(DDErrorName(DDERR_UNSUPPORTEDMODE), "DDERR_UNSUPPORTEDMODE");
  EXPECT_STREQ(DDErrorName(DDERR_PRIMARYSURFACEALREADYEXISTS), "DDERR_PRIMARYSURFACEALREADYEXISTS");
  // Success and a lost surface have no entry of their own, so they get the same fallback text as
  // an unknown code.
  EXPECT_STREQ(DDErrorName(DD_OK), "DDERR_UNKNOWN ???");
  EXPECT_STREQ(DDErrorName(DDERR_SURFACELOST), "DDERR_UNKNOWN ???");
  EXPECT_STREQ(DDErrorName(-5), "DDERR_UNKNOWN ???");
}

}  // namespace
