// Writer of RLA renderings as 3D Studio MAX writes them with Z, L and P information: a 740-byte
// big-endian header, a table of scanline offsets (scanline 0 is the bottom row) and the
// scanlines in the reverse order of the table, each holding run-length coded blocks of red,
// green, blue, the matte and the four bytes of the float depth.
//
// The pieces (header, run-length code, block, scanline, layout) are separate so that tests can
// build damaged files from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace writers {

constexpr size_t kRlaHeaderBytes = 740;

// Header fields; the writer stores them big-endian at their offsets of the 740-byte header.
struct RlaHeader {
  int16_t windowLeft = 0, windowRight = 0, windowBottom = 0, windowTop = 0;
  int16_t activeLeft = 0, activeRight = 0, activeBottom = 0, activeTop = 0;
  int16_t frame = 1, storageType = 0, numChan = 3, numMatte = 1, numAux = 1, revision = -2;
  int32_t jobNumber = 0;
  int16_t field = 0;
  int16_t chanBits = 16, matteType = 0, matteBits = 16, auxType = 4, auxBits = 32;
  int32_t next = 0;
  // Copied into the 64-byte program field; a text of 64 bytes or more fills it without a
  // terminator (and is cut at 64).
  std::string program = "3DStudioMAX : ( Z L P )";
};

// A header whose window and active window run from (left, bottom) over width x height pixels.
RlaHeader RlaHeaderFor(int width, int height, int left = 0, int bottom = 0);

std::string RlaHeaderBytes(const RlaHeader& h);

// Run-length code of bytes: a repeat of 2 to 128 equal bytes is (count - 1, byte), a literal
// stretch of 1 to 128 bytes is (256 - count, bytes...).
std::string RlaRunLength(const uint8_t* bytes, size_t n);
std::string RlaRunLength(const std::vector<uint8_t>& bytes);

// A coded block: big-endian u16 length of the code, then the code.
std::string RlaBlock(std::string_view code);

// The block of one channel row: for 16 bits the high bytes of all values coded first, then the
// low bytes, each byte plane coded on its own (joined: the two planes coded as one stream, so a
// run may cross from the high bytes into the low ones); for 8 bits the low bytes only.
std::string RlaChannelBlock(const uint16_t* values, size_t n, int bits, bool joined = false);

// Picture data, rows from the top, width x height values each.
struct RlaPicture {
  int width = 0, height = 0;
  std::vector<uint16_t> red, green, blue;
  std::vector<uint16_t> matte;   // empty: no matte block
  std::vector<uint32_t> depth;   // 32-bit float patterns; empty: no depth blocks
  bool joinedPlanes = false;     // 16-bit blocks code their two byte planes as one stream
};

// The bytes of scanline `scanline` (0 = bottom row of the picture): colour blocks at the
// header's chanBits, the matte block at matteBits when the picture has a matte, then the four
// depth blocks (most significant byte first) when it has depth.
std::string RlaScanline(const RlaHeader& h, const RlaPicture& p, int scanline);

// A whole file from the header and each scanline's bytes (scanlines[0] = bottom row): the
// offset table in scanline order, the scanlines stored from the last to the first.
std::string RlaLayout(const RlaHeader& h, const std::vector<std::string>& scanlines);

// The picture as a file with header h (its window is not changed).
std::string RlaFile(const RlaHeader& h, const RlaPicture& p);

}  // namespace writers
