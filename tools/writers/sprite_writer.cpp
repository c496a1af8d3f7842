/*
 * Builds whole MPC, SHD and RPC files as byte strings in memory. Each builder starts from a
 * zero-filled header, patches fields at fixed positions with Put32, then appends tables and frames
 * in file order. MPC and SHD share AppendFrames, while RPC writes its own table of sizes and gaps.
 * RpcFrame encodes pixels into one frame in the form RpcFile::frames takes. Overridden counts,
 * offsets and sizes leave the frame bytes unchanged.
 */
#include "tools/writers/sprite_writer.h"

#include <algorithm>

namespace writers {
namespace {

// Overwrites four existing bytes, lowest first, so out must already reach at + 4; Append32 grows
// it before calling.
void Put32(std::string& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

void Append32(std::string& out, uint32_t v) {
  out.resize(out.size() + 4);
  Put32(out, out.size() - 4, v);
}

void Append16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// The offset table of frames stored one after another (or the given offsets), and the frames.
void AppendFrames(std::string& out, const std::vector<std::string>& frames, const std::vector<uint32_t>& offsets) {
  std::vector<uint32_t> real;
  uint32_t at = 0;
  for (const std::string& f : frames) {
    real.push_back(at);
    // Sums the sizes so far: frames of 10, 20 and 5 bytes get offsets 0, 10 and 30.
    at += static_cast<uint32_t>(f.size());
  }
  // Given offsets replace the whole table, so their number, not the number of frames, sets its
  // length.
  for (uint32_t v : offsets.empty() ? real : offsets) Append32(out, v);
  for (const std::string& f : frames) out += f;
}

}  // namespace

std::string BuildMpc(const MpcFile& mpc) {
  std::string out(128, '\0');
  std::copy_n(mpc.version.begin(), std::min<size_t>(15, mpc.version.size()), out.begin());
  const uint32_t frames = mpc.frameCount.value_or(static_cast<uint32_t>(mpc.frames.size()));
  const uint32_t colours = mpc.colourCount.value_or(static_cast<uint32_t>(mpc.palette.size()));
  const uint32_t words[] = {mpc.width,  mpc.height, frames,    mpc.directions, colours,   mpc.interval,
                            mpc.anchor, mpc.flags,  mpc.base,  mpc.box[0],     mpc.box[1], mpc.box[2],
                            mpc.box[3]};
  // Thirteen words from byte 68 end at byte 119; the last 8 header bytes stay zero.
  for (size_t i = 0; i < std::size(words); ++i) Put32(out, 68 + 4 * i, words[i]);
  for (const Rgb& c : mpc.palette) {
    out.push_back(static_cast<char>(c.b));
    out.push_back(static_cast<char>(c.g));
    out.push_back(static_cast<char>(c.r));
    out.push_back('\0');
  }
  AppendFrames(out, mpc.frames, mpc.offsets);
  return out;
}

std::string BuildShd(const ShdFile& shd) {
  std::string out(128, '\0');
  std::copy_n(shd.mark.begin(), std::min<size_t>(3, shd.mark.size()), out.begin());
  const uint32_t frames = shd.frameCount.value_or(static_cast<uint32_t>(shd.frames.size()));
  Put32(out, 68, shd.width);
  Put32(out, 72, shd.height);
  Put32(out, 76, frames);
  Put32(out, 92, shd.anchor);
  for (int i = 0; i < 4; ++i) Put32(out, 96 + 4 * static_cast<size_t>(i), shd.box[i]);
  AppendFrames(out, shd.frames, shd.offsets);
  return out;
}

// pixels must hold at least width * height entries, as no index is checked.
std::string RpcFrame(int width, int height, const std::vector<RpcPixel>& pixels) {
  std::string table, rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    int x = 0;
    while (x < width) {
      const RpcPixel& first = pixels[static_cast<size_t>(y * width + x)];
      // A run grows while alpha stays the same, whatever the colours, and stops at 255, the most
      // its count byte holds. A row of 300 opaque pixels gives runs of 255 and 45: 2 + 510 + 2 +
      // 90 = 604 bytes.
      int n = 1;
      while (x + n < width && n < 255 && pixels[static_cast<size_t>(y * width + x + n)].a == first.a) ++n;
      row.push_back(static_cast<char>(n));
      row.push_back(static_cast<char>(first.a));
      if (first.a != 0)
        for (int i = 0; i < n; ++i) Append16(row, pixels[static_cast<size_t>(y * width + x + i)].colour);
      x += n;
    }
    Append16(table, static_cast<uint16_t>(row.size()));
    rows += row;
  }
  return table + rows;
}

std::string BuildRpc(const RpcFile& rpc) {
  std::string out(64, '\0');
  const uint32_t frames = rpc.frameCount.value_or(static_cast<uint32_t>(rpc.frames.size()));
  Put32(out, 12, rpc.width);
  Put32(out, 16, rpc.height);
  Put32(out, 20, frames);
  Put32(out, 24, rpc.directions);
  Put32(out, 36, static_cast<uint32_t>(rpc.xOffset));
  Put32(out, 40, static_cast<uint32_t>(rpc.yOffset));
  Put32(out, 44, rpc.interval);
  Put32(out, 60, rpc.hasBox ? 1 : 0);
  if (rpc.hasBox)
    for (uint32_t v : rpc.box) Append32(out, v);
  // Direction records: not interpreted by the game; numbered so that they are not all zero.
  for (uint32_t d = 0; d < rpc.directions; ++d) {
    for (int k = 0; k < 6; ++k) Append32(out, d * 6 + static_cast<uint32_t>(k));
  }
  // The longer list sets the table's length, so 2 frames and 3 sizes give 3 entries, the last with
  // no frame bytes behind it. If sizes is the shorter, later entries fall back to the real size.
  const size_t entries = std::max(rpc.frames.size(), rpc.sizes.size());
  for (size_t i = 0; i < entries; ++i) {
    const uint32_t real = i < rpc.frames.size() ? static_cast<uint32_t>(rpc.frames[i].size()) : 0;
    const uint32_t size = i < rpc.sizes.size() ? rpc.sizes[i] : real;
    const uint32_t gap = i < rpc.gaps.size() ? rpc.gaps[i] : 0;
    Append32(out, 0);
    Append32(out, size);
    Append32(out, gap);
    // The filler sits inside the table, so the next entry starts 12 + gap bytes after this one.
    out.append(gap, '\x5A');
  }
  for (const std::string& f : rpc.frames) out += f;
  return out;
}

}  // namespace writers
