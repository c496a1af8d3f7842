// The blends of one drawing, logged pixel by pixel: while a TBlendLog lives it is the recorder
// that listens to plat::pixel::Put (platform/pixelblend.h), the one way anything blends into a
// 16-bit pixel (the sprite edges, global alpha and shadows, the translucent runs, the dim, the
// lights), and it takes in the font library's glyph blends, which that library's own Put hands
// it through Font_LogBlends. A blend writes what it writes unlogged and notes its colour,
// level, the pixel it saw and the pixel it wrote. Blending the same steps again over another
// pixel replays them (ApplyBlend), so a caller finds what a pixel settles on when it is drawn
// over and over without drawing again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixelblend.h"

using BlendKind = plat::pixel::BlendKind;

struct BlendStep {
  uint32_t at;    // bytes from the watched buffer's first pixel
  uint32_t mask;  // Alpha, Shade: the pair mask; Dim: the low mask; Lighten: the format word
  uint16_t colour, seen, out;
  BlendKind kind;
  uint32_t level;
};

class TBlendLog final : public plat::pixel::BlendRecorder {
 public:
  // Watches bytes [pixels, pixels + bytes), its steps kept in room (emptied first), whose
  // capacity a caller that logs every so often hands back through TakeSteps.
  TBlendLog(const uint16_t* pixels, uint32_t bytes, std::vector<BlendStep>&& room = {});
  ~TBlendLog();
  TBlendLog(const TBlendLog&) = delete;
  TBlendLog& operator=(const TBlendLog&) = delete;

  void Note(void* at, const plat::pixel::Blend& blend, uint16_t seen, uint16_t out) override {
    if (m_dwFontCount) TakeFontSteps();
    Add(at, blend, seen, out);
  }
  // Every step so far, the fonts' with them in the order they came.
  const std::vector<BlendStep>& Steps();
  // The same, moved out: the log keeps no more steps.
  std::vector<BlendStep> TakeSteps();
  void Missed() override { m_bLost = true; }
  // Whether some steps were lost: more of the fonts' at once than the log holds, or blends drawn
  // without Put (the 3D effects' renderer).
  bool Lost() const { return m_bLost; }

 private:
  friend uint16_t ApplyBlend(const BlendStep& step, uint16_t d);
  void TakeFontSteps();
  void Add(const void* at, const plat::pixel::Blend& b, uint16_t seen, uint16_t out) {
    const uint8_t* p = static_cast<const uint8_t*>(at);
    if (p < m_pFirst || p >= m_pFirst + m_dwBytes) return;
    m_Steps.push_back(BlendStep{uint32_t(p - m_pFirst), b.mask, b.colour, seen, out, b.kind, b.level});
  }

  const uint8_t* m_pFirst;
  uint32_t m_dwBytes;
  std::vector<BlendStep> m_Steps;
  TBlendLog* m_pWas;
  plat::pixel::BlendRecorder* m_pWasListening;
  uint32_t m_dwFontCount = 0;
  bool m_bLost = false;
};

// The pixel the step writes over d.
inline uint16_t ApplyBlend(const BlendStep& s, uint16_t d) {
  return TBlendLog::Replay(plat::pixel::Blend{s.kind, s.colour, s.level, s.mask}, d);
}

// The living log, or null.
TBlendLog* ActiveBlendLog();

// One blend of colour at level over *at under the pair mask mask, for a drawer that blends a
// pixel of its own.
inline void BlendPixel(uint16_t* at, uint16_t colour, uint32_t level, uint32_t mask) {
  plat::pixel::Put(at, plat::pixel::Alpha(colour, level, mask));
}
