/*
 * Draws Big5 text with a system font, one double-byte character at a time, by way of a small
 * surface. TextOut converts the whole string once and splits it into ASCII, which goes to the
 * bitmap font, and pairs, which go to DrawGdiWord. The shared m_bConverted tells DrawGdiWord that
 * a pair is converted already, and m_nWidth carries the measured width back for the advance.
 */
#include "engine/text/gdifont.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/text/bmpfonts.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/display/draw16.h"
#include "tessaly/tessaly.h"

qvFont12 gc_Font12;
qvFont16 gc_Font16;
qvFont20 gc_Font20;
qvFont32 gc_Font32;

int qvFontBase::InitFont() {
  m_nFont.reset();
  FontDesc desc;
  desc.height = -m_nSize;
  desc.charSet = kGb2312CharSet;
  desc.outPrecision = 3;
  desc.clipPrecision = 2;
  desc.quality = 2;
  desc.pitchAndFamily = 0x31;
  // Five bytes are the two characters and the literal's terminator.
  std::memcpy(desc.faceName, "\xCB\xCE\xCC\xE5", 5);  // 宋体 (SimSun) in GB2312
  m_nFont = CreateSystemFont(desc);
  if (!m_nFont) return 0;
  m_nWidth = m_nSize;
  m_nHeight = m_nSize;
  // The old surface goes as the new one takes its place.
  return DirectDraw::CreateSurface(m_lpSurface, m_nSize, m_nSize, 0);
}

void qvFontBase::Release() {
  m_nFont.reset();
  m_lpSurface.reset();
}

void qvFontBase::DrawGdiWord(int x, int y, uint8_t lead, uint8_t trail) {
  if (!m_lpSurface) {
    DebugLog("[ %s::DrawWord ] m_lpSurface == NULL\n", m_pClassName);
    return;
  }
  char word[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
  if (!m_bConverted) fnBig5ToGb(word);
  // Drawing writes just the lit pixels, so without clearing, the character before would show
  // through.
  DirectDraw::ClearSurface(m_lpSurface.get(), 0, nullptr);
  if (!m_nFont) {
    InitFont();
    if (!m_nFont) {
      DebugLog("[ %s::DrawWord ] m_nFont == 0\n", m_pClassName);
      return;
    }
    // A font without a surface to draw it in.
    if (!m_lpSurface) {
      DebugLog("[ %s::DrawWord ] m_lpSurface == NULL\n", m_pClassName);
      return;
    }
  }
  // A lost surface has no drawing context.
  if (m_lpSurface->lost) {
    DebugLog("[ %s::DrawWord ] m_lpSurface->GetDC(&hdc)\n", m_pClassName);
    return;
  }
  const std::string_view text(word);
  const TextSize size = m_nFont->Measure(text);
  m_nWidth = size.cx;
  m_nHeight = size.cy;
  m_nFont->Draw(*m_lpSurface, 0, 0, text, PackTextColor(m_dwColor, m_lpSurface->format));
  if (!plat::LockSurface(*m_lpSurface)) {
    DebugLog("[ %s::DrawWord ] m_lpSurface->Lock(0,&ddsd,0,NULL)\n", m_pClassName);
    return;
  }
  // The font may measure more than the surface holds.
  const int w = std::clamp(m_nWidth, 0, m_lpSurface->width);
  const int h = std::clamp(m_nHeight, 0, m_lpSurface->height);
  for (int j = 0; j < h; ++j) {
    const uint16_t* row = m_lpSurface->Row(j);
    for (int i = 0; i < w; ++i)
      if (row[i] != 0) PutPixel16(x + i, y + j, row[i]);
  }
}

void qvFontBase::DrawGdiText(int x, int y, const char* text, void (*ascii)(int x, int y, uint8_t c),
                             int asciiAdvance) {
  if (!text) return;
  char buf[256] = {};  // the last byte stays the terminator
  // The conversion works in place, so it is done on a copy and the caller's text stays as it was.
  std::strncpy(buf, text, sizeof(buf) - 1);
  fnBig5ToGb(buf);
  int offset = 0, lineY = y;
  for (size_t i = 0; buf[i] != 0;) {
    const uint8_t c = static_cast<uint8_t>(buf[i]);
    if (fnIsASCII(&buf[i])) {
      if (c >= 33 && c <= 127) ascii(x + offset, lineY, c);
      i += 1;
      offset += asciiAdvance;
    } else {
      const uint8_t next = static_cast<uint8_t>(buf[i + 1]);
      m_bConverted = 1;
      DrawGdiWord(x + offset, lineY, c, next);
      m_bConverted = 0;
      // Going on by two bytes would step over the terminator.
      if (next == 0) break;
      i += 2;
      offset += m_nWidth;
    }
    // Tested after drawing, so a character may reach past the limit. With m_nLineWidth 160, ten
    // characters 16 wide fill a line and the eleventh starts the next. Callers must set the width
    // first: at its initial 0 the line restarts after each character.
    if (offset >= m_nLineWidth) {
      lineY += m_nLineStep;
      offset = 0;
    }
  }
}

void qvFont16::TextOut(int x, int y, const char* text) {
  // The advance of 8 is half the font's size, so two ASCII characters take the room of one
  // 16-pixel Chinese character.
  DrawGdiText(x, y, text, [](int ax, int ay, uint8_t c) { gc_BmpFont16.WordOut(ax, ay, kFontAsciiLead, c); }, 8);
}

void qvFont20::TextOut(int x, int y, const char* text) {
  DrawGdiText(x, y, text, [](int ax, int ay, uint8_t c) { gc_BmpFont20.WordOut(ax, ay, kFontAsciiLead, c); }, 10);
}

void qvFont20::WordOut(int x, int y, uint8_t first, uint8_t second) {
  char word[3] = {static_cast<char>(first), static_cast<char>(second), 0};
  fnBig5ToGb(word);
  if (fnIsASCII(word)) {
    gc_BmpFont20.WordOut(x, y, first, second);
    return;
  }
  m_bConverted = 1;
  DrawGdiWord(x, y, static_cast<uint8_t>(word[0]), static_cast<uint8_t>(word[1]));
  // Back to 0, or a later DrawWord would take its Big5 pair for GB2312.
  m_bConverted = 0;
}
