/*
 * Records blends through a stack of logs: each one saves the log and listener before it and
 * restores them when it dies, so logs must end in reverse order of creation. Glyph blends collect
 * in one shared array and are moved into the active log before another step or another log
 * follows, which keeps the steps in drawing order.
 */
#include "engine/display/blendlog.h"

#include <utility>

#include "velmora/font.h"

namespace {
TBlendLog* g_Log = nullptr;
}  // namespace

namespace {

// The fonts' glyph edges, noted by the font library between two steps of the log's own.
constexpr uint32_t kFontSteps = 1u << 16;
std::vector<FontBlend> g_FontSteps(kFontSteps);

}  // namespace

TBlendLog::TBlendLog(const uint16_t* pixels, uint32_t bytes, std::vector<BlendStep>&& room)
    : m_pFirst(reinterpret_cast<const uint8_t*>(pixels)),
      m_dwBytes(pixels ? bytes : 0),
      m_Steps(std::move(room)),
      m_pWas(g_Log) {
  m_Steps.clear();
  // The outer log empties the shared array first, or the inner log's glyphs would overwrite its
  // steps.
  if (m_pWas) m_pWas->TakeFontSteps();
  g_Log = this;
  m_pWasListening = plat::pixel::Listen(this);
  Font_LogBlends(g_FontSteps.data(), kFontSteps, &m_dwFontCount);
}

TBlendLog::~TBlendLog() {
  // Must come before the font library is pointed at another counter.
  TakeFontSteps();
  g_Log = m_pWas;
  plat::pixel::Listen(m_pWasListening);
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
    Add(f.at, plat::pixel::Alpha(f.colour, f.level, f.mask), f.seen, f.out);
  }
}

const std::vector<BlendStep>& TBlendLog::Steps() {
  TakeFontSteps();
  return m_Steps;
}

std::vector<BlendStep> TBlendLog::TakeSteps() {
  TakeFontSteps();
  return std::move(m_Steps);
}

TBlendLog* ActiveBlendLog() { return g_Log; }
