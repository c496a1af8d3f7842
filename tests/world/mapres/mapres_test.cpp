/*
 * Checks how map pictures and their layers are loaded, tinted and drawn, by writing small files
 * with known contents and comparing pixels one by one. Pixel values are functions of their
 * coordinates, so a shifted, cropped or missing copy shows up as a wrong value. A load fixes the
 * tint, the pixel layout and the key colour, so light, tint, saturation and screen layout are set
 * before it. Drawing then goes picture first, layers second, because layers replace the pure blue
 * (0x001F) that the picture has put on the screen.
 */
#include "world/mapres/mapres.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/draw16.h"
#include "screens/hud/bottom.h"
#include "tests/engine/game_window.h"
#include "tests/world/background_root.h"
#include "tools/writers/littlemap_writer.h"
#include "tools/writers/map_picture_writer.h"

namespace {

// A picture pixel that is never the layer colour (a green bit is always set).
uint16_t Pic(int x, int y) { return static_cast<uint16_t>(((x * 7 + y * 13) & 0xF7FF) | 0x0800); }
// Bit 0x4000 is always set, so a layer pixel equals neither pure blue nor the 0x1234 used as
// background. Example: (5, 3) gives 0x4000 | 14 = 0x400E.
uint16_t LayerPx(int x, int y) { return static_cast<uint16_t>(0x4000 | ((x + 3 * y) & 0x3FFF)); }

// Pixels go in row after row, as the tests index them: (x, y) is at y * width + x.
writers::MgPicture Picture(int w, int h) {
  writers::MgPicture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.pixels.push_back(Pic(x, y));
  return p;
}

// The image and window rectangles are both in world pixels, but the pixels count from the image's
// own corner: world (wx, wy) shows LayerPx(wx - ix, wy - iy), wherever the window begins. The
// speed is narrowed to one byte.
writers::LayerRecord Layer(int ix, int iy, int iw, int ih, int wx, int wy, int ww, int wh, int speed = 0) {
  writers::LayerRecord l;
  l.imageX = ix, l.imageY = iy, l.imageWidth = iw, l.imageHeight = ih;
  l.windowX = wx, l.windowY = wy, l.windowWidth = ww, l.windowHeight = wh;
  l.speed = static_cast<uint8_t>(speed);
  for (int y = 0; y < ih; ++y)
    for (int x = 0; x < iw; ++x) l.pixels.push_back(LayerPx(x, y));
  return l;
}

// The ASSERTs inside the helpers end only the helper, not the test that called it, so after a
// failed load the test goes on and further failures may just follow from the first.
class MapResTest : public BackgroundRootTest {
 protected:
  // Tinting happens during this load, so a test that wants another light or tint must set it
  // before the call.
  void LoadPicture(const writers::MgPicture& p) {
    WriteMap("town", writers::BuildMg(p));
    ASSERT_EQ(MapRes.LoadPicture("town"), 1) << DebugLogText();
  }
  void LoadLayers(const std::vector<writers::LayerRecord>& layers) {
    writers::LayerFile f;
    f.layers = layers;
    WriteMap("town.LAY", writers::BuildLayers(f));
    ASSERT_EQ(MapRes.LoadLayer("town.LAY"), 1) << DebugLogText();
  }
  // Moves only the map's camera. DrawPicture takes its source corner as arguments, while the
  // layers are placed by the map's camera, so tests that draw both have to keep the two equal.
  void SetCamera(int x, int y) {
    Map.SetCameraX(x);
    Map.SetCameraY(y);
  }
};

TEST_F(MapResTest, DrawPictureCopiesTheCropUnderTheCamera) {
  LoadPicture(Picture(1000, 700));
  EXPECT_EQ(Map.GetPixelWidth(), 1000);
  EXPECT_EQ(Map.GetPixelHeight(), 700);
  // The view is 800 x 600 and the picture 1000 x 700: (200, 100) is the last camera that fills the
  // view, (400, 300) leaves 600 x 400 pixels of picture, and (999, 699) leaves a single one at the
  // top left.
  struct Case {
    int cx, cy;
  } cases[] = {{0, 0}, {160, 64}, {200, 100}, {400, 300}, {999, 699}};
  for (const auto& c : cases) {
    // 0x1234 lacks the bit 0x0800 that Pic always sets, so an untouched pixel can't pass for a
    // picture pixel.
    Fill(0x1234);
    SetCamera(c.cx, c.cy);
    MapRes.DrawPicture(c.cx, c.cy);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool inside = x + c.cx < 1000 && y + c.cy < 700;
        wrong += Px(x, y) != (inside ? Pic(x + c.cx, y + c.cy) : 0x1234);
      }
    EXPECT_EQ(wrong, 0) << "camera " << c.cx << ", " << c.cy;
  }
  EXPECT_TRUE(GuardIntact());
}

// DrawPicture raises the negative source to 0 and writes that back to the map's camera. Otherwise
// whatever is placed by the camera afterwards would sit 40 and 16 pixels away from the picture.
TEST_F(MapResTest, ASourceLeftOrAboveThePictureStartsAtItsCornerAndMovesTheCamera) {
  LoadPicture(Picture(900, 700));
  SetCamera(-40, -16);
  MapRes.DrawPicture(-40, -16);
  EXPECT_EQ(Map.GetCameraX(), 0);
  EXPECT_EQ(Map.GetCameraY(), 0);
  EXPECT_EQ(Px(0, 0), Pic(0, 0));
  EXPECT_EQ(Px(799, 599), Pic(799, 599));
}

TEST_F(MapResTest, TheBottomBarAndTheLittleMapKeepTheirPartsOfTheScreen) {
  LoadPicture(Picture(1000, 700));
  // The bottom bar open, its picture 45 rows high.
  gc_GuiBottom.m_MainUI.m_nHeight = 45;
  gc_GuiBottom.Open();
  writers::LmPicture lm;
  lm.width = 20, lm.height = 10, lm.offsetX = 30, lm.offsetY = 40;
  lm.pixels.assign(200, 0x07E0);
  WriteMap("town.LM", writers::BuildLm(lm));
  ASSERT_TRUE(LittleMap.LoadPicture("town.LM"));
  TOption::ShowLittleMap = 1;
  Fill(0x1234);
  MapRes.DrawPicture(0, 0);
  int wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool hole = x >= 30 && x < 50 && y >= 40 && y < 50;
      // The kept part begins at row 600 + 5 - 45 = 560: the picture is still drawn on the five
      // topmost rows of the bar's 45.
      const bool bar = y >= 600 + 5 - 45;
      wrong += Px(x, y) != (hole || bar ? 0x1234 : Pic(x, y));
    }
  EXPECT_EQ(wrong, 0);
  // Closed, the bar keeps nothing free.
  gc_GuiBottom.Close();
  Fill(0x1234);
  MapRes.DrawPicture(0, 0);
  EXPECT_EQ(Px(400, 599), Pic(400, 599));
}

// The tint of one pixel (5-6-5), for light, tint colour and saturation.
struct TintCase {
  const char* name;
  int light, r, g, b, saturation;
  uint16_t in, out;
};

TEST_F(MapResTest, TintCases) {
  // Each part is scaled by light and tint with 31 as full, rounded down, then the saturation is
  // added and the result held in range. White at light 15 gives red 31 * 15 / 31 = 15 and green 63
  // * 15 / 31 = 30. Saturation 10 takes red 25 to 35, held at 31, and green 60 to 70, held at 63:
  // green gets the same 10, not twice as much.
  const TintCase cases[] = {
      {"untinted", 31, 31, 31, 31, 0, 0x1234, 0x1234},
      {"half light", 15, 31, 31, 31, 0, 0xFFFF, (15 << 11) | (30 << 5) | 15},
      {"red tint", 31, 31, 0, 0, 0, 0xFFFF, 0xF800},
      {"saturation over the top", 31, 31, 31, 31, 10, (25 << 11) | (60 << 5), (31 << 11) | (63 << 5) | 10},
      {"saturation below zero", 31, 31, 31, 31, -10, (5 << 11) | (20 << 5) | 31, (10 << 5) | 21},
      {"pure blue stays", 10, 20, 5, 7, 3, 0x001F, 0x001F},
      {"dark", 0, 31, 31, 31, 0, 0xFFFF, 0x0000},
  };
  for (const auto& c : cases) {
    MapRes.SetLight(c.light);
    MapRes.SetTint(c.r, c.g, c.b);
    MapRes.SetSaturation(c.saturation);
    // Two rows of three, so that the exception for a row's first pixel is seen at index 3 as well
    // as at index 0.
    writers::MgPicture p;
    p.width = 3, p.height = 2;
    p.pixels = {c.in, c.in, c.in, c.in, c.in, c.in};
    LoadPicture(p);
    const uint16_t* px = MapRes.Pixels();
    // The first pixel of each row keeps its colour.
    EXPECT_EQ(px[0], c.in) << c.name;
    EXPECT_EQ(px[3], c.in) << c.name;
    for (int i : {1, 2, 4, 5}) EXPECT_EQ(px[i], c.out) << c.name << " pixel " << i;
  }
}

TEST_F(MapResTest, TheKeyColourIsTheTintedBlue) {
  struct {
    int light, b, saturation;
    uint16_t key;
  } cases[] = {{31, 31, 0, 31}, {15, 31, 0, 15}, {31, 31, 4, 31}, {31, 10, 0, 10}, {31, 31, -31, 0}};
  // Blue 31 goes through the same sums as a pixel: light 15 gives 15, saturation 4 gives 35, held
  // at 31, and -31 gives 0. The key is read after a load, which is what sets it.
  for (const auto& c : cases) {
    MapRes.SetLight(c.light);
    MapRes.SetTint(31, 31, c.b);
    MapRes.SetSaturation(c.saturation);
    LoadPicture(Picture(4, 4));
    EXPECT_EQ(MapRes.GetKeyColour(), c.key) << c.light << " " << c.b << " " << c.saturation;
  }
}

TEST_F(MapResTest, RunCodedTintChangesOnlyThePixelsOfItsRuns) {
  MapRes.SetLight(15);
  MapRes.SetSaturation(20);  // the run-coded branch adds no saturation
  // A plain count is followed by that many pixels; a count with 0x8000 set skips that many and has
  // none. So this reads: two pixels, a gap of three, one pixel. Tinting a count word would break
  // the coding of all that follows it.
  std::vector<uint16_t> words = {2, 0xFFFF, 0xFFFF, 0x8003, 1, 0xFFFF};
  MapRes.ApplyTint(words.data(), static_cast<int>(words.size()), 1);
  const uint16_t t = (15 << 11) | (30 << 5) | 15;
  // Unlike in a plain picture, the first pixel is tinted too.
  EXPECT_EQ(words, (std::vector<uint16_t>{2, t, t, 0x8003, 1, t}));
}

TEST_F(MapResTest, APictureConvertsTo555OnA555Screen) {
  SetScreenPixelLayout(false);
  LoadPicture(Picture(64, 8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint16_t p = Pic(x, y);
      // The shift by 6 drops the lowest green bit and moves red and green down, blue stays: 0xFFFF
      // becomes 0x7FFF.
      ASSERT_EQ(MapRes.Pixels()[y * 64 + x], ((p >> 6) << 5) | (p & 0x1F));
    }
  // Tinted with 5-bit green.
  MapRes.SetLight(15);
  writers::MgPicture white;
  white.width = 2, white.height = 1, white.pixels = {0xFFFF, 0xFFFF};
  LoadPicture(white);
  // Green now has 5 bits and comes out as 15, not the 30 of a 5-6-5 screen. Index 1 is read
  // because index 0, the first of its row, stays untinted.
  EXPECT_EQ(MapRes.Pixels()[1], (15 << 10) | (15 << 5) | 15);
}

TEST_F(MapResTest, ARunCodedPictureIsDecodedAsItLoads) {
  writers::MgPicture p;
  p.width = 6, p.height = 2, p.runCoded = true;
  const std::vector<uint16_t> row0 = {0x1111, 0x2222, 0x001F, 0x001F, 0x001F, 0x3333};
  const std::vector<uint16_t> row1 = {0x001F, 0x001F, 0x4444, 0x5555, 0x6666, 0x7777};
  p.rows = {writers::MgRunRow(row0, 0x001F), writers::MgRunRow(row1, 0x001F)};
  LoadPicture(p);
  std::vector<uint16_t> got(MapRes.Pixels(), MapRes.Pixels() + 12);
  // The gaps come back as 0x001F, so after loading the picture is a plain one of 6 x 2 pixels. The
  // second row starts with a gap, the first has one in its middle.
  std::vector<uint16_t> want = row0;
  want.insert(want.end(), row1.begin(), row1.end());
  EXPECT_EQ(got, want);
  MapRes.DrawPicture(0, 0);
  EXPECT_EQ(Px(5, 0), 0x3333);
  EXPECT_EQ(Px(2, 1), 0x4444);
}

// A malformed picture: the load fails with its log lines, nothing is kept and the map keeps its
// size.
struct BadPicture {
  const char* name;
  std::string bytes;
  const char* line;  // the log line, nullptr for none
};

std::vector<BadPicture> BadPictures() {
  std::vector<BadPicture> v;
  // Starts from a valid 8 x 4 picture, a header of 32 bytes and 64 bytes of pixels, so that each
  // entry is refused for its own change.
  auto with = [](auto change) {
    writers::MgPicture p = Picture(8, 4);
    change(p);
    return writers::BuildMg(p);
  };
  // Refused without any log line, unlike the entries below.
  v.push_back({"a bitmap", "BM" + std::string(40, '\0'), nullptr});
  v.push_back({"another type", with([](auto& p) { p.magic = "XG"; }), "The map file  type error!"});
  v.push_back({"short header", with([](auto&) {}).substr(0, 20), "The map file  's header read failed!"});
  v.push_back({"no width", with([](auto& p) { p.width = 0; p.dataSize = 0; }), "The map file  type error!"});
  // With height 0 the product is 0 for any width and agrees with the data size, so only a check of
  // the height itself can refuse it.
  v.push_back({"no height, any width", with([](auto& p) { p.width = 0x80000000u; p.height = 0; p.dataSize = 0; }),
               "The map file  type error!"});
  v.push_back({"size not width x height x 2", with([](auto& p) { p.dataSize = 62; }), "The map file  type error!"});
  v.push_back({"short data", with([](auto&) {}).substr(0, 32 + 40), "The map file  read data failed!"});
  v.push_back({"huge", with([](auto& p) { p.width = 100000; p.height = 100000; p.dataSize = 0; }),
               "The map file  type error!"});
  auto runs = [&](auto change) {
    return with([&](auto& p) {
      p.runCoded = true;
      // The first row takes nine words and the others one each, so they start at words 0, 9, 10
      // and 11 of twelve. That is why the offset 99 below lies past the data.
      p.rows = {{8, 1, 2, 3, 4, 5, 6, 7, 8}, {0x8008}, {0x8008}, {0x8008}};
      change(p);
    });
  };
  v.push_back({"row offsets short", runs([](auto&) {}).substr(0, 32 + 8), "The map file  offset tabel read failed!"});
  v.push_back({"row past the data", runs([](auto& p) { p.rowOffsets = {0, 9, 10, 99}; }),
               "The map file  read data failed!"});
  // A run of 0 covers no pixel, so it could never bring the row to its width of 8.
  v.push_back({"empty run", runs([](auto& p) { p.rows[1] = {0}; }), "The map file  read data failed!"});
  // The last row promises four pixels but only one word is left.
  v.push_back({"run past the data", runs([](auto& p) { p.rows[3] = {4, 1}; }), "The map file  read data failed!"});
  return v;
}

TEST_F(MapResTest, MalformedPicturesFailCleanly) {
  for (const auto& c : BadPictures()) {
    ClearDebugLog();
    WriteMap("bad", c.bytes);
    EXPECT_EQ(MapRes.LoadPicture("bad"), 0) << c.name;
    EXPECT_EQ(MapRes.Pixels(), nullptr) << c.name;
    EXPECT_EQ(Map.GetPixelWidth(), 2560) << c.name;
    if (c.line) {
      EXPECT_NE(DebugLogText().find(c.line), std::string::npos) << c.name << ": " << DebugLogText();
      EXPECT_NE(DebugLogText().find("The file bad read error !"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(DebugLogText(), "") << c.name;
    }
    MapRes.DrawPicture(0, 0);  // nothing to draw
  }
  ClearDebugLog();
  EXPECT_EQ(MapRes.LoadPicture("missing"), 0);
  EXPECT_EQ(DebugLogText(), "Don't open the map missing !\r\n");
}

TEST_F(MapResTest, LayersShowOnlyThroughPureBlueAndStopAtTheImageEdge) {
  writers::MgPicture p = Picture(1000, 700);
  // Blue reaches past the first layer on purpose: x 280 to 449 must stay blue where the layer's
  // image has ended, and the strip from x 600 has no layer over it.
  auto blue = [](int x, int y) { return (x >= 100 && x < 450 && y >= 100 && y < 200) || (x >= 600 && y < 20); };
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 1000; ++x)
      if (blue(x, y)) p.pixels[size_t(y) * 1000 + x] = 0x001F;
  LoadPicture(p);
  // Image over world x 80..279, y 90..239; window x 120..419, y 110..189: cut at x 280.
  LoadLayers({Layer(80, 90, 200, 150, 120, 110, 300, 80), Layer(0, 0, 50, 50, 900, 600, 50, 50)});
  for (int camera : {0, 40}) {
    SetCamera(camera, 0);
    Fill(0);
    MapRes.DrawPicture(camera, 0);
    // Must follow DrawPicture, since it looks for the blue pixels on the screen. It also renews
    // each layer's visible flag for this camera, which is checked next.
    MapRes.DrawLayerObjects();
    EXPECT_EQ(MapRes.Layer(0)->flags, kLayerVisible | kLayerLoaded);
    EXPECT_EQ(MapRes.Layer(1)->flags, kLayerLoaded);  // its window lies outside the view
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int wx = x + camera, wy = y;
        const bool layer = blue(wx, wy) && wx >= 120 && wx < 280 && wy >= 110 && wy < 190;
        // At camera 40, screen (80, 110) is world (120, 110) and shows LayerPx(40, 20) = 0x4064.
        const uint16_t want = layer ? LayerPx(wx - 80, wy - 90) : blue(wx, wy) ? 0x001F : Pic(wx, wy);
        wrong += Px(x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << "camera " << camera;
  }
  EXPECT_TRUE(GuardIntact());
}

TEST_F(MapResTest, ARegionRedrawsPictureAndLayersInsideTheViewOnly) {
  writers::MgPicture p = Picture(800, 600);
  // One row of blue across the picture, under a layer as large as the view: inside the region only
  // row 50 may show the layer.
  for (int x = 0; x < 800; ++x) p.pixels[size_t(50) * 800 + x] = 0x001F;
  LoadPicture(p);
  LoadLayers({Layer(0, 0, 800, 600, 0, 0, 800, 600)});
  Map.SetViewRect(plat::Rect{0, 0, 800, 500});
  MapRes.SetViewRect(plat::Rect{0, 0, 800, 500});
  Fill(0x1234);
  // A region wholly outside the view still counts as success.
  EXPECT_EQ(MapRes.DrawRegion(10, 550, 20, 20), 1);  // below the view: nothing
  EXPECT_EQ(Px(15, 560), 0x1234);
  EXPECT_EQ(MapRes.DrawRegion(10, 40, 20, 20), 1);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool in = x >= 10 && x < 30 && y >= 40 && y < 60;
      ASSERT_EQ(Px(x, y), !in ? 0x1234 : y == 50 ? LayerPx(x, y) : Pic(x, y)) << x << "," << y;
    }
}

TEST_F(MapResTest, CameraMovesSlideAVisibleLayerUntilItsWindowWouldLeaveTheImage) {
  LoadPicture(Picture(2560, 1000));
  LoadLayers({Layer(0, 0, 400, 100, 100, 0, 200, 100, 50), Layer(0, 0, 400, 100, 2000, 0, 200, 100, 50)});
  std::vector<int> xs;
  for (int i = 0; i < 4; ++i) {
    Map.MoveCamera(32, 0);  // places the layers after the move
    xs.push_back(MapRes.Layer(0)->imageX);
  }
  // Each move shifts the image by 50. At 100 it begins exactly at the window's left edge; at 150
  // the window's first 50 columns would have no image, so the shift is left out.
  EXPECT_EQ(xs, (std::vector<int>{50, 100, 100, 100}));
  EXPECT_EQ(MapRes.Layer(1)->imageX, 0);  // not visible: stays
  Map.ClearScroll();
  Map.MoveCamera(-32, 0);
  EXPECT_EQ(MapRes.Layer(0)->imageX, 50);
}

TEST_F(MapResTest, LayerFiles) {
  // Count 0 loads nothing.
  SetDataDir("\\Map");
  writers::LayerFile none;
  WriteMap("none.LAY", writers::BuildLayers(none));
  EXPECT_EQ(MapRes.LoadLayer("none.LAY"), 1);
  EXPECT_EQ(MapRes.LayerCount(), 0);
  // Of seven layers the first five.
  writers::LayerFile seven;
  // The number of each layer is its imageX, so the check on layer 4 also shows that the order is
  // kept.
  for (int i = 0; i < 7; ++i) seven.layers.push_back(Layer(i, 0, 4, 4, i, 0, 4, 4));
  WriteMap("seven.LAY", writers::BuildLayers(seven));
  EXPECT_EQ(MapRes.LoadLayer("seven.LAY"), 1);
  ASSERT_EQ(MapRes.LayerCount(), 5);
  EXPECT_EQ(MapRes.Layer(4)->imageX, 4);

  struct Bad {
    const char* name;
    std::string bytes;
    const char* line;
  };
  auto one = [](auto change) {
    writers::LayerFile f;
    f.layers = {Layer(0, 0, 8, 8, 0, 0, 8, 8)};
    change(f);
    return writers::BuildLayers(f);
  };
  // The huge image has 2^30 x 2^30 pixels, a product that is 0 in 32 bits and would then seem to
  // fit. The one of height 9 needs 72 pixels where the file holds 64.
  const Bad bad[] = {
      {"short header", one([](auto&) {}).substr(0, 20), "Date Readed error from the file bad.LAY"},
      {"another type", one([](auto& f) { f.magic = "LX"; }), "The style of file bad.LAY is incorrect!"},
      {"short offsets", one([](auto& f) { f.count = 3; }).substr(0, 30), "Date Readed error from the file bad.LAY"},
      {"offset past the file", one([](auto& f) { f.offsets = {100000}; }), "Date Readed error from the file bad.LAY"},
      {"image larger than the file", one([](auto& f) { f.layers[0].imageHeight = 9; }),
       "Date Readed error from the file bad.LAY"},
      {"huge image", one([](auto& f) { f.layers[0].imageWidth = 0x40000000; f.layers[0].imageHeight = 0x40000000; }),
       "Date Readed error from the file bad.LAY"},
  };
  for (const auto& c : bad) {
    ClearDebugLog();
    WriteMap("bad.LAY", c.bytes);
    EXPECT_EQ(MapRes.LoadLayer("bad.LAY"), 0) << c.name;
    // Five layers were still loaded before the first bad file: a failed load drops the earlier
    // layers too.
    EXPECT_EQ(MapRes.LayerCount(), 0) << c.name;
    EXPECT_NE(DebugLogText().find(c.line), std::string::npos) << c.name << ": " << DebugLogText();
  }
  ClearDebugLog();
  EXPECT_EQ(MapRes.LoadLayer("missing.LAY"), 0);
  EXPECT_EQ(DebugLogText(), "The file missing.LAY opened error!\r\n");
}

TEST_F(MapResTest, VisibleLayersAreBlittedFromTheirSurfacesAndRedrawnAfterALoss) {
  OpenGameWindow();
  SetScreenMode(0, 800, 600);
  // DirectDraw has to exist before the loads, for the layer's surface and the back buffer's colour
  // key are checked right after them.
  ASSERT_EQ(DirectDraw::Create(), 1);
  LoadPicture(Picture(1000, 700));
  LoadLayers({Layer(80, 90, 200, 150, 120, 110, 300, 80)});
  ASSERT_NE(DirectDraw::GetMapLayer(0), nullptr);
  EXPECT_EQ(DirectDraw::GetBackBuffer()->colorKey, MapRes.GetKeyColour());
  plat::Surface* target = DirectDraw::GetRenderTarget();
  plat::FillRect(*target, nullptr, 0x1234);
  SetCamera(40, 100);
  MapRes.BltLayerObjects();
  int wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int wx = x + 40, wy = y + 100;
      // No picture is drawn here and the blit doesn't look for blue: the layer fills its whole
      // window, cut at x 280, which is screen x 80 to 239 and y 10 to 89.
      const bool in = wx >= 120 && wx < 280 && wy >= 110 && wy < 190;
      wrong += target->Row(y)[x] != (in ? LayerPx(wx - 80, wy - 90) : 0x1234);
    }
  EXPECT_EQ(wrong, 0);
  // Wiping the surface stands for its loss. The redraw fills it again from the layer's loaded
  // pixels, counted from the image's corner.
  plat::FillRect(*DirectDraw::GetMapLayer(0), nullptr, 0);
  RedrawMapResLayer(0);
  EXPECT_EQ(DirectDraw::GetMapLayer(0)->Row(3)[5], LayerPx(5, 3));
  MapRes.Free();
  DirectDraw::Release();
}

}  // namespace
