// The GDI fonts over the display's back buffer, drawn through a stand-in font source whose
// characters are solid blocks of their measured size, and through the system's Chinese face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/text/bmpfonts.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamemain.h"
#include "engine/text/gdi.h"
#include "engine/text/gdifont.h"
#include "engine/display/pixelformat.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/video.h"
#include "tessaly/tessaly.h"
#include "tests/engine/game_window.h"
#include "tests/support/test_support.h"
#include "tools/writers/font_maker.h"
#include "tools/writers/font_writer.h"

using testing_support::TempDir;

namespace {

constexpr uint16_t kBack = 0x0841;  // the back buffer's colour before drawing
constexpr uint32_t kWhite = 0x00FFFFFF;

// Fonts whose characters are blocks: the measure is the font's size unless the test sets one,
// and Draw fills the measured block with the pixel.
struct FakeSource : SystemFontSource {
  struct Font : SystemFont {
    Font(FakeSource& s, int size) : src(s), size(size) { ++src.alive; }
    ~Font() override { --src.alive; }
    TextSize Measure(std::string_view) const override {
      return TextSize{src.cx < 0 ? size : src.cx, src.cy < 0 ? size : src.cy};
    }
    bool Draw(plat::Surface& dst, int x, int y, std::string_view text, uint16_t pixel) const override {
      src.drawn.emplace_back(text);
      src.pixels.push_back(pixel);
      const TextSize s = Measure(text);
      const plat::Rect r{x, y, x + s.cx, y + s.cy};
      return plat::FillRect(dst, &r, pixel);
    }
    FakeSource& src;
    int size;
  };
  SystemFontPtr Open(const FontDesc& d) override {
    last = d;
    ++opens;
    if (refuse) return nullptr;
    return std::make_unique<Font>(*this, -d.height);
  }
  FontDesc last;
  int opens = 0, alive = 0;
  bool refuse = false;
  int cx = -1, cy = -1;
  std::vector<std::string> drawn;
  std::vector<uint16_t> pixels;
};

// A bitmap font whose letters A to Z are blocks 3 pixels wide and 1 (A), 2 (B) ... rows high.
std::vector<uint8_t> LetterBlockFont(int cell) {
  writers::FontFileWriter w(cell, cell, writers::kFontAsciiGlyph + 95);
  for (int c = 'A'; c <= 'Z'; ++c) {
    std::vector<uint8_t> levels(size_t(cell) * cell, 0);
    for (int y = 0; y < std::min(cell, c - 'A' + 1); ++y)
      for (int x = 0; x < 3; ++x) levels[size_t(y) * cell + x] = 7;
    w.SetGlyphLevels(uint32_t(writers::FontGlyphOfAscii(uint8_t(c))), levels);
  }
  return w.Bytes();
}

void ResetFonts() {
  for (qvFontBase* f : std::initializer_list<qvFontBase*>{&gc_Font12, &gc_Font16, &gc_Font20, &gc_Font32}) {
    f->Release();
    f->m_dwColor = kWhite;
    f->m_nLineWidth = 800;
    f->m_nLineStep = 0;
    f->m_bConverted = 0;
  }
}

// The display's back buffer, locked and painted kBack, with the bitmap fonts aimed at it.
class FontScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(fnInitLanguage(), 1);
    OpenGameWindow();
  }
  static void TearDownTestSuite() {
    gc_BmpFont16.Free();
    gc_BmpFont20.Free();
    fnExitLanguage();
  }
  void SetUp() override {
    SetScreenMode(0, 800, 600);
    ASSERT_EQ(DirectDraw::Create(), 1);
    Font_SetRGBMask(0xFFFF, 0x07E0F81F);
    Font_SetScreenPitch(DirectDraw::g_lPitch);
    gc_BmpFont16.SetColor(255, 255, 255);
    gc_BmpFont20.SetColor(255, 255, 255);
    Lock(plat::Rect{0, 0, 800, 600});
    ResetFonts();
    ClearDebugLog();
  }
  void TearDown() override {
    ResetFonts();
    SetSystemFontSource(nullptr);
    DirectDraw::Release();
    DirectDraw::SetClipRect(plat::Rect{0, 0, 800, 600});
  }
  // Locks the back buffer with a clip rectangle and paints it kBack.
  void Lock(const plat::Rect& clip) {
    ASSERT_EQ(DirectDraw::Lock(&clip), 1);
    plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, kBack);
  }
  static uint16_t At(int x, int y) { return DirectDraw::GetBackBuffer()->Row(y)[x]; }
  // The w x h region at (x0, y0): '#' where the back buffer changed, '.' elsewhere.
  static std::string Picture(int x0, int y0, int w, int h) {
    std::string s;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) s += At(x, y) != kBack ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  static int ChangedPixels() {
    int n = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) n += At(x, y) != kBack;
    return n;
  }
};

// Characters from the stand-in source, letters from block fonts.
class GdiFontTest : public FontScreenTest {
 protected:
  static void SetUpTestSuite() {
    FontScreenTest::SetUpTestSuite();
    fonts = new TempDir;
    for (int cell : {16, 20}) {
      const std::vector<uint8_t> bytes = LetterBlockFont(cell);
      fonts->WriteFile("f" + std::to_string(cell) + ".fnt", std::string(bytes.begin(), bytes.end()));
    }
    plat::SetRootDir(fonts->path());
    ASSERT_EQ(gc_BmpFont16.LoadFont((fonts->path() + "/f16.fnt").c_str()), 1);
    ASSERT_EQ(gc_BmpFont20.LoadFont((fonts->path() + "/f20.fnt").c_str()), 1);
  }
  static void TearDownTestSuite() {
    FontScreenTest::TearDownTestSuite();
    delete fonts;
    fonts = nullptr;
  }
  void SetUp() override {
    FontScreenTest::SetUp();
    SetSystemFontSource(&fake);
  }

  FakeSource fake;
  static TempDir* fonts;
};
TempDir* GdiFontTest::fonts = nullptr;

// What a picture should hold: blocks painted into a w x h grid of '.'.
struct Expected {
  int w, h;
  std::vector<std::string> rows;
  Expected(int w, int h) : w(w), h(h), rows(size_t(h), std::string(size_t(w), '.')) {}
  Expected& Block(int x, int y, int bw, int bh) {
    for (int j = std::max(0, y); j < std::min(h, y + bh); ++j)
      for (int i = std::max(0, x); i < std::min(w, x + bw); ++i) rows[size_t(j)][size_t(i)] = '#';
    return *this;
  }
  // A letter of the block font at (x, y).
  Expected& Letter(int x, int y, char c) { return Block(x, y, 3, c - 'A' + 1); }
  std::string Text() const {
    std::string s;
    for (const std::string& r : rows) s += r + '\n';
    return s;
  }
};

TEST_F(GdiFontTest, InitializeMakesTheSimSunFontAndASurfaceOfItsSize) {
  struct Case {
    qvFontBase* font;
    int (*init)();
    int size;
  } cases[] = {
      {&gc_Font12, [] { return gc_Font12.Initialize(); }, 12},
      {&gc_Font16, [] { return gc_Font16.Initialize(); }, 16},
      {&gc_Font20, [] { return gc_Font20.Initialize(); }, 20},
      {&gc_Font32, [] { return gc_Font32.Initialize(); }, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    c.font->m_nWidth = c.font->m_nHeight = 3;
    ASSERT_EQ(c.init(), 1);
    const FontDesc& d = fake.last;
    EXPECT_EQ(d.height, -c.size);
    EXPECT_EQ(d.width | d.escapement | d.orientation | d.weight, 0);
    EXPECT_EQ(d.italic | d.underline | d.strikeOut, 0);
    EXPECT_EQ(d.charSet, 134);
    EXPECT_EQ(d.outPrecision, 3);
    EXPECT_EQ(d.clipPrecision, 2);
    EXPECT_EQ(d.quality, 2);
    EXPECT_EQ(d.pitchAndFamily, 0x31);
    EXPECT_STREQ(d.faceName, "\xCB\xCE\xCC\xE5");  // 宋体
    ASSERT_NE(c.font->m_lpSurface, nullptr);
    EXPECT_EQ(c.font->m_lpSurface->width, c.size);
    EXPECT_EQ(c.font->m_lpSurface->height, c.size);
    EXPECT_EQ(c.font->m_nWidth, c.size);
    EXPECT_EQ(c.font->m_nHeight, c.size);
  }
  // Initialising again replaces the font and the surface: neither is left behind.
  const size_t surfaces = plat::LiveSurfaceCount();
  const int fonts = fake.alive;
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  EXPECT_EQ(plat::LiveSurfaceCount(), surfaces);
  EXPECT_EQ(fake.alive, fonts);
  gc_Font16.Release();
  EXPECT_EQ(plat::LiveSurfaceCount(), surfaces - 1);
  EXPECT_EQ(fake.alive, fonts - 1);

  // No face: 0 and no font. No display: the font is made, the surface is not.
  fake.refuse = true;
  EXPECT_EQ(gc_Font16.Initialize(), 0);
  EXPECT_EQ(gc_Font16.m_nFont, nullptr);
  fake.refuse = false;
  DirectDraw::Release();
  EXPECT_EQ(gc_Font20.Initialize(), 0);
  EXPECT_NE(gc_Font20.m_nFont, nullptr);
  EXPECT_EQ(gc_Font20.m_lpSurface, nullptr);
}

TEST_F(GdiFontTest, TextOutLaysOutLettersAndPairs) {
  // Letters come from the bitmap font (A one row high, B two ...), pairs are the fake's blocks.
  struct Case {
    const char* name;
    int size;
    const char* text;
    int wrap, step;
    Expected picture;
  } cases[] = {
      {"a space advances without drawing", 16, "A B", 800, 16, Expected(64, 40).Letter(0, 0, 'A').Letter(16, 0, 'B')},
      {"twenty-pixel letters advance 10", 20, "A B", 800, 20, Expected(64, 40).Letter(0, 0, 'A').Letter(20, 0, 'B')},
      {"three characters wrap at 32", 16, "\xA4\xA4\xB0\xEA\xA6r", 32, 16,  // 中國字
       Expected(64, 40).Block(0, 0, 16, 16).Block(16, 0, 16, 16).Block(0, 16, 16, 16)},
      {"wrap 0 starts every character on a new line", 16, "\xA4\xA4" "AB", 0, 16,  // 中AB
       Expected(64, 40).Block(0, 0, 16, 16).Letter(0, 16, 'A').Letter(0, 32, 'B')},
      {"a control byte takes the next byte with it", 16, "\x01" "AB", 800, 16,
       Expected(64, 40).Block(0, 0, 16, 16).Letter(16, 0, 'B')},
      {"a letter then a pair", 20, "B\xA4\xA4" "C", 800, 20,  // B中C
       Expected(64, 40).Letter(0, 0, 'B').Block(10, 0, 20, 20).Letter(30, 0, 'C')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lock(plat::Rect{0, 0, 800, 600});
    qvFontBase& font = c.size == 16 ? static_cast<qvFontBase&>(gc_Font16) : gc_Font20;
    ASSERT_EQ(c.size == 16 ? gc_Font16.Initialize() : gc_Font20.Initialize(), 1);
    font.m_nLineWidth = c.wrap;
    font.m_nLineStep = c.step;
    if (c.size == 16) gc_Font16.TextOut(100, 50, c.text);
    else gc_Font20.TextOut(100, 50, c.text);
    const std::string expected = c.picture.Text();
    EXPECT_EQ(Picture(100, 50, 64, 40), expected);
    EXPECT_EQ(ChangedPixels(), int(std::count(expected.begin(), expected.end(), '#')));
    EXPECT_EQ(font.m_bConverted, 0);
  }
  // A null text draws nothing.
  Lock(plat::Rect{0, 0, 800, 600});
  gc_Font16.TextOut(0, 0, nullptr);
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(GdiFontTest, PairsAreConvertedToGb2312Once) {
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  ASSERT_EQ(gc_Font20.Initialize(), 1);
  gc_Font16.DrawWord(0, 0, 0xA4, 0xA4);  // 中, Big5
  gc_Font16.TextOut(0, 20, "\xA4\xA4\xB0\xEA");  // 中國
  gc_Font20.WordOut(0, 40, 0xA4, 0xA4);
  gc_Font16.m_bConverted = 1;
  gc_Font16.DrawWord(0, 60, 0xD6, 0xD0);  // already GB2312
  // 中 is D6 D0 and 國 becomes 国 B9 FA; converting D6 D0 a second time would change it again.
  EXPECT_EQ(fake.drawn, (std::vector<std::string>{"\xD6\xD0", "\xD6\xD0", "\xB9\xFA", "\xD6\xD0", "\xD6\xD0"}));
  EXPECT_EQ(gc_Font20.m_bConverted, 0);

  // WordOut with a first byte of 32 to 128 leaves it to the bitmap font, unconverted.
  fake.drawn.clear();
  Lock(plat::Rect{0, 0, 800, 600});
  gc_Font20.WordOut(10, 10, 88, 'A');
  gc_Font20.WordOut(30, 10, ' ', 'C');
  EXPECT_TRUE(fake.drawn.empty());
  EXPECT_EQ(Picture(10, 10, 30, 4), Expected(30, 4).Letter(0, 0, 'A').Letter(20, 0, 'C').Text());
}

TEST_F(GdiFontTest, OnlyTheFirst255BytesAreDrawn) {
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  // A letter and 149 pairs and a letter: 300 bytes, of which bytes 0 to 254 are the letter and
  // 127 whole pairs.
  std::string text = "A";
  for (int i = 0; i < 149; ++i) text += "\xA4\xA4";
  text += "B";
  ASSERT_EQ(text.size(), 300u);
  gc_Font16.m_nLineStep = 16;
  gc_Font16.TextOut(0, 0, text.c_str());
  EXPECT_EQ(fake.drawn.size(), 127u);
  EXPECT_EQ(Picture(0, 0, 16, 1).find('#'), 0u);  // the A
  // After the A, 50 pairs fill the first line (the 50th at 792) and 50 the second; the last 27
  // make the third, up to x = 432.
  EXPECT_EQ(At(792, 0), 0xFFFF);
  EXPECT_EQ(At(799, 16), 0xFFFF);
  EXPECT_EQ(At(431, 32), 0xFFFF);
  EXPECT_EQ(At(432, 32), kBack);
  EXPECT_EQ(At(0, 48), kBack);

  // Cut inside a pair: the lead left at byte 254 goes to DrawWord alone and ends the text.
  fake.drawn.clear();
  text = "AB";
  for (int i = 0; i < 149; ++i) text += "\xA4\xA4";
  gc_Font16.TextOut(0, 0, text.c_str());
  ASSERT_EQ(fake.drawn.size(), 127u);
  EXPECT_EQ(fake.drawn[125], "\xD6\xD0");
  EXPECT_EQ(fake.drawn[126], "\xA4");
}

TEST_F(GdiFontTest, ColoursArePackedAndBlackIsTransparent) {
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  struct Case {
    uint32_t colour;
    uint16_t pixel;
  } cases[] = {
      {0x00FFFFFF, 0xFFFF},
      {0x000000FF, 0xF800},  // red is the low byte
      {0x00FF0000, 0x001F},
      {0x00000400, 0x0020},
      {0x00040204, 0x0000},  // below every channel's lowest step: packs to black
      {0x00000000, 0x0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    Lock(plat::Rect{0, 0, 800, 600});
    fake.pixels.clear();
    gc_Font16.m_dwColor = c.colour;
    gc_Font16.m_wColor = 0x1234;  // not used for drawing
    gc_Font16.DrawWord(40, 30, 0xA4, 0xA4);
    ASSERT_EQ(fake.pixels.size(), 1u);
    EXPECT_EQ(fake.pixels[0], c.pixel);
    EXPECT_EQ(ChangedPixels(), c.pixel ? 256 : 0);
    if (c.pixel) {
      EXPECT_EQ(At(40, 30), c.pixel);
    }
  }
  // A 5-5-5 screen packs by its own format.
  DirectDraw::Release();
  setenv("GAME_PIXEL_FORMAT", "555", 1);
  ASSERT_EQ(DirectDraw::Create(), 1);
  unsetenv("GAME_PIXEL_FORMAT");
  Lock(plat::Rect{0, 0, 800, 600});
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  fake.pixels.clear();
  gc_Font16.m_dwColor = 0x000000FF;
  gc_Font16.DrawWord(0, 0, 0xA4, 0xA4);
  EXPECT_EQ(fake.pixels, std::vector<uint16_t>{0x7C00});
  SetScreenPixelLayout(true);
}

TEST_F(GdiFontTest, ACharacterStaysInsideItsSurfaceAndTheClipRectangle) {
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  // The font measures far more than the 16 x 16 surface: only the surface is copied, and the
  // measure is kept as the advance.
  fake.cx = 40;
  fake.cy = 37;
  gc_Font16.DrawWord(100, 100, 0xA4, 0xA4);
  EXPECT_EQ(Picture(90, 90, 40, 40), Expected(40, 40).Block(10, 10, 16, 16).Text());
  EXPECT_EQ(ChangedPixels(), 256);
  EXPECT_EQ(gc_Font16.m_nWidth, 40);
  EXPECT_EQ(gc_Font16.m_nHeight, 37);
  // A measure of no width copies nothing.
  Lock(plat::Rect{0, 0, 800, 600});
  fake.cx = 0;
  fake.cy = 16;
  gc_Font16.DrawWord(100, 100, 0xA4, 0xA4);
  EXPECT_EQ(ChangedPixels(), 0);

  // Clipped by the clip rectangle, and at the screen's edges.
  fake.cx = fake.cy = -1;
  Lock(plat::Rect{104, 106, 110, 200});
  gc_Font16.DrawWord(100, 100, 0xA4, 0xA4);
  gc_Font16.DrawWord(102, 190, 0xA4, 0xA4);
  EXPECT_EQ(Picture(90, 90, 40, 120),
            Expected(40, 120).Block(14, 16, 6, 10).Block(14, 100, 6, 10).Text());
  Lock(plat::Rect{0, 0, 800, 600});
  gc_Font16.DrawWord(-8, -8, 0xA4, 0xA4);
  gc_Font16.DrawWord(792, 592, 0xA4, 0xA4);
  EXPECT_EQ(ChangedPixels(), 2 * 64);
}

TEST_F(GdiFontTest, FailuresLogTheirLineAndDrawNothing) {
  // No surface.
  gc_Font16.DrawWord(0, 0, 0xA4, 0xA4);
  gc_Font20.DrawWord(0, 0, 0xA4, 0xA4);
  EXPECT_EQ(DebugLogText(),
            "[ qvFont16::DrawWord ] m_lpSurface == NULL\n\r\n"
            "[ qvFont20::DrawWord ] m_lpSurface == NULL\n\r\n");
  EXPECT_EQ(fake.opens, 0);

  // A surface without a font: DrawWord makes the font (and a fresh surface) and draws.
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  gc_Font16.m_nFont.reset();
  ClearDebugLog();
  gc_Font16.DrawWord(10, 10, 0xA4, 0xA4);
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_NE(gc_Font16.m_nFont, nullptr);
  EXPECT_EQ(ChangedPixels(), 256);
  // ... and when no font can be made, nothing.
  gc_Font20.Initialize();
  gc_Font20.m_nFont.reset();
  fake.refuse = true;
  Lock(plat::Rect{0, 0, 800, 600});
  gc_Font20.DrawWord(10, 10, 0xA4, 0xA4);
  EXPECT_EQ(DebugLogText(), "[ qvFont20::DrawWord ] m_nFont == 0\n\r\n");
  EXPECT_EQ(ChangedPixels(), 0);
  fake.refuse = false;

  // A lost surface (as a display that took its memory back leaves it) has no drawing context.
  ClearDebugLog();
  gc_Font16.m_lpSurface->lost = true;
  gc_Font16.DrawWord(10, 10, 0xA4, 0xA4);
  EXPECT_EQ(DebugLogText(), "[ qvFont16::DrawWord ] m_lpSurface->GetDC(&hdc)\n\r\n");
  plat::RestoreSurface(*gc_Font16.m_lpSurface);
  Lock(plat::Rect{0, 0, 800, 600});

  // TextOut goes on after a failed character, by the last width measured.
  gc_Font16.m_nWidth = 12;
  gc_Font16.m_lpSurface->lost = true;
  Lock(plat::Rect{0, 0, 800, 600});
  gc_Font16.TextOut(10, 10, "\xA4\xA4" "A");
  EXPECT_EQ(Picture(10, 10, 20, 2), Expected(20, 2).Letter(12, 0, 'A').Text());
  plat::RestoreSurface(*gc_Font16.m_lpSurface);
}

// With no back buffer locked (no pixel pointer, the clip rectangle still set) a character
// writes nothing.
TEST_F(GdiFontTest, NothingIsDrawnWithoutALockedBackBuffer) {
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  DirectDraw::g_pPixels = nullptr;
  gc_Font16.DrawWord(10, 10, 0xA4, 0xA4);
  gc_Font16.TextOut(10, 40, "\xA4\xA4\xA4\xA4");
  ASSERT_EQ(DirectDraw::Lock(nullptr), 1);
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(DebugLogText(), "");
}

// The system's face behind the fonts.
class GdiFontRealTest : public GdiFontTest {
 protected:
  void SetUp() override {
    GdiFontTest::SetUp();
    SetSystemFontSource(nullptr);
  }
};

TEST_F(GdiFontRealTest, ABig5CharacterLightsItsCellOnly) {
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  ASSERT_EQ(gc_Font20.Initialize(), 1);
  for (int n : {16, 20}) {
    SCOPED_TRACE(n);
    Lock(plat::Rect{0, 0, 800, 600});
    if (n == 16) gc_Font16.DrawWord(200, 100, 0xA4, 0xA4);  // 中
    else gc_Font20.DrawWord(200, 100, 0xA4, 0xA4);
    const qvFontBase& f = n == 16 ? static_cast<qvFontBase&>(gc_Font16) : gc_Font20;
    EXPECT_EQ(f.m_nWidth, n);
    EXPECT_EQ(f.m_nHeight, n);
    int inside = 0, longestColumn = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        if (At(x, y) == kBack) continue;
        ASSERT_TRUE(x >= 200 && x < 200 + n && y >= 100 && y < 100 + n) << x << "," << y;
        EXPECT_EQ(At(x, y), 0xFFFF);
        ++inside;
      }
    // 中's long middle stroke: one column lit over most of the cell.
    for (int x = 200; x < 200 + n; ++x) {
      int run = 0;
      for (int y = 100; y < 100 + n; ++y) run += At(x, y) != kBack;
      longestColumn = std::max(longestColumn, run);
    }
    EXPECT_GT(inside, 2 * n);
    EXPECT_GE(longestColumn, n * 3 / 4);
  }
}

}  // namespace

// The game's own fonts: bitmap fonts made from the system's traditional-Chinese face, and the
// system fonts of the GB2312 text.
class TextPictureTest : public FontScreenTest {
 protected:
  static void SetUpTestSuite() {
    FontScreenTest::SetUpTestSuite();
    dir = new TempDir;
    plat::SetRootDir(dir->path());
    for (const writers::GameFontFile& f : writers::kGameFontFiles) {
      if (f.cell != 16 && f.cell != 20) continue;
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(writers::MakeFontFile(f.cell, f.asciiAdvance, bytes));
      dir->WriteFile(std::string("font/") + f.name, std::string(bytes.begin(), bytes.end()));
    }
    ASSERT_EQ(gc_BmpFont16.LoadFont((dir->path() + "/font/HZK16.FNT").c_str()), 1);
    ASSERT_EQ(gc_BmpFont20.LoadFont((dir->path() + "/font/LIBIAN20.FNT").c_str()), 1);
  }
  static void TearDownTestSuite() {
    FontScreenTest::TearDownTestSuite();
    delete dir;
    dir = nullptr;
  }
  static TempDir* dir;
};
TempDir* TextPictureTest::dir = nullptr;

// Where a screen offers both kinds of font, Language chooses.
void DrawText16(int x, int y, const char* text) {
  if (Language != 0) gc_BmpFont16.TextOutA(x, y, text);
  else gc_Font16.TextOut(x, y, text);
}
void DrawText20(int x, int y, const char* text) {
  if (Language != 0) gc_BmpFont20.TextOutA(x, y, text);
  else gc_Font20.TextOut(x, y, text);
}

// A 24-bit BMP as written by the snapshots: whether pixel (x, y) differs from (0, 0).
struct Bmp {
  std::string bytes;
  int width = 0, height = 0;
  explicit Bmp(const std::string& b) : bytes(b) {
    auto u32 = [&](size_t at) {
      return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
             uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || uint8_t(bytes[28]) != 24) return;
    width = int(u32(18));
    height = int(u32(22));
    if (bytes.size() < 54 + size_t(width) * 3 * height) width = height = 0;
  }
  const char* Pixel(int x, int y) const { return bytes.data() + 54 + (size_t(height - 1 - y) * width + x) * 3; }
  bool Lit(int x, int y) const { return std::memcmp(Pixel(x, y), Pixel(0, 0), 3) != 0; }
};

TEST_F(TextPictureTest, ALineOfBig5TextThroughBothKindsOfFont) {
  ASSERT_EQ(gc_Font16.Initialize(), 1);
  ASSERT_EQ(gc_Font20.Initialize(), 1);
  const char* line = "\xA4\xA4\xA4\xE5\xA6r\xAB\xAC\xC5\xE3\xA5\xDC ABC 123 \xB4\xFA\xB8\xD5\xA1\x43";  // 中文字型顯示 ABC 123 測試。
  gc_BmpFont16.SetLine(800, 16);
  gc_BmpFont20.SetLine(800, 20);
  // Rows: 16 pixels through the bitmap font at y 20 and the GDI font at 44, 20 pixels at 80 and 108.
  struct Row {
    int size, y;
    int32_t language;
  } rows[] = {{16, 20, 1}, {16, 44, 0}, {20, 80, 1}, {20, 108, 0}};
  const int32_t language = Language;
  for (const Row& r : rows) {
    Language = r.language;
    (r.size == 16 ? DrawText16 : DrawText20)(20, r.y, line);
  }
  Language = language;
  DirectDraw::Present();
  TempDir out;
  const std::string path = out.path() + "/text.bmp";
  ASSERT_TRUE(plat::SnapPresentedFrame(path));
  const Bmp bmp(testing_support::ReadHostFile(path));
  ASSERT_EQ(bmp.width, 800);
  ASSERT_EQ(bmp.height, 600);

  // Nine characters and nine single bytes: 中文字型顯示 at cells 0 to 5, 測試。 after the bytes.
  auto cellX = [](int n, int k) { return 20 + (k < 6 ? k * n : 6 * n + 9 * n / 2 + (k - 6) * n); };
  auto width = [](int n) { return 9 * n + 9 * n / 2; };
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (!bmp.Lit(x, y)) continue;
      bool inRow = false;
      for (const Row& r : rows) inRow |= y >= r.y && y < r.y + r.size && x >= 20 && x < 20 + width(r.size);
      ASSERT_TRUE(inRow) << x << "," << y;
    }
  for (int n : {16, 20}) {
    SCOPED_TRACE(n);
    const Row& bitmap = n == 16 ? rows[0] : rows[2];
    const Row& gdi = n == 16 ? rows[1] : rows[3];
    for (int k = 0; k < 9; ++k) {
      // Both kinds draw the same character: nearly every GDI pixel has a bitmap-font pixel within
      // one pixel of it (the bitmap font centres its glyphs in the cell).
      int gdiLit = 0, near = 0, bitmapLit = 0;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const int x = cellX(n, k) + i;
          bitmapLit += bmp.Lit(x, bitmap.y + j);
          if (!bmp.Lit(x, gdi.y + j)) continue;
          ++gdiLit;
          bool found = false;
          for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
              const int by = bitmap.y + j + dy;
              found = by >= bitmap.y && by < bitmap.y + n && bmp.Lit(x + dx, by);
            }
          near += found;
        }
      EXPECT_GE(gdiLit, k == 8 ? 4 : n) << k;  // 。 is small
      EXPECT_GE(bitmapLit, k == 8 ? 4 : n) << k;
      // A traditional face centres 。 in its cell, a simplified one sets it low on the left.
      if (k != 8) {
        EXPECT_GE(near * 10, gdiLit * 8) << k;
      }
    }
    // The letters and digits of the GDI row come from the bitmap font: the same pixels.
    const int x0 = cellX(n, 6) - 9 * n / 2;
    for (int j = 0; j < n; ++j)
      for (int x = x0; x < x0 + 9 * n / 2; ++x)
        ASSERT_EQ(std::memcmp(bmp.Pixel(x, gdi.y + j), bmp.Pixel(x, bitmap.y + j), 3), 0) << x << "," << j;
  }
}
