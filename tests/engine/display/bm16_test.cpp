// BM16 pictures and 24-bit BMP files: written by the writers, read back on either screen format,
// refused when damaged, drawn with a fade, saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/bm16.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"
#include "tests/engine/data_root.h"
#include "tests/engine/drawing_target.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/pack_writer.h"

namespace {

using writers::BmpHeader;

// The pixel layout is global state that the tests switch between 565 and 555, so the fixture puts
// it back after each test. Files written with Write are later opened by bare name.
class Bm16Test : public DataRootTest {
 protected:
  // 565 is the layout the tests expect to start with. A test that ends on 555 would otherwise
  // change how the next one converts its colours.
  void TearDown() override {
    SetScreenPixelLayout(true);
    DataRootTest::TearDown();
  }
  // Copies width times height pixels with no gap between rows. The picture must have been opened
  // or created first, so callers assert that before they ask for pixels.
  static std::vector<uint16_t> Pixels(const TsBmp16& b) {
    return std::vector<uint16_t>(b.GetPixels(), b.GetPixels() + size_t(b.GetWidth()) * size_t(b.GetHeight()));
  }
};

TEST_F(Bm16Test, RecordedFormatIsConvertedToTheScreens) {
  // 0x1234 has a different value in each channel, which exposes a wrong shift. Read as 565 it is
  // red 2, green 17, blue 20, and on 555 green drops its low bit to 8, giving 0x0914. Read as 555
  // it is red 4, green 17, blue 20, and on 565 green doubles to 34, giving 0x2454.
  const std::vector<uint16_t> px565 = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x1234, 0x0000};
  const std::vector<uint16_t> px555 = {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x1234, 0x0000};
  Write("a565.bm", writers::Bm16File(3, 2, 0xFFFF, px565));
  Write("a555.bm", writers::Bm16File(3, 2, 0x7FFF, px555));
  struct Case {
    const char* name;
    bool screen565;
    std::vector<uint16_t> want;
  } cases[] = {
      {"a565.bm", true, px565},
      {"a565.bm", false, {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x0914, 0x0000}},
      {"a555.bm", false, px555},
      {"a555.bm", true, {0xFFDF, 0xF800, 0x07C0, 0x001F, 0x2454, 0x0000}},
  };
  for (const Case& c : cases) {
    // The layout has to be set before Open, because the pixels are already converted when Open
    // returns.
    SetScreenPixelLayout(c.screen565);
    TsBmp16 b;
    ASSERT_EQ(b.Open(c.name), 1) << c.name;
    EXPECT_EQ(b.GetWidth(), 3);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(b.IsFromBmp(), 0);
    EXPECT_EQ(Pixels(b), c.want) << c.name << (c.screen565 ? " on 565" : " on 555");
  }
}

TEST_F(Bm16Test, GreyOnOpenAndWhiteOn565) {
  Write("w.bm", writers::Bm16File(2, 1, 0xFFFF, {0xFFFF, 0xF800}));
  TsBmp16 b;
  ASSERT_EQ(b.Open("w.bm", 1), 1);
  // (31 + 63 + 31) / 3 = 41, held to 31; red alone: 31 / 3 = 10.
  EXPECT_EQ(Pixels(b), (std::vector<uint16_t>{0xFBFF, uint16_t(10 << 11 | 10 << 5 | 10)}));
  // On 555 the three channels all end at 31, so white averages to exactly 31 and comes back
  // unchanged, with no limit needed. The same object is opened again, and the new one-pixel
  // picture replaces the old one.
  SetScreenPixelLayout(false);
  Write("w5.bm", writers::Bm16File(1, 1, 0x7FFF, {0x7FFF}));
  ASSERT_EQ(b.Open("w5.bm", 1), 1);
  EXPECT_EQ(Pixels(b), (std::vector<uint16_t>{0x7FFF}));
}

TEST_F(Bm16Test, PackageEntryIsReadFromThePackage) {
  // No loose p.bm is written, so the pixel can only come from the pack. The entry name pics\p.bm
  // is matched by the data directory \pics joined with the bare file name.
  Write("Data/Main.dat", writers::BuildPack({{"pics\\p.bm", writers::Bm16File(1, 1, 0xFFFF, {0xABCD})}}));
  gc_PackSet.SetPackageName(0, "Main.dat");
  gc_PackSet.Init();
  SetDataDir("\\pics");
  TsBmp16 b;
  ASSERT_EQ(b.Open("p.bm"), 1);
  EXPECT_EQ(Pixels(b), (std::vector<uint16_t>{0xABCD}));
}

// The sizes are picked to defeat 32-bit arithmetic. 0xFFFFFFFF squared wraps to 1 pixel, which the
// two stored pixels would cover, and 0x80000000 pixels of two bytes wrap to 0 bytes. The 4 x 4
// case needs 16 pixels and holds 15.
TEST_F(Bm16Test, DamagedBm16IsRefusedBeforeAllocating) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"pixels past the end", writers::Bm16File(4, 4, 0xFFFF, std::vector<uint16_t>(15, 1))},
      {"huge size", writers::Bm16File(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, {1, 2})},
      {"width over 2^31", writers::Bm16File(0x80000000u, 1, 0xFFFF, {1})},
      {"short header", writers::Bm16File(1, 1, 0xFFFF, {}).substr(0, 10)},
  };
  for (const Case& c : cases) {
    Write("bad.bm", c.bytes);
    TsBmp16 b;
    // Cleared just before Open, so the empty log below shows that a damaged file fails silently,
    // unlike a missing one.
    ClearDebugLog();
    EXPECT_EQ(b.Open("bad.bm"), 0) << c.what;
    EXPECT_EQ(b.GetPixels(), nullptr) << c.what;
    EXPECT_EQ(DebugLogText(), "") << c.what;
    // The header copy of the failed file stays.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.GetHeader()), 4), "BM16") << c.what;
  }
}

TEST_F(Bm16Test, BmpLoadsThroughOpenWithItsFlag) {
  // 3 x 2: the top row is the last row of the file; rows are 12 bytes.
  const std::vector<uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x102030};
  const std::string file = writers::Bmp24File(3, 2, rgb);
  // A row of 3 pixels takes 9 bytes and is padded to 12, so two rows add 24 bytes to the 54 bytes
  // of headers.
  ASSERT_EQ(file.size(), 54u + 24u);
  Write("pic.bmp", file);
  TsBmp24 raw;
  ASSERT_EQ(raw.Open("pic.bmp"), 1);
  EXPECT_EQ(raw.GetStride(), 12);
  EXPECT_EQ(raw.GetBits()[12 + 2], 0xFF);  // the second stored row is the top row: red first pixel
  uint8_t r = 1, g = 2, b = 3;
  // Column 2, row 1 counted from the top is the last entry of rgb, so GetPixel hides the bottom-up
  // storage that GetBits exposes.
  raw.GetPixel(2, 1, r, g, b);
  EXPECT_EQ((r << 16) | (g << 8) | b, 0x102030);
  raw.GetPixel(3, 0, r, g, b);  // outside: untouched
  raw.GetPixel(0, -1, r, g, b);
  EXPECT_EQ((r << 16) | (g << 8) | b, 0x102030);

  for (bool is565 : {true, false}) {
    SetScreenPixelLayout(is565);
    TsBmp16 pic;
    ASSERT_EQ(pic.Open("pic.bmp"), 1);
    EXPECT_EQ(pic.IsFromBmp(), 1);
    std::vector<uint16_t> want;
    // MakeColor16 packs for the current layout, so the expected values have to be built inside the
    // loop, after the layout is switched.
    for (uint32_t c : rgb) want.push_back(MakeColor16(int(c >> 16), int(c >> 8 & 0xFF), int(c & 0xFF)));
    EXPECT_EQ(Pixels(pic), want);
  }
}

TEST_F(Bm16Test, OtherBmpsFailWithoutALogLine) {
  // Builds a valid 3 x 2 file and then changes the header only. The 24 bytes of rows stay as they
  // are, so each case fails for its one changed field.
  auto with = [](auto change) {
    BmpHeader h;
    h.width = 3;
    h.height = 2;
    change(h);
    return writers::BmpBytes(h, writers::Bmp24Rows(3, 2, std::vector<uint32_t>(6, 0x123456)));
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"8-bit", writers::Bmp8File(4, 2, {0, 1, 2, 3, 3, 2, 1, 0}, {0, 0xFFFFFF, 0xFF0000, 0x00FF00})},
      {"RLE8", writers::Bmp8File(4, 2, {0, 1, 2, 3, 3, 2, 1, 0}, {0, 0xFFFFFF, 0xFF0000, 0x00FF00}, true)},
      {"24-bit compressed", with([](BmpHeader& h) { h.compression = 1; })},
      {"not BM", with([](BmpHeader& h) { h.type = 0x4142; })},
      {"zero width", with([](BmpHeader& h) { h.width = 0; })},
      {"negative width", with([](BmpHeader& h) { h.width = -3; })},
      {"top-down", with([](BmpHeader& h) { h.height = -2; })},
      {"zero height", with([](BmpHeader& h) { h.height = 0; })},
      {"rows past the end", with([](BmpHeader& h) { h.height = 3; })},
      {"stride overflow", with([](BmpHeader& h) { h.width = 0x7FFFFFFF; })},
      {"size overflow", with([](BmpHeader& h) { h.width = 0x40000000, h.height = 0x40000000; })},
      {"offset past the end", with([](BmpHeader& h) { h.dataOffset = 0xFFFFFFF0; })},
      {"truncated header", with([](BmpHeader&) {}).substr(0, 40)},
  };
  for (const Case& c : cases) {
    Write("x.bmp", c.bytes);
    ClearDebugLog();
    TsBmp16 pic;
    EXPECT_EQ(pic.Open("x.bmp"), 0) << c.what;
    EXPECT_EQ(pic.GetPixels(), nullptr) << c.what;
    // The same bytes go through the raw loader as well, so both classes must agree on what they
    // refuse and leave no pixels behind.
    TsBmp24 raw;
    EXPECT_EQ(raw.Open("x.bmp"), 0) << c.what;
    EXPECT_EQ(raw.GetBits(), nullptr) << c.what;
    EXPECT_EQ(DebugLogText(), "") << c.what;
  }
}

TEST_F(Bm16Test, MissingFilesLogTheirLine) {
  TsBmp16 pic;
  TsBmp24 raw;
  // An empty name fails without a log line, while a name that cannot be found logs one.
  EXPECT_EQ(pic.Open(""), 0);
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_EQ(pic.Open("none.bm"), 0);
  EXPECT_EQ(raw.Open("none.bmp"), 0);
  EXPECT_EQ(DebugLogText(), "TsBmp16::Open(none.bm) Failed\r\nTsBmp24::Open(none.bmp) Failed\r\n");
  ClearDebugLog();
  // 65536 x 65536 is 2^32 pixels, which is 0 in 32 bits, so the size has to be checked before it
  // is multiplied that way.
  EXPECT_EQ(pic.New(0x10000, 0x10000), 0);
  EXPECT_EQ(pic.New(-1, 4), 0);
  EXPECT_EQ(DebugLogText(), "TsBmp16::New(65536,65536) Failed\r\nTsBmp16::New(-1,4) Failed\r\n");
  EXPECT_EQ(pic.GetPixels(), nullptr);
}

TEST_F(Bm16Test, SaveWritesTheScreensFormat) {
  for (bool is565 : {true, false}) {
    SetScreenPixelLayout(is565);
    TsBmp16 pic;
    ASSERT_EQ(pic.New(2, 2), 1);
    pic.SetPixel(0, 0, 0x1111);
    pic.SetPixel(1, 1, 0x2222);
    // In a picture 2 wide, an unchecked (2, 0) would land on (0, 1). The saved file expects 0
    // there, so the write must have been dropped.
    pic.SetPixel(2, 0, 0x3333);  // outside: nothing
    pic.SetPixel(0, -1, 0x3333);
    ASSERT_EQ(pic.Save("out.bm"), 1);
    // The mask in the header records the layout the pixels were saved in, which is what lets Open
    // convert them later.
    const uint32_t mask = is565 ? 0xFFFF : 0x7FFF;
    EXPECT_EQ(ReadBack("out.bm"), writers::Bm16File(2, 2, mask, {0x1111, 0, 0, 0x2222}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pic.GetHeader()), 16), ReadBack("out.bm").substr(0, 16));
  }
  TsBmp16 pic;
  EXPECT_EQ(pic.Save("nodir\\..\\..\\out.bm"), 0);
}

// Drawing into a back buffer of its own.
class Bm16DrawTest : public ::testing::Test {
 protected:
  static constexpr int W = 8, H = 6;
  // The pitch is given in bytes, two per pixel, and the clip covers the whole 8 x 6 buffer.
  void SetUp() override { target.Use(screen.data(), W * 2, plat::Rect{0, 0, W, H}); }
  // Filled with 0x5555 so that untouched pixels can be told from drawn ones. Declared before
  // target, so the buffer is destroyed after it.
  std::vector<uint16_t> screen = std::vector<uint16_t>(W * H, 0x5555);
  DrawingTarget target;
};

TEST_F(Bm16DrawTest, FadesThirtyTwoSixteenAndZero) {
  TsBmp16 pic;
  ASSERT_EQ(pic.New(2, 1), 1);
  pic.SetPixel(0, 0, 0xFFFF);
  pic.SetPixel(1, 0, 0xF81F);
  struct Case {
    int level;
    uint16_t a, b;
  } cases[] = {{32, 0xFFFF, 0xF81F}, {16, 0x7BEF, 0x780F}, {0, 0, 0}};
  for (const Case& c : cases) {
    pic.SetAlpha(c.level);
    // Levels outside 0 to 32 are ignored rather than clamped, so the level set before them
    // remains.
    pic.SetAlpha(33);
    pic.SetAlpha(-1);
    EXPECT_EQ(pic.GetAlpha(), c.level);
    pic.Draw(7, 2);  // the second pixel falls outside the clip
    EXPECT_EQ(screen[2 * W + 7], c.a) << c.level;
    // An unclipped second pixel would run on from the end of row 2 into the first pixel of row 3.
    EXPECT_EQ(screen[3 * W + 0], 0x5555);
    pic.Draw(3, 4);
    EXPECT_EQ(screen[4 * W + 3], c.a) << c.level;
    EXPECT_EQ(screen[4 * W + 4], c.b) << c.level;
  }
  // A faded picture goes to the given destination when there is one.
  std::vector<uint16_t> other(W * H, 0x1111);
  pic.SetAlpha(16);
  pic.Draw(0, 0, other.data());
  EXPECT_EQ(other[0], 0x7BEF);
  EXPECT_EQ(screen[0], 0x5555);
}

}  // namespace
