/*
 * Loads run-length 16-bit images and draws them on a surface, clipped and, when asked, tested
 * against a depth buffer. Load reads the tables through ReadTables; the frames are then copied
 * into one block, left for the first draw, or pointed to inside a mapped file, as the mode says.
 * Both draw calls end in DrawFrame, which fetches missing frames, clips, and picks one of four
 * DrawRuns variants. Copied frames are turned to the screen's colour layout once, when read;
 * mapped ones pixel by pixel while drawing. TRle16Lib offers the same operations by slot number.
 */
#include "engine/resources/rle16.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "engine/data/datafile.h"
#include "engine/display/ddraw.h"
#include "engine/data/paths.h"
#include "engine/display/pixelformat.h"
#include "platform/bytes.h"
#include "platform/pixelblend.h"

TRle16Lib gc_Rle16Lib;

namespace {

using plat::Le16;
using plat::Le32;

constexpr uint32_t kHeaderBytes = 64;
constexpr uint32_t kDirRecordBytes = 24;
constexpr uint32_t kTableEntryBytes = 12;
// Counted in depth values, not bytes: a row number from the row table is multiplied by this to
// find its first value.
constexpr int32_t kDepthRowLength = 800;

bool Is555() { return ScreenPixelLayout().greenBits == 5; }

// The shift drops the lowest green bit and moves red and green down one place; blue is taken from
// the unshifted pixel. Full green 0x07E0 becomes 0x03E0 and white 0xFFFF becomes 0x7FFF.
uint16_t To555(uint16_t p) { return static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x001F)); }

// Where and how a frame is drawn.
struct RunTarget {
  uint16_t* pixels;
  // In bytes: DrawRuns adds it to a byte pointer before going back to 16-bit pixels.
  int32_t pitch;
  plat::Rect clip;
  bool is555;
  bool convert;  // colours still 5-6-5 (a mapped frame on a 5-5-5 screen)
  const uint16_t* depthValues;
  // Indexed by screen column and screen row, not by the frame's own; the entries give the place in
  // the depth buffer.
  const uint16_t* columns;
  const uint16_t* rows;
  int depth;
};

// count stored colours (little-endian 16-bit words) to dst as they are: an opaque run.
inline void CopyColours(const uint8_t* src, uint16_t* dst, int32_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    // The stored words already have the machine's byte order here. memcpy also accepts an odd src,
    // which can occur because gaps in the file may have any length.
    std::memcpy(dst, src, 2 * static_cast<size_t>(count));
  } else {
    for (int32_t i = 0; i < count; ++i) dst[i] = Le16(src + 2 * i);
  }
}

// The blend of one pixel of a translucent run (alpha 1 to 30): the fast one or the clipped one.
template <bool Fast, bool k555>
constexpr plat::pixel::Blend BlendOf(uint16_t s, uint32_t a) {
  if constexpr (Fast) return k555 ? plat::pixel::Edge555(s, a) : plat::pixel::Edge565(s, a);
  constexpr uint32_t kG = k555 ? plat::pixel::kGreen555 : plat::pixel::kGreen565;
  constexpr uint32_t kRB = k555 ? plat::pixel::kRedBlue555 : plat::pixel::kRedBlue565;
  // The mask holds green in its upper half and red with blue in its lower half.
  return plat::pixel::Alpha(s, a, (kG << 16) | kRB);
}

// count pixels of a translucent run to dst, in a loop of its own that the compiler runs
// several pixels at a time; colours still 5-6-5 are converted first.
template <bool Fast, bool k555, bool Convert>
void BlendRun(const uint8_t* src, uint16_t* dst, int32_t count, uint32_t a) {
  const auto wide = plat::pixel::Wide();
  // Without a value from Wide each pixel goes through Put. With one, Over works on a destination
  // value handed to it, so the screen can be read and written in blocks.
  if (!wide) {
    for (int32_t i = 0; i < count; ++i) {
      uint16_t s = Le16(src + 2 * i);
      if constexpr (Convert) s = To555(s);
      plat::pixel::Put(dst + i, BlendOf<Fast, k555>(s, a));
    }
    return;
  }
  const plat::pixel::Unrecorded u = *wide;
  // Eight at a time through registers of their own: the frame's bytes and the screen never
  // overlap, which the compiler cannot tell from the pointers.
  constexpr int32_t kLanes = 8;
  int32_t i = 0;
  // A run of 19 pixels takes two rounds here, for 0 to 15, and leaves 16 to 18 to the single loop
  // below. The condition keeps a block from reading or writing past count.
  for (; i + kLanes <= count; i += kLanes) {
    uint16_t s[kLanes], d[kLanes];
    for (int32_t k = 0; k < kLanes; ++k) s[k] = Le16(src + 2 * (i + k));
    std::memcpy(d, dst + i, sizeof d);
    for (int32_t k = 0; k < kLanes; ++k) {
      if constexpr (Convert) s[k] = To555(s[k]);
      d[k] = plat::pixel::Over(u, BlendOf<Fast, k555>(s[k], a), d[k]);
    }
    std::memcpy(dst + i, d, sizeof d);
  }
  for (; i < count; ++i) {
    uint16_t s = Le16(src + 2 * i);
    if constexpr (Convert) s = To555(s);
    dst[i] = plat::pixel::Over(u, BlendOf<Fast, k555>(s, a), dst[i]);
  }
}

// count pixels of one run of alpha a (1 to 31) to dst without a depth test.
template <bool Fast, bool k555>
void DrawRun(const uint8_t* src, uint16_t* dst, int32_t count, uint32_t a, bool convert) {
  // Alpha 31 replaces the destination, so nothing is read from it; the other values need the
  // blend. Conversion is chosen once per run rather than tested for each pixel.
  if (a == 31 && !convert)
    CopyColours(src, dst, count);
  else if (a == 31)
    for (int32_t i = 0; i < count; ++i) dst[i] = To555(Le16(src + 2 * i));
  else if (convert)
    BlendRun<Fast, k555, true>(src, dst, count, a);
  else
    BlendRun<Fast, k555, false>(src, dst, count, a);
}

// The same with the depth test for each pixel; sx is dst's screen column.
template <bool Fast, bool k555>
void DrawTestedRun(const uint8_t* src, uint16_t* dst, int32_t count, uint32_t a, const RunTarget& t,
                   const uint16_t* depthRow, int64_t sx) {
  for (int32_t i = 0; i < count; ++i) {
    const int value = depthRow[t.columns[sx + i]];
    // Equal depths decide differently: depth 40 against a value of 40 is drawn with Fast and
    // skipped without it. The values are unsigned 16-bit, so a negative depth fails both tests.
    if (Fast ? !(t.depth >= value) : !(t.depth > value)) continue;
    uint16_t s = Le16(src + 2 * i);
    // The conversion must come before both the plain store and the blend, which expects s in the
    // layout named by k555.
    if (k555 && t.convert) s = To555(s);
    if (a == 31) {
      dst[i] = s;
      continue;
    }
    plat::pixel::Put(dst + i, BlendOf<Fast, k555>(s, a));
  }
}

// One frame's runs, rows [r0, r1) and frame columns [c0, c1) drawn with the top-left at
// (left, top). Fast: rows follow one another from the row table on, the fast blend and the
// depth test depth >= value; else rows above r0 are skipped by the row table, the clipped blend
// and depth > value. Damaged data ends the drawing there.
template <bool Fast, bool Tested>
void DrawRuns(const uint8_t* data, uint32_t size, int64_t left, int64_t top, int32_t w, int32_t h, int32_t r0,
              int32_t r1, int32_t c0, int32_t c1, const RunTarget& t) {
  const uint8_t* end = data + size;
  // The row table itself must fit before any of its entries is read; the product is 64-bit so that
  // a large h cannot wrap it.
  if (uint64_t{2} * static_cast<uint32_t>(h) > size) return;
  const uint8_t* q = data + 2 * static_cast<size_t>(h);
  // Only the byte lengths of the skipped rows are used. From r0 on, each row starts where the runs
  // of the one before ended, so q must finish every row exactly.
  for (int32_t r = 0; r < r0; ++r) {
    const uint32_t len = Le16(data + 2 * r);
    if (len > static_cast<size_t>(end - q)) return;
    q += len;
  }
  for (int32_t r = r0; r < r1; ++r) {
    const int64_t sy = top + r;
    uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.pixels) + sy * t.pitch);
    const uint16_t* depthRow = nullptr;
    if constexpr (Tested) depthRow = t.depthValues + int64_t{t.rows[sy]} * kDepthRowLength;
    int32_t c = 0;
    // A row has no end mark: it is complete when its runs add up to w. Runs to the right of c1 are
    // still walked, since the next row begins behind them.
    while (c < w) {
      if (end - q < 2) return;
      const int32_t n = q[0];
      const uint32_t a = q[1];
      q += 2;
      // A run may not cross the row's end. One of length 0 leaves c unchanged, but q has moved on
      // two bytes, so the loop still ends with the data.
      if (n > w - c) return;
      if (a != 0) {
        if (static_cast<size_t>(end - q) < 2 * static_cast<size_t>(n)) return;
        // The part of the run inside the drawn columns. With c0 = 10 and c1 = 50, a run of 20 at c
        // = 4 gives from 10 and to 24: src starts 12 bytes into the colours and 14 pixels are
        // drawn.
        const int32_t from = std::max(c, c0), to = std::min(c + n, c1);
        if (from < to) {
          const uint8_t* src = q + 2 * static_cast<size_t>(from - c);
          uint16_t* dst = row + (left + from);
          if constexpr (Tested) {
            if (t.is555)
              DrawTestedRun<Fast, true>(src, dst, to - from, a, t, depthRow, left + from);
            else
              DrawTestedRun<Fast, false>(src, dst, to - from, a, t, depthRow, left + from);
          } else if (t.is555) {
            DrawRun<Fast, true>(src, dst, to - from, a, t.convert);
          } else {
            DrawRun<Fast, false>(src, dst, to - from, a, false);
          }
        }
        // Steps over all n colours, however many were drawn. A transparent run has none, so this
        // stays inside the test of a.
        q += 2 * static_cast<size_t>(n);
      }
      c += n;
    }
  }
}

}  // namespace

TRle16::TRle16() = default;
TRle16::~TRle16() { Free(); }

int TRle16::Load(const char* name, int mode) {
  if (!name || !(mode & 7)) return 0;
  Free();
  // Set after Free, which zeroes it.
  m_wMode = static_cast<uint16_t>(mode);
  int ok;
  if (mode & 1) ok = LoadMemory(name);
  else if (mode & 2) ok = LoadTables(name);
  else ok = LoadMapped(name);
  if (!ok) {
    // A failed load may already have filled the tables or opened the map, so everything is reset.
    Free();
    return 0;
  }
  m_wLoaded = 1;
  // Only a mode with bit 2 and without bit 1 starts without frames: 3 counts as 1, and 6 counts as
  // 2.
  m_wFramesPresent = (mode & 1) || !(mode & 2) ? 1 : 0;
  m_Name = name;
  return 1;
}

// The header, box, direction records and frame table through read(buffer, n) (true when all n
// bytes came); the tables and the frames they announce must fit in fileSize bytes.
template <class ReadFn>
int TRle16::ReadTables(ReadFn&& read, uint64_t fileSize) {
  uint8_t h[kHeaderBytes];
  if (fileSize < kHeaderBytes || !read(h, kHeaderBytes)) return 0;
  // at counts the bytes consumed and never exceeds fileSize, so fileSize - at cannot go below zero
  // in the checks that follow.
  uint64_t at = kHeaderBytes;
  m_dwWidth = Le32(h + 12);
  m_dwHeight = Le32(h + 16);
  m_dwFrames = Le32(h + 20);
  m_dwDirs = Le32(h + 24);
  m_dwWord7 = Le32(h + 28);
  m_dwWord8 = Le32(h + 32);
  m_dwWord9 = Le32(h + 36);
  m_dwWord10 = Le32(h + 40);
  m_dwInterval = Le32(h + 44);
  m_dwBoxFlag = Le32(h + 60);
  if (m_dwBoxFlag) {
    uint8_t b[16];
    if (fileSize - at < sizeof(b) || !read(b, sizeof(b))) return 0;
    at += sizeof(b);
    for (int i = 0; i < 4; ++i) m_Box[i] = Le32(b + 4 * i);
    // A box width or height of zero stands for the whole image's.
    if (m_Box[2] == 0) m_Box[2] = m_dwWidth;
    if (m_Box[3] == 0) m_Box[3] = m_dwHeight;
  }
  const uint64_t dirBytes = uint64_t{m_dwDirs} * kDirRecordBytes;
  // Checked before the resize, so a wild direction count cannot ask for more memory than the file
  // has bytes. The frame count is held to the same rule below.
  if (dirBytes > fileSize - at) return 0;
  m_DirRecords.resize(static_cast<size_t>(dirBytes));
  if (dirBytes && !read(m_DirRecords.data(), static_cast<uint32_t>(dirBytes))) return 0;
  at += dirBytes;
  if (uint64_t{m_dwFrames} * kTableEntryBytes > fileSize - at) return 0;
  m_FrameTable.resize(m_dwFrames);
  std::vector<uint8_t> gap;
  uint64_t frameBytes = 0;
  for (FrameEntry& e : m_FrameTable) {
    uint8_t b[kTableEntryBytes];
    if (fileSize - at < kTableEntryBytes || !read(b, kTableEntryBytes)) return 0;
    at += kTableEntryBytes;
    e.unused = Le32(b);
    e.size = Le32(b + 4);
    e.gap = Le32(b + 8);
    if (e.gap > fileSize - at) return 0;
    // The gap is read only to move the reader on to the next entry; its bytes are dropped, and
    // e.gap is kept for FramesOffset.
    gap.resize(e.gap);
    if (e.gap && !read(gap.data(), e.gap)) return 0;
    at += e.gap;
    frameBytes += e.size;
  }
  // The reader now stands at the first frame, where ReadFrameBlocks and LoadMapped go on.
  return frameBytes <= fileSize - at;
}

// Adds up the parts ReadTables consumed, so the two must change together. With a box, 8 directions
// and 2 entries without gaps it is 64 + 16 + 192 + 24 = 296.
uint64_t TRle16::FramesOffset() const {
  uint64_t at = kHeaderBytes + (m_dwBoxFlag ? 16 : 0) + uint64_t{m_dwDirs} * kDirRecordBytes;
  for (const FrameEntry& e : m_FrameTable) at += kTableEntryBytes + uint64_t{e.gap};
  return at;
}

int TRle16::LoadMemory(const char* name) {
  TDataFile f;
  // The order matters: the frames are read from where the tables left the file position.
  return OpenTables(f, name) && ReadFrameBlocks(f);
}

int TRle16::LoadTables(const char* name) {
  TDataFile f;
  return OpenTables(f, name);
}

int TRle16::OpenTables(TDataFile& f, const char* name) {
  // Kept beyond this call because LoadFrames opens the file again by this name.
  m_OpenName = DataRelativeName(name);
  if (!f.Open(m_OpenName.c_str())) return 0;
  const int32_t size = f.GetSize();
  // A negative size would turn into a huge unsigned one and pass every bounds check.
  if (size < 0) return 0;
  return ReadTables([&](void* b, uint32_t n) { return f.Read(b, n) == n; }, static_cast<uint64_t>(size));
}

// All frames in one block, read in one go: a file of many small (or empty) frames costs one
// allocation, not one per frame. The tables made sure the frames fit in the file.
int TRle16::ReadFrameBlocks(TDataFile& f) {
  FreeFrames();
  uint64_t total = 0;
  for (const FrameEntry& e : m_FrameTable) total += e.size;
  // The sum is 64-bit, while Alloc and Read take 32-bit counts, so a larger total is refused
  // before the casts.
  if (total > UINT32_MAX || !m_FrameData.Alloc(static_cast<uint32_t>(total))) return 0;
  if (f.Read(m_FrameData.Data(), static_cast<uint32_t>(total)) != total) return 0;
  m_Frames.assign(m_dwFrames, nullptr);
  const bool convert = Is555();
  uint8_t* at = m_FrameData.Data();
  for (uint32_t i = 0; i < m_dwFrames; ++i) {
    const uint32_t size = m_FrameTable[i].size;
    // Conversion keeps every byte count, so the sizes in the table stay valid.
    if (convert) ConvertTo555(at, size);
    m_Frames[i] = at;
    at += size;
  }
  return 1;
}

int TRle16::LoadFrames() {
  // Gives 1 when the frames are already there and 0 when no image is loaded.
  if (!m_wLoaded || m_wFramesPresent) return m_wLoaded;
  TDataFile f;
  if (!f.Open(m_OpenName.c_str())) return 0;
  uint8_t h[kHeaderBytes];
  const int32_t size = f.GetSize();
  // Once at + frameBytes is known to fit in size, an int32_t, the cast of at for Seek loses
  // nothing; the checks therefore come before the Seek.
  const uint64_t at = FramesOffset();
  uint64_t frameBytes = 0;
  for (const FrameEntry& e : m_FrameTable) frameBytes += e.size;
  // The file must still hold what the tables announced.
  if (f.Read(h, kHeaderBytes) != kHeaderBytes || size < 0 || at + frameBytes > static_cast<uint64_t>(size) ||
      f.Seek(static_cast<int32_t>(at), 0) < 0 || !ReadFrameBlocks(f)) {
    // This also clears the loaded flag, so later draws stop at once instead of opening the file
    // again.
    Free();
    return 0;
  }
  m_wFramesPresent = 1;
  return 1;
}

int TRle16::LoadMapped(const char* name) {
  m_OpenName = DataRelativeName(name);
  if (!m_Map.Open(m_OpenName.c_str())) return 0;
  if (!ReadTables([&](void* b, uint32_t n) { return m_Map.Read(b, n) != 0; }, m_Map.GetSize())) return 0;
  m_Frames.assign(m_dwFrames, nullptr);
  for (uint32_t i = 0; i < m_dwFrames; ++i) {
    // Points into the mapping, so m_Map must stay open as long as m_Frames is used.
    m_Frames[i] = m_Map.Current();
    const uint32_t size = m_FrameTable[i].size;
    // Moves from the current position past this frame. The distance is a signed 32-bit number,
    // hence the limit on size.
    if (size > INT32_MAX || !m_Map.Seek(static_cast<int32_t>(size), 1)) return 0;
  }
  return 1;
}

// Every run with colours, row after row behind the row table, from 5-6-5 to 5-5-5 in place.
void TRle16::ConvertTo555(uint8_t* frame, uint32_t size) const {
  // Must run once only on freshly read frames: white 0xFFFF becomes 0x7FFF, and a second pass
  // would make that 0x3FFF. The walk and its stop tests match those of DrawRuns; runs before
  // damaged data stay converted.
  const uint32_t h = m_dwHeight, w = m_dwWidth;
  if (uint64_t{2} * h > size) return;
  uint8_t* q = frame + 2 * size_t{h};
  const uint8_t* end = frame + size;
  for (uint32_t r = 0; r < h; ++r) {
    for (uint32_t c = 0; c < w;) {
      if (end - q < 2) return;
      const uint32_t n = q[0], a = q[1];
      q += 2;
      if (n > w - c) return;
      if (a != 0) {
        if (static_cast<size_t>(end - q) < 2 * size_t{n}) return;
        for (uint32_t i = 0; i < n; ++i, q += 2) {
          const uint16_t p = To555(Le16(q));
          // Written low byte first, the order in which Le16 reads it back on any machine.
          q[0] = static_cast<uint8_t>(p);
          q[1] = static_cast<uint8_t>(p >> 8);
        }
      }
      c += n;
    }
  }
}

// The tables stay, so the frames can be read again. clear alone would keep the pointer array's
// memory.
void TRle16::FreeFrames() {
  m_FrameData.Free();
  m_Frames.clear();
  m_Frames.shrink_to_fit();
}

void TRle16::Purge() {
  // Bit 1 must be clear as well, since such an image was loaded whole. The loaded flag stays set,
  // which lets the next draw call LoadFrames.
  if ((m_wMode & 3) != 2 || !m_wLoaded || !m_wFramesPresent) return;
  FreeFrames();
  m_wFramesPresent = 0;
}

void TRle16::Free() {
  // Drops the frame pointers before the mapping they may point into is closed.
  FreeFrames();
  m_Map.Close();
  m_DirRecords.clear();
  m_FrameTable.clear();
  m_Name.clear();
  m_OpenName.clear();
  m_wMode = m_wLoaded = m_wFramesPresent = 0;
  m_dwWidth = m_dwHeight = m_dwFrames = m_dwDirs = 0;
  m_dwWord7 = m_dwWord8 = m_dwWord9 = m_dwWord10 = 0;
  m_dwBoxFlag = m_dwInterval = 0;
  std::fill(std::begin(m_Box), std::end(m_Box), 0u);
}

// Positions wrap as 32-bit numbers whatever the header holds.
static int Wrapped(int64_t v) { return static_cast<int>(static_cast<uint32_t>(v)); }

void TRle16::CenterPos(int* x, int* y) const {
  // Either pointer may be null. Halves round down: x = 100 with a width of 65 gives 100 - 32 = 68.
  if (x) *x = Wrapped(int64_t{*x} - (m_dwWidth >> 1));
  if (y) *y = Wrapped(int64_t{*y} - (m_dwHeight >> 1));
}

void TRle16::GetDepthDrawPos(int* x, int* y, int* depth) const {
  if (x) *x = Wrapped(int64_t{*x} + 32 - (m_dwWidth >> 1));
  if (y) *y = Wrapped(int64_t{*y} - (m_dwHeight >> 1));
  // m_dwWord10 is unsigned here, but the wrap gives the signed result: depth 100, height 80 and a
  // stored offset of -10 give 100 + 80 + 20 = 200.
  if (depth) *depth = Wrapped(int64_t{*depth} + m_dwHeight - 2 * int64_t{m_dwWord10});
}

void TRle16::Draw(int x, int y, int frame, uint16_t* surface) {
  DrawFrame(x, y, frame, surface, nullptr, 0, nullptr, nullptr);
}

void TRle16::DrawDepth(int x, int y, int frame, uint16_t* surface, const uint16_t* depthBuffer, int depth,
                       const uint16_t* columnTable, const uint16_t* rowTable) {
  // DrawFrame takes a null depth buffer to mean no test, so without this the image would be drawn
  // untested.
  if (!depthBuffer || !columnTable || !rowTable) return;
  DrawFrame(x, y, frame, surface, depthBuffer, depth, columnTable, rowTable);
}

void TRle16::DrawFrame(int x, int y, int frame, uint16_t* surface, const uint16_t* depthBuffer, int depth,
                       const uint16_t* columnTable, const uint16_t* rowTable) {
  if (!m_wLoaded || !surface || frame < 0 || static_cast<uint32_t>(frame) >= m_dwFrames) return;
  // 64-bit, so that positions near the ends of the int range do not overflow in the clip tests.
  const int64_t left = int64_t{x} - XOffset(), top = int64_t{y} - YOffset();
  if (!m_wFramesPresent && !LoadFrames()) return;
  const plat::Rect& clip = DirectDraw::g_rcClip;
  const int64_t w = m_dwWidth, h = m_dwHeight;
  if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX) return;
  // Right and bottom of the clip are exclusive. With a clip from 0 to 800 and w = 64, left = -64
  // or 800 draws nothing, while -63 or 799 leaves one column.
  if (!(left + w - 1 >= clip.left && left < clip.right && top + h - 1 >= clip.top && top < clip.bottom)) return;
  // Only images of mode 4 alone still hold 5-6-5 colours on a 5-5-5 screen.
  const RunTarget t{surface, DirectDraw::g_lPitch, clip, Is555(), Is555() && !(m_wMode & 3),
                    depthBuffer, columnTable, rowTable, depth};
  const uint8_t* data = m_Frames[static_cast<size_t>(frame)];
  const uint32_t size = m_FrameTable[static_cast<size_t>(frame)].size;
  if (!data) return;
  const int32_t iw = static_cast<int32_t>(w), ih = static_cast<int32_t>(h);
  if (left >= clip.left && left + w <= clip.right && top >= clip.top && top + h <= clip.bottom) {
    if (depthBuffer) DrawRuns<true, true>(data, size, left, top, iw, ih, 0, ih, 0, iw, t);
    else DrawRuns<true, false>(data, size, left, top, iw, ih, 0, ih, 0, iw, t);
    return;
  }
  // The visible part in frame coordinates; the overlap test above keeps each bound within 0 to h
  // or w. With a clip from 0 to 800 and w = 64, left = -10 gives columns 10 to 64, and left = 770
  // gives 0 to 30.
  const int32_t r0 = static_cast<int32_t>(std::max<int64_t>(0, clip.top - top));
  const int32_t r1 = static_cast<int32_t>(std::min<int64_t>(h, clip.bottom - top));
  const int32_t c0 = static_cast<int32_t>(std::max<int64_t>(0, clip.left - left));
  const int32_t c1 = static_cast<int32_t>(std::min<int64_t>(w, clip.right - left));
  if (depthBuffer) DrawRuns<false, true>(data, size, left, top, iw, ih, r0, r1, c0, c1, t);
  else DrawRuns<false, false>(data, size, left, top, iw, ih, r0, r1, c0, c1, t);
}

// ---- TRle16Lib ----

int TRle16Lib::Load(const char* name, int mode) {
  // The nulls take the places where TShdLib passes its log messages.
  return LoadSlot(name, nullptr, nullptr, [&](TRle16& r) { return r.Load(name, mode); });
}

void TRle16Lib::Release(int slot) { ReleaseSlot(slot); }

void TRle16Lib::Draw(int slot, int x, int y, int frame) {
  if (TRle16* r = Item(slot)) r->Draw(x, y, frame, DirectDraw::g_pPixels);
}

void TRle16Lib::DrawDepth(int slot, int x, int y, int frame, const uint16_t* depthBuffer, int depth,
                          const uint16_t* columnTable, const uint16_t* rowTable) {
  if (TRle16* r = Item(slot)) r->DrawDepth(x, y, frame, DirectDraw::g_pPixels, depthBuffer, depth, columnTable, rowTable);
}

void TRle16Lib::CenterPos(int slot, int* x, int* y) const {
  if (const TRle16* r = Item(slot)) r->CenterPos(x, y);
}

void TRle16Lib::GetDepthDrawPos(int slot, int* x, int* y, int* depth) const {
  if (const TRle16* r = Item(slot)) r->GetDepthDrawPos(x, y, depth);
}

void TRle16Lib::Purge(int slot) {
  if (TRle16* r = Item(slot)) r->Purge();
}

void TRle16Lib::PurgeAll() {
  // Needs no test for slots in use: an item that is not loaded has mode 0, and Purge returns at
  // once.
  for (int i = 1; i < kSlots; ++i) m_Items[i].Purge();
}
