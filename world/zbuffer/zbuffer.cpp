/*
 * Loads run-length coded depth records and merges them into a screen-sized buffer that is
 * addressed through two lookup tables. AllocScreen and Load prepare the buffer and the records;
 * after that each frame calls Build, which redraws the whole screen or the bands uncovered by
 * scrolling, and then EndFrame. Both paths end in TZRecord::Draw, which maps screen pixels through
 * the tables and keeps the larger value. Build skips records whose drawn flag is set, so EndFrame
 * or Reset has to clear the flags before the next Build.
 */
#include "world/zbuffer/zbuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/data/datafile.h"
#include "engine/display/ddraw.h"
#include "engine/display/depthview.h"
#include "engine/shell/debuglog.h"
#include "platform/bytes.h"
#include "platform/system.h"
#include "world/map/map.h"
#include "world/packslot.h"

TZBuffer gc_ZBuffer;

namespace {

using plat::Le32;

// Records wider than this fit no map picture; refusing them keeps every coordinate in range.
constexpr uint32_t kMaxRecordWidth = 65535;

}  // namespace

// ---- TZRecord -----------------------------------------------------------------------------------

void TZRecord::Free() {
  m_Data.Free();
  m_RowTable.Free();
  m_nWorldX = m_nWorldY = 0;
  m_nNumber = -1;
  m_bDrawn = 0;
  m_nWidth = m_nHeight = 0;
  m_dwUnused = m_dwDataSize = 0;
}

int TZRecord::Load(TDataFile& file) {
  Free();
  // Free leaves this count alone, so it is zeroed here; 0 tells TZBuffer::Load that the record
  // cannot be stepped over.
  m_qwFileBytes = 0;
  uint8_t h[kHeaderSize];
  if (file.Read(h, kHeaderSize) != kHeaderSize) {
    DebugLog("Error read data from file!");
    return 0;
  }
  const uint32_t width = Le32(h + 24), height = Le32(h + 28), size = Le32(h + 20);
  // Set before the format check so that the caller can step over a rejected record. Height 100 and
  // size 2000 give 64 + 400 + 2000 = 2464.
  m_qwFileBytes = uint64_t{kHeaderSize} + uint64_t{height} * 4 + size;
  if ((std::strncmp(reinterpret_cast<const char*>(h), "ZBF1.01", 16) != 0 &&
       std::strncmp(reinterpret_cast<const char*>(h), "ZBF1.00", 16) != 0) ||
      width > kMaxRecordWidth) {
    DebugLog("The file format error!");
    return 0;
  }
  // Tables and data must lie in the file before anything is allocated for them.
  const int64_t left = int64_t{file.GetSize()} - file.Tell();
  if (uint64_t{height} * 4 > static_cast<uint64_t>(left)) {
    DebugLog("Error read data from file.");
    return 0;
  }
  m_dwUnused = Le32(h + 16);
  m_nWorldX = static_cast<int32_t>(Le32(h + 32));
  m_nWorldY = static_cast<int32_t>(Le32(h + 36));
  m_nWidth = static_cast<int32_t>(width);
  m_dwDataSize = size;
  if (height && !m_RowTable.Alloc(height * 4)) {
    DebugLog("Error Alloc Memory !");
    return 0;
  }
  if (height && file.Read(m_RowTable.Data(), height * 4) != height * 4) {
    DebugLog("Error read data from file.");
    return 0;
  }
  // left was measured before the row table was read, so the table's bytes are taken off; the
  // earlier table check keeps the difference from going below zero.
  if (uint64_t{size} > static_cast<uint64_t>(left) - uint64_t{height} * 4) {
    DebugLog("Error read data from file!");
    return 0;
  }
  if (size && !m_Data.Alloc(size)) {
    DebugLog("Error alloc memory !");
    return 0;
  }
  if (size && file.Read(m_Data.Data(), size) != size) {
    DebugLog("Error read data from file!");
    return 0;
  }
  // The rows whose runs lie inside the data are kept, up to the first that does not.
  const uint16_t* words = reinterpret_cast<const uint16_t*>(m_Data.Data());
  const uint32_t count = size / 2;
  const uint32_t* offsets = reinterpret_cast<const uint32_t*>(m_RowTable.Data());
  uint32_t good = 0;
  for (; good < height; ++good) {
    uint32_t at = offsets[good];
    uint64_t covered = 0;
    bool ok = true;
    // The low 15 bits of a run word are its length. With the top bit set one value follows for the
    // whole run, otherwise one value per pixel. For width 8, the words 0x8005, 300, 0x0003 and
    // three values cover 5 + 3 pixels and move at by 6.
    while (covered < width) {
      if (at >= count) {
        ok = false;
        break;
      }
      const uint16_t w = words[at++];
      const uint32_t n = w & 0x7FFF;
      const uint32_t payload = (w & 0x8000) ? 1 : n;
      // at is at most count here, so the subtraction cannot wrap, while at + payload could.
      if (n == 0 || payload > count - at) {
        ok = false;
        break;
      }
      at += payload;
      covered += n;
    }
    if (!ok) break;
  }
  // Draw walks the runs without checking them against the data size, so it relies on this height
  // covering checked rows only. A record whose first row fails still loads, with height 0, and
  // Draw returns at once for it.
  m_nHeight = static_cast<int32_t>(good);
  return 1;
}

void TZRecord::Draw(const TZClip& clipIn, int x, int y, uint16_t* values, const uint16_t* columns,
                    const uint16_t* rows, int screenWidth, int screenHeight) {
  if (!values || !columns || !rows || !m_Data.Data() || m_nWidth <= 0 || m_nHeight <= 0) return;
  TZClip clip = clipIn;
  // x + i and y + r index the tables directly, so the clip is first cut to the screen to keep
  // those lookups in range.
  clip.left = std::max(clip.left, 0);
  clip.top = std::max(clip.top, 0);
  clip.right = std::min(clip.right, screenWidth - 1);
  clip.bottom = std::min(clip.bottom, screenHeight - 1);
  if (clip.left > clip.right || clip.top > clip.bottom) return;
  if (x > clip.right || y > clip.bottom || int64_t{x} + m_nWidth - 1 < clip.left ||
      int64_t{y} + m_nHeight - 1 < clip.top)
    return;
  const uint16_t* words = reinterpret_cast<const uint16_t*>(m_Data.Data());
  const uint32_t* offsets = reinterpret_cast<const uint32_t*>(m_RowTable.Data());
  const int r0 = std::max(0, clip.top - y), r1 = std::min(m_nHeight - 1, clip.bottom - y);
  // Pixels i of a row are drawn for first <= i <= last.
  const int first = std::max(0, clip.left - x);
  const int last = std::min(m_nWidth - 1, clip.right - x);
  // The column table is always a rotation of 0, 1, 2, ...: a span whose ends are as far apart in
  // the buffer as on the screen lies in one piece and is written straight.
  auto span = [&](uint16_t* line, int a, int b, auto value) {
    const int ca = columns[x + a], cb = columns[x + b];
    // With a width of 8 and the table 3 4 5 6 7 0 1 2, screen columns 1 to 3 map to 4 to 6 and are
    // written straight. Columns 3 to 6 map to 6 7 0 1; the ends differ by -5 instead of 3, so each
    // pixel is looked up.
    if (cb - ca == b - a) {
      uint16_t* d = line + ca;
      for (int k = 0; k <= b - a; ++k) d[k] = std::max<uint16_t>(d[k], value(a + k));
    } else {
      for (int k = a; k <= b; ++k) {
        uint16_t& d = line[columns[x + k]];
        d = std::max<uint16_t>(d, value(k));
      }
    }
  };
  for (int r = r0; r <= r1; ++r) {
    uint16_t* line = values + ptrdiff_t{rows[y + r]} * screenWidth;
    const uint16_t* p = words + offsets[r];
    int i = 0;
    while (i <= last) {
      const uint16_t w = *p++;
      // The loader accepts a last run that overshoots the width, so it is cut here: at i = 5 of
      // width 8, a run of 10 becomes 3. Runs left of first are still decoded, because a run's
      // start follows from the lengths before it.
      const int n = std::min<int>(w & 0x7FFF, m_nWidth - i);
      const int a = std::max(i, first), b = std::min(i + n - 1, last);
      if (w & 0x8000) {
        const uint16_t v = *p++;
        // A fill of 0 cannot raise a value, so it is skipped. The test a <= b must precede span,
        // which looks up both ends in the column table.
        if (v && a <= b) span(line, a, b, [v](int) { return v; });
      } else {
        // This can be negative: after 0x8005, 300, 0x0003 at the start of the data, p is at word 3
        // and i is 5, so at is -2 and pixel 5 is words[3].
        const ptrdiff_t at = (p - words) - i;  // words[at + k] is the value of record pixel k
        if (a <= b) span(line, a, b, [words, at](int k) { return words[at + k]; });
        p += w & 0x7FFF;
      }
      i += n;
    }
  }
  m_bDrawn = 1;
}

// ---- TZBuffer -----------------------------------------------------------------------------------

TZBuffer::TZBuffer() : m_pDrawnList(new uint16_t[kMaxRecords]) { Clear(); }

TZBuffer::~TZBuffer() {
  FreeScreen();
  FreeRecords();
}

void TZBuffer::PointDrawViews() { g_DepthView = TDepthView{m_pValues, m_pColumns, m_pRows}; }

int TZBuffer::AllocScreen() {
  FreeScreen();
  const int w = DirectDraw::GetScreenWidth(), h = DirectDraw::GetScreenHeight();
  // Table entries have 16 bits, so 65536 is the largest side whose last index still fits.
  if (w <= 0 || h <= 0 || w > 65536 || h > 65536) return 0;
  m_pValues = new (std::nothrow) uint16_t[size_t(w) * h]();
  m_pColumns = new (std::nothrow) uint16_t[w];
  m_pRows = new (std::nothrow) uint16_t[h];
  if (!m_pValues || !m_pColumns || !m_pRows) {
    FreeScreen();
    return 0;
  }
  // The sizes must be set before ResetTables, whose loops run up to them.
  m_nWidth = w;
  m_nHeight = h;
  ResetTables();
  PointDrawViews();
  return 1;
}

// Reset also runs after a failed allocation: ResetTables checks for null tables, and Build returns
// early without a buffer.
void TZBuffer::Realloc() {
  AllocScreen();
  Reset();
}

void TZBuffer::FreeScreen() {
  // Compared before the pointers are deleted and nulled, so that the shared view does not keep
  // pointing at freed memory.
  if (g_DepthView.values == m_pValues) g_DepthView = TDepthView{};
  delete[] m_pValues;
  delete[] m_pColumns;
  delete[] m_pRows;
  m_pValues = m_pColumns = m_pRows = nullptr;
  m_nWidth = m_nHeight = 0;
}

void TZBuffer::ResetTables() {
  for (int i = 0; m_pColumns && i < m_nWidth; ++i) m_pColumns[i] = static_cast<uint16_t>(i);
  for (int i = 0; m_pRows && i < m_nHeight; ++i) m_pRows[i] = static_cast<uint16_t>(i);
}

void TZBuffer::Clear() {
  m_nRecordCount = 0;
  m_bRebuild = 1;
  m_dwRebuildTick = 0;
  m_rcStrip = TZClip{0, 0, 0, 0};
  for (auto& r : m_pRecords) r.reset();
  m_nDrawn = 0;
  if (m_pValues) std::memset(m_pValues, 0, size_t(m_nWidth) * m_nHeight * 2);
  ResetTables();
}

void TZBuffer::FreeRecords() {
  for (auto& r : m_pRecords) r.reset();
  m_nDrawn = 0;
  m_nRecordCount = 0;
}

void TZBuffer::Free() {
  FreeRecords();
  Clear();
}

int TZBuffer::Load(const char* name) {
  FreeRecords();
  Clear();
  // Declared before the file, so the file is destroyed first and the old slot comes back after it.
  TPackSlotScope slot(1);
  TDataFile file;
  if (!name || !file.Open(name)) {
    DebugLog("File open error!");
    return 0;
  }
  uint8_t h[12];
  if (file.Read(h, 12) != 12 || std::memcmp(h, "ZBG\0", 4) != 0) {
    DebugLog("The format of file is error!");
    return 0;
  }
  const uint32_t count = Le32(h + 8);
  // Counts entries of the file, not records held: repeated and skipped numbers count too. An early
  // stop lowers it to the entries reached.
  m_nRecordCount = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
  TZRecord spare;  // numbers past the table are read into it and dropped
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t nb[2];
    if (file.Read(nb, 2) != 2) {
      DebugLog("Read file error!");
      m_nRecordCount = static_cast<int32_t>(i);
      return 0;
    }
    const uint32_t number = plat::Le16(nb);
    const int64_t start = file.Tell();
    uint64_t bytes = 0;
    if (number < kMaxRecords) {
      auto& slot = m_pRecords[number];
      // A repeated number reuses the object, and the later entry replaces the earlier one. If the
      // later one fails, the number ends up empty.
      if (!slot) slot = std::make_unique<TZRecord>();
      if (slot->Load(file)) {
        slot->m_nNumber = static_cast<int32_t>(number);
        continue;
      }
      bytes = slot->m_qwFileBytes;
      slot.reset();
    } else {
      // A spare record goes on to the seek below even when it was read in full.
      spare.Load(file);
      bytes = spare.m_qwFileBytes;
      spare.Free();
    }
    DebugLog("error load file");
    // The next entry lies past the failed record by its sizes; without them, or when they reach
    // past the file, the reading ends here.
    const uint64_t next = start + bytes, size = static_cast<uint64_t>(file.GetSize());
    if (bytes && next == size && i + 1 == count) break;  // it was the last entry
    if (!bytes || next >= size || file.Seek(static_cast<int32_t>(next), 0) != static_cast<int32_t>(next)) {
      m_nRecordCount = static_cast<int32_t>(i + 1);
      return 0;
    }
  }
  return 1;
}

uint16_t TZBuffer::At(int x, int y) const {
  if (!m_pValues || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  return m_pValues[size_t(m_pRows[y]) * m_nWidth + m_pColumns[x]];
}

void TZBuffer::Reset() {
  m_byScroll = 0;
  m_bRebuild = 1;
  for (auto& r : m_pRecords)
    if (r) r->m_bDrawn = 0;
  m_nDrawn = 0;
  // This shifts the values still in the buffer to other screen pixels; the full rebuild flagged
  // above zeroes them before it draws.
  ResetTables();
}

void TZBuffer::DrawRecord(TZRecord& r, const TZClip& clip) {
  int x = r.m_nWorldX, y = r.m_nWorldY;
  // The conversion changes its arguments in place, so it works on copies and the record keeps its
  // world position.
  Map.WorldToScreen(x, y);
  const int was = r.m_bDrawn;
  r.Draw(clip, x, y, m_pValues, m_pColumns, m_pRows, m_nWidth, m_nHeight);
  r.m_bDrawn = 1;  // also when nothing of it fell inside the clip
  // Listed on the first draw only, so a number does not appear twice in the list.
  if (!was && m_nDrawn < kMaxRecords) m_pDrawnList[m_nDrawn++] = static_cast<uint16_t>(r.m_nNumber);
}

void TZBuffer::FullRebuild(int firstX, int firstY, int lastX, int lastY) {
  // The tables may stay rotated, since the whole buffer is cleared and the records are drawn
  // through them.
  std::memset(m_pValues, 0, size_t(m_nWidth) * m_nHeight * 2);
  // The whole screen, its last column and row included.
  const TZClip screen{0, 0, m_nWidth - 1, m_nHeight - 1};
  for (int ty = firstY; ty <= lastY; ++ty)
    for (int tx = firstX; tx <= lastX; ++tx) {
      TMapTile* t = Map.GetTile(tx, ty);
      if (!t) continue;
      // Tile values are one-based: 0 means no record and 1 means record 0. Several tiles may name
      // the same record; the drawn flag lets it be drawn once.
      const unsigned v = t->wZRecord;
      if (v == 0 || v >= kMaxRecords) continue;
      TZRecord* r = m_pRecords[v - 1].get();
      if (!r || r->m_bDrawn) continue;
      t->byZMark &= ~1u;
      DrawRecord(*r, screen);
    }
  m_bRebuild = 0;
}

// Needs 0 < n < width, which Build ensures. With width 8, n = 3 and right set, buffer columns 0 1
// 2 are cleared and the table 0..7 becomes 3 4 5 6 7 0 1 2, so screen columns 5 to 7 now show the
// cleared ones. To the left it becomes 5 6 7 0 1 2 3 4.
void TZBuffer::ScrollColumns(int n, bool right) {
  const int W = m_nWidth;
  // The buffer columns of the screen columns leaving the view are cleared, then serve the band.
  const int from = right ? 0 : W - n;
  for (int y = 0; y < m_nHeight; ++y) {
    uint16_t* line = m_pValues + size_t(y) * W;
    for (int c = from; c < from + n; ++c) line[m_pColumns[c]] = 0;
  }
  if (right)
    std::rotate(m_pColumns, m_pColumns + n, m_pColumns + W);
  else
    std::rotate(m_pColumns, m_pColumns + (W - n), m_pColumns + W);
}

void TZBuffer::ScrollRows(int n, bool down) {
  const int H = m_nHeight;
  const int from = down ? 0 : H - n;
  // A screen row is one whole buffer row, so it can be cleared in one piece whatever the column
  // table holds.
  for (int r = from; r < from + n; ++r) std::memset(m_pValues + size_t(m_pRows[r]) * m_nWidth, 0, size_t(m_nWidth) * 2);
  if (down)
    std::rotate(m_pRows, m_pRows + n, m_pRows + H);
  else
    std::rotate(m_pRows, m_pRows + (H - n), m_pRows + H);
}

// Build passes corners that reach beyond the band, so records of tiles just outside are drawn too,
// cut to the band by the clip.
void TZBuffer::DrawBand(const TZClip& band, int sx0, int sy0, int sx1, int sy1) {
  m_rcStrip = band;
  Map.ScreenToTile(sx0, sy0);
  Map.ScreenToTile(sx1, sy1);
  // Converted corners need not keep their order on the tile axes, so they are sorted before the
  // loops.
  const int x0 = std::min(sx0, sx1), x1 = std::max(sx0, sx1);
  const int y0 = std::min(sy0, sy1), y1 = std::max(sy0, sy1);
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx) {
      const TMapTile* t = Map.GetTile(tx, ty);
      if (!t) continue;
      const unsigned v = t->wZRecord;
      if (v == 0 || v >= kMaxRecords) continue;
      TZRecord* r = m_pRecords[v - 1].get();
      if (r && !r->m_bDrawn) DrawRecord(*r, band);
    }
}

void TZBuffer::Build(int firstX, int firstY, int lastX, int lastY) {
  if (m_nRecordCount == 0 || !m_pValues) return;
  const int sx = Map.GetScrollX(), sy = Map.GetScrollY();
  const int nx = sx < 0 ? -sx : sx, ny = sy < 0 ? -sy : sy;
  const int W = m_nWidth, H = m_nHeight;
  // A scroll of a full screen or more leaves nothing to reuse, and the rotations need a shift
  // smaller than the side.
  if (m_bRebuild || nx >= W || ny >= H) {
    FullRebuild(firstX, firstY, lastX, lastY);
    return;
  }
  // Bits 1 and 2 are positive and negative x, 4 and 8 the same for y: sx = -5 and sy = 3 give 2 |
  // 4 = 6. With no scroll the buffer is still right and nothing is drawn.
  m_byScroll = static_cast<uint8_t>((sx > 0 ? 1 : sx < 0 ? 2 : 0) | (sy > 0 ? 4 : sy < 0 ? 8 : 0));
  if (!m_byScroll) return;
  // Both axes are scrolled before either band is drawn: the bands are placed for the camera of
  // this frame on both axes.
  if (nx) ScrollColumns(nx, sx > 0);
  if (ny) ScrollRows(ny, sy > 0);
  if (nx) {
    if (sx > 0)
      DrawBand(TZClip{W - nx, 0, W - 1, H - 1}, W - nx - 65, -32, W + 64, H - 1);
    else
      DrawBand(TZClip{0, 0, nx - 1, H - 1}, -64, -32, nx + 64, H - 1);
  }
  if (ny) {
    // A record drawn into the column band is drawn again for the row band, with its own clip.
    for (int i = 0; nx && i < m_nDrawn; ++i)
      if (TZRecord* r = m_pRecords[m_pDrawnList[i]].get()) r->m_bDrawn = 0;
    // The list restarts along with the flags, or the records would be listed twice. Where the
    // bands cross, drawing again changes nothing, because the larger value is kept.
    if (nx) m_nDrawn = 0;
    if (sy > 0)
      DrawBand(TZClip{0, H - ny, W - 1, H - 1}, -64, H - ny - 33, W - 1, H + 32);
    else
      DrawBand(TZClip{0, 0, W - 1, ny - 1}, -64, -32, W - 1, ny + 32);
  }
}

void TZBuffer::EndFrame() {
  for (int i = 0; i < m_nDrawn; ++i)
    if (TZRecord* r = m_pRecords[m_pDrawnList[i]].get()) r->m_bDrawn = 0;
  m_nDrawn = 0;
  m_byScroll = 0;
  const uint32_t now = plat::TickMs();
  // Unsigned subtraction survives a wrap of the tick counter: from 4294967000 to 1800 gives 2096,
  // so a rebuild is due. The tick is taken when the rebuild is flagged, not when Build carries it
  // out.
  if (now - m_dwRebuildTick > kRebuildMs) {
    m_bRebuild = 1;
    m_dwRebuildTick = now;
  }
}
