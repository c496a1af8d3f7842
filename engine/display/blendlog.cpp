#include "engine/display/blendlog.h"

#include "engine/display/blitcore.h"
#include "velmora/font.h"

namespace {
TBlendLog* g_Log = nullptr;
}  // namespace

uint16_t ApplyBlend(const BlendStep& s, uint16_t d) {
  switch (s.kind) {
    case BlendKind::Edge565:
      return blitcore::EdgeBlend<blitcore::kGreen565, blitcore::kRedBlue565>(s.colour, d, s.level);
    case BlendKind::Edge555:
      return blitcore::EdgeBlend<blitcore::kGreen555, blitcore::kRedBlue555>(s.colour, d, s.level);
    case BlendKind::Alpha: return blitcore::AlphaBlend(s.colour, d, s.level, s.mask);
    case BlendKind::Dim: return static_cast<uint16_t>(DimWord(d, s.level, s.mask, DimHighMask(s.mask)));
    case BlendKind::Shade: return blitcore::ShadeBlend(d, s.level, s.mask);
  }
  return d;
}

namespace {

// The fonts' glyph edges, noted by the font library between two steps of the log's own.
constexpr uint32_t kFontSteps = 1u << 16;
std::vector<FontBlend> g_FontSteps(kFontSteps);

}  // namespace

TBlendLog::TBlendLog(const uint16_t* pixels, uint32_t bytes)
    : m_pFirst(reinterpret_cast<const uint8_t*>(pixels)), m_dwBytes(pixels ? bytes : 0), m_pWas(g_Log) {
  if (m_pWas) m_pWas->TakeFontSteps();
  g_Log = this;
  Font_LogBlends(g_FontSteps.data(), kFontSteps, &m_dwFontCount);
}

TBlendLog::~TBlendLog() {
  TakeFontSteps();
  g_Log = m_pWas;
  if (m_pWas)
    Font_LogBlends(g_FontSteps.data(), kFontSteps, &m_pWas->m_dwFontCount);
  else
    Font_LogBlends(nullptr, 0, nullptr);
}

void TBlendLog::TakeFontSteps() {
  if (m_dwFontCount > kFontSteps) m_bLost = true;
  const uint32_t n = m_dwFontCount < kFontSteps ? m_dwFontCount : kFontSteps;
  m_dwFontCount = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const FontBlend& f = g_FontSteps[i];
    const uint8_t* p = static_cast<const uint8_t*>(f.at);
    if (p < m_pFirst || p >= m_pFirst + m_dwBytes) continue;
    m_Steps.push_back(BlendStep{uint32_t(p - m_pFirst), f.mask, f.colour, f.seen, f.out,
                                BlendKind::Alpha, f.level});
  }
}

const std::vector<BlendStep>& TBlendLog::Steps() {
  TakeFontSteps();
  return m_Steps;
}

void TBlendLog::Add(const uint16_t* at, BlendKind kind, uint16_t colour, uint32_t level, uint32_t mask, uint16_t seen,
                    uint16_t out) {
  TakeFontSteps();
  const uint8_t* p = reinterpret_cast<const uint8_t*>(at);
  if (p < m_pFirst || p >= m_pFirst + m_dwBytes) return;
  m_Steps.push_back(BlendStep{uint32_t(p - m_pFirst), mask, colour, seen, out, kind, level});
}

TBlendLog* ActiveBlendLog() { return g_Log; }

void BlendPixel(uint16_t* at, uint16_t colour, uint32_t level, uint32_t mask) {
  const uint16_t seen = *at;
  *at = blitcore::AlphaBlend(colour, seen, level, mask);
  if (g_Log) g_Log->Add(at, BlendKind::Alpha, colour, level, mask, seen, *at);
}
