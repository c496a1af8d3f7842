// The blends of platform/pixelblend.h a register of pixels at a time, for the wide paths of one
// instruction set: included inside that set's namespace and target region after the includer
// has defined kBytes (the register's bytes) and V (kBytes / 2 lanes of uint16_t). No include
// guard, on purpose. Each takes the Unrecorded that only plat::pixel::Wide() gives, so a
// register is never blended while a recorder listens; each lane equals what Replay gives for
// the same blend (5-6-5 and 5-5-5 masks, levels up to 32).

// Each channel c of d as floor(c * k / 32), 5-5-5's top bit cleared (a Shade blend).
[[gnu::always_inline]] inline V ScaleLanes(plat::pixel::Unrecorded, V d, uint16_t k, bool is565) {
  const V b = ((d & 31) * k) >> 5;
  const V g = is565 ? ((((d >> 5) & 63) * k) >> 5) << 5 : ((((d >> 5) & 31) * k) >> 5) << 5;
  const V r = is565 ? (((d >> 11) * k) >> 5) << 11 : ((((d >> 10) & 31) * k) >> 5) << 10;
  return r | g | b;
}

// Each channel as floor((s * a + d * (32 - a)) / 32), 5-5-5's top bit cleared (an Alpha blend).
[[gnu::always_inline]] inline V MixLanes(plat::pixel::Unrecorded, V s, V d, uint16_t a, bool is565) {
  const uint16_t e = uint16_t(32 - a);
  const V b = ((s & 31) * a + (d & 31) * e) >> 5;
  const uint16_t gm = is565 ? 63 : 31, rs = is565 ? 11 : 10;
  const V g = (((s >> 5) & gm) * a + ((d >> 5) & gm) * e) >> 5;
  const V r = (((s >> rs) & 31) * a + ((d >> rs) & 31) * e) >> 5;
  return (r << rs) | (g << 5) | b;
}

// Each channel as d + floor(a * (s - d) / 32), a 0 to 32 per lane; 5-5-5's red keeps the top
// bit, as the edge blend's mask does (an Edge blend).
[[gnu::always_inline]] inline V EdgeLanes(plat::pixel::Unrecorded, V s, V d, V a, bool is565) {
  typedef int16_t VS __attribute__((vector_size(kBytes)));
  const VS sa = reinterpret_cast<VS>(a);
  auto blend = [sa](V sc, V dc) {
    const VS ds = reinterpret_cast<VS>(dc);
    return reinterpret_cast<V>(ds + ((sa * (reinterpret_cast<VS>(sc) - ds)) >> 5));
  };
  const V b = blend(s & 31, d & 31);
  if (is565) return (blend(s >> 11, d >> 11) << 11) | (blend((s >> 5) & 63, (d >> 5) & 63) << 5) | b;
  return (blend(s >> 10, d >> 10) << 10) | (blend((s >> 5) & 31, (d >> 5) & 31) << 5) | b;
}
