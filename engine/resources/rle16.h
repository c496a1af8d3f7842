// RPC files: 16-bit run-length images with per-run translucency (GUI pictures, portraits, item
// pictures, effects, flying objects), and their library gc_Rle16Lib (512 slots).
//
// File (little-endian 32-bit words): a 64-byte header (width at 12, height 16, frames 20,
// directions 24, x offset 36 and y offset 40 subtracted from the draw position, interval 44, box
// flag 60), the box {x, y, width, height} when flagged, 24 bytes per direction, the frame table
// {not read, size, gap} with gap bytes after each entry, then the frames of those sizes. A frame
// is a row table of height u16 row byte lengths, then the rows: runs {n, a}: a = 0 is n
// transparent pixels; a = 31 n opaque colours follow; 1 to 30 n colours blended at a / 32.
// Colours are 5-6-5 and turned into 5-5-5 on a 5-5-5 screen.
//
// The file has no mark: one whose tables, or the frames they announce, do not fit in it is
// refused. Frames are decoded within their own bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/datafile.h"
#include "engine/data/file.h"
#include "engine/data/mapfile.h"
#include "engine/resources/reslib.h"

class TRle16 {
 public:
  TRle16();
  ~TRle16();

  // Frees the image, then by the lowest of the mode bits: 1 the whole file (LoadMemory), 2 the
  // tables only (the frames at the first draw, LoadTables), 4 read in place from the mapped file
  // (LoadMapped). A null name or a mode without those bits gives 0. The name is kept exactly as
  // given, and the file is found again below the root, whatever the data directory is later.
  int Load(const char* name, int mode);
  int LoadMemory(const char* name);
  int LoadTables(const char* name);
  int LoadMapped(const char* name);
  // Mode 2 without frames: reads every frame again from the file. 0 when the file does not open
  // (the next draw tries again); a short read or no memory frees the image.
  int LoadFrames();

  // Mode 2 with frames: frees them (the next draw reads them again). Nothing for other modes.
  void Purge();
  void Free();

  // x -= width / 2, y -= height / 2.
  void CenterPos(int* x, int* y) const;
  // x += 32 - width / 2, y -= height / 2, depth += height - 2 * y offset.
  void GetDepthDrawPos(int* x, int* y, int* depth) const;

  // Draws the frame at (x - x offset, y - y offset) on a 16-bit surface addressed with the back
  // buffer's pitch, clipped to its clip rectangle. An image wholly inside the clip takes the fast
  // path (blend d + (s - d) * a / 32); otherwise the clipped one (blend (s * a + d * (32 - a)) /
  // 32). Nothing for a frame out of range or an image that is not loaded.
  void Draw(int x, int y, int frame, uint16_t* surface);
  // The same with the depth test of every drawn pixel against depth buffer value
  // [rowTable[py] * 800 + columnTable[px]]: drawn where depth >= the value on the fast path, where
  // depth > the value on the clipped one.
  void DrawDepth(int x, int y, int frame, uint16_t* surface, const uint16_t* depthBuffer, int depth,
                 const uint16_t* columnTable, const uint16_t* rowTable);

  const std::string& Name() const { return m_Name; }
  int Mode() const { return m_wMode; }
  int IsLoaded() const { return m_wLoaded; }
  int FramesPresent() const { return m_wFramesPresent; }
  uint32_t Width() const { return m_dwWidth; }
  uint32_t Height() const { return m_dwHeight; }
  uint32_t FrameCount() const { return m_dwFrames; }
  uint32_t DirCount() const { return m_dwDirs; }
  // Frames per direction; the frame count when there are no directions.
  uint32_t DirFrames() const { return m_dwDirs ? m_dwFrames / m_dwDirs : m_dwFrames; }
  uint32_t Interval() const { return m_dwInterval; }
  int32_t XOffset() const { return static_cast<int32_t>(m_dwWord9); }
  int32_t YOffset() const { return static_cast<int32_t>(m_dwWord10); }
  const uint32_t* Box() const { return m_Box; }

 private:
  struct FrameEntry {
    uint32_t unused = 0, size = 0, gap = 0;
  };
  template <class ReadFn>
  int ReadTables(ReadFn&& read, uint64_t fileSize);
  uint64_t FramesOffset() const;
  int OpenTables(TDataFile& f, const char* name);
  int ReadFrameBlocks(TDataFile& f);
  void FreeFrames();
  void ConvertTo555(uint8_t* frame, uint32_t size) const;
  void DrawFrame(int x, int y, int frame, uint16_t* surface, const uint16_t* depthBuffer, int depth,
                 const uint16_t* columnTable, const uint16_t* rowTable);

  std::string m_Name;      // as the caller gave it: the library's key
  std::string m_OpenName;  // the same file named from the root
  uint16_t m_wMode = 0;
  uint16_t m_wLoaded = 0;
  uint16_t m_wFramesPresent = 0;
  uint32_t m_dwWidth = 0, m_dwHeight = 0;
  uint32_t m_dwFrames = 0, m_dwDirs = 0;
  uint32_t m_dwWord7 = 0, m_dwWord8 = 0, m_dwWord9 = 0, m_dwWord10 = 0;
  uint32_t m_dwBoxFlag = 0;
  uint32_t m_Box[4] = {0, 0, 0, 0};
  uint32_t m_dwInterval = 0;
  std::vector<uint8_t> m_DirRecords;
  std::vector<FrameEntry> m_FrameTable;
  std::vector<const uint8_t*> m_Frames;          // each frame's bytes (size from the table)
  TMemBlock m_FrameData;                         // modes 1 and 2: every frame, one after another
  TMapFile m_Map;                                // mode 4
};

class TRle16Lib : public TResLib<TRle16, 512, int32_t> {
 public:
  // As the slot frame says (names compared as DataRelativeName against the names as given, so a
  // bare name shares a slot only when given root-relative); a shared slot keeps the mode of its
  // first load. Logs nothing.
  int Load(const char* name, int mode);
  void Release(int slot);

  // On the locked back buffer (nothing while it is not locked).
  void Draw(int slot, int x, int y, int frame);
  void DrawDepth(int slot, int x, int y, int frame, const uint16_t* depthBuffer, int depth,
                 const uint16_t* columnTable, const uint16_t* rowTable);
  void CenterPos(int slot, int* x, int* y) const;
  void GetDepthDrawPos(int slot, int* x, int* y, int* depth) const;

  void Purge(int slot);
  void PurgeAll();

  // GetFrameCount ... GetHeight: the slot frame's; the interval as stored (0 possible).
};

extern TRle16Lib gc_Rle16Lib;
