// Run-length frames of every kind through every blitter and the outline, onto an exactly sized
// screen, depth buffer and palette, from an exactly sized copy of the frame: any read or write
// outside them is reported.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/display/blitcore.h"

namespace {

// Splits the input into a short prefix and a frame body. The prefix picks the blitter, position,
// clip, depth and palette size, and what is left becomes the frame's bytes. The buffers are built
// afresh for each input and handed to a single blitter call, so nothing drawn by one input is seen
// by the next.
constexpr int W = 48, H = 40;

// Little-endian, moving p and n together. Once the input runs out the missing high bytes stay
// zero: 34 12 gives 0x1234, a lone 34 gives 0x34.
uint32_t Take(const uint8_t*& p, size_t& n, int bytes) {
  uint32_t v = 0;
  for (int k = 0; k < bytes && n; ++k, --n) v |= uint32_t(*p++) << (8 * k);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* p = data;
  size_t n = size;
  const uint32_t member = Take(p, n, 1) % 15;
  const uint32_t flags = Take(p, n, 1);
  // The remainder keeps its sign, so positions run from -95 to 95 and a frame can start beyond any
  // edge.
  const int x = int16_t(Take(p, n, 2)) % 96, y = int16_t(Take(p, n, 2)) % 96;
  const uint32_t colours = Take(p, n, 1) + 1;
  const uint32_t clip = Take(p, n, 2);
  const int32_t depth = int16_t(Take(p, n, 2));

  // Most inputs get a sane small header so that the runs are reached; some keep their own.
  std::vector<uint8_t> frame;
  if (!(flags & 1)) {
    // Braced initialisers run left to right, so the bytes are taken in field order. The last two
    // are sign-extended: FF is stored as 0xFFFFFFFF, or -1.
    const uint32_t hdr[5] = {0, 1 + Take(p, n, 1) % 64, 1 + Take(p, n, 1) % 64, uint32_t(int8_t(Take(p, n, 1))),
                             uint32_t(int8_t(Take(p, n, 1)))};
    for (uint32_t v : hdr)
      for (int k = 0; k < 4; ++k) frame.push_back(uint8_t(v >> (8 * k)));
  }
  frame.insert(frame.end(), p, p + n);
  std::vector<uint8_t> exact(frame.begin(), frame.end());  // nothing beyond the frame to read
  const SpriteFrame f{exact.empty() ? nullptr : exact.data(), uint32_t(exact.size())};

  std::vector<uint16_t> screen(size_t(W) * H, 0x1234), values(size_t(W) * H), columns(W), rows(H);
  std::vector<uint16_t> palette(colours);
  // 7 shares no factor with 48, nor 3 with 40, so both tables are permutations that stay in range:
  // column 7 maps to 1, row 14 to 2.
  for (int i = 0; i < W; ++i) columns[size_t(i)] = uint16_t((i * 7) % W);
  for (int i = 0; i < H; ++i) rows[size_t(i)] = uint16_t((i * 3) % H);
  for (size_t i = 0; i < values.size(); ++i) values[i] = uint16_t(i * 13);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint16_t(i * 0x0841);

  blitcore::Context c;
  // Each edge moves in by 0 to 15, so the clip is never smaller than 18 x 10. 0xF00F gives left
  // 15, top 0, right 48, bottom 25.
  const int l = int(clip & 15), t = int((clip >> 4) & 15), r = W - int((clip >> 8) & 15), b = H - int((clip >> 12) & 15);
  c.target = {screen.data(), W * 2, l, t, r, b};
  c.pairMask = (flags & 2) ? 0x03E07C1F : 0x07E0F81F;
  c.alpha = (flags >> 2) % 33;
  c.shadow = (flags >> 3) % 33;
  c.screenWidth = W;
  const blitcore::Depth d{values.data(), columns.data(), rows.data(), depth};
  const Palette16 pal{palette.data(), colours};
  switch (member) {
    case 0: blitcore::Sprite(c, x, y, f, pal); break;
    case 1: blitcore::SpriteAlpha(c, x, y, f, pal); break;
    case 2: blitcore::SpriteDepth(c, x, y, f, d, pal); break;
    case 3: blitcore::SpriteDepthColor(c, x, y, f, d, 0xF800); break;
    case 4: blitcore::Shadow(c, x, y, f); break;
    case 5: blitcore::ShadowDepth(c, x, y, f, d); break;
    case 6: blitcore::AlphaRuns565(c, x, y, f, pal); break;
    case 7: blitcore::AlphaRuns555(c, x, y, f, pal); break;
    case 8: blitcore::AlphaRunsDepth565(c, x, y, f, d, pal, 0x07E0); break;
    case 9: blitcore::AlphaRunsDepth555(c, x, y, f, d, pal, 0); break;
    case 10: blitcore::AlphaRunsDepthColor(c, x, y, f, d, 0x001F, 0x0400); break;
    case 11: blitcore::AlphaRunsDepthOutline(c, x, y, f, d, pal, 0xFFFF); break;
    case 12: blitcore::AlphaRunsDepthAlpha(c, x, y, f, d, pal); break;
    // Takes both 13 and 14, the two values of member without a case.
    default: blitcore::SpriteOutline(c, x, y, f, 0xFFFF); break;
  }
  return 0;
}
