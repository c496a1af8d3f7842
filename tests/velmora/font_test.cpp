#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/writers/font_writer.h"
#include "velmora/font.h"

using testing_support::TempDir;

namespace {

constexpr uint32_t kMask565 = 0x07E0F81F;
constexpr uint32_t kMask555 = 0x03E07C1F;

// A 16-bit surface with a pitch wider than its rows; the padding is a guard that must not change.
struct Surface {
  int width, height, pitch;  // pitch in pixels
  std::vector<uint16_t> px;
  static constexpr uint16_t kGuard = 0xA5A5;

  Surface(int w, int h, int padding = 7, uint16_t fill = 0) : width(w), height(h), pitch(w + padding) {
    px.assign(static_cast<size_t>(pitch) * h, kGuard);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) At(x, y) = fill;
    Font_SetSurface(px.data());
    Font_SetScreenPitch(pitch * 2);
    FontRect r{0, 0, w, h};
    Font_SetClipRect(&r);
  }
  uint16_t& At(int x, int y) { return px[static_cast<size_t>(y) * pitch + x]; }
  bool GuardIntact() const {
    for (int y = 0; y < height; ++y)
      for (int x = width; x < pitch; ++x)
        if (px[static_cast<size_t>(y) * pitch + x] != kGuard) return false;
    return true;
  }
  void Clip(int l, int t, int r, int b) {
    FontRect c{l, t, r, b};
    Font_SetClipRect(&c);
  }
  int Lit() const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += px[static_cast<size_t>(y) * pitch + x] != 0;
    return n;
  }
};

void Use565() { Font_SetRGBMask(0xFFFF, kMask565); }
void Use555() { Font_SetRGBMask(0x7FFF, kMask555); }

std::vector<uint8_t> Levels(int w, int h, uint8_t level = 0) { return std::vector<uint8_t>(static_cast<size_t>(w) * h, level); }

// A glyph that marks where it was drawn: one pixel at column 0, row id.
std::vector<uint8_t> Mark(int cell, int id) {
  auto l = Levels(cell, cell);
  l[static_cast<size_t>(id) * cell] = 7;
  return l;
}

// Writes a font file into dir and returns its game path (below the root).
std::string Save(const TempDir& dir, const std::vector<uint8_t>& bytes, const std::string& name = "font.fnt") {
  dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  return dir.path() + "/" + name;
}

// Marked glyphs, so a drawn surface tells which glyph landed where.
enum Id { kA = 1, kB, kA440, kA4A1, kA47E, kBang, kDel, kA540, kF8FE, kTilde };

std::vector<uint8_t> LayoutFont(int cell) {
  writers::FontFileWriter w(cell, cell, kFontGlyphMax);
  auto ascii = [&](char c, int id) { w.SetGlyphLevels(writers::FontGlyphOfAscii(static_cast<uint8_t>(c)), Mark(cell, id)); };
  auto big5 = [&](uint8_t l, uint8_t t, int id) { w.SetGlyphLevels(writers::FontGlyphOfBig5(l, t), Mark(cell, id)); };
  ascii('A', kA);
  ascii('B', kB);
  ascii('!', kBang);
  ascii('~', kTilde);
  ascii(127, kDel);
  big5(0xA4, 0x40, kA440);
  big5(0xA4, 0xA1, kA4A1);
  big5(0xA4, 0x7E, kA47E);
  big5(0xA5, 0x40, kA540);
  big5(0xF8, 0xFE, kF8FE);
  return w.Bytes();
}

// Every lit pixel as (x, glyph top, id), glyph tops being multiples of the cell.
using Hit = std::tuple<int, int, int>;
std::set<Hit> Hits(const Surface& s, int cell) {
  std::set<Hit> out;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.px[static_cast<size_t>(y) * s.pitch + x] != 0) out.insert({x, y - y % cell, y % cell});
  return out;
}

template <class Font>
struct Loaded {
  TempDir dir;
  std::unique_ptr<Font> font = std::make_unique<Font>();
  explicit Loaded(const std::vector<uint8_t>& bytes) {
    EXPECT_EQ(font->LoadFont(Save(dir, bytes).c_str()), 1);
    font->SetColor(255, 255, 255);
  }
  ~Loaded() { font->Free(); }
};

}  // namespace

TEST(FontLoadTest, AcceptsAndRefuses) {
  TempDir dir;
  writers::FontFileWriter good(10, 14, 3);
  good.SetGlyphLevels(1, Levels(10, 14, 7));
  const std::vector<uint8_t> ok = good.Bytes();
  const uint32_t dataSize = static_cast<uint32_t>(ok.size() - 64 - 12);

  auto with = [&](auto change) {
    writers::FontHeader h{"Fontfx Ver 1.0", dataSize, 3, 10, 14};
    std::vector<uint32_t> offsets(3);
    for (int i = 0; i < 3; ++i) std::memcpy(&offsets[i], &ok[64 + 4 * i], 4);
    std::vector<uint8_t> data(ok.begin() + 76, ok.end());
    change(h, offsets, data);
    return writers::FontFileBytes(h, offsets, data);
  };
  using Off = std::vector<uint32_t>;
  using Data = std::vector<uint8_t>;
  std::vector<uint8_t> fullTable = writers::FontFileWriter(8, 8, kFontGlyphMax).Bytes();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
  } cases[] = {
      {"well formed", ok, 1},
      {"padding after the magic not read", with([](auto& h, Off&, Data&) { h.text = std::string("Fontfx Ver 1.0\0junk", 19); }), 1},
      {"full offset table", fullTable, 1},
      {"no glyphs", with([](auto& h, Off& o, Data& d) { h.count = 0, h.dataSize = 0, o.clear(), d.clear(); }), 1},
      {"bad magic", with([](auto& h, Off&, Data&) { h.text = "Fontfx Ver 1.1"; }), 0},
      {"magic in another case", with([](auto& h, Off&, Data&) { h.text = "fontfx ver 1.0"; }), 0},
      {"magic without its NUL", with([](auto& h, Off&, Data&) { h.text = "Fontfx Ver 1.0!"; }), 0},
      {"count 20000", with([](auto& h, Off&, Data&) { h.count = 20000; }), 0},
      {"count 13974", with([](auto& h, Off&, Data&) { h.count = kFontGlyphMax + 1; }), 0},
      {"count 0xFFFFFFFF", with([](auto& h, Off&, Data&) { h.count = 0xFFFFFFFF; }), 0},
      {"short offset table", with([](auto& h, Off& o, Data& d) { h.count = 40, d.clear(); }), 0},
      {"short data", with([](auto& h, Off&, Data& d) { d.pop_back(); }), 0},
      {"data size 0xFFFFFFFF", with([](auto& h, Off&, Data&) { h.dataSize = 0xFFFFFFFF; }), 0},
      {"short header", Data(ok.begin(), ok.begin() + 63), 0},
      {"empty file", Data(), 0},
  };
  Use565();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto font = std::make_unique<TFont16>();
    EXPECT_EQ(font->LoadFont(Save(dir, c.bytes).c_str()), c.result);
    if (c.result) {
      EXPECT_EQ(font->GetWidth(), c.bytes[40]);
      EXPECT_EQ(font->GetHeight(), c.bytes[44]);
    }
    // Glyph 1 is the one glyph set; a refused file leaves nothing to draw.
    Surface s(32, 32);
    font->SetColor(255, 255, 255);
    font->WordOut(0, 0, 0xA1, 0x41);
    if (c.bytes == ok) {
      EXPECT_EQ(s.Lit(), 140);
    }
    if (!c.result) {
      EXPECT_EQ(s.Lit(), 0);
    }
    font->Free();
  }

  auto font = std::make_unique<TFont16>();
  EXPECT_EQ(font->LoadFont((dir.path() + "/missing.fnt").c_str()), 0);
  EXPECT_EQ(font->LoadFont(nullptr), 0);
  EXPECT_EQ(font->GetWidth(), 16);  // untouched by files that were never read
  // The path is a host path, opened as it is: the game maps its own paths before it calls.
  dir.WriteFile("Font/HZK16.FNT", std::string(ok.begin(), ok.end()));
  EXPECT_EQ(font->LoadFont((dir.path() + "\\font\\hzk16.fnt").c_str()), 0);
  EXPECT_EQ(font->LoadFont((dir.path() + "/Font/HZK16.FNT").c_str()), 1);
  // A second load replaces the first.
  EXPECT_EQ(font->LoadFont(Save(dir, fullTable).c_str()), 1);
  EXPECT_EQ(font->GetWidth(), 8);
  font->Free();
  font->Free();  // nothing left to free
}

TEST(FontClassTest, ConstructionDefaults) {
  auto f12 = std::make_unique<TFont12>();
  auto f16 = std::make_unique<TFont16>();
  auto f20 = std::make_unique<TFont20>();
  auto f32 = std::make_unique<TFont32>();
  EXPECT_EQ(f12->GetWidth(), 12);
  EXPECT_EQ(f12->GetHeight(), 12);
  EXPECT_EQ(f16->GetWidth(), 16);
  EXPECT_EQ(f20->GetHeight(), 20);
  EXPECT_EQ(f32->GetWidth(), 32);
  // No glyph data: nothing is drawn.
  Use565();
  Surface s(64, 64);
  f16->SetColor(255, 255, 255);
  f16->TextOutA(0, 0, "AB\xA4\x40");
  f32->TextOutAlpha(0, 0, "AB", 32);
  EXPECT_EQ(f20->TextOutErect(0, 0, "\xA4\x40\xA4\x40"), 2);  // a column of one per character all the same
  EXPECT_EQ(s.Lit(), 0);
}

TEST(FontLayoutTest, TextOutAAdvancesAndWraps) {
  Use565();
  Loaded<TFont16> f(LayoutFont(16));
  Surface s(200, 96);
  // Single bytes advance 8, pairs 16; spaces, controls and 128..160 draw nothing.
  f.font->TextOutA(40, 16, "A\xA4\x40" "B \x80\xA0\x7F!");
  EXPECT_EQ(Hits(s, 16), (std::set<Hit>{{40, 16, kA}, {48, 16, kA440}, {64, 16, kB}, {96, 16, kDel}, {104, 16, kBang}}));

  // Line width 32: the third pair wraps to (x, y + 16).
  s = Surface(200, 96);
  f.font->SetLine(32, 16);
  f.font->TextOutA(8, 32, "\xA4\x40\xA4\xA1\xA4\x7E");
  EXPECT_EQ(Hits(s, 16), (std::set<Hit>{{8, 32, kA440}, {24, 32, kA4A1}, {8, 48, kA47E}}));

  // A lead byte followed by the terminator ends the text; what lies beyond is never read.
  s = Surface(200, 96);
  f.font->SetLine(128, 16);
  const char text[] = "A\xA4\0B";
  f.font->TextOutA(0, 0, text);
  f.font->TextOutA(0, 0, nullptr);
  EXPECT_EQ(Hits(s, 16), (std::set<Hit>{{0, 0, kA}}));
}

TEST(FontLayoutTest, GlyphNumbers) {
  Use565();
  Loaded<TFont16> f(LayoutFont(16));
  struct Case {
    uint8_t lead, trail;
    int id;  // 0: nothing drawn
  } cases[] = {
      {0xA4, 0x40, kA440}, {0xA4, 0x7E, kA47E}, {0xA4, 0xA1, kA4A1}, {0xA5, 0x40, kA540},
      {0xF8, 0xFE, kF8FE},
      {0xF9, 0x40, kBang},  // row 88 is the ASCII row
      {0xF9, 0x9D, kTilde},
      {0xFA, 0x40, 0},  // past the last glyph
      {0xFF, 0xFF, 0},
      {0xA1, 0x20, 0},  // a trail below 0x40 of the first row gives a negative number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.lead) << " " << int(c.trail));
    Surface s(64, 32);
    f.font->WordOut(16, 16, c.lead, c.trail);
    const char text[] = {static_cast<char>(c.lead), static_cast<char>(c.trail), 0};
    f.font->TextOutA(32, 0, text);
    if (c.id) {
      EXPECT_EQ(Hits(s, 16), (std::set<Hit>{{16, 16, c.id}, {32, 0, c.id}}));
    } else {
      EXPECT_EQ(s.Lit(), 0);
    }
  }
  // WordOut: a lead up to 0xA0 gives an ASCII character in the trail, 88 as the game passes it.
  Surface s(64, 32);
  f.font->WordOut(0, 0, kFontAsciiLead, 'A');
  f.font->WordOut(16, 0, 0, 'B');
  f.font->WordOut(32, 0, 0x20, ' ');
  f.font->WordOut(48, 0, 0xA0, 200);
  EXPECT_EQ(Hits(s, 16), (std::set<Hit>{{0, 0, kA}, {16, 0, kB}}));
}

TEST(FontLayoutTest, AdvancesOfEachClass) {
  Use565();
  {
    Loaded<TFont12> f(LayoutFont(12));
    Surface s(120, 48);
    f.font->TextOutA(0, 12, "AB\xA4\x40" "A");  // single bytes advance 7, not 6
    EXPECT_EQ(Hits(s, 12), (std::set<Hit>{{0, 12, kA}, {7, 12, kB}, {14, 12, kA440}, {26, 12, kA}}));
  }
  {
    Loaded<TFont20> f(LayoutFont(20));
    Surface s(200, 60);
    f.font->TextOutA(0, 20, "AB\xA4\x40" "A");
    EXPECT_EQ(Hits(s, 20), (std::set<Hit>{{0, 20, kA}, {10, 20, kB}, {20, 20, kA440}, {40, 20, kA}}));
  }
  {
    Loaded<TFont32> f(LayoutFont(32));
    Surface s(200, 96);
    // The line is 128 wide: four pairs, then the next line.
    f.font->TextOutA(0, 0, "A\xA4\x40\xA4\x40\xA4\x40\xA4\x40" "B");
    EXPECT_EQ(Hits(s, 32), (std::set<Hit>{{0, 0, kA}, {16, 0, kA440}, {48, 0, kA440}, {80, 0, kA440},
                                         {112, 0, kA440}, {0, 32, kB}}));
  }
}

TEST(FontLayoutTest, VerticalText) {
  Use565();
  Loaded<TFont20> f(LayoutFont(20));
  Surface s(200, 100);
  f.font->SetLine(24, 40);
  // Columns of two at x and x + 24, the fifth character at x + 48: two columns completed.
  EXPECT_EQ(f.font->TextOutErect(40, 20, "\xA4\x40\xA4\xA1\xA4\x7E\xA5\x40\xA4\x40"), 2);
  EXPECT_EQ(Hits(s, 20), (std::set<Hit>{{40, 20, kA440}, {40, 40, kA4A1}, {64, 20, kA47E}, {64, 40, kA540},
                                        {88, 20, kA440}}));
  // Single bytes take a full step too, drawn or not; a lone final lead stops the text.
  s = Surface(200, 100);
  const char text[] = "A B\xA4\0" "A";
  EXPECT_EQ(f.font->TextOutErect(0, 0, text), 1);
  EXPECT_EQ(Hits(s, 20), (std::set<Hit>{{0, 0, kA}, {24, 0, kB}}));
  EXPECT_EQ(f.font->TextOutErect(0, 0, nullptr), 0);

  Loaded<TFont32> g(LayoutFont(32));
  s = Surface(200, 100);
  g.font->SetLine(40, 64);
  EXPECT_EQ(g.font->TextOutErect(0, 0, "\xA4\x40\xA4\x40\xA4\x40"), 1);
  EXPECT_EQ(Hits(s, 32), (std::set<Hit>{{0, 0, kA440}, {0, 32, kA440}, {40, 0, kA440}}));
}

namespace {

// Expected blend of one channel: the Part's packed arithmetic keeps each channel apart.
uint16_t BlendRef(uint16_t dst, uint16_t colour, uint32_t a, bool is565) {
  const int gBits = is565 ? 6 : 5, rShift = is565 ? 11 : 10;
  auto chan = [&](uint16_t p, int shift, int bits) { return (p >> shift) & ((1 << bits) - 1); };
  auto mix = [&](int shift, int bits) {
    return static_cast<uint16_t>(((a * chan(colour, shift, bits) + (32 - a) * chan(dst, shift, bits)) >> 5) << shift);
  };
  return mix(rShift, 5) | mix(5, gBits) | mix(0, 5);
}

}  // namespace

TEST(FontBlendTest, ExactPixelsInBothFormats) {
  // A row of runs at every coverage level with transparent gaps, then a full row, 24 wide.
  const int w = 24, h = 2;
  std::vector<uint8_t> runs = {2, 1 << 5 | 3, 2 << 5 | 1, 3 << 5 | 2, 1, 4 << 5 | 1, 5 << 5 | 2, 6 << 5 | 3, 7 << 5 | 4, 5,
                               7 << 5 | 24};
  std::vector<uint32_t> levelAt;
  for (size_t i = 0; i + 1 < runs.size(); ++i) levelAt.insert(levelAt.end(), runs[i] & 31, runs[i] >> 5);
  ASSERT_EQ(levelAt.size(), 24u);
  struct Case {
    bool is565;
    int r, g, b;
    uint16_t colour;  // SetColor's packing
    uint16_t dst;
  } cases[] = {
      {true, 255, 0, 0, 0xF800, 0x0000},
      {true, 200, 100, 50, 25 << 11 | 25 << 5 | 6, 0x1234},
      {true, 0, 0, 0, 0x0000, 0xFFFF},
      {false, 255, 0, 0, 0x7C00, 0x0000},
      {false, 200, 100, 50, 25 << 10 | 12 << 5 | 6, 0x1234},
      {false, 8, 255, 7, 1 << 10 | 31 << 5 | 0, 0x7FFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.is565 ? "565 " : "555 ") << c.r << "," << c.g << "," << c.b);
    c.is565 ? Use565() : Use555();
    writers::FontFileWriter wr(w, h, kFontGlyphMax);
    wr.SetGlyphRuns(writers::FontGlyphOfAscii('A'), runs);
    Loaded<TFont16> f(wr.Bytes());
    f.font->SetColor(c.r, c.g, c.b);
    Surface s(31, 5, 9, c.dst);
    f.font->TextOutA(3, 1, "A");
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        uint16_t want = c.dst;
        if (x >= 3 && x < 3 + w && y == 1 && levelAt[x - 3]) want = BlendRef(c.dst, c.colour, levelAt[x - 3] * 4, c.is565);
        if (x >= 3 && x < 3 + w && y == 2) want = BlendRef(c.dst, c.colour, 28, c.is565);
        ASSERT_EQ(s.At(x, y), want) << "at " << x << "," << y;
      }
    EXPECT_TRUE(s.GuardIntact());
  }
}

TEST(FontBlendTest, AlphaIgnoresCoverage) {
  Use555();
  writers::FontFileWriter wr(16, 1, kFontGlyphMax);
  wr.SetGlyphRuns(writers::FontGlyphOfAscii('A'), {1 << 5 | 4, 4, 7 << 5 | 8});
  Loaded<TFont32> f(wr.Bytes());
  f.font->SetColor(255, 255, 255);
  for (int alpha : {0, 5, 32}) {
    Surface s(20, 2, 3, 0x1234);
    f.font->TextOutAlpha(2, 0, "A", alpha);
    for (int x = 0; x < 20; ++x) {
      const bool drawn = (x >= 2 && x < 6) || (x >= 10 && x < 18);
      EXPECT_EQ(s.At(x, 0), drawn ? BlendRef(0x1234, 0x7FFF, alpha, false) : 0x1234) << alpha << " at " << x;
    }
    EXPECT_TRUE(s.GuardIntact());
  }
}

namespace {

// A 16 x 16 glyph whose rows differ: row r holds r transparent pixels, then coverage levels that
// vary along the row.
std::vector<uint8_t> PatternGlyph() {
  auto l = Levels(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = y; x < 16; ++x) l[static_cast<size_t>(y) * 16 + x] = static_cast<uint8_t>(1 + (x + y) % 7);
  return l;
}

// Draws the pattern glyph through TextOutA or TextOutAlpha at (x, y) under a clip rectangle.
template <bool kAlpha>
Surface DrawPattern(Loaded<TFont16>& f, int x, int y, FontRect clip) {
  Surface s(40, 40, 5);
  Font_SetClipRect(&clip);
  if (kAlpha) f.font->TextOutAlpha(x, y, "A", 20);
  else f.font->TextOutA(x, y, "A");
  return s;
}

std::vector<uint8_t> PatternFont() {
  writers::FontFileWriter wr(16, 16, kFontGlyphMax);
  wr.SetGlyphLevels(writers::FontGlyphOfAscii('A'), PatternGlyph());
  return wr.Bytes();
}

}  // namespace

TEST(FontClipTest, RunsAreCutAtEachEdge) {
  Use565();
  Loaded<TFont16> f(PatternFont());
  const Surface full = DrawPattern<false>(f, 10, 10, {0, 0, 40, 40});
  // What a clipped draw must give: the unclipped one inside the rectangle, nothing outside.
  auto expectClipped = [&](const Surface& got, FontRect c) {
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        ASSERT_EQ(got.px[y * got.pitch + x], inside ? full.px[y * full.pitch + x] : 0) << x << "," << y;
      }
    EXPECT_TRUE(got.GuardIntact());
  };
  ASSERT_GT(full.Lit(), 100);
  for (FontRect c : {FontRect{13, 0, 40, 40}, FontRect{0, 0, 21, 40}, FontRect{0, 15, 40, 40}, FontRect{0, 0, 40, 19},
                     FontRect{12, 14, 40, 22}}) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
    expectClipped(DrawPattern<false>(f, 10, 10, c), c);
  }
  // A glyph across both side edges is not drawn; nor one wholly outside.
  EXPECT_EQ(DrawPattern<false>(f, 10, 10, {12, 0, 20, 40}).Lit(), 0);
  EXPECT_EQ(DrawPattern<false>(f, 10, 10, {26, 0, 40, 40}).Lit(), 0);
  EXPECT_EQ(DrawPattern<false>(f, 10, 10, {0, 26, 40, 40}).Lit(), 0);
}

TEST(FontClipTest, LeftEdgeAtMinusEight) {
  Use565();
  Loaded<TFont16> f(PatternFont());
  const Surface full = DrawPattern<false>(f, 8, 4, {0, 0, 40, 40});
  const Surface cut = DrawPattern<false>(f, -8, 4, {0, 0, 40, 40});
  // The run path draws the right half, the same pixels shifted by 16.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(cut.px[y * cut.pitch + x], x < 8 ? full.px[y * full.pitch + x + 16] : 0) << x << "," << y;
  EXPECT_GT(cut.Lit(), 20);
  // The alpha path draws nothing across the left or the right edge.
  EXPECT_EQ(DrawPattern<true>(f, -8, 4, {0, 0, 40, 40}).Lit(), 0);
  EXPECT_EQ(DrawPattern<true>(f, 30, 4, {0, 0, 40, 40}).Lit(), 0);
  EXPECT_GT(DrawPattern<true>(f, 8, 4, {0, 0, 40, 40}).Lit(), 100);
  // Cut at the top, the alpha path still decodes and draws the lower rows.
  const Surface alphaFull = DrawPattern<true>(f, 8, -6, {0, 0, 40, 40});
  const Surface alphaShifted = DrawPattern<true>(f, 8, 10, {0, 0, 40, 40});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(alphaFull.px[y * 45 + x], alphaShifted.px[(y + 16) * 45 + x]) << x << "," << y;
}

TEST(FontClipTest, TargetNotSet) {
  Use565();
  Loaded<TFont16> f(PatternFont());
  // The clip rectangle as it is before anyone sets it draws nothing; null changes nothing.
  Surface s(40, 40);
  FontRect none{0, 0, 0, 0};
  Font_SetClipRect(&none);
  f.font->TextOutA(0, 0, "A");
  Font_SetClipRect(nullptr);
  f.font->TextOutA(0, 0, "A");
  EXPECT_EQ(s.Lit(), 0);
  // No surface: nothing is written anywhere.
  s.Clip(0, 0, 40, 40);
  Font_SetSurface(nullptr);
  f.font->TextOutA(0, 0, "A");
  EXPECT_EQ(s.Lit(), 0);
}

TEST(FontDataTest, BrokenGlyphsStayInside) {
  // Glyph data read from a file is checked: a run past its row is cut at the cell, runs that
  // never complete the glyph stop at the data's end, offsets at or past the data draw nothing.
  Use565();
  auto font = [](std::vector<uint32_t> offsets, std::vector<uint8_t> data) {
    writers::FontHeader h{"Fontfx Ver 1.0", static_cast<uint32_t>(data.size()), static_cast<uint32_t>(offsets.size()), 8, 8};
    return writers::FontFileBytes(h, offsets, data);
  };
  {
    // Row 0: a 31-pixel run in an 8-wide cell; row 1: two pixels, six blank; then no more data.
    Loaded<TFont16> f(font({0}, {7 << 5 | 31, 7 << 5 | 2, 6}));
    Surface s(40, 20, 4);
    f.font->WordOut(4, 2, 0xA1, 0x40);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        EXPECT_EQ(s.At(x, y) != 0, (y == 2 && x >= 4 && x < 12) || (y == 3 && x >= 4 && x < 6)) << x << "," << y;
    EXPECT_TRUE(s.GuardIntact());
  }
  {
    // Zero-length runs only, and offsets at and past the data's end.
    Loaded<TFont16> f(font({0, 20, 1000}, std::vector<uint8_t>(20, 0)));
    Surface s(40, 20, 4);
    for (uint8_t trail : {0x40, 0x41, 0x42, 0x43}) f.font->WordOut(4, 2, 0xA1, trail);
    EXPECT_EQ(s.Lit(), 0);
    EXPECT_TRUE(s.GuardIntact());
  }
}

TEST(FontCopyTest, AssignmentSharesTheGlyphs) {
  Use565();
  Loaded<TFont16> f(LayoutFont(16));
  auto copy = std::make_unique<TFont16>();
  *copy = *f.font;
  Surface s(64, 32);
  copy->TextOutA(0, 0, "A\xA4\x40");
  EXPECT_EQ(Hits(s, 16), (std::set<Hit>{{0, 0, kA}, {8, 0, kA440}}));
}

// The glyphs stay with every object that holds them: a copy still draws after its original
// was reloaded with another file or freed, and the other way round.
TEST(FontCopyTest, ACopyOutlivesAReloadAndAFree) {
  Use565();
  Loaded<TFont16> f(LayoutFont(16));
  TFont16 copy(*f.font);
  TFont16 assigned;
  assigned = *f.font;
  ASSERT_EQ(f.font->LoadFont(Save(f.dir, LayoutFont(16)).c_str()), 1);
  f.font->Free();
  for (TFont16* font : {&copy, &assigned}) {
    Surface s(64, 32);
    font->TextOutA(0, 0, "A\xA4\x40");
    EXPECT_EQ(Hits(s, 16), (std::set<Hit>{{0, 0, kA}, {8, 0, kA440}}));
  }
  copy.Free();
  Surface s(64, 32);
  assigned.TextOutA(0, 0, "A");
  EXPECT_EQ(Hits(s, 16), (std::set<Hit>{{0, 0, kA}}));
}
