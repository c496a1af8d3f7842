/*
 * Saves pictures of known pixel values through RLA_Open and RLA_SaveBitmap, then reads the BMP
 * back as raw bytes. Gradient makes the pixels, NoMatteFile wraps them as an RLA file, and
 * ExpectPixels compares the saved bytes with the source picture. The library holds one loaded
 * picture as global state, which the fixture frees around each test, so every successful save
 * needs an open before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ombrel/ombrel.h"
#include "tests/ombrel/rla_fixture.h"
#include "tests/support/test_support.h"
#include "tools/writers/rla_writer.h"

using namespace writers;

namespace {

using testing_support::Le32;

// Colour values whose high bytes follow the pixel's place.
RlaPicture Gradient(int width, int height) {
  // Red wraps every 64 columns (x = 64 gives 256 & 0xFF = 0), so blue carries x >> 8 to tell the
  // wider bands apart: 0x80 up to x = 255, 0x82 at x = 640. The fixed low bytes show up if the
  // wrong half of a value is saved.
  RlaPicture p;
  p.width = width, p.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      p.red.push_back(static_cast<uint16_t>((x * 4 & 0xFF) << 8 | 0x11));
      p.green.push_back(static_cast<uint16_t>((y * 5 & 0xFF) << 8 | 0x22));
      p.blue.push_back(static_cast<uint16_t>((x >> 8 | 0x80) << 8 | 0x33));
    }
  return p;
}

std::string NoMatteFile(const RlaPicture& p) {
  RlaHeader h = RlaHeaderFor(p.width, p.height);
  // Gradient fills no matte, so the header must not announce one.
  h.numMatte = 0;
  return RlaFile(h, p);
}

// Each BMP pixel against the picture's high bytes, bottom row first, padding zero.
void ExpectPixels(const std::string& bmp, const RlaPicture& p, size_t stride) {
  // Checked first and fatally, because the loops below index the string without looking at its
  // length.
  ASSERT_EQ(bmp.size(), 54 + stride * static_cast<size_t>(p.height));
  for (int r = 0; r < p.height; ++r) {
    const size_t at = 54 + stride * static_cast<size_t>(r);
    const size_t src = static_cast<size_t>(p.height - 1 - r) * static_cast<size_t>(p.width);
    for (int x = 0; x < p.width; ++x) {
      // A 24-bit BMP stores each pixel as blue, green, red, the reverse of the picture's channel
      // order.
      const size_t i = src + static_cast<size_t>(x), o = at + 3 * static_cast<size_t>(x);
      ASSERT_EQ(static_cast<uint8_t>(bmp[o]), p.blue[i] >> 8) << r << "," << x;
      ASSERT_EQ(static_cast<uint8_t>(bmp[o + 1]), p.green[i] >> 8) << r << "," << x;
      ASSERT_EQ(static_cast<uint8_t>(bmp[o + 2]), p.red[i] >> 8) << r << "," << x;
    }
    for (size_t k = 3 * static_cast<size_t>(p.width); k < stride; ++k) ASSERT_EQ(bmp[at + k], '\0') << r;
  }
}

}  // namespace

// 641 pixels take 1923 bytes, so each row needs one padding byte to reach a multiple of four:
// 1924.
TEST_F(RlaTest, BitmapOf641PixelsWide) {
  RlaPicture p = Gradient(641, 2);
  ASSERT_EQ(RLA_Open(Write(NoMatteFile(p)).c_str()), 1);
  const std::string out = Dir().path() + "/wide.bmp";
  ASSERT_EQ(RLA_SaveBitmap(out.c_str()), 1);
  const std::string bmp = testing_support::ReadHostFile(out);
  const unsigned char header[54] = {
      'B', 'M', 0x3E, 0x0F, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,       // file size 2 x 1924 + 54
      40, 0, 0, 0, 0x81, 0x02, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,    // 641 x 2, 1 plane, 24 bits
      0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x0B, 0, 0, 0x40, 0x0B, 0, 0,  // 2880 pixels per metre
      0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 54), std::string(reinterpret_cast<const char*>(header), 54));
  ExpectPixels(bmp, p, 1924);
}

TEST_F(RlaTest, WrittenRlaBecomesAViewableBitmap) {
  RlaPicture p = Gradient(64, 48);
  ASSERT_EQ(RLA_Open(Write(NoMatteFile(p)).c_str()), 1);
  // A longer file from before is cut to the new bitmap.
  Dir().WriteFile("picture.bmp", std::string(100000, 'x'));
  const std::string out = Dir().path() + "/picture.bmp";
  ASSERT_EQ(RLA_SaveBitmap(out.c_str()), 1);
  const std::string bmp = testing_support::ReadHostFile(out);
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // The size field must match the real length, which fails if any of the 100000 old bytes remain.
  EXPECT_EQ(Le32(bmp, 2), bmp.size());
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 18), 64u);
  EXPECT_EQ(Le32(bmp, 22), 48u);
  // The bit count is a 16-bit field; the mask drops the start of the compression field behind it.
  EXPECT_EQ(Le32(bmp, 28) & 0xFFFF, 24u);
  ExpectPixels(bmp, p, 192);
}

TEST_F(RlaTest, BitmapFailures) {
  const std::string out = Dir().path() + "/out.bmp";
  EXPECT_EQ(RLA_SaveBitmap(out.c_str()), 0);  // nothing loaded
  EXPECT_FALSE(Dir().Exists("out.bmp"));
  // From here a picture is loaded, so the failures that follow come from the path alone.
  ASSERT_EQ(RLA_Open(Write(NoMatteFile(Gradient(5, 3))).c_str()), 1);
  EXPECT_EQ(RLA_SaveBitmap(nullptr), 0);
  EXPECT_EQ(RLA_SaveBitmap((Dir().path() + "/no/such/dir/out.bmp").c_str()), 0);
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(RLA_SaveBitmap("/dev/full"), 0);  // every write fails
  }
  // The failed saves must leave the loaded picture usable.
  EXPECT_EQ(RLA_SaveBitmap(out.c_str()), 1);
}
