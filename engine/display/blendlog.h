// The blends of one drawing, logged pixel by pixel: while a TBlendLog lives, every blend into
// the buffer it watches (the sprite edges, global alpha and shadows, the translucent runs, the
// dim, the fonts' glyph edges)
// writes what the scalar blend writes and notes its colour, level, the pixel it saw and the
// pixel it wrote. Blending the same steps again over another pixel replays them (ApplyBlend), so
// a caller finds what a pixel settles on when it is drawn over and over without drawing again.
#pragma once

#include <cstdint>
#include <vector>

enum class BlendKind : uint8_t { Edge565, Edge555, Alpha, Dim, Shade };

struct BlendStep {
  uint32_t at;    // bytes from the watched buffer's first pixel
  uint32_t mask;  // Alpha, Shade: the pair mask; Dim: the low mask
  uint16_t colour, seen, out;
  BlendKind kind;
  uint32_t level;
};

// The pixel the step writes over d.
uint16_t ApplyBlend(const BlendStep& step, uint16_t d);

// Two pixels of one 32-bit word (the first in the low half), each channel times k / 32.
inline uint32_t DimWord(uint32_t w, uint32_t k, uint32_t lowMask, uint32_t highMask) {
  return ((((w & lowMask) * k) >> 5) & lowMask) | ((((w & highMask) >> 5) * k) & highMask);
}
// The dim's high mask for its low mask.
inline uint32_t DimHighMask(uint32_t lowMask) { return (lowMask << 16) | (lowMask >> 16); }

class TBlendLog {
 public:
  // Watches bytes [pixels, pixels + bytes).
  TBlendLog(const uint16_t* pixels, uint32_t bytes);
  ~TBlendLog();
  TBlendLog(const TBlendLog&) = delete;
  TBlendLog& operator=(const TBlendLog&) = delete;

  void Add(const uint16_t* at, BlendKind kind, uint16_t colour, uint32_t level, uint32_t mask, uint16_t seen,
           uint16_t out);
  // Every step so far, the fonts' with them in the order they came.
  const std::vector<BlendStep>& Steps();
  // Whether some of the fonts' steps were lost (more of them at once than the log holds).
  bool Lost() const { return m_bLost; }

 private:
  void TakeFontSteps();

  const uint8_t* m_pFirst;
  uint32_t m_dwBytes;
  std::vector<BlendStep> m_Steps;
  TBlendLog* m_pWas;
  uint32_t m_dwFontCount = 0;
  bool m_bLost = false;
};

// The living log, or null.
TBlendLog* ActiveBlendLog();

// One blend of colour at level over *at, for a drawer that blends a pixel of its own (an Alpha
// step under the pair mask mask), logged as the blitters' are.
void BlendPixel(uint16_t* at, uint16_t colour, uint32_t level, uint32_t mask);
