// The run decoder, the painters and the members of one instruction set, written once:
// blitcore.cpp includes this file once per level, inside that level's namespace and target
// region, with GAME_BLIT_BYTES the width of the level's vector registers (16, 32 or 64). No
// include guard, on purpose.
//
// The painters work a span a register of pixels at a time: the depth test gives a mask per
// register (from one load of the depth row where the column table runs on by one, else from the
// table entry by entry), and the pixels are written as d = (s & m) | (d & ~m); a register that
// passes whole is stored as it is and one that fails whole is not looked up at all (AVX-512
// stores under the mask instead, which costs what a plain store does). A span whose depth is
// in front of every value is a plain copy, one behind every value draws nothing.

constexpr int kBytes = GAME_BLIT_BYTES;
constexpr int kN = kBytes / 2;  // pixels per register
typedef uint16_t V __attribute__((vector_size(kBytes)));
typedef uint8_t VB __attribute__((vector_size(kBytes)));

#include "platform/pixellanes-inl.h"

#if GAME_BLIT_BYTES == 64
typedef uint32_t Mask;  // one bit per pixel
inline Mask Lanes(int count) { return count >= 32 ? ~0u : (1u << count) - 1; }
#else
typedef V Mask;  // 0xFFFF per passing pixel
#endif

// ---- registers ----

// count (below kCap, at most 32) elements of type T from s to d in at most five fixed-size
// moves, so that no call to the library's memcpy splits the loop.
template <int kCap, class T>
[[gnu::always_inline]] inline void CopyFew(T* d, const T* s, int count) {
  int k = 0;
  if constexpr (kCap > 16)
    if (count & 16) std::memcpy(d + k, s + k, 16 * sizeof(T)), k += 16;
  if constexpr (kCap > 8)
    if (count & 8) std::memcpy(d + k, s + k, 8 * sizeof(T)), k += 8;
  if constexpr (kCap > 4)
    if (count & 4) std::memcpy(d + k, s + k, 4 * sizeof(T)), k += 4;
  if (count & 2) std::memcpy(d + k, s + k, 2 * sizeof(T)), k += 2;
  if (count & 1) std::memcpy(d + k, s + k, sizeof(T));
}

[[gnu::always_inline]] inline V Splat(uint16_t x) { return V{} + x; }

[[gnu::always_inline]] inline V Iota() {
  V v;
  for (int k = 0; k < kN; ++k) v[k] = uint16_t(k);
  return v;
}

// The first count (1 to kN) words at p; the rest 0. Nothing past them is read.
[[gnu::always_inline]] inline V LoadPart(const uint16_t* p, int count) {
#if GAME_BLIT_BYTES == 64
  return reinterpret_cast<V>(_mm512_maskz_loadu_epi16(Lanes(count), p));
#else
  V v = {};
  if (count == kN)
    std::memcpy(&v, p, sizeof v);
  else
    CopyFew<kN>(reinterpret_cast<uint16_t*>(&v), p, count);
  return v;
#endif
}

// The first count words of v to d.
[[gnu::always_inline]] inline void StorePart(uint16_t* d, V v, int count) {
#if GAME_BLIT_BYTES == 64
  _mm512_mask_storeu_epi16(d, Lanes(count), reinterpret_cast<__m512i>(v));
#else
  if (count == kN)
    std::memcpy(d, &v, sizeof v);
  else
    CopyFew<kN>(d, reinterpret_cast<const uint16_t*>(&v), count);
#endif
}

#if GAME_BLIT_BYTES == 64
[[gnu::always_inline]] inline Mask LessEqual(V a, V b) {
  return _mm512_cmple_epu16_mask(reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b));
}
[[gnu::always_inline]] inline bool None(Mask m) { return m == 0; }
[[gnu::always_inline]] inline bool AnyLane(V lanes) {
  return _mm512_test_epi16_mask(reinterpret_cast<__m512i>(lanes), reinterpret_cast<__m512i>(lanes)) != 0;
}
[[gnu::always_inline]] inline bool All(Mask m, int count) { return m == Lanes(count); }
[[gnu::always_inline]] inline V Select(Mask m, V s, V d) {
  return reinterpret_cast<V>(_mm512_mask_mov_epi16(reinterpret_cast<__m512i>(d), m, reinterpret_cast<__m512i>(s)));
}
// Lanes below count where a and b are equal.
[[gnu::always_inline]] inline Mask Equal(V a, V b, int count) {
  return _mm512_cmpeq_epi16_mask(reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b)) & Lanes(count);
}
// s to the pixels of m among the first count.
[[gnu::always_inline]] inline void StoreWhere(uint16_t* d, Mask m, V s, int count) {
  _mm512_mask_storeu_epi16(d, m & Lanes(count), reinterpret_cast<__m512i>(s));
}
#else
[[gnu::always_inline]] inline Mask LessEqual(V a, V b) { return reinterpret_cast<V>(a <= b); }
// One bit per byte of the lanes' top bits.
[[gnu::always_inline]] inline uint64_t ByteBits(V m) {
#if GAME_BLIT_BYTES == 32
  return uint32_t(_mm256_movemask_epi8(reinterpret_cast<__m256i>(m)));
#elif defined(__SSE2__)
  return uint32_t(_mm_movemask_epi8(reinterpret_cast<__m128i>(m)));
#else
  uint64_t bits = 0;
  for (int k = 0; k < kN; ++k)
    if (m[k] & 0x8000) bits |= uint64_t{3} << (2 * k);
  return bits;
#endif
}
[[gnu::always_inline]] inline uint64_t PixelBits(int count) {
  return count >= 32 ? ~uint64_t{0} : (uint64_t{1} << (2 * count)) - 1;
}
[[gnu::always_inline]] inline bool None(Mask m) { return ByteBits(m) == 0; }
[[gnu::always_inline]] inline bool AnyLane(V lanes) { return ByteBits(lanes) != 0; }
[[gnu::always_inline]] inline bool All(Mask m, int count) {
  return (ByteBits(m) & PixelBits(count)) == PixelBits(count);
}
[[gnu::always_inline]] inline V Select(Mask m, V s, V d) { return (s & m) | (d & ~m); }
[[gnu::always_inline]] inline Mask Equal(V a, V b, int count) {
  const V lanes = reinterpret_cast<V>(Iota() < Splat(uint16_t(count)));
  return reinterpret_cast<V>(a == b) & lanes;
}
[[gnu::always_inline]] inline void StoreWhere(uint16_t* d, Mask m, V s, int count) {
  StorePart(d, Select(m, s, LoadPart(d, count)), count);
}
#endif

// ---- the depth test of one register ----

// Where the test of a span stands: z >= value passes, value 0..65535.
struct DepthSpan {
  const uint16_t* columns;  // at the span's first pixel
  const uint16_t* values;   // the depth row
  const uint16_t* direct;   // the span's values one after the other, or null
  uint16_t z;               // the depth, when it is inside 0..65534
};

// Pass mask of the count (1 to kN) pixels from column i on. Column tables that run on by one
// (all of them but at the turn of a scrolled buffer) read the row at once.
[[gnu::always_inline]] inline Mask PassMask(const DepthSpan& s, int i, int count) {
  // Values <= z among the first count lanes.
  auto passing = [&](const uint16_t* values) {
    const Mask m = LessEqual(LoadPart(values, count), Splat(s.z));
#if GAME_BLIT_BYTES == 64
    return m & Lanes(count);
#else
    return m & reinterpret_cast<V>(Iota() < Splat(uint16_t(count)));
#endif
  };
  if (s.direct) return passing(s.direct + i);
  const uint16_t* cols = s.columns + i;
  const uint16_t c0 = cols[0];
  if (c0 <= 65535 - (kN - 1)) {
    const V c = LoadPart(cols, count);
    if (All(Equal(c, Splat(c0) + Iota(), count), count)) return passing(s.values + c0);
  }
#if GAME_BLIT_BYTES == 64
  Mask m = 0;
  for (int k = 0; k < count; ++k) m |= Mask{s.z >= s.values[cols[k]]} << k;
  return m;
#else
  V m = {};
  for (int k = 0; k < count; ++k) m[k] = s.z >= s.values[cols[k]] ? 0xFFFF : 0;
  return m;
#endif
}

// ---- palette lookups ----

// The palette as the lookups read it: on AVX-512 all 256 entries in eight registers (entries past
// the count 0; the indices were checked against it).
struct Lookup {
  const uint16_t* colours;
#if GAME_BLIT_BYTES == 64
  __m512i t[8];
#endif
  explicit Lookup(const Palette16& p) : colours(p.colours) {
#if GAME_BLIT_BYTES == 64
    const uint32_t n = p.colours ? p.count : 0;
    for (uint32_t k = 0; k < 8; ++k) {
      const uint32_t first = 32 * k, have = n > first ? n - first : 0;
      t[k] = _mm512_maskz_loadu_epi16(have >= 32 ? ~0u : (1u << have) - 1, p.colours + first);
    }
#endif
  }
  // The colours of count (1 to kN) indices.
  [[gnu::always_inline]] V Colours(const uint8_t* idx, int count) const {
#if GAME_BLIT_BYTES == 64
    return Of(reinterpret_cast<V>(_mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(Lanes(count), idx))));
#else
    // Four lookups to a 64-bit word, the words to the register.
    uint64_t w[kN / 4] = {};
    if (count == kN) {
      for (int q = 0; q < kN / 4; ++q) {
        const uint8_t* p = idx + 4 * q;
        w[q] = uint64_t{colours[p[0]]} | uint64_t{colours[p[1]]} << 16 | uint64_t{colours[p[2]]} << 32 |
               uint64_t{colours[p[3]]} << 48;
      }
    } else {
      for (int k = 0; k < count; ++k) w[k / 4] |= uint64_t{colours[idx[k]]} << (16 * (k % 4));
    }
    V v;
    std::memcpy(&v, w, sizeof v);
    return v;
#endif
  }
  // The colours of count indices straight to d: four lookups a 64-bit store.
  [[gnu::always_inline]] void CopyTo(uint16_t* d, const uint8_t* idx, int count) const {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
      const uint64_t w = uint64_t{colours[idx[i]]} | uint64_t{colours[idx[i + 1]]} << 16 |
                         uint64_t{colours[idx[i + 2]]} << 32 | uint64_t{colours[idx[i + 3]]} << 48;
      std::memcpy(d + i, &w, sizeof w);
    }
    for (; i < count; ++i) d[i] = colours[idx[i]];
  }
  // The colours of the indices in the lanes (0 to 255; lanes past a span hold 0).
  [[gnu::always_inline]] V Of(V indices) const {
#if GAME_BLIT_BYTES == 64
    const __m512i i = reinterpret_cast<__m512i>(indices);
    // Each permute reads 64 entries by the index's low six bits; bits 6 and 7 pick among them.
    const __m512i a = _mm512_permutex2var_epi16(t[0], i, t[1]), b = _mm512_permutex2var_epi16(t[2], i, t[3]);
    const __m512i c = _mm512_permutex2var_epi16(t[4], i, t[5]), d = _mm512_permutex2var_epi16(t[6], i, t[7]);
    const __mmask32 b6 = _mm512_test_epi16_mask(i, _mm512_set1_epi16(64));
    const __mmask32 b7 = _mm512_test_epi16_mask(i, _mm512_set1_epi16(128));
    const __m512i low = _mm512_mask_mov_epi16(a, b6, b), high = _mm512_mask_mov_epi16(c, b6, d);
    return reinterpret_cast<V>(_mm512_mask_mov_epi16(low, b7, high));
#else
    V v;
    for (int k = 0; k < kN; ++k) v[k] = colours[indices[k]];
    return v;
#endif
  }
};

// Every index of a span below the palette's count (the palette is never read past its end).
inline bool InRange(const uint8_t* idx, int n, uint32_t count) {
#if GAME_BLIT_BYTES == 16
  return IndicesInRange(idx, n, count);
#else
  if (count >= 256) return true;
  if (count == 0) return n <= 0;
#if GAME_BLIT_BYTES == 64
  const __m512i limit = _mm512_set1_epi8(char(count));
  uint64_t bad = 0;
  for (int i = 0; i < n; i += 64) {
    const uint64_t lanes = n - i >= 64 ? ~uint64_t{0} : ~uint64_t{0} >> (64 - (n - i));
    bad |= _mm512_mask_cmpge_epu8_mask(lanes, _mm512_maskz_loadu_epi8(lanes, idx + i), limit);
  }
  return bad == 0;
#else
  // Whole registers, the last one overlapping the one before; short spans eight bytes a word.
  if (n < kBytes) return IndicesInRange(idx, n, count);
  VB bad = {}, b;
  const VB limit = VB{} + uint8_t(count);
  for (int i = 0; i + kBytes <= n; i += kBytes) {
    std::memcpy(&b, idx + i, sizeof b);
    bad |= reinterpret_cast<VB>(b >= limit);
  }
  std::memcpy(&b, idx + n - kBytes, sizeof b);
  bad |= reinterpret_cast<VB>(b >= limit);
  return _mm256_movemask_epi8(reinterpret_cast<__m256i>(bad)) == 0;
#endif
#endif
}

// ---- blends of whole registers ----

// A blend level with the screen's pair mask, and whether its blends run per channel in 16-bit
// lanes: only with the two formats' masks and levels up to 32, where no channel reaches into the
// next one of the spread forms.
struct Level {
  Level(uint32_t level, uint32_t pairMask)
      : level(level),
        mask(pairMask),
        lanes((pairMask == 0x07E0F81F || pairMask == 0x03E07C1F) && level <= 32),
        is565(pairMask == 0x07E0F81F) {}
  uint32_t level, mask;
  bool lanes, is565;
};

// Edge pixels gathered across rows and blended a register at a time: a frame's edge runs are
// short (a pixel or two at each end of a row), too short for a register of their own, and a
// frame never covers a pixel twice, so their blends may wait until a register is full or the
// frame ends.
struct EdgeBatch {
  uint16_t* at[kN] = {};    // the pixel each pair goes to
  uint16_t pairs[kN] = {};  // {alpha, index}, alpha in the low byte
  int count = 0;
  bool wait = true;  // false where rows of the target overlap: each span is blended at once

  // Blends the gathered pixels with the format's edge blend: in lanes where every alpha is at most 32,
  // one by one otherwise.
  template <uint32_t G, uint32_t RB>
  [[gnu::always_inline]] void Flush(const Lookup& lookup) {
    if (count == 0) return;
    for (int k = count; k < kN; ++k) pairs[k] = 0;
    uint16_t present[kN] = {};
    for (int k = 0; k < count; ++k) present[k] = *at[k];
    V w, old;
    std::memcpy(&w, pairs, sizeof w);
    std::memcpy(&old, present, sizeof old);
    const auto wide = plat::pixel::Wide();
    if (!wide || AnyLane(reinterpret_cast<V>((w & 0xFF) > 32))) {
      for (int k = 0; k < count; ++k) plat::pixel::Put(at[k], EdgeOf<G>(lookup.colours[w[k] >> 8], w[k] & 0xFF));
    } else {
      const V out = EdgeLanes(*wide, lookup.Of(w >> 8), old, w & 0xFF, G == kGreen565);
      uint16_t blended[kN];
      std::memcpy(blended, &out, sizeof out);
      for (int k = 0; k < count; ++k) *at[k] = blended[k];
    }
    count = 0;
  }
  // The n pairs of a span, to pixels d on: false (nothing of the span drawn) when an index is
  // at or past the palette's count.
  template <uint32_t G, uint32_t RB>
  [[gnu::always_inline]] bool Add(uint16_t* d, const uint8_t* p, int n, const Lookup& lookup, uint32_t colours) {
    if (count + n >= kN && !EdgeIndicesInRange(p, n, colours)) return false;
    const int before = count;
    uint32_t top = 0;
    for (int i = 0; i < n; ++i) {
      top |= p[2 * i + 1] >= colours;
      at[count] = d + i;
      std::memcpy(&pairs[count], p + 2 * i, 2);
      if (++count == kN) Flush<G, RB>(lookup);
    }
    if (top) count = before;  // only where no flush came between
    return !top;
  }
  // One pair that passed the check.
  template <uint32_t G, uint32_t RB>
  [[gnu::always_inline]] void AddOne(uint16_t* d, const uint8_t* p, const Lookup& lookup) {
    at[count] = d;
    std::memcpy(&pairs[count], p, 2);
    if (++count == kN) Flush<G, RB>(lookup);
  }
};

// Edge pixels wait for a register only where it is wide enough to pay for the gathering; the
// narrower levels blend them where they are.
constexpr bool kBatchEdges = kN >= 32;

// Whether a frame's edge blends may wait: rows of the target do not overlap.
inline bool RowsApart(const Target& t) { return t.pitch >= 0 && int64_t{t.pitch} >= 2 * int64_t{t.right}; }

// ---- span loops ----

// The depth test of a span: nothing passes below depth 0 and everything from 65535 on.
enum class Test { None, All, Some };

struct DepthRow {
  DepthRow(const Depth& d, int32_t width) : depth(d), width(width) {}
  // The screen columns [x0, x1) a frame covers: where the table runs on by one over them, the
  // value of column sx is the row's element sx + shift.
  void Columns(int64_t x0, int64_t x1) {
    const uint16_t* c = depth.columns + x0;
    const uint16_t c0 = c[0];
    const int n = static_cast<int>(x1 - x0);
    straight = n <= 65536 - int{c0};
    for (int i = 0; straight && i < n; i += kN) {
      const int count = n - i < kN ? n - i : kN;
      straight = All(Equal(LoadPart(c + i, count), Splat(uint16_t(c0 + i)) + Iota(), count), count);
    }
    shift = int64_t{c0} - x0;
  }
  void Row(int64_t sy) { values = depth.values + int64_t{depth.rows[sy]} * width; }
  uint16_t Value(int64_t sx) const { return straight ? values[sx + shift] : values[depth.columns[sx]]; }
  void Ahead(int64_t sy, int64_t sx) {
    const uint16_t* v = depth.values + int64_t{depth.rows[sy]} * width + depth.columns[sx];
    __builtin_prefetch(v);
    __builtin_prefetch(v + 32);
    __builtin_prefetch(v + 64);
  }
  bool Passes(int64_t sx) const { return depth.depth >= static_cast<int32_t>(Value(sx)); }
  Test Kind() const { return depth.depth < 0 ? Test::None : depth.depth >= 65535 ? Test::All : Test::Some; }
  DepthSpan Span(int64_t sx) const {
    return {depth.columns + sx, values, straight ? values + (sx + shift) : nullptr, uint16_t(depth.depth)};
  }
  // The pass mask of count pixels from sx + i whatever the kind.
  [[gnu::always_inline]] Mask PassesAt(Test kind, const DepthSpan& span, int i, int count) const {
#if GAME_BLIT_BYTES == 64
    if (kind != Test::Some) return kind == Test::All ? Lanes(count) : 0;
#else
    if (kind != Test::Some) return kind == Test::All ? reinterpret_cast<V>(Iota() < Splat(uint16_t(count))) : V{};
#endif
    return PassMask(span, i, count);
  }
  Depth depth;
  int32_t width;
  const uint16_t* values = nullptr;
  bool straight = false;
  int64_t shift = 0;
};

// Writes source(i, count, d) over the whole span.
template <bool kReadsTarget, class Source>
[[gnu::always_inline]] inline void PlainSpan(uint16_t* d, int n, Source source) {
  for (int i = 0; i < n; i += kN) {
    const int count = n - i < kN ? n - i : kN;
    StorePart(d + i, source(i, count, kReadsTarget ? LoadPart(d + i, count) : V{}), count);
  }
}

// Writes source(i, count, d) over the span where the depth test passes, a register at a time:
// source gives the new pixels of count (1 to kN) pixels from i, d their present ones (read
// only when the source blends).
// plain(i, count) writes count pixels from i that pass whole, where it can do so without the
// register.
template <bool kReadsTarget, class Source, class Plain>
[[gnu::always_inline]] inline void TestedSpan(uint16_t* d, int n, const DepthRow& depth, int64_t sx, Source source,
                                              Plain plain) {
  const Test kind = depth.Kind();
  if (kind == Test::None) return;
  if (kind == Test::All) {
    plain(0, n);
    return;
  }
  const DepthSpan span = depth.Span(sx);
  for (int i = 0; i < n; i += kN) {
    const int count = n - i < kN ? n - i : kN;
    const Mask m = PassMask(span, i, count);
#if GAME_BLIT_BYTES == 64
    // A masked store costs what a plain one does: no branch on the mask to mispredict.
    StoreWhere(d + i, m, source(i, count, kReadsTarget ? LoadPart(d + i, count) : V{}), count);
    continue;
#endif
    if (None(m)) continue;
    if constexpr (kReadsTarget) {
      const V old = LoadPart(d + i, count);
      const V s = source(i, count, old);
      StorePart(d + i, All(m, count) ? s : Select(m, s, old), count);
    } else if (All(m, count)) {
      plain(i, count);
    } else {
      StoreWhere(d + i, m, source(i, count, V{}), count);
    }
  }
}

template <bool kReadsTarget, class Source>
[[gnu::always_inline]] inline void TestedSpan(uint16_t* d, int n, const DepthRow& depth, int64_t sx, Source source) {
  TestedSpan<kReadsTarget>(d, n, depth, sx, source, [&](int i, int count) {
    PlainSpan<kReadsTarget>(d + i, count, [&](int j, int c, V old) { return source(i + j, c, old); });
  });
}

// ---- the run decoder ----

// One row's runs from q (advanced past them). Spans that fall inside frame columns [c0, c1) go
// to the painter with their screen column (ox + frame column); with Draw false the row is only
// walked. False when the row is damaged or a painter refuses its span: drawing stops.
//
// Painters: Index(sx, indexBytes, n) for opaque pixels, Edge(sx, pairBytes, n) for edge pixels,
// Shade(sx, n) for shadow pixels; each returns false to stop.
// With Whole the row is not clipped (c0 is 0 and c1 the width).
template <Runs K, bool Draw, bool Whole, class P>
[[gnu::always_inline]] inline bool DecodeRow(const uint8_t*& q, const uint8_t* end, int32_t w, int32_t c0, int32_t c1,
                                             int64_t ox, P& painter) {
  int32_t c = 0;
  // The visible part of the run [c, c + n) as (screen column, pixels before it, count); false
  // when none of it is visible.
  auto visible = [&](uint32_t n, int64_t& sx, int32_t& skip, int& len) {
    if constexpr (Whole) {
      sx = ox + c, skip = 0, len = static_cast<int>(n);
      return n != 0;
    }
    const int32_t a = std::max(c, c0), b = std::min(c + static_cast<int32_t>(n), c1);
    sx = ox + a, skip = a - c, len = b - a;
    return a < b;
  };
  int64_t sx;
  int32_t skip;
  int len;
  while (c < w) {
    const uint32_t room = static_cast<uint32_t>(w - c);
    if constexpr (K == Runs::Alpha) {
      if (end - q < 2) return false;
      const uint32_t h = plat::Le16(q);
      q += 2;
      const uint32_t n = h & 0x3FFF;
      if (h & 0x8000) {
        if (n > room) return false;
      } else if (h & 0x4000) {
        if (n > room || 2 * size_t{n} > static_cast<size_t>(end - q)) return false;
        if (Draw && visible(n, sx, skip, len) && !painter.Edge(sx, q + 2 * skip, len)) return false;
        q += 2 * n;
      } else {
        if (n > room || n > static_cast<size_t>(end - q)) return false;
        if (Draw && visible(n, sx, skip, len) && !painter.Index(sx, q + skip, len)) return false;
        q += n;
      }
      c += static_cast<int32_t>(n);
    } else {
      if (q >= end) return false;
      const uint32_t ctl = *q++;
      const uint32_t n = ctl & 0x7F;
      if (n > room) return false;
      if (ctl < 128) {
        if constexpr (K == Runs::Byte) {
          if (n > static_cast<size_t>(end - q)) return false;
          if (Draw && visible(n, sx, skip, len) && !painter.Index(sx, q + skip, len)) return false;
          q += n;
        } else {
          if (Draw && visible(n, sx, skip, len) && !painter.Shade(sx, len)) return false;
        }
      }
      c += static_cast<int32_t>(n);
    }
  }
  return true;
}

// Draws the frame with its top-left at screen (ox, oy), clipped to the target. The painter's
// Row(sy) is called before the spans of each visible row.
template <Runs K, class P>
inline void Decode(const Frame& f, int64_t ox, int64_t oy, const Target& t, P& painter) {
  const int64_t c0 = std::max<int64_t>(0, t.left - ox), c1 = std::min<int64_t>(f.width, t.right - ox);
  const int64_t r0 = std::max<int64_t>(0, t.top - oy), r1 = std::min<int64_t>(f.height, t.bottom - oy);
  if (c0 >= c1 || r0 >= r1) return;
  const uint8_t* q = f.runs;
  // Rows above the clip: each takes at least one control, so the data bounds this walk.
  for (int64_t r = 0; r < r0; ++r)
    if (!DecodeRow<K, false, false>(q, f.end, f.width, 0, 0, 0, painter)) return;
  painter.Columns(ox + c0, ox + c1);
  const bool whole = c0 == 0 && c1 == f.width;
  for (int64_t r = r0; r < r1; ++r) {
    if (r + 4 < r1) painter.Ahead(oy + r + 4, ox + c0);
    painter.Row(oy + r);
    const bool sound = whole ? DecodeRow<K, true, true>(q, f.end, f.width, 0, f.width, ox, painter)
                             : DecodeRow<K, true, false>(q, f.end, f.width, static_cast<int32_t>(c0),
                                                         static_cast<int32_t>(c1), ox, painter);
    if (!sound) return;
  }
}

// The frame's header, drawn at (x, y) or, for the members that add them, at (x + dx, y + dy).
template <Runs K, class P>
inline void Draw(const Context& c, int x, int y, SpriteFrame frame, bool offset, P& painter) {
  Frame f;
  if (!ParseFrame(frame, f)) return;
  const int64_t ox = int64_t{x} + (offset ? f.dx : 0), oy = int64_t{y} + (offset ? f.dy : 0);
  Decode<K>(f, ox, oy, c.target, painter);
  painter.Finish();
}

// ---- painters ----

// Base of the painters that write the target: the current row.
struct RowPainter {
  explicit RowPainter(const Target& t) : pixels(t.pixels), pitch(t.pitch) {}
  void Row(int64_t sy) { row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + sy * pitch); }
  uint16_t* At(int64_t sx) const { return row + sx; }
  bool Index(int64_t, const uint8_t*, int) { return true; }
  bool Edge(int64_t, const uint8_t*, int) { return true; }
  bool Shade(int64_t, int) { return true; }
  void Ahead(int64_t, int64_t) {}
  void Columns(int64_t, int64_t) {}
  void Finish() {}
  uint16_t* pixels;
  int32_t pitch;
  uint16_t* row = nullptr;
};

// Opaque pixels through the palette, untested.
struct CopyPainter : RowPainter {
  CopyPainter(const Target& t, Palette16 p) : RowPainter(t), pal(Checked(p)), lookup(pal) {}
  bool Index(int64_t sx, const uint8_t* idx, int n) {
    if (!InRange(idx, n, pal.count)) return false;
    uint16_t* d = At(sx);
#if GAME_BLIT_BYTES == 64
    const Lookup& l = lookup;
    PlainSpan<false>(d, n, [&](int i, int count, V) { return l.Colours(idx + i, count); });
#else
    lookup.CopyTo(d, idx, n);
#endif
    return true;
  }
  Palette16 pal;
  Lookup lookup;
};

// Opaque pixels through the palette where the depth test passes.
struct DepthCopyPainter : CopyPainter {
  DepthCopyPainter(const Context& c, const Depth& d, Palette16 p) : CopyPainter(c.target, p), depth(d, c.screenWidth) {}
  void Ahead(int64_t sy, int64_t sx) { depth.Ahead(sy, sx); }
  void Columns(int64_t x0, int64_t x1) { depth.Columns(x0, x1); }
  void Row(int64_t sy) {
    RowPainter::Row(sy);
    depth.Row(sy);
  }
  bool Index(int64_t sx, const uint8_t* idx, int n) {
    if (!InRange(idx, n, pal.count)) return false;
    const Lookup& l = lookup;
    uint16_t* d = At(sx);
    auto colours = [&](int i, int count, V) { return l.Colours(idx + i, count); };
#if GAME_BLIT_BYTES == 64
    TestedSpan<false>(d, n, depth, sx, colours);
#else
    TestedSpan<false>(d, n, depth, sx, colours, [&](int i, int count) { l.CopyTo(d + i, idx + i, count); });
#endif
    return true;
  }
  DepthRow depth;
};

// Opaque pixels blended with the global alpha level; with Tested, only where the test passes.
template <bool Tested>
struct AlphaPainter : CopyPainter {
  AlphaPainter(const Context& c, const Depth* d, Palette16 p)
      : CopyPainter(c.target, p), depth(d ? *d : Depth{}, c.screenWidth), alpha(c.alpha, c.pairMask) {}
  void Row(int64_t sy) {
    RowPainter::Row(sy);
    if constexpr (Tested) depth.Row(sy);
  }
  void Columns(int64_t x0, int64_t x1) {
    if constexpr (Tested) depth.Columns(x0, x1);
  }
  bool Index(int64_t sx, const uint8_t* idx, int n) {
    if (!InRange(idx, n, pal.count)) return false;
    uint16_t* d = At(sx);
    const auto wide = plat::pixel::Wide();
    if (!wide || !alpha.lanes) {
      plat::pixel::PutSpan(
          d, n, [&](int i) { return !Tested || depth.Passes(sx + i); },
          [&](int i) { return plat::pixel::Alpha(pal.colours[idx[i]], alpha.level, alpha.mask); });
      return true;
    }
    const Lookup& l = lookup;
    const uint16_t a = uint16_t(alpha.level);
    const bool f565 = alpha.is565;
    const plat::pixel::Unrecorded u = *wide;
    auto mix = [&](int i, int count, V old) { return MixLanes(u, l.Colours(idx + i, count), old, a, f565); };
    if constexpr (Tested)
      TestedSpan<true>(d, n, depth, sx, mix);
    else
      PlainSpan<true>(d, n, mix);
    return true;
  }
  DepthRow depth;
  Level alpha;
};

// Opaque pixels through the palette where the depth test passes; alpha-run edge pixels in the
// outline colour, untested, when it is not 0.
struct OutlineDepthPainter : DepthCopyPainter {
  OutlineDepthPainter(const Context& c, const Depth& d, Palette16 p, uint16_t outline)
      : DepthCopyPainter(c, d, p), outline(outline) {}
  bool Edge(int64_t sx, const uint8_t*, int n) {
    if (outline) std::fill_n(At(sx), n, outline);
    return true;
  }
  uint16_t outline;
};

// Every covered pixel in one colour where the depth test passes; hidden edge pixels in the
// hidden colour when it is not 0. Index bytes are not read.
struct ColorPainter : RowPainter {
  ColorPainter(const Context& c, const Depth& d, uint16_t colour, uint16_t hidden)
      : RowPainter(c.target), depth(d, c.screenWidth), colour(colour), hidden(hidden) {}
  void Row(int64_t sy) {
    RowPainter::Row(sy);
    depth.Row(sy);
  }
  void Ahead(int64_t sy, int64_t sx) { depth.Ahead(sy, sx); }
  void Columns(int64_t x0, int64_t x1) { depth.Columns(x0, x1); }
  bool Index(int64_t sx, const uint8_t*, int n) {
    const V s = Splat(colour);
    TestedSpan<false>(At(sx), n, depth, sx, [s](int, int, V) { return s; });
    return true;
  }
  bool Edge(int64_t sx, const uint8_t*, int n) {
    uint16_t* d = At(sx);
    const Test kind = depth.Kind();
    const DepthSpan span = depth.Span(sx);
    const V s = Splat(colour), h = Splat(hidden);
    for (int i = 0; i < n; i += kN) {
      const int count = n - i < kN ? n - i : kN;
      const Mask m = depth.PassesAt(kind, span, i, count);
      const V old = LoadPart(d + i, count);
      StorePart(d + i, Select(m, s, hidden ? h : old), count);
    }
    return true;
  }
  DepthRow depth;
  uint16_t colour, hidden;
};

struct ShadowPainter : RowPainter {
  using RowPainter::RowPainter;
  bool Shade(int64_t sx, int n) {
    std::memset(At(sx), 0, size_t(n) * 2);
    return true;
  }
};

struct ShadowDepthPainter : RowPainter {
  ShadowDepthPainter(const Context& c, const Depth& d)
      : RowPainter(c.target), depth(d, c.screenWidth), shade(c.shadow, c.pairMask) {}
  void Row(int64_t sy) {
    RowPainter::Row(sy);
    depth.Row(sy);
  }
  void Ahead(int64_t sy, int64_t sx) { depth.Ahead(sy, sx); }
  void Columns(int64_t x0, int64_t x1) { depth.Columns(x0, x1); }
  bool Shade(int64_t sx, int n) {
    uint16_t* d = At(sx);
    const auto wide = plat::pixel::Wide();
    if (!wide || !shade.lanes) {
      plat::pixel::PutSpan(
          d, n, [&](int i) { return depth.Passes(sx + i); },
          [&](int) { return plat::pixel::Shade(shade.level, shade.mask); });
      return true;
    }
    const uint16_t k = uint16_t(shade.level);
    const bool f565 = shade.is565;
    const plat::pixel::Unrecorded u = *wide;
    TestedSpan<true>(d, n, depth, sx, [u, k, f565](int, int, V old) { return ScaleLanes(u, old, k, f565); });
    return true;
  }
  DepthRow depth;
  Level shade;
};

// The alpha-run members of one format: opaque through the palette, edge pixels blended with
// the format's masks.
template <uint32_t G, uint32_t RB>
struct AlphaRunsPainter : CopyPainter {
  AlphaRunsPainter(const Target& t, Palette16 p) : CopyPainter(t, p) { edges.wait = kBatchEdges && RowsApart(t); }
  bool Edge(int64_t sx, const uint8_t* pairs, int n) {
    auto each = [&](int i) { return EdgeOf<G>(pal.colours[pairs[2 * i + 1]], pairs[2 * i]); };
    if constexpr (!kBatchEdges) {
      if (!EdgeIndicesInRange(pairs, n, pal.count)) return false;
      plat::pixel::PutSpan(
          At(sx), n, [](int) { return true; }, each);
      return true;
    }
    if (!plat::pixel::Wide()) {
      if (!EdgeIndicesInRange(pairs, n, pal.count)) return false;
      Finish();
      plat::pixel::PutSpan(
          At(sx), n, [](int) { return true; }, each);
      return true;
    }
    if (!edges.Add<G, RB>(At(sx), pairs, n, lookup, pal.count)) return false;
    if (!edges.wait) Finish();
    return true;
  }
  void Finish() { edges.Flush<G, RB>(lookup); }
  EdgeBatch edges;
};

// The same where the depth test passes; hidden edge pixels in the hidden colour when it is not 0.
template <uint32_t G, uint32_t RB>
struct AlphaRunsDepthPainter : DepthCopyPainter {
  AlphaRunsDepthPainter(const Context& c, const Depth& d, Palette16 p, uint16_t hidden)
      : DepthCopyPainter(c, d, p), hidden(hidden) {
    edges.wait = kBatchEdges && RowsApart(c.target);
  }
  bool Edge(int64_t sx, const uint8_t* pairs, int n) {
    if (!EdgeIndicesInRange(pairs, n, pal.count)) return false;
    uint16_t* d = At(sx);
    const int32_t z = depth.depth.depth;
    auto passes = [&](int i) { return z >= static_cast<int32_t>(depth.Value(sx + i)); };
    if constexpr (!kBatchEdges) {
      plat::pixel::PutSpan(d, n, passes, [&](int i) { return EdgeOf<G>(pal.colours[pairs[2 * i + 1]], pairs[2 * i]); });
      if (hidden)
        for (int i = 0; i < n; ++i)
          if (!passes(i)) d[i] = hidden;
      return true;
    }
    const auto wide = plat::pixel::Wide();
    const bool batch = kBatchEdges && wide;
    if (!batch) Finish();
    for (int i = 0; i < n; ++i) {
      const bool passes = z >= static_cast<int32_t>(depth.Value(sx + i));
      if (passes && batch) {
        edges.AddOne<G, RB>(d + i, pairs + 2 * i, lookup);
      } else if (passes) {
        const plat::pixel::Blend b = EdgeOf<G>(pal.colours[pairs[2 * i + 1]], pairs[2 * i]);
        if (wide)
          d[i] = plat::pixel::Over(*wide, b, d[i]);
        else
          plat::pixel::Put(d + i, b);
      } else if (hidden) {
        d[i] = hidden;
      }
    }
    if (!edges.wait) Finish();
    return true;
  }
  void Finish() { edges.Flush<G, RB>(lookup); }
  EdgeBatch edges;
  uint16_t hidden;
};

// ---- the members ----

void Sprite(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  CopyPainter p(c.target, palette);
  Draw<Runs::Byte>(c, x, y, frame, false, p);
}

void SpriteAlpha(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  AlphaPainter<false> p(c, nullptr, palette);
  Draw<Runs::Byte>(c, x, y, frame, true, p);
}

void SpriteDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette) {
  if (!HasDepth(depth)) return;
  DepthCopyPainter p(c, depth, palette);
  Draw<Runs::Byte>(c, x, y, frame, false, p);
}

void SpriteDepthColor(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, uint16_t colour) {
  if (!HasDepth(depth)) return;
  ColorPainter p(c, depth, colour, 0);
  Draw<Runs::Byte>(c, x, y, frame, false, p);
}

void Shadow(const Context& c, int x, int y, SpriteFrame frame) {
  ShadowPainter p(c.target);
  Draw<Runs::Shadow>(c, x, y, frame, true, p);
}

void ShadowDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth) {
  if (!HasDepth(depth)) return;
  ShadowDepthPainter p(c, depth);
  Draw<Runs::Shadow>(c, x, y, frame, true, p);
}

template <uint32_t G, uint32_t RB>
void AlphaRuns(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  AlphaRunsPainter<G, RB> p(c.target, palette);
  Draw<Runs::Alpha>(c, x, y, frame, false, p);
}

template <uint32_t G, uint32_t RB>
void AlphaRunsDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                    uint16_t hidden) {
  if (!HasDepth(depth)) return;
  AlphaRunsDepthPainter<G, RB> p(c, depth, palette, hidden);
  Draw<Runs::Alpha>(c, x, y, frame, false, p);
}

void AlphaRunsDepthColor(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, uint16_t colour,
                         uint16_t hidden) {
  if (!HasDepth(depth)) return;
  ColorPainter p(c, depth, colour, hidden);
  Draw<Runs::Alpha>(c, x, y, frame, false, p);
}

void AlphaRunsDepthOutline(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                           uint16_t outline) {
  if (!HasDepth(depth)) return;
  OutlineDepthPainter p(c, depth, palette, outline);
  Draw<Runs::Alpha>(c, x, y, frame, false, p);
}

void AlphaRunsDepthAlpha(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette) {
  if (!HasDepth(depth)) return;
  AlphaPainter<true> p(c, &depth, palette);
  Draw<Runs::Alpha>(c, x, y, frame, true, p);
}

constexpr Members kMembers = {
    Sprite,
    SpriteAlpha,
    SpriteDepth,
    SpriteDepthColor,
    Shadow,
    ShadowDepth,
    AlphaRuns<kGreen565, kRedBlue565>,
    AlphaRuns<kGreen555, kRedBlue555>,
    AlphaRunsDepth<kGreen565, kRedBlue565>,
    AlphaRunsDepth<kGreen555, kRedBlue555>,
    AlphaRunsDepthColor,
    AlphaRunsDepthOutline,
    AlphaRunsDepthAlpha,
};
