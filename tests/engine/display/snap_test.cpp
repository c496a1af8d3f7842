// Screenshots of the map scene and the map shot.
#include "engine/display/snap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/ddraw.h"
#include "tests/engine/effects_root.h"
#include "tests/engine/game_layers.h"

namespace {

// The bytes are read lowest first. Each passes through uint8_t because plain char may be signed,
// and a byte such as 0xF9 would then spread its sign over the higher ones. The string must reach
// at least to at + 3.
uint32_t U32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}

// The scene: a map of some size whose drawing fills the clip rectangle with one colour, a
// camera and a view rectangle that record what was done to them.
struct FakeScene {
  int mapWidth = 0, mapHeight = 0;
  int cameraX = 64, cameraY = 32;
  plat::Rect view{0, 0, 800, 600};
  plat::Rect full{0, 0, 800, 600}, playView{0, 0, 800, 600};
  uint16_t colour = 0x07E0;
  int relights = 0;
  std::vector<std::pair<int, int>> cameras;
};
// The hooks below capture nothing, so they reach the scene through this global. SetUp replaces it
// before each test.
FakeScene g_scene;

// The entries are matched to the members of TSceneHooks by position, so their order counts. The
// drawing hook fills only g_rcClip, which lets a test see from the pixels what clip was set when
// the scene was drawn.
const TSceneHooks kHooks = {
    [] { return 0; },
    [](plat::Rect* full, plat::Rect* view) {
      *full = g_scene.full;
      *view = g_scene.playView;
    },
    [] { ++g_scene.relights; },
    [] { DirectDraw::FillRect(DirectDraw::g_rcClip, g_scene.colour); },
    [](int* w, int* h) {
      *w = g_scene.mapWidth;
      *h = g_scene.mapHeight;
    },
    [] { return g_scene.view; },
    [](const plat::Rect& r) { g_scene.view = r; },
    [](int* x, int* y) {
      *x = g_scene.cameraX;
      *y = g_scene.cameraY;
    },
    [](int x, int y) {
      g_scene.cameraX = x;
      g_scene.cameraY = y;
      // Moves are kept in order, so a test can check the whole path of the camera and not just
      // where it ends.
      g_scene.cameras.emplace_back(x, y);
    },
    neutral_layers::SameOffset,
};

class SnapTest : public EffectsRootTest {
 protected:
  void SetUp() override {
    EffectsRootTest::SetUp();
    g_scene = FakeScene{};
    g_GameLayers.scene = kHooks;
    // The counter is static and would carry over from the test before; the file names expected
    // here start at 00.
    TSnapShot::s_nShotNumber = 0;
    m_root.Make("snap/x");
  }
  static uint16_t* BackBufferRow(int y) { return DirectDraw::GetBackBuffer()->Row(y); }
  // Blue, green, red of screen pixel (x, y) in a written file.
  static std::vector<int> FilePixel(const std::string& bmp, int x, int y) {
    // Rows are stored bottom up after 54 header bytes, 800 * 3 = 2400 bytes each, a multiple of
    // four that needs no padding. Pixel (10, 50) is at 54 + 549 * 2400 + 30 = 1317684.
    const size_t at = 54 + size_t(599 - y) * 2400 + size_t(x) * 3;
    return {uint8_t(bmp[at]), uint8_t(bmp[at + 1]), uint8_t(bmp[at + 2])};
  }
};

TEST_F(SnapTest, HeaderAndSizeOfAScreenShot) {
  ASSERT_TRUE(OpenDisplay());
  gc_SnapShot.Snap();
  gc_SnapShot.Snap();
  const std::string a = ReadBack("snap/snap00.bmp");
  ASSERT_EQ(a.size(), 1440054u);
  EXPECT_TRUE(Exists("snap/snap01.bmp"));
  EXPECT_EQ(TSnapShot::s_nShotNumber, 2);
  // Numbers are stored lowest byte first: 0x0015F936 is 1440054, which is 54 + 800 * 600 * 3, and
  // 0x0B40 is 2880.
  const uint8_t expect[54] = {'B', 'M', 0x36, 0xF9, 0x15, 0, 0, 0, 0, 0, 54, 0, 0, 0,    // file header
                              40, 0, 0, 0, 0x20, 3, 0, 0, 0x58, 2, 0, 0, 1, 0, 24, 0,   // size, 800, 600
                              0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x0B, 0, 0, 0x40, 0x0B, 0, 0,  // 2880 per metre
                              0, 0, 0, 0, 0, 0, 0, 0};
  // The length is given because the header holds zero bytes, where a plain C string would end.
  EXPECT_EQ(a.substr(0, 54), std::string(reinterpret_cast<const char*>(expect), 54));
  EXPECT_EQ(U32(a, 2), 1440054u);
  EXPECT_TRUE(LogHas("TSnapShot::Save(\"\\snap\\snap00.bmp\")...\r\nTSnapShot::Save(\"\\snap\\snap01.bmp\")...\r\n"))
      << DebugLogText();
  EXPECT_EQ(g_scene.relights, 2);
  EXPECT_EQ(gc_SnapShot.GetBits(), nullptr);  // freed after writing
}

TEST_F(SnapTest, MissingFolderStillCountsTheShot) {
  ASSERT_TRUE(OpenDisplay());
  // Without its folder the file can't be created, yet the number moves on to 1.
  std::filesystem::remove_all(Root() + "/snap");
  gc_SnapShot.Snap();
  EXPECT_TRUE(LogHas("TSnapShot::Save(\"\\snap\\snap00.bmp\")...\r\n  Can't Create File\r\n")) << DebugLogText();
  EXPECT_EQ(TSnapShot::s_nShotNumber, 1);
}

TEST_F(SnapTest, PixelMappingInBothFormats) {
  // A channel is widened by shifting, not by scaling up to 255: five bits give 31 * 8 = 248, six
  // bits give 63 * 4 = 252. 0x0821 and 0x0421 have just the lowest bit of each channel set, so
  // they show a wrong shift or mask at once.
  const struct {
    bool is555;
    uint16_t pixel;
    int r, g, b;
  } cases[] = {
      {false, 0xFFFF, 248, 252, 248}, {false, 0xF800, 248, 0, 0}, {false, 0x07E0, 0, 252, 0},
      {false, 0x0821, 8, 4, 8},       {true, 0x7FFF, 248, 248, 248}, {true, 0x7C00, 248, 0, 0},
      {true, 0x03E0, 0, 248, 0},      {true, 0x0421, 8, 8, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixel);
    ASSERT_TRUE(OpenDisplay(c.is555));
    ASSERT_EQ(gc_SnapShot.Setup(), 1);
    plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, c.pixel);
    // One black pixel in an even fill tells which way up the rows are and where a row starts.
    BackBufferRow(0)[0] = 0;  // the top-left pixel is the last row of the file
    gc_SnapShot.Capture();
    const uint8_t* bits = gc_SnapShot.GetBits();
    const int stride = gc_SnapShot.GetStride();
    EXPECT_EQ(stride, 2400);
    const uint8_t* p = bits + 300 * stride + 400 * 3;
    EXPECT_EQ(p[0], c.b);
    EXPECT_EQ(p[1], c.g);
    EXPECT_EQ(p[2], c.r);
    const uint8_t* corner = bits + 599 * stride;
    // The OR is zero only if all three bytes are. The next pixel must have the fill colour again,
    // so the black one is exactly three bytes wide.
    EXPECT_EQ(corner[0] | corner[1] | corner[2], 0);
    EXPECT_EQ(corner[3], c.b);
    gc_SnapShot.Free();
    DirectDraw::Release();
  }
}

TEST_F(SnapTest, PixelsOutsideTheClipAreWrittenToo) {
  // The letterbox view: the scene draws in {0, 100, 800, 500}; above and below it is black.
  ASSERT_TRUE(OpenDisplay());
  // The buffer starts white, so black above and below the view proves that Snap paints there and
  // doesn't keep old pixels.
  plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, 0xFFFF);
  g_scene.playView = plat::Rect{0, 100, 800, 500};
  gc_SnapShot.Snap();
  const std::string bmp = ReadBack("snap/snap00.bmp");
  ASSERT_EQ(bmp.size(), 1440054u);
  EXPECT_EQ(FilePixel(bmp, 10, 50), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(FilePixel(bmp, 790, 599), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(FilePixel(bmp, 400, 300), (std::vector<int>{0, 252, 0}));
  // A capture with a narrow clip still reads the whole screen.
  ASSERT_EQ(gc_SnapShot.Setup(), 1);
  plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, 0x001F);
  DirectDraw::SetClipRect(plat::Rect{100, 100, 200, 200});
  gc_SnapShot.Capture();
  EXPECT_EQ(gc_SnapShot.GetBits()[0], 248);                      // bottom-left corner, blue
  // Offset 599 * 2400 + 799 * 3 = 1439997 is the blue byte of the last pixel; like the first one,
  // it lies outside the clip.
  EXPECT_EQ(gc_SnapShot.GetBits()[599 * 2400 + 799 * 3], 248);  // top-right corner
  gc_SnapShot.Free();
}

TEST_F(SnapTest, MapShotCoversTheMapAndPutsTheViewBack) {
  ASSERT_TRUE(OpenDisplay());
  // Tiles are 800 x 600, so 2000 x 1000 takes three columns and two rows, the last of each
  // reaching past the map's edge.
  g_scene.mapWidth = 2000;
  g_scene.mapHeight = 1000;
  g_scene.view = plat::Rect{0, 100, 800, 500};
  gc_SnapShot.SnapMap();
  for (int r = 0; r <= 1; ++r)
    for (int c = 0; c <= 2; ++c) {
      const std::string name = "snap/snap0" + std::to_string(r) + "-0" + std::to_string(c) + ".bmp";
      EXPECT_EQ(ReadBack(name).size(), 1440054u) << name;
    }
  EXPECT_FALSE(Exists("snap/snap02-00.bmp"));
  EXPECT_FALSE(Exists("snap/snap00-03.bmp"));
  // Tiles are taken row by row. The seventh move is the camera going back to where SetUp left it.
  const std::vector<std::pair<int, int>> cameras = {{0, 0},   {800, 0},   {1600, 0},   {0, 600},
                                                    {800, 600}, {1600, 600}, {64, 32}};
  EXPECT_EQ(g_scene.cameras, cameras);
  EXPECT_EQ(g_scene.cameraX, 64);
  EXPECT_EQ(g_scene.view.top, 100);
  EXPECT_EQ(g_scene.view.bottom, 500);
  EXPECT_EQ(g_scene.relights, 6);
  // Map tiles are named by row and column, so they don't use up a shot number.
  EXPECT_EQ(TSnapShot::s_nShotNumber, 0);
}

}  // namespace
