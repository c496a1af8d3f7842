// SHD files: the shadows under characters and objects, and their library gc_ShdLib (200 slots).
//
// File (little-endian): "SHD"; width at 68, height at 72, frame count at 76 (the low 16 bits of
// each, signed); anchor at 92 (low 16 bits); the box at 96; the frame offsets at 128, counted
// from the byte after that table; then shadow-run frames (engine/blit.h). Every offset is
// checked against the file before use.
#pragma once

#include <cstdint>
#include <string>

#include "engine/display/blit.h"
#include "engine/data/file.h"
#include "engine/resources/reslib.h"

class TShd {
 public:
  // Frees the shadow and stores DataRelativeName(name); with TOption::DynamicLoad 0 reads the
  // file, else only tests that it opens (it is read at the first draw). 1 or 0.
  int Load(const char* name);
  // The first draw of a shadow loaded without its file: ReadFile, and a file that fails there is
  // logged, "Error Load SHD file %s" with the stored name. 1 when the file is there.
  int LoadFile();
  // When the loaded flag is clear: reads and parses the file; the flag is set either way, so a
  // file that failed is not read again until the shadow is loaded anew. 1 when the file is there.
  int ReadFile();
  // Draws frame at the anchor point: top-left x - (width - 64) / 2, y + anchor - height + 32 with
  // the shadow's own size (plus the frame's offsets). TOption::ShadowTrans on: darkened by the
  // shadow level where depth passes the screen depth buffer; off: black, no depth test.
  void Draw(int x, int y, int frame, int depth);
  void Free();

  const std::string& Name() const { return m_Name; }
  int16_t Width() const { return m_sWidth; }
  int16_t Height() const { return m_sHeight; }
  int16_t FrameCount() const { return m_sFrames; }
  const uint32_t* Box() const { return m_Box; }
  int IsRead() const { return m_File.Data() != nullptr; }

 private:
  int Parse();
  SpriteFrame Frame(int i) const;

  TMemBlock m_File;
  const uint8_t* m_pOffsets = nullptr;
  const uint8_t* m_pFrames = nullptr;
  std::string m_Name;
  int16_t m_sWidth = 0, m_sHeight = 0, m_sFrames = 0, m_sAnchor = 0;
  int m_bLoaded = 0;
  uint32_t m_Box[4] = {0, 0, 0, 0};
};

class TShdLib : public TResLib<TShd, 200, uint16_t> {
 public:
  // Logs "TShdLib::Load(%s) fail" and "TShdLib reach the max number !".
  int Load(const char* name);
  void Release(int slot);
  void Draw(int slot, int x, int y, int frame, int depth);
  // Frees every slot in use and sets its count to 0.
  void FreeAll();
};

extern TShdLib gc_ShdLib;
