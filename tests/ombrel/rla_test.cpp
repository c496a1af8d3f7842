/*
 * Feeds RLA files built in memory to RLA_Open and checks the decoded colour, alpha and depth
 * buffers, or that a refused file leaves nothing loaded. Most files come from a header by
 * RlaHeaderFor and a picture passed to RlaFile; where the exact coded bytes matter, RlaLayout
 * assembles hand-written blocks instead. The library keeps a single current picture, so each
 * RLA_Open replaces or drops the previous one, and buffer pointers are fetched again after every
 * open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ombrel/ombrel.h"
#include "tests/ombrel/rla_fixture.h"
#include "tools/writers/rla_writer.h"

using namespace writers;

namespace {

const char kCaption[] = "Ombrel\xE9\x94\x99\xE8\xAF\xAF";  // Ombrel错误

// 3 x 2 pixels with matte and depth; the low bytes differ from the high ones so that reading
// the wrong half of a 16-bit value shows.
RlaPicture ThreeByTwo() {
  // Each channel has its own range of high bytes (red 0x10 to 0x15, matte 0xA0 to 0xA5), so a
  // swapped channel or pixel shows up as well as a swapped byte.
  RlaPicture p;
  p.width = 3, p.height = 2;
  for (uint16_t i = 0; i < 6; ++i) {
    p.red.push_back(static_cast<uint16_t>((0x10 + i) << 8 | 0xEE));
    p.green.push_back(static_cast<uint16_t>((0x20 + i) << 8 | 0x01));
    p.blue.push_back(static_cast<uint16_t>((0x30 + i) << 8 | 0x77));
    p.matte.push_back(static_cast<uint16_t>((0xA0 + i) << 8 | 0x55));
  }
  // Bit patterns of 32-bit floats, each picked for one decoding rule; ThreeByTwoWithMatteAndDepth
  // lists the values they must give.
  p.depth = {0x00000000, 0x3F807FFF, 0xC0400000, 0x3FFFFFFF, 0x40000000, 0x7F800000};
  return p;
}

// A one-row image whose red block holds the given code (green and blue blocks empty).
std::string OneRow(int width, const std::string& redCode) {
  // The run-length code is passed in by hand, so a test decides exactly which runs and literals
  // the decoder meets. All three colour blocks must be there even when two of them are empty.
  RlaHeader h = RlaHeaderFor(width, 1);
  h.numMatte = 0;
  return RlaLayout(h, {RlaBlock(redCode) + RlaBlock("") + RlaBlock("")});
}

// Builds the string byte by byte, so zero bytes stay in it and values above 0x7F can be written as
// plain ints.
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

}  // namespace

TEST_F(RlaTest, ThreeByTwoWithMatteAndDepth) {
  RlaPicture p = ThreeByTwo();
  // The window is given an offset of 10 and 5, which must not change the size of 3 x 2 reported
  // below.
  ASSERT_EQ(RLA_Open(Write(RlaFile(RlaHeaderFor(3, 2, 10, 5), p)).c_str()), 1);
  int w = -1, h = -1;
  // The return value is the height; 0 means that nothing is loaded.
  EXPECT_EQ(RLA_GetWindowSize(&w, &h), 2);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);

  const unsigned char* rgb = RLA_GetImagePtr();
  const unsigned char* alpha = RLA_GetAlphaPtr();
  const float* z = RLA_GetZChannelsPtr();
  ASSERT_TRUE(rgb && alpha && z);
  for (int i = 0; i < 6; ++i) {  // top row first, high bytes only
    EXPECT_EQ(rgb[3 * i + 0], 0x10 + i) << i;
    EXPECT_EQ(rgb[3 * i + 1], 0x20 + i) << i;
    EXPECT_EQ(rgb[3 * i + 2], 0x30 + i) << i;
    EXPECT_EQ(alpha[i], 0xA0 + i) << i;
  }
  // Depth is rebuilt from sign, exponent and the top eight mantissa bits with an implied leading
  // one, so zero and infinity get no special treatment. For example 0xC0400000 has exponent 128
  // and mantissa one half: -(1.5 x 2) = -3. For 0x3FFFFFFF the eight bits give 1 + 255/256 =
  // 1.99609375. The results are exact, so plain equality is enough.
  EXPECT_EQ(z[0], std::ldexp(1.0f, -127));  // a pattern of 0 is not 0
  EXPECT_EQ(z[1], 1.0f);                    // the low 15 mantissa bits are ignored
  EXPECT_EQ(z[2], -3.0f);
  EXPECT_EQ(z[3], 1.99609375f);             // only eight mantissa bits count
  EXPECT_EQ(z[4], 2.0f);
  EXPECT_EQ(z[5], std::numeric_limits<float>::infinity());  // exponent 255 is just 2^128
}

TEST_F(RlaTest, ScanlineZeroIsTheBottomRow) {
  // Hand-made scanlines: the file stores the top one first, the table names the bottom one first.
  RlaHeader h = RlaHeaderFor(2, 3);
  h.numMatte = 0;
  std::vector<std::string> lines;
  // Listed from the bottom row up. The code 0x01 v repeats v twice, which fills the width of 2.
  for (int v : {0x60, 0x70, 0x80}) lines.push_back(RlaBlock(Bytes({0x01, v})) + RlaBlock("") + RlaBlock(""));
  std::string file = RlaLayout(h, lines);
  ASSERT_EQ(RLA_Open(Write(file).c_str()), 1);
  const unsigned char* rgb = RLA_GetImagePtr();
  ASSERT_TRUE(rgb);
  // The buffer starts with the top row, so the last line of the list comes first. Pixels 2 and 4
  // begin the next two rows.
  EXPECT_EQ(rgb[0], 0x80);
  EXPECT_EQ(rgb[3 * 2], 0x70);
  EXPECT_EQ(rgb[3 * 4], 0x60);
  EXPECT_EQ(rgb[3 * 5], 0x60);
  // The top row's scanline comes right after the table.
  EXPECT_EQ(file.substr(kRlaHeaderBytes + 12, 4), Bytes({0x00, 0x02, 0x01, 0x80}));
}

TEST_F(RlaTest, WindowAndChannelLayout) {
  RlaPicture p;
  p.width = 640, p.height = 480;
  p.red.assign(640 * 480, 0x1200);
  p.green.assign(640 * 480, 0x3400);
  p.blue.assign(640 * 480, 0x5600);
  RlaHeader h = RlaHeaderFor(640, 480);
  h.numMatte = 0;
  // The channel count sets the distance between pixels in the image buffer, so the offsets below
  // step by 4 instead of 3.
  h.numChan = 4;  // a fourth byte per pixel that no block fills
  ASSERT_EQ(RLA_Open(Write(RlaFile(h, p)).c_str()), 1);
  int w = 0, ht = 0;
  EXPECT_EQ(RLA_GetWindowSize(&w, &ht), 480);
  EXPECT_EQ(w, 640);
  const unsigned char* rgb = RLA_GetImagePtr();
  ASSERT_TRUE(rgb);
  // Checking the last pixel shows that the step of four holds over the whole picture.
  const size_t last = (640u * 480u - 1) * 4;
  EXPECT_EQ(Bytes({rgb[last], rgb[last + 1], rgb[last + 2], rgb[last + 3]}), Bytes({0x12, 0x34, 0x56, 0x00}));
  EXPECT_EQ(RLA_GetAlphaPtr(), nullptr);  // no matte
  const float* z = RLA_GetZChannelsPtr();
  ASSERT_TRUE(z);  // present but never filled: no depth blocks
  // An undecoded depth stays 0.0, whereas a coded pattern of 0 would give 2^-127, so this value
  // proves that no decoding took place.
  EXPECT_EQ(z[0], 0.0f);
}

TEST_F(RlaTest, RunLengthCode) {
  // A first byte n up to 0x7F repeats the next byte n + 1 times; from 0x80 on, 256 - n literal
  // bytes follow. 0x80 is therefore the longest literal, 128 bytes, and 0xFF the shortest, 1 byte.
  std::string literal(1, '\x80');
  std::vector<int> literalRow;
  for (int i = 0; i < 128; ++i) literal += static_cast<char>(i), literalRow.push_back(i);
  std::vector<int> repeatRow(128, 0x42);
  // Builds the expected row: the given start, the tail, then zeros up to the width of 130.
  auto row = [](std::vector<int> v, std::initializer_list<int> tail) {
    v.insert(v.end(), tail);
    v.resize(130, 0);
    return v;
  };
  // A row ends at 130 pixels or at the end of its block. In the short block, 0x02 0x42 gives three
  // pixels and 0xFE two, so the other 125 stay 0. Where 0x7F has filled 128 pixels, a repeat of
  // three is cut to two and any code after it is ignored. A literal or repeat whose bytes run out
  // inside the block is an error: 0x80 promises 128 bytes, which would fit the width, but only
  // three follow.
  struct Case {
    const char* name;
    std::string code;
    std::vector<int> red;  // empty: refused
  } cases[] = {
      {"0x80 takes 128 literals", literal + Bytes({0x01, 0xFE}), row(literalRow, {0xFE, 0xFE})},
      {"0x7F repeats 128 times", Bytes({0x7F, 0x42, 0x01, 0x43}), row(repeatRow, {0x43, 0x43})},
      {"cut at the width", Bytes({0x7F, 0x42, 0x01, 0x43, 0x05, 0x99, 0xFF, 0x11}), row(repeatRow, {0x43, 0x43})},
      {"short block leaves zeros", Bytes({0x02, 0x42, 0xFE, 0x07, 0x08}), row({0x42, 0x42, 0x42, 0x07, 0x08}, {})},
      {"literal past the block", Bytes({0x80, 1, 2, 3}), {}},
      {"repeat without its byte", Bytes({0x01, 0x42, 0x03}), {}},
      {"repeat cut at the width", Bytes({0x7F, 0x42, 0x02, 0x43}), row(repeatRow, {0x43, 0x43})},
      {"literal cut at the width", Bytes({0x7F, 0x42, 0xFD, 1, 2, 3}), row(repeatRow, {1, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RLA_Open(Write(OneRow(130, c.code)).c_str()), c.red.empty() ? 0 : 1);
    // A refused file leaves no image buffer to compare.
    if (c.red.empty()) continue;
    const unsigned char* rgb = RLA_GetImagePtr();
    ASSERT_TRUE(rgb);
    for (size_t x = 0; x < 130; ++x) {
      ASSERT_EQ(rgb[3 * x], c.red[x]) << x;
      // The empty green block must leave zeros and take nothing from the red one.
      ASSERT_EQ(rgb[3 * x + 1], 0) << x;
    }
  }
}

// A 16-bit block may code its high and low byte planes as one stream: a run that crosses from
// the high bytes into the low ones is read up to the width.
TEST_F(RlaTest, RunsMayCrossIntoTheLowBytes) {
  RlaPicture p;
  p.width = 3, p.height = 2;
  for (uint16_t i = 0; i < 6; ++i) {
    p.red.push_back(0x4242);                                            // one repeat over both planes
    p.green.push_back(static_cast<uint16_t>((0x20 + i) << 8 | (0x90 + i)));  // one literal over both
    p.blue.push_back(static_cast<uint16_t>(0x3131 + i * 0x0100));
    p.matte.push_back(0x7F7F);
  }
  // The first green row is then the single stream 20 21 22 90 91 92 (hex), of which only the first
  // three bytes are pixels. The decoder must stop at the width without treating the rest of the
  // run as an error.
  p.joinedPlanes = true;
  ASSERT_EQ(RLA_Open(Write(RlaFile(RlaHeaderFor(3, 2), p)).c_str()), 1);
  const unsigned char* rgb = RLA_GetImagePtr();
  const unsigned char* alpha = RLA_GetAlphaPtr();
  ASSERT_TRUE(rgb && alpha);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rgb[3 * i + 0], 0x42) << i;
    EXPECT_EQ(rgb[3 * i + 1], 0x20 + i) << i;
    EXPECT_EQ(rgb[3 * i + 2], 0x31 + i) << i;
    EXPECT_EQ(alpha[i], 0x7F) << i;
  }
}

// Width, height and channel count must fit the file before anything is allocated: a scanline
// of n bytes codes at most 64 n bytes of its row.
TEST_F(RlaTest, PictureSizeIsCheckedAgainstTheFile) {
  auto wide = [](int numChan, bool coded) {
    // The left edge of -32768 lets a width of 65536 end at 32767, so both edges fit 16-bit header
    // fields.
    RlaHeader h = RlaHeaderFor(65536, 1, -32768, 0);
    h.numMatte = 0;
    h.numChan = static_cast<int16_t>(numChan);
    std::string block = RlaBlock("");
    // At 128 pixels per two-byte run, 65536 pixels take 512 runs or 1024 bytes, exactly the limit
    // of 64 pixels per byte.
    if (coded) block = RlaBlock(RlaRunLength(std::vector<uint8_t>(65536, 0x33)));
    return RlaLayout(h, {block + block + block});
  };
  // Three empty blocks are 6 bytes and can code at most 384, far below even three channels. The
  // three full blocks are 3078 bytes with their length words and can code 196992, enough for 3 x
  // 65536 = 196608 but not for forty channels.
  struct Case {
    const char* name;
    std::string file;
    int result;
  } cases[] = {
      {"2 GB claimed by 750 bytes", wide(32767, false), 0},
      {"a wide row without its runs", wide(3, false), 0},
      {"a wide row with its runs", wide(3, true), 1},
      {"forty channels in three blocks", wide(40, true), 0},
  };
  // Keeps the size in the first case's name true: 740 header bytes, one table entry of 4 and three
  // length words of 2.
  ASSERT_EQ(cases[0].file.size(), 750u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RLA_Open(Write(c.file).c_str()), c.result);
    if (!c.result) {
      ExpectNothingLoaded();
      continue;
    }
    const unsigned char* rgb = RLA_GetImagePtr();
    ASSERT_TRUE(rgb);
    // The blue byte of the last pixel, so the runs were decoded to the very end of the row.
    EXPECT_EQ(rgb[3 * 65535 + 2], 0x33);
  }
}

TEST_F(RlaTest, ProgramFieldNeedsTheMark) {
  // The mark may start the field or stand further in, and other text may follow it.
  for (const char* program : {"3DStudioMAX : ( Z L P ) Scanline renderer", "Max 3DStudioMAX : ( Z L P )"}) {
    RlaHeader h = RlaHeaderFor(3, 2);
    h.program = program;
    EXPECT_EQ(RLA_Open(Write(RlaFile(h, ThreeByTwo())).c_str()), 1) << program;
  }
  // The literals are split after some escapes because a following 3, 1 or A would be read as
  // another hex digit.
  const std::string formatError =
      "Format Error \n\xE5\x8F\xAA\xE6\x94\xAF\xE6\x8C\x81" "3DMAX\xE7\x9A\x84ZLP\xE6\xA0\xBC\xE5\xBC\x8F(\xE6\x9C\x89"
      "Alpha\xE5\x92\x8CZChannels)!";  // 只支持3DMAX的ZLP格式(有Alpha和ZChannels)!
  const std::string only16 = "\xE5\x8F\xAA\xE6\x94\xAF\xE6\x8C\x81" "16\xE4\xBD\x8D\xE8\x89\xB2!";  // 只支持16位色!
  // The unterminated field does contain the mark and is refused all the same. The 8-bit case has a
  // good program field, so it gets past that check and meets the one for colour depth, with its
  // own text.
  struct Case {
    const char* name;
    std::string program;
    int chanBits;
    std::string text;
  } cases[] = {
      {"other program", "3DStudioMAX : ( Z )", 16, formatError},
      {"no terminator", std::string("3DStudioMAX : ( Z L P )") + std::string(64, 'x'), 16, formatError},
      {"8-bit colour", "3DStudioMAX : ( Z L P )", 8, only16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RlaHeader h = RlaHeaderFor(3, 2);
    h.program = c.program;
    h.chanBits = static_cast<int16_t>(c.chanBits);
    // A good picture is loaded first, so the check below also shows that a refused file drops it.
    ASSERT_EQ(RLA_Open(Write(RlaFile(RlaHeaderFor(3, 2), ThreeByTwo())).c_str()), 1);
    // Starts only after the good load, so the one box counted belongs to the refused file.
    testing_support::MessageBoxCapture boxes;
    EXPECT_EQ(RLA_Open(Write(RlaFile(h, ThreeByTwo())).c_str()), 0);
    ExpectNothingLoaded();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, kCaption);
    EXPECT_EQ(boxes.boxes()[0].flags, plat::kMbIconError | plat::kMbTopmost);
  }
}

TEST_F(RlaTest, DamagedFilesAreRefusedSilently) {
  const std::string good = RlaFile(RlaHeaderFor(3, 2), ThreeByTwo());
  auto withHeader = [](void (*change)(RlaHeader&)) {
    RlaHeader h = RlaHeaderFor(3, 2);
    change(h);
    return RlaFile(h, ThreeByTwo());
  };
  // Overwrites the two table entries, high byte first. The first entry belongs to the bottom row
  // and the second to the top row.
  auto withTable = [&good](uint32_t first, uint32_t second) {
    std::string f = good;
    const uint32_t v[] = {first, second};
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 4; ++k) f[kRlaHeaderBytes + 4 * i + k] = static_cast<char>(v[i] >> (24 - 8 * k));
    return f;
  };
  // The first byte after the two-entry table, where the top row's scanline starts.
  const uint32_t top = kRlaHeaderBytes + 8;
  // Valid colour blocks for a width of 3, so that the damage lies in what follows them.
  const std::string colour = RlaBlock(Bytes({0x02, 0x10})) + RlaBlock("") + RlaBlock("");
  auto withScanline = [](const std::string& line) {
    // The matte stays announced here, unlike in OneRow, so a scanline may not end after its colour
    // blocks.
    RlaHeader h = RlaHeaderFor(3, 1);
    return RlaLayout(h, {line});
  };
  // Each case breaks one rule. The width is right - left + 1, so a right edge one below the left
  // gives 0. The top row is stored first, so the bottom row's offset must be the larger; two equal
  // ones are refused. A length word of 9 with two bytes behind it runs past the scanline, and a
  // single byte is only half a length word.
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"two colour channels", withHeader([](RlaHeader& h) { h.numChan = 2; })},
      {"width 0", withHeader([](RlaHeader& h) { h.activeRight = static_cast<int16_t>(h.activeLeft - 1); })},
      {"negative height", withHeader([](RlaHeader& h) { h.activeTop = static_cast<int16_t>(h.activeBottom - 5); })},
      {"short header", good.substr(0, 700)},
      {"short offset table", good.substr(0, kRlaHeaderBytes + 6)},
      {"offset at the end of the file", withTable(static_cast<uint32_t>(good.size()), top)},
      {"offsets not falling", withTable(top, top)},
      {"scanline cut short", good.substr(0, good.size() - 1)},
      {"block length past the scanline", withScanline(colour + Bytes({0x00, 0x09, 0x01, 0x02}))},
      {"length word cut", withScanline(colour + Bytes({0x00}))},
      {"depth blocks missing", withScanline(colour + RlaBlock(Bytes({0x02, 0x01})) + RlaBlock(Bytes({0x02, 0x01})))},
      {"no such file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RLA_Open(Write(good).c_str()), 1);  // the previous image goes too
    testing_support::MessageBoxCapture boxes;
    // An empty string stands for a path that was never written, not for an empty file.
    const std::string path = c.file.empty() ? Dir().path() + "/missing.rla" : Write(c.file);
    EXPECT_EQ(RLA_Open(path.c_str()), 0);
    ExpectNothingLoaded();
    // Unlike a wrong program field or colour depth, damage is reported by the return value alone.
    EXPECT_TRUE(boxes.boxes().empty());
  }
  EXPECT_EQ(RLA_Open(nullptr), 0);
}

TEST_F(RlaTest, EightBitMatteIsPassedOver) {
  RlaHeader h = RlaHeaderFor(3, 2);
  h.matteBits = 8;
  ASSERT_EQ(RLA_Open(Write(RlaFile(h, ThreeByTwo())).c_str()), 1);
  const unsigned char* alpha = RLA_GetAlphaPtr();
  ASSERT_TRUE(alpha);
  // The alpha buffer exists because the header announces a matte, but the 8-bit values are not
  // copied into it.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(alpha[i], 0) << i;
  // The depth blocks after it are still found.
  ASSERT_TRUE(RLA_GetZChannelsPtr());
  // Pixel 1 has a depth of exactly 1, so a reader that lost its place after the matte block would
  // show here.
  EXPECT_EQ(RLA_GetZChannelsPtr()[1], 1.0f);
}

TEST_F(RlaTest, FreeResource) {
  ASSERT_EQ(RLA_Open(Write(RlaFile(RlaHeaderFor(3, 2), ThreeByTwo())).c_str()), 1);
  // Drops all three buffers and resets the size to 0 x 0. The fixture also calls it around each
  // test, so it must work with nothing loaded and when called twice in a row.
  RLA_FreeResource();
  ExpectNothingLoaded();
}
