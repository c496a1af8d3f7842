// The synthesis's 32-point transform, written once: mp3_synth.cpp includes this file once per
// instruction set, inside that set's namespace and target region. No include guard, on purpose.

// Lee's decomposition: an N-point transform is the N/2-point transforms of the folded sums and
// of the scaled differences, whose outputs interleave (even outputs from the sums, odd ones as
// adjacent pairs from the differences). Done level by level in place, for one slot (float) or
// a register of slots at once (one slot per lane).
template <class T, int N>
inline void Fold(const T* in, T* out, const float* c) {
  for (int b = 0; b < 32; b += N) {
    const T* y = in + b;
    T* o = out + b;
    for (int k = 0; k < N / 2; ++k) {
      const T a = y[k], z = y[N - 1 - k];
      o[k] = a + z;
      o[N / 2 + k] = (a - z) * c[k];
    }
  }
}

template <class T, int N>
inline void Interleave(const T* in, T* out) {
  for (int b = 0; b < 32; b += N) {
    const T* y = in + b;
    T* o = out + b;
    for (int m = 0; m < N / 2 - 1; ++m) {
      o[2 * m] = y[m];
      o[2 * m + 1] = y[N / 2 + m] + y[N / 2 + m + 1];
    }
    o[N - 2] = y[N / 2 - 1];
    o[N - 1] = y[N - 1];
  }
}

template <class T>
inline void Dct(const T* x, T* out) {
  T a[32], b[32];
  Fold<T, 32>(x, a, g_synth.c32);
  Fold<T, 16>(a, b, g_synth.c16);
  Fold<T, 8>(b, a, g_synth.c8);
  Fold<T, 4>(a, b, g_synth.c4);
  Fold<T, 2>(b, a, g_synth.c2);
  Interleave<T, 4>(a, b);
  Interleave<T, 8>(b, a);
  Interleave<T, 16>(a, b);
  Interleave<T, 32>(b, out);
}

