// One keyed row: every source pixel but the key colour goes to the destination. Every pixel is
// written (the old one where the key is) so that the loop compiles to blends at each level.
// Textual include, once per instruction-set level (surface.cpp); no include guard.

void KeyedRow(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
  for (int i = 0; i < n; ++i) d[i] = s[i] != key ? s[i] : d[i];
}
