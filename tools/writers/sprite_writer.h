// Writers of the sprite, image and shadow files:
// - MPC: "MPC File Ver2.0" (byte-run frames) or "MPC File Ver2.1" (alpha-run frames, flag 2): a
//   128-byte header {version text, width, height, frames, directions, colours, interval, anchor,
//   flags, base, box}, the palette as {blue, green, red, 0}, the frame offsets (from the byte
//   after the table), then the frames;
// - SHD: "SHD", width, height, frames at 68, 72, 76, anchor at 92, the box at 96, the frame
//   offsets at 128, then the shadow-run frames;
// - RPC: the 16-bit run-length images: a 64-byte header of 32-bit words {.., width 3, height 4,
//   frames 5, directions 6, .., x offset 9, y offset 10, interval 11, .., box flag 15}, the box
//   when flagged, 24 bytes per direction, the frame table {0, size, gap} each followed by gap
//   bytes, then the frames: a row table of u16 row lengths and the rows of runs {n, a} with n
//   colours (5-6-5) unless a is 0.
// The frames of MPC and SHD files are made by the frame writer (tools/writers/frame_writer.h).
// The counts in the headers can be overridden (the tables keep the real entries), and so can the
// tables, so that tests can build damaged files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace writers {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

struct MpcFile {
  std::string version = "MPC File Ver2.0";  // at most 15 characters are kept, NUL-padded to 16
  uint32_t width = 0, height = 0;
  uint32_t directions = 1;
  uint32_t interval = 100;
  uint32_t anchor = 0;
  uint32_t flags = 0;  // 2: the frames hold alpha runs
  uint32_t base = 0;
  uint32_t box[4] = {0, 0, 0, 0};
  std::vector<Rgb> palette;
  std::vector<std::string> frames;  // each a whole frame: header and runs
  // Overrides of what is written in the header and tables.
  std::optional<uint32_t> frameCount, colourCount;
  std::vector<uint32_t> offsets;  // when not empty, written instead of the real offsets
};
std::string BuildMpc(const MpcFile& mpc);

struct ShdFile {
  uint32_t width = 0, height = 0;
  uint32_t anchor = 0;
  uint32_t box[4] = {0, 0, 0, 0};
  std::vector<std::string> frames;  // shadow-run frames
  std::optional<uint32_t> frameCount;
  std::vector<uint32_t> offsets;
  std::string mark = "SHD";
};
std::string BuildShd(const ShdFile& shd);

// One RPC pixel: a = 0 transparent, 31 opaque, 1 to 30 translucent at a / 32; colour 5-6-5.
struct RpcPixel {
  uint8_t a = 0;
  uint16_t colour = 0;
};
// A frame's bytes from width x height pixels (rows top first): runs of up to 255 pixels of one
// alpha value, each row's byte length in the row table.
std::string RpcFrame(int width, int height, const std::vector<RpcPixel>& pixels);

struct RpcFile {
  uint32_t width = 0, height = 0;
  uint32_t directions = 1;
  int32_t xOffset = 0, yOffset = 0;  // header words 9 and 10
  uint32_t interval = 100;
  bool hasBox = false;
  uint32_t box[4] = {0, 0, 0, 0};
  std::vector<std::string> frames;
  std::vector<uint32_t> gaps;  // per frame-table entry, 0 where not given
  std::optional<uint32_t> frameCount;
  std::vector<uint32_t> sizes;  // when not empty, the frame table's sizes (one entry each)
};
std::string BuildRpc(const RpcFile& rpc);

}  // namespace writers
