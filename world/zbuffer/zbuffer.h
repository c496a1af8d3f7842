// The screen depth buffer: one 16-bit depth value per screen pixel, rebuilt every drawn frame
// from the depth records of the visible tiles (the map's .ZBG file of ZBF records). Larger values
// are nearer the viewer, 0 is no scenery and 65535 is in front of everything; every depth-tested
// sprite draw draws a pixel only where its depth is at least the buffer's value there.
//
// The buffer scrolls without moving values: screen pixel (x, y) is element
// rows[y] * width + columns[x]. When the camera moves, the lines leaving the view are cleared,
// the tables are rotated so that those lines serve the band that came into view, and only the
// records of the tiles under that band are drawn into it. A full rebuild follows every Reset and
// happens at least every 2,000 ms.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/data/file.h"
#include "platform/app.h"

class TDataFile;

// The rectangle of a record draw, all ends included.
struct TZClip {
  int32_t left = 0, top = 0, right = -1, bottom = -1;
};

// One depth record: rows of runs of depth values, placed at a world position.
class TZRecord {
 public:
  static constexpr uint32_t kHeaderSize = 64;

  // Frees and clears the record, then reads one ZBF record at the file's position. Its row
  // offsets and runs are checked against its data: the rows up to the first that reaches past
  // the data or holds a run of length 0 are kept (the record ends there). 1 or 0 after a log line.
  int Load(TDataFile& file);
  void Free();
  // Draws the record with its top-left corner at screen (x, y) into the buffer, clipped to clip,
  // each pixel keeping the larger of its value and the record's; a fill value of 0 is a gap.
  // Sets the drawn flag.
  void Draw(const TZClip& clip, int x, int y, uint16_t* values, const uint16_t* columns, const uint16_t* rows,
            int screenWidth, int screenHeight);

  int32_t m_nWorldX = 0, m_nWorldY = 0;
  int32_t m_nNumber = -1;
  int32_t m_bDrawn = 0;
  TMemBlock m_Data;  // the run words
  int32_t m_nWidth = 0, m_nHeight = 0;
  uint32_t m_dwUnused = 0;
  uint32_t m_dwDataSize = 0;
  TMemBlock m_RowTable;  // height u32 offsets, in words from the start of the data

  // The file size the last Load took from the header: header, row table and data. 0 when the
  // header itself could not be read.
  uint64_t m_qwFileBytes = 0;
};

class TZBuffer {
 public:
  static constexpr int kMaxRecords = 9600;
  static constexpr uint32_t kRebuildMs = 2000;

  TZBuffer();
  ~TZBuffer();
  TZBuffer(const TZBuffer&) = delete;
  TZBuffer& operator=(const TZBuffer&) = delete;

  // Frees the old buffers, allocates the depth buffer (zeroed) and both tables for the screen
  // size, tables 0, 1, 2, ...; points the depth-tested draws at them. 1, or 0 when an
  // allocation fails (the draws then see no buffer).
  int AllocScreen();
  // AllocScreen, then Reset (after the full-screen toggle).
  void Realloc();
  void FreeScreen();
  // Record count 0, full rebuild due, tick and strip 0, every record pointer 0, buffer zeroed,
  // tables 0, 1, 2, ...
  void Clear();
  void FreeRecords();
  // FreeRecords, then Clear (the map is cleared).
  void Free();
  // Reads the depth-record package name from package slot 1 (the current data directory). 1, or
  // 0 after a log line (records read so far stay).
  int Load(const char* name);
  // No scroll, full rebuild due, every drawn flag 0, tables 0, 1, 2, ... (camera jumps, loads).
  void Reset();
  // The per-frame build for the visible tile range: the full rebuild when due, else the update
  // of the bands that the map's scroll of this frame uncovered.
  void Build(int firstX, int firstY, int lastX, int lastY);
  // After every drawn or skipped frame: drawn flags and scroll bits cleared; a full rebuild
  // becomes due once 2,000 ms have passed since the last one.
  void EndFrame();

  // The buffer and its tables (null before AllocScreen); element of screen pixel (x, y) is
  // rows[y] * Width() + columns[x].
  const uint16_t* Values() const { return m_pValues; }
  const uint16_t* Columns() const { return m_pColumns; }
  const uint16_t* Rows() const { return m_pRows; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  // The value at screen pixel (x, y); 0 outside or without a buffer.
  uint16_t At(int x, int y) const;
  int RecordCount() const { return m_nRecordCount; }
  const TZRecord* Record(int number) const {
    return number >= 0 && number < kMaxRecords ? m_pRecords[number].get() : nullptr;
  }
  int RebuildDue() const { return m_bRebuild; }
  uint8_t ScrollBits() const { return m_byScroll; }

 private:
  void ResetTables();
  void FullRebuild(int firstX, int firstY, int lastX, int lastY);
  void ScrollColumns(int n, bool right);
  void ScrollRows(int n, bool down);
  void DrawBand(const TZClip& band, int sx0, int sy0, int sx1, int sy1);
  void DrawRecord(TZRecord& r, const TZClip& clip);
  void PointDrawViews();

  uint16_t* m_pValues = nullptr;
  uint16_t* m_pColumns = nullptr;
  uint16_t* m_pRows = nullptr;
  int32_t m_bRebuild = 1;
  int32_t m_nWidth = 0, m_nHeight = 0;
  std::unique_ptr<TZRecord> m_pRecords[kMaxRecords];
  int32_t m_nRecordCount = 0;
  uint8_t m_byScroll = 0;
  TZClip m_rcStrip;
  uint32_t m_dwRebuildTick = 0;

  // The records drawn this frame, so that EndFrame and Reset clear only those.
  std::unique_ptr<uint16_t[]> m_pDrawnList;
  int32_t m_nDrawn = 0;
};

extern TZBuffer gc_ZBuffer;
