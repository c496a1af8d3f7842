/*
 * Encodes a picture as an RLA file, working from bytes outward. RlaRunLength codes a byte
 * sequence, RlaBlock prefixes its length, RlaScanline joins the blocks of one row, and RlaLayout
 * places the rows behind the header and offset table. Sample depths come from the header, but
 * matte and depth blocks are written when the picture has such data, whatever numMatte and numAux
 * say, so the caller must keep the two in step.
 */
#include "tools/writers/rla_writer.h"

#include <algorithm>
#include <cstring>

namespace writers {
namespace {

// Writes the low 16 bits, so -2 becomes FF FE.
void PutBe16(std::string& out, size_t at, int v) {
  out[at] = static_cast<char>((v >> 8) & 0xFF);
  out[at + 1] = static_cast<char>(v & 0xFF);
}

void PutBe32(std::string& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + static_cast<size_t>(k)] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
}

// Copies at most field bytes into a string already large enough; the rest of the field keeps its
// zeros.
void PutText(std::string& out, size_t at, size_t field, std::string_view text) {
  std::memcpy(&out[at], text.data(), std::min(field, text.size()));
}

}  // namespace

// Edges are inclusive: width 4 from left 10 gives right 13. Top is the larger number, as rows
// count upward from the bottom.
RlaHeader RlaHeaderFor(int width, int height, int left, int bottom) {
  RlaHeader h;
  h.windowLeft = h.activeLeft = static_cast<int16_t>(left);
  h.windowRight = h.activeRight = static_cast<int16_t>(left + width - 1);
  h.windowBottom = h.activeBottom = static_cast<int16_t>(bottom);
  h.windowTop = h.activeTop = static_cast<int16_t>(bottom + height - 1);
  return h;
}

std::string RlaHeaderBytes(const RlaHeader& h) {
  // Starting from zeros lets fields not set below stay zero. The fourteen shorts fill bytes 0 to
  // 27, just ahead of the gamma text.
  std::string out(kRlaHeaderBytes, '\0');
  const int16_t shorts[] = {h.windowLeft, h.windowRight, h.windowBottom, h.windowTop, h.activeLeft,
                            h.activeRight, h.activeBottom, h.activeTop, h.frame, h.storageType,
                            h.numChan, h.numMatte, h.numAux, h.revision};
  for (size_t i = 0; i < std::size(shorts); ++i) PutBe16(out, 2 * i, shorts[i]);
  PutText(out, 28, 16, "2.2");  // gamma
  PutBe32(out, 140, static_cast<uint32_t>(h.jobNumber));
  PutText(out, 400, 64, h.program);
  PutText(out, 580, 32, "rgb");  // colour channel type
  PutBe16(out, 612, h.field);
  PutBe16(out, 658, h.chanBits);
  PutBe16(out, 660, h.matteType);
  PutBe16(out, 662, h.matteBits);
  PutBe16(out, 664, h.auxType);
  PutBe16(out, 666, h.auxBits);
  PutText(out, 668, 32, "depth");
  PutBe32(out, 736, static_cast<uint32_t>(h.next));
  return out;
}

// Example: 7 7 7 1 2 2 becomes (2, 7), (255, 1), (1, 2). Control bytes 1 to 127 are repeats and
// 128 to 255 literals, which is why both lengths stop at 128. Empty input gives empty code.
std::string RlaRunLength(const uint8_t* b, size_t n) {
  std::string out;
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < 128 && b[i + run] == b[i]) ++run;
    if (run >= 2) {
      out += static_cast<char>(run - 1);
      out += static_cast<char>(b[i]);
      i += run;
      continue;
    }
    // A literal stretch up to the next pair of equal bytes.
    size_t len = 1;
    while (i + len < n && len < 128 && !(i + len + 1 < n && b[i + len] == b[i + len + 1])) ++len;
    out += static_cast<char>(256 - len);
    out.append(reinterpret_cast<const char*>(b + i), len);
    i += len;
  }
  return out;
}

std::string RlaRunLength(const std::vector<uint8_t>& bytes) { return RlaRunLength(bytes.data(), bytes.size()); }

std::string RlaBlock(std::string_view code) {
  std::string out(2, '\0');
  // The length field holds 16 bits, so a code must not exceed 65,535 bytes for it to be true.
  PutBe16(out, 0, static_cast<int>(code.size()));
  out.append(code);
  return out;
}

std::string RlaChannelBlock(const uint16_t* values, size_t n, int bits, bool joined) {
  std::vector<uint8_t> high(n), low(n);
  for (size_t i = 0; i < n; ++i) {
    high[i] = static_cast<uint8_t>(values[i] >> 8);
    low[i] = static_cast<uint8_t>(values[i]);
  }
  if (bits == 16 && joined) {
    // In one stream, equal bytes at the end of the high plane and the start of the low plane can
    // share a run.
    high.insert(high.end(), low.begin(), low.end());
    return RlaBlock(RlaRunLength(high));
  }
  if (bits == 16) return RlaBlock(RlaRunLength(high) + RlaRunLength(low));
  return RlaBlock(RlaRunLength(low));
}

std::string RlaScanline(const RlaHeader& h, const RlaPicture& p, int scanline) {
  const size_t w = static_cast<size_t>(p.width);
  // The picture is stored from the top and scanlines count from the bottom: with height 3,
  // scanline 0 reads row 2. The scanline must lie in 0 to height - 1, and each channel present
  // must hold width x height values, as no bounds are checked.
  const size_t row = static_cast<size_t>(p.height - 1 - scanline) * w;
  std::string out;
  for (const auto* channel : {&p.red, &p.green, &p.blue}) out += RlaChannelBlock(channel->data() + row, w, h.chanBits, p.joinedPlanes);
  if (!p.matte.empty()) out += RlaChannelBlock(p.matte.data() + row, w, h.matteBits, p.joinedPlanes);
  if (!p.depth.empty()) {
    for (int k = 0; k < 4; ++k) {
      std::vector<uint8_t> plane(w);
      // Plane 0 takes the top eight bits and plane 3 the lowest.
      for (size_t x = 0; x < w; ++x) plane[x] = static_cast<uint8_t>(p.depth[row + x] >> (24 - 8 * k));
      out += RlaBlock(RlaRunLength(plane));
    }
  }
  return out;
}

std::string RlaLayout(const RlaHeader& h, const std::vector<std::string>& scanlines) {
  std::string out = RlaHeaderBytes(h);
  const size_t tableAt = out.size();
  out.append(4 * scanlines.size(), '\0');
  // Counts down without letting the unsigned index wrap. Each offset is taken from the file's
  // start before its scanline is appended: with three scanlines the table ends at 752, where
  // scanline 2 begins and which slot 2 records.
  for (size_t i = scanlines.size(); i-- > 0;) {
    PutBe32(out, tableAt + 4 * i, static_cast<uint32_t>(out.size()));
    out += scanlines[i];
  }
  return out;
}

std::string RlaFile(const RlaHeader& h, const RlaPicture& p) {
  std::vector<std::string> scanlines;
  for (int i = 0; i < p.height; ++i) scanlines.push_back(RlaScanline(h, p, i));
  return RlaLayout(h, scanlines);
}

}  // namespace writers
