// Blends into 16-bit pixels, the one way every drawer blends: a drawer writes a blend with Put
// or PutSpan, which tell the recorder that listens, if one does, what they saw and wrote. The
// arithmetic has no other public door: the wide forms (Over, DimPair, the lanes of
// pixellanes-inl.h) take an Unrecorded, which Wide() gives only while nothing listens, so a
// wide path always has Put beside it for the time a recorder listens; a recorder replays what
// it heard with its own Replay, over pixels of its own.
//
// Each module (the program, each shared library) has its own listening recorder: a library
// hands its blends on to the program through an interface of its own.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

namespace plat::pixel {

// Edge565, Edge555: d + (s - d) * level / 32 under the format's masks (level 0 to 32 and more).
// Alpha: (s * level + d * (32 - level)) / 32 under the pair mask mask.
// Shade: d * level / 32 under the pair mask mask.
// Dim: each channel * level / 32 under the low mask mask (0x07E0F81F or 0x03E0FC1F).
// Lighten: each channel c as min(c + light, cap) for the channels level's bits 24 to 26 name
//   (red, green, blue), the lights in level's bytes 0 to 2; mask 0xFFFF for 5-6-5 (caps 24, 48,
//   24), else 5-5-5 (caps 24).
enum class BlendKind : uint8_t { Edge565, Edge555, Alpha, Dim, Shade, Lighten };

struct Blend {
  BlendKind kind;
  uint16_t colour;  // the source: Edge, Alpha
  uint32_t level;
  uint32_t mask;
};

constexpr uint32_t kGreen565 = 0x07E0, kRedBlue565 = 0xF81F;
constexpr uint32_t kGreen555 = 0x03E0, kRedBlue555 = 0xFC1F;

constexpr Blend Edge565(uint16_t colour, uint32_t alpha) { return {BlendKind::Edge565, colour, alpha, 0}; }
constexpr Blend Edge555(uint16_t colour, uint32_t alpha) { return {BlendKind::Edge555, colour, alpha, 0}; }
constexpr Blend Alpha(uint16_t colour, uint32_t alpha, uint32_t pairMask) {
  return {BlendKind::Alpha, colour, alpha, pairMask};
}
constexpr Blend Shade(uint32_t k, uint32_t pairMask) { return {BlendKind::Shade, 0, k, pairMask}; }
constexpr Blend Dim(uint32_t k, uint32_t lowMask) { return {BlendKind::Dim, 0, k, lowMask}; }
constexpr Blend Lighten(uint8_t red, uint8_t green, uint8_t blue, bool r, bool g, bool b, bool is565) {
  return {BlendKind::Lighten, 0,
          uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16 | uint32_t{r} << 24 | uint32_t{g} << 25 |
              uint32_t{b} << 26,
          is565 ? 0xFFFFu : 0x7FFFu};
}

namespace detail {

// Pixels spread over 32 bits under a pair mask: green in the upper half, red and blue in the
// lower, each with room above it.
constexpr uint32_t Spread(uint32_t p, uint32_t m) { return ((p << 16) | p) & m; }
constexpr uint16_t Fold(uint32_t t) { return static_cast<uint16_t>((t >> 16) | t); }

template <uint32_t G, uint32_t RB>
constexpr uint16_t Edge(uint16_t s, uint16_t d, uint32_t a) {
  constexpr uint32_t m = (G << 16) | RB;
  const uint32_t ss = ((s & G) << 16) | (s & RB), dd = ((d & G) << 16) | (d & RB);
  return Fold((dd + (((ss - dd) * a) >> 5)) & m);
}
constexpr uint16_t Mix(uint16_t s, uint16_t d, uint32_t a, uint32_t m) {
  return Fold(((Spread(s, m) * a + Spread(d, m) * (32 - a)) >> 5) & m);
}
constexpr uint16_t Scale(uint16_t d, uint32_t k, uint32_t m) { return Fold(((Spread(d, m) * k) >> 5) & m); }

// Two pixels of one 32-bit word (the first in the low half), each channel times k / 32.
constexpr uint32_t DimWord(uint32_t w, uint32_t k, uint32_t lowMask) {
  const uint32_t highMask = (lowMask << 16) | (lowMask >> 16);
  return ((((w & lowMask) * k) >> 5) & lowMask) | ((((w & highMask) >> 5) * k) & highMask);
}

constexpr uint16_t Light(uint16_t p, uint32_t level, uint32_t formatWord) {
  const bool is565 = formatWord == 0xFFFF;
  const uint32_t rShift = is565 ? 11 : 10, gMask = is565 ? 63 : 31, gCap = is565 ? 48 : 24;
  uint32_t r = p >> rShift & 31, g = p >> 5 & gMask, b = p & 31;
  auto up = [](uint32_t c, uint32_t add, uint32_t cap) { return c + add < cap ? c + add : cap; };
  if (level >> 24 & 1) r = up(r, level & 0xFF, 24);
  if (level >> 25 & 1) g = up(g, level >> 8 & 0xFF, gCap);
  if (level >> 26 & 1) b = up(b, level >> 16 & 0xFF, 24);
  return static_cast<uint16_t>(r << rShift | g << 5 | b);
}

}  // namespace detail

class BlendRecorder;
template <class Pass, class Of>
void PutSpan(uint16_t* at, int n, Pass pass, Of of);

// Leave to blend without telling a recorder: held only while no recorder listens, or by Put
// and PutSpan, which tell it themselves, and by a recorder replaying what it heard.
class Unrecorded {
  Unrecorded() = default;
  friend std::optional<Unrecorded> Wide();
  friend class BlendRecorder;
  friend void Put(uint16_t* at, const Blend& b);
  friend void Put(void* at, const Blend& b);
  template <class Pass, class Of>
  friend void PutSpan(uint16_t* at, int n, Pass pass, Of of);
};

// What b writes over d, for a loop the compiler widens.
[[gnu::always_inline]] constexpr uint16_t Over(Unrecorded, const Blend& b, uint16_t d) {
  switch (b.kind) {
    case BlendKind::Edge565: return detail::Edge<kGreen565, kRedBlue565>(b.colour, d, b.level);
    case BlendKind::Edge555: return detail::Edge<kGreen555, kRedBlue555>(b.colour, d, b.level);
    case BlendKind::Alpha: return detail::Mix(b.colour, d, b.level, b.mask);
    case BlendKind::Dim: return static_cast<uint16_t>(detail::DimWord(d, b.level, b.mask));
    case BlendKind::Shade: return detail::Scale(d, b.level, b.mask);
    case BlendKind::Lighten: return detail::Light(d, b.level, b.mask);
  }
  return d;
}
// Two pixels of one 32-bit word dimmed by k / 32 under the low mask.
[[gnu::always_inline]] constexpr uint32_t DimPair(Unrecorded, uint32_t w, uint32_t k, uint32_t lowMask) {
  return detail::DimWord(w, k, lowMask);
}

// Hears every blend Put writes while it listens.
class BlendRecorder {
 public:
  virtual void Note(void* at, const Blend& blend, uint16_t seen, uint16_t out) = 0;
  // Blends were drawn some other way while it listened: what they drew cannot be replayed.
  virtual void Missed() = 0;

 protected:
  ~BlendRecorder() = default;
  // What a heard blend writes over the pixel d, for settling a picture from the blends heard.
  static constexpr uint16_t Replay(const Blend& b, uint16_t d) { return Over(Unrecorded{}, b, d); }
};

namespace detail {
[[gnu::visibility("hidden")]] inline BlendRecorder* g_recorder = nullptr;
}  // namespace detail

// Makes r (or nobody, for null) the one that listens; returns the one that listened before.
inline BlendRecorder* Listen(BlendRecorder* r) {
  BlendRecorder* was = detail::g_recorder;
  detail::g_recorder = r;
  return was;
}

// For a drawer that blends in code of its own (the 3D effects' renderer) as it starts: tells
// the listening recorder, if one listens, that it misses those blends.
inline void Unheard() {
  if (BlendRecorder* r = detail::g_recorder) r->Missed();
}

// Blends b into the pixel at at and tells the listening recorder.
[[gnu::always_inline]] inline void Put(uint16_t* at, const Blend& b) {
  const uint16_t seen = *at, out = Over(Unrecorded{}, b, seen);
  *at = out;
  if (BlendRecorder* r = detail::g_recorder) [[unlikely]]
    r->Note(at, b, seen, out);
}
// The same for a pixel that may lie at any byte.
[[gnu::always_inline]] inline void Put(void* at, const Blend& b) {
  uint16_t seen;
  std::memcpy(&seen, at, 2);
  const uint16_t out = Over(Unrecorded{}, b, seen);
  std::memcpy(at, &out, 2);
  if (BlendRecorder* r = detail::g_recorder) [[unlikely]]
    r->Note(at, b, seen, out);
}

// Leave for the wide forms, or nothing while a recorder listens (then each pixel goes through
// Put).
[[gnu::always_inline]] inline std::optional<Unrecorded> Wide() {
  if (detail::g_recorder) return std::nullopt;
  return Unrecorded{};
}

namespace detail {
template <class Pass, class Of>
[[gnu::noinline, gnu::cold]] void PutEach(uint16_t* at, int n, Pass pass, Of of) {
  for (int i = 0; i < n; ++i)
    if (pass(i)) Put(at + i, of(i));
}
}  // namespace detail

// Blends of(i) into at[i] for each i below n where pass(i): through Put while a recorder
// listens, else in a loop of its own that the compiler may widen.
template <class Pass, class Of>
[[gnu::always_inline]] inline void PutSpan(uint16_t* at, int n, Pass pass, Of of) {
  if (detail::g_recorder) [[unlikely]] {
    detail::PutEach(at, n, pass, of);
    return;
  }
  for (int i = 0; i < n; ++i)
    if (pass(i)) at[i] = Over(Unrecorded{}, of(i), at[i]);
}

}  // namespace plat::pixel
