/*
 * Finds a font file through fontconfig, opens it with FreeType, decodes Big5 or CP936 bytes with
 * iconv, and measures or draws the result on 16-bit surfaces. MeasureText and DrawText decode
 * first, then hold g_ftMutex while they walk the code points with the same cached glyphs and
 * advances, so the measured width agrees with the distance the pen travels. Functions ending in
 * Locked expect the mutex to be held already. It is not recursive, so calling RenderGlyph or
 * another locking entry point from one of them would deadlock.
 */
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/bytes.h"
#include "platform/text.h"

namespace plat {
namespace {

struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

std::mutex g_ftMutex;  // FreeType's library object is not thread-safe; also guards the glyph caches

// Lives to the end of the process: fonts held by static objects are closed after every
// function-local static is gone.
FT_Library Library() {
  static auto* lib = new std::unique_ptr<FT_LibraryRec_, LibraryDeleter>([] {
    FT_Library l = nullptr;
    // A failed start is kept as null for the rest of the process, so each later OpenTextFont
    // returns null without trying again.
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }());
  return lib->get();
}

// The font file of the best face of the language for the name, when it covers 中 and the
// language's form of 國.
bool FindFace(std::string_view face, FaceLanguage language, std::string& file, int& index) {
  const bool traditional = language == FaceLanguage::Traditional;
  if (!FcInit()) return false;
  std::unique_ptr<FcPattern, PatternDeleter> pat(FcPatternCreate());
  if (!pat) return false;
  std::string name(face);
  // With an empty name no family is asked for, and the language and the scalable flag steer the
  // match.
  if (!name.empty()) FcPatternAddString(pat.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddString(pat.get(), FC_LANG, reinterpret_cast<const FcChar8*>(traditional ? "zh-tw" : "zh-cn"));
  FcPatternAddBool(pat.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
  FcDefaultSubstitute(pat.get());
  FcResult result = FcResultNoMatch;
  // Fontconfig answers with the nearest font even when the family is not installed, so a match
  // proves little; the character checks below are what reject a face without the needed Chinese
  // glyphs.
  std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(nullptr, pat.get(), &result));
  if (!match || result != FcResultMatch) return false;
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
  if (!FcCharSetHasChar(cs, 0x4E2D) || !FcCharSetHasChar(cs, traditional ? 0x570B : 0x56FD)) return false;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch || !path) return false;
  // The path belongs to the match pattern, which is destroyed on return, so it is copied out here.
  file = reinterpret_cast<const char*>(path);
  index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  return true;
}

}  // namespace

// An open face with its size, style and glyph cache. The cache is mutable because drawing with a
// const font fills it, and g_ftMutex must be held for that. Glyphs sit behind unique_ptr, so their
// addresses survive a rehash of the map.
class TextFont {
 public:
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face;
  int pixelHeight = 0;
  bool bold = false;
  bool italic = false;
  // Rendered glyphs by code point and kind (code point * 2 + monochrome); null: no glyph.
  mutable std::unordered_map<uint64_t, std::unique_ptr<Glyph>> cache;
};

namespace {

// RenderGlyph with g_ftMutex held.
bool RenderLocked(const TextFont& font, char32_t codePoint, bool monochrome, Glyph& out) {
  FT_Face face = font.face.get();
  FT_UInt gi = FT_Get_Char_Index(face, codePoint);
  if (gi == 0) return false;
  FT_Int32 flags = monochrome ? (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) : FT_LOAD_DEFAULT;
  // Outlines are tried first because emboldening and the italic shear work on them; a glyph that
  // fails to load that way gets a second try with embedded bitmaps allowed.
  if (FT_Load_Glyph(face, gi, flags | FT_LOAD_NO_BITMAP) != 0 && FT_Load_Glyph(face, gi, flags) != 0) return false;
  if (font.bold) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 672 (10.5 pixels) gives
  // 704 >> 6 = 11.
  out.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < out.width; ++x) {
      uint8_t v;
      // Mono bitmaps pack eight pixels to a byte, leftmost in the high bit: x = 10 reads byte 1
      // with mask 0x20. Both kinds end up as one byte per pixel, without the row padding.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else v = row[x];
      out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] = v;
    }
  }
  return true;
}

// Renders on the first request only. A failure is stored as null, so a character the face lacks is
// not looked up in FreeType again. The kind is the key's low bit: 'A' (65) uses key 130 for grey
// and 131 for monochrome.
const Glyph* CachedLocked(const TextFont& font, char32_t codePoint, bool monochrome) {
  const uint64_t key = uint64_t{codePoint} * 2 + (monochrome ? 1 : 0);
  auto it = font.cache.find(key);
  if (it == font.cache.end()) {
    auto g = std::make_unique<Glyph>();
    if (!RenderLocked(font, codePoint, monochrome, *g)) g.reset();
    it = font.cache.emplace(key, std::move(g)).first;
  }
  return it->second.get();
}

// The pen advance of a character: its glyph's, or the blank's of a character the face lacks.
int AdvanceOf(const TextFont& font, char32_t c, const Glyph* g) {
  if (g) return g->advance;
  // At 16 pixels an ASCII character or U+FFFD takes 8 and any other takes 16. U+FFFD is narrow
  // because DecodeText emits one for each single bad byte.
  return (c < 0x80 || c == U'\uFFFD') ? font.pixelHeight / 2 : font.pixelHeight;
}

// The face's design ascent and descent scaled to the pixel size and rounded once, as a cell's
// ascent and height are given; the hinted metrics round each up and make the cell a pixel taller.
int ScaledLocked(const TextFont& font, long units, long hinted) {
  const FT_Face face = font.face.get();
  if (face->units_per_EM == 0) return static_cast<int>((hinted + 32) >> 6);
  // Doubling both sides adds half a unit before the division: 880 units of 1000 at 16 pixels is
  // 14.08, computed as 29160 / 2000 = 14.
  return static_cast<int>((units * font.pixelHeight * 2 + face->units_per_EM) / (2 * face->units_per_EM));
}
int AscenderLocked(const TextFont& font) {
  return ScaledLocked(font, font.face->ascender, font.face->size->metrics.ascender);
}
int CellHeightLocked(const TextFont& font) {
  const FT_Size_Metrics& m = font.face->size->metrics;
  // Descenders are normally negative, so the subtraction adds the part below the baseline. The sum
  // is scaled once, not as two rounded halves.
  return ScaledLocked(font, font.face->ascender - font.face->descender, m.ascender - m.descender);
}

}  // namespace

// Closing a face changes the shared library object, hence the lock. Glyph pointers handed out by
// CachedGlyph die with the font.
void TextFontDeleter::operator()(TextFont* f) const {
  std::lock_guard<std::mutex> lock(g_ftMutex);
  delete f;
}

TextFontPtr OpenTextFont(std::string_view faceUtf8, int pixelHeight, bool bold, bool italic, FaceLanguage language) {
  if (pixelHeight <= 0) return nullptr;
  std::string file;
  int index = 0;
  if (!FindFace(faceUtf8, language, file, index)) return nullptr;
  std::lock_guard<std::mutex> lock(g_ftMutex);
  FT_Library lib = Library();
  if (!lib) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.c_str(), index, &face) != 0) return nullptr;
  // Declared after the lock, so a failure below closes the face while the mutex is still held.
  std::unique_ptr<FT_FaceRec_, FaceDeleter> owned(face);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return nullptr;
  if (italic) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
    // The transform stays on the face and applies to every later glyph load; a point 16 pixels
    // above the baseline moves about 3.4 to the right.
    FT_Set_Transform(face, &shear, nullptr);
  }
  TextFontPtr font(new TextFont);
  font->face = std::move(owned);
  font->pixelHeight = pixelHeight;
  font->bold = bold;
  font->italic = italic;
  return font;
}

std::string TextFontFamily(const TextFont& font) {
  return font.face && font.face->family_name ? std::string(font.face->family_name) : std::string();
}

bool RenderGlyph(const TextFont& font, char32_t codePoint, bool monochrome, Glyph& out) {
  std::lock_guard<std::mutex> lock(g_ftMutex);
  return RenderLocked(font, codePoint, monochrome, out);
}

// The pointer stays valid after the lock is released, until the font is deleted, since entries are
// not removed from the cache. Null means there is no glyph.
const Glyph* CachedGlyph(const TextFont& font, char32_t codePoint, bool monochrome) {
  std::lock_guard<std::mutex> lock(g_ftMutex);
  return CachedLocked(font, codePoint, monochrome);
}

int TextFontAscender(const TextFont& font) {
  std::lock_guard<std::mutex> lock(g_ftMutex);
  return AscenderLocked(font);
}

std::u32string DecodeText(std::string_view bytes, CodePage page) {
  std::u32string out;
  iconv_t cd = iconv_open("UTF-32LE", page == CodePage::Big5 ? "BIG5" : "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    // One character at a time, so a bad sequence costs only its first byte.
    size_t take = (static_cast<unsigned char>(bytes[pos]) >= 0x80 && pos + 1 < bytes.size()) ? 2 : 1;
    char in[2];
    std::memcpy(in, bytes.data() + pos, take);
    char buf[8];
    char* ip = in;
    size_t il = take;
    char* op = buf;
    size_t ol = sizeof(buf);
    // Returns the converter to its initial state, so a failed character cannot affect the next
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    // A lead byte cut off at the end of the text also lands here. In CP936, D6 D0 gives 中, while
    // D6 20 gives U+FFFD and then a space, because only D6 is skipped.
    if (r == static_cast<size_t>(-1) || il != 0 || op - buf < 4) {
      out.push_back(U'\uFFFD');
      pos += 1;
      continue;
    }
    const uint32_t cp = Le32(reinterpret_cast<const uint8_t*>(buf));
    out.push_back(static_cast<char32_t>(cp));
    pos += take;
  }
  iconv_close(cd);
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // 中 (U+4E2D) becomes E4 B8 AD.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TextExtent MeasureText(const TextFont& font, std::string_view bytes, CodePage page) {
  const std::u32string text = DecodeText(bytes, page);
  std::lock_guard<std::mutex> lock(g_ftMutex);
  TextExtent e;
  e.height = CellHeightLocked(font);
  for (char32_t c : text) e.width += AdvanceOf(font, c, CachedLocked(font, c, true));
  return e;
}

bool DrawText(Surface& dst, int x, int y, const TextFont& font, std::string_view bytes, CodePage page,
              uint16_t pixel) {
  if (dst.lost) return false;
  const std::u32string text = DecodeText(bytes, page);
  std::lock_guard<std::mutex> lock(g_ftMutex);
  // The caller's y is the top of the text cell, whereas glyph tops are measured up from the
  // baseline.
  const int baseline = y + AscenderLocked(font);
  int pen = x;
  for (char32_t c : text) {
    const Glyph* g = CachedLocked(font, c, true);
    if (g) {
      const int left = pen + g->left, top = baseline - g->top;
      // Clips the glyph to the surface: with left = -3 and width 10 the columns 3 to 9 are drawn.
      // A glyph wholly outside gives an empty range, yet the pen still advances below.
      const int gx0 = std::max(0, -left), gx1 = std::min(g->width, dst.width - left);
      const int gy0 = std::max(0, -top), gy1 = std::min(g->height, dst.height - top);
      for (int gy = gy0; gy < gy1; ++gy) {
        const uint8_t* cov = g->coverage.data() + static_cast<size_t>(gy) * static_cast<size_t>(g->width);
        uint16_t* row = dst.Row(top + gy);
        for (int gx = gx0; gx < gx1; ++gx)
          if (cov[gx]) row[left + gx] = pixel;
      }
    }
    pen += AdvanceOf(font, c, g);
  }
  return true;
}

}  // namespace plat
