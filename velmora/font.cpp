#include "velmora/font.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/pixelblend.h"

namespace {

// The drawing target, shared by every font object.
struct Target {
  uint8_t* surface = nullptr;
  int pitch = 1600;
  uint32_t formatWord = 0;
  uint32_t spreadMask = 0;
  FontRect clip{0, 0, 0, 0};
};
Target g_target;

// The engine's blend log, which hears of the glyph blends through the records it lends.
class FontRecorder final : public plat::pixel::BlendRecorder {
 public:
  void Note(void* at, const plat::pixel::Blend& b, uint16_t seen, uint16_t out) override {
    if (*count < capacity) records[*count] = FontBlend{at, b.level, b.mask, b.colour, seen, out};
    ++*count;
  }
  void Missed() override {}  // the fonts blend through Put alone
  FontBlend* records = nullptr;
  uint32_t capacity = 0;
  uint32_t* count = nullptr;
};
FontRecorder g_recorder;

constexpr char kMagic[] = "Fontfx Ver 1.0";

void InitFont(TFontData& f, int cell, int lineWidth, int lineStep) {
  std::memset(&f.Head, 0, sizeof(f.Head));
  std::memset(f.Offsets, 0, sizeof(f.Offsets));
  f.Data = nullptr;
  f.DataSize = 0;
  f.Count = 0;
  f.Width = cell;
  f.Height = cell;
  f.Color = 0;
  f.LineWidth = lineWidth;
  f.LineStep = lineStep;
}

void FreeFont(TFontData& f) { f.Data.reset(); }

int CheckHead(TFontData& f) {
  if (std::memcmp(f.Head.Text, kMagic, sizeof(kMagic)) != 0) return 0;
  f.DataSize = f.Head.DataSize;
  f.Count = f.Head.Count;
  f.Width = static_cast<int32_t>(f.Head.Width);
  f.Height = static_cast<int32_t>(f.Head.Height);
  return 1;
}

// Everything is checked against what the file holds before it is used: the glyph count is
// unsigned and bounded by the offset table, the data size by the bytes left in the file.
int LoadFontFile(TFontData& f, const char* path) {
  FreeFont(f);
  f.Count = 0;
  f.DataSize = 0;
  if (!path) return 0;
  plat::File file;
  if (!file.OpenRead(path)) return 0;
  uint8_t head[64];
  if (file.Read(head, sizeof(head)) != sizeof(head)) return 0;
  std::memcpy(f.Head.Text, head, 32);
  f.Head.DataSize = plat::Le32(head + 32);
  f.Head.Count = plat::Le32(head + 36);
  f.Head.Width = plat::Le32(head + 40);
  f.Head.Height = plat::Le32(head + 44);
  std::memcpy(f.Head.Reserved, head + 48, 16);
  if (!CheckHead(f)) return 0;
  const uint32_t count = f.Count;
  const uint32_t dataSize = f.DataSize;
  f.Count = 0;  // no glyph is drawable until the data is in
  if (count > static_cast<uint32_t>(kFontGlyphMax)) return 0;

  uint8_t raw[4 * kFontGlyphMax];
  if (file.Read(raw, 4 * size_t{count}) != 4 * size_t{count}) return 0;
  for (uint32_t i = 0; i < count; ++i) f.Offsets[i] = plat::Le32(raw + 4 * i);

  const int64_t here = file.Seek(0, plat::File::From::Current), end = file.Size();
  if (here < 0 || end < here || static_cast<uint64_t>(end - here) < dataSize) return 0;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[dataSize ? dataSize : 1]);
  if (!data || file.Read(data.get(), dataSize) != dataSize) return 0;
  try {
    f.Data = std::shared_ptr<const uint8_t[]>(std::move(data));
  } catch (const std::bad_alloc&) {  // its shared count; nothing may leave the library
    return 0;
  }
  f.Count = count;
  return 1;
}

uint16_t PackColor16(int r, int g, int b) {
  if (g_target.formatWord == 0xFFFF) return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
  return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

void BlendPixel(uint8_t* at, uint16_t colour, uint32_t a) {
  plat::pixel::Put(at, plat::pixel::Alpha(colour, a, g_target.spreadMask));
}

// How a glyph is blended: at each run's coverage, or at one alpha for every drawn pixel.
struct Blend {
  bool fixed = false;
  uint32_t alpha = 0;
};
constexpr Blend kCoverage{};

// Draws one glyph's runs at (x, y). At coverage, runs are cut at the clip edges (a glyph across
// both side edges is skipped); at a fixed alpha a glyph that crosses either side edge is skipped.
// Rows above the clip rectangle are decoded and skipped, rows from its bottom on are not read.
// Decoding never reads past end (runs that never complete a row stop there), and a run is cut at
// the end of its row, so nothing lands outside the cell.
void BlitGlyph(const uint8_t* p, const uint8_t* end, int64_t x, int64_t y, int w, int h, uint16_t colour,
               Blend blend) {
  const Target& t = g_target;
  const FontRect& c = t.clip;
  if (!t.surface || c.right <= c.left || c.bottom <= c.top || w <= 0 || h <= 0) return;
  if (x >= c.right || x + w <= c.left || y >= c.bottom || y + h <= c.top) return;
  const bool cutLeft = x < c.left, cutRight = x + w > c.right;
  if (blend.fixed ? (cutLeft || cutRight) : (cutLeft && cutRight)) return;
  const int64_t rows = std::min<int64_t>(h, c.bottom - y);
  for (int64_t r = 0; r < rows; ++r) {
    const bool drawRow = y + r >= c.top;
    uint8_t* line = drawRow ? t.surface + (y + r) * static_cast<int64_t>(t.pitch) : nullptr;
    int col = 0;
    while (col < w) {
      if (p >= end) return;
      const uint8_t b = *p++;
      const int n = std::min(b & 31, w - col);
      const uint32_t level = b >> 5;
      if (drawRow && level != 0 && n > 0) {
        const int64_t from = std::max<int64_t>(x + col, c.left);
        const int64_t to = std::min<int64_t>(x + col + n, c.right);
        const uint32_t a = blend.fixed ? blend.alpha : level * 4;
        for (int64_t px = from; px < to; ++px) BlendPixel(line + px * 2, colour, a);
      }
      col += n;
    }
  }
}

// The glyph of a character: lead kFontAsciiLead is the ASCII row (trail = code - 33).
void DrawGlyph(const TFontData& f, int x, int y, uint8_t lead, uint8_t trail, uint16_t colour, Blend blend) {
  if (!f.Data) return;
  int64_t glyph;
  if (lead == kFontAsciiLead) {
    glyph = kFontAsciiFirst + trail;
  } else {
    const int cell = trail >= 0x40 && trail <= 0xA0 ? trail - 0x40 : trail - 0x62;
    glyph = (static_cast<int64_t>(lead) - 0xA1) * 157 + cell;
  }
  if (glyph < 0 || glyph >= static_cast<int64_t>(f.Count)) return;
  const uint32_t offset = f.Offsets[glyph];
  if (offset >= f.DataSize) return;
  BlitGlyph(f.Data.get() + offset, f.Data.get() + f.DataSize, x, y, f.Width, f.Height, colour, blend);
}

// Draws one character of text: ASCII 33..127 from the ASCII row, nothing for other single bytes.
void DrawChar(const TFontData& f, int64_t x, int64_t y, uint8_t lead, uint8_t trail, bool pair, Blend blend) {
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  if (pair) DrawGlyph(f, ix, iy, lead, trail, f.Color, blend);
  else if (lead >= 33 && lead <= 127) DrawGlyph(f, ix, iy, kFontAsciiLead, static_cast<uint8_t>(lead - 33), f.Color, blend);
}

// Walks text character by character: calls fn(lead, trail, pair) until the terminator or a lead
// byte whose trail is the terminator.
template <class Fn>
void ForEachChar(const char* text, Fn fn) {
  if (!text) return;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  while (*p) {
    const uint8_t b = *p++;
    if (b <= 0xA0) {
      fn(b, 0, false);
      continue;
    }
    if (!*p) return;
    fn(b, *p++, true);
  }
}

void TextRow(const TFontData& f, int x, int y, const char* text, int half, int full, Blend blend) {
  int64_t offset = 0, row = y;
  ForEachChar(text, [&](uint8_t lead, uint8_t trail, bool pair) {
    DrawChar(f, x + offset, row, lead, trail, pair, blend);
    offset += pair ? full : half;
    if (offset >= f.LineWidth) {
      offset = 0;
      row += f.LineStep;
    }
  });
}

int TextColumns(const TFontData& f, int x, int y, const char* text, int full) {
  int64_t offset = 0, column = x;
  int count = 0;
  ForEachChar(text, [&](uint8_t lead, uint8_t trail, bool pair) {
    DrawChar(f, column, y + offset, lead, trail, pair, kCoverage);
    offset += full;
    if (offset >= f.LineStep) {
      offset = 0;
      column += f.LineWidth;
      ++count;
    }
  });
  return count;
}

void WordAt(const TFontData& f, int x, int y, uint8_t lead, uint8_t trail) {
  if (lead <= 0xA0) {
    if (trail >= 33 && trail <= 127) DrawGlyph(f, x, y, kFontAsciiLead, trail - 33, f.Color, kCoverage);
    return;
  }
  DrawGlyph(f, x, y, lead, trail, f.Color, kCoverage);
}

}  // namespace

extern "C" {
void Font_SetSurface(void* pixels) { g_target.surface = static_cast<uint8_t*>(pixels); }
void Font_SetScreenPitch(int bytes) { g_target.pitch = bytes; }
void Font_SetRGBMask(uint32_t formatWord, uint32_t spreadMask) {
  g_target.formatWord = formatWord;
  g_target.spreadMask = spreadMask;
}
void Font_SetClipRect(const FontRect* rect) {
  if (rect) g_target.clip = *rect;
}

void Font_LogBlends(FontBlend* records, uint32_t capacity, uint32_t* count) {
  if (records && count) {
    g_recorder.records = records;
    g_recorder.capacity = capacity;
    g_recorder.count = count;
    plat::pixel::Listen(&g_recorder);
  } else {
    plat::pixel::Listen(nullptr);
    g_recorder = FontRecorder{};
  }
}
}

// The members the four classes share; they differ in cell, line settings and advances.
#define VELMORA_DEFINE_FONT(Class, cell, lineWidth, lineStep, half, full)                            \
  Class::Class() { InitFont(m_Font, cell, lineWidth, lineStep); }                                   \
  Class::Class(const Class&) = default;                                                             \
  Class& Class::operator=(const Class&) = default;                                                  \
  int Class::LoadFont(const char* path) { return LoadFontFile(m_Font, path); }                      \
  void Class::Free() { FreeFont(m_Font); }                                                          \
  void Class::SetColor(int r, int g, int b) { m_Font.Color = PackColor16(r, g, b); }                \
  void Class::SetLine(int width, int step) {                                                        \
    m_Font.LineWidth = width;                                                                       \
    m_Font.LineStep = step;                                                                         \
  }                                                                                                 \
  int Class::GetWidth() const { return m_Font.Width; }                                              \
  int Class::GetHeight() const { return m_Font.Height; }                                            \
  void Class::TextOutA(int x, int y, const char* text) { TextRow(m_Font, x, y, text, half, full, kCoverage); } \
  void Class::WordOut(int x, int y, uint8_t lead, uint8_t trail) { WordAt(m_Font, x, y, lead, trail); } \
  int Class::GetFontHead() { return CheckHead(m_Font); }                                            \
  void Class::DrawWord(int x, int y, uint8_t lead, uint8_t trail, uint16_t colour) {               \
    DrawGlyph(m_Font, x, y, lead, trail, colour, kCoverage);                                               \
  }

#define VELMORA_DEFINE_FONT_ALPHA(Class, half, full)                                                 \
  void Class::TextOutAlpha(int x, int y, const char* text, int alpha) {                             \
    TextRow(m_Font, x, y, text, half, full, Blend{true, static_cast<uint32_t>(alpha)});             \
  }                                                                                                 \
  void Class::DrawWordAlpha(int x, int y, uint8_t lead, uint8_t trail, uint16_t colour, int alpha) { \
    DrawGlyph(m_Font, x, y, lead, trail, colour, Blend{true, static_cast<uint32_t>(alpha)});        \
  }

#define VELMORA_DEFINE_FONT_ERECT(Class, full) \
  int Class::TextOutErect(int x, int y, const char* text) { return TextColumns(m_Font, x, y, text, full); }

VELMORA_DEFINE_FONT(TFont12, 12, 96, 12, 7, 12)
VELMORA_DEFINE_FONT(TFont16, 16, 128, 16, 8, 16)
VELMORA_DEFINE_FONT(TFont20, 20, 160, 20, 10, 20)
VELMORA_DEFINE_FONT(TFont32, 32, 128, 32, 16, 32)
VELMORA_DEFINE_FONT_ALPHA(TFont16, 8, 16)
VELMORA_DEFINE_FONT_ALPHA(TFont32, 16, 32)
VELMORA_DEFINE_FONT_ERECT(TFont20, 20)
VELMORA_DEFINE_FONT_ERECT(TFont32, 32)
