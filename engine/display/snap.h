// Screenshots as uncompressed 24-bit BMP files in the folder snap under the root: the map scene
// of the play screen (snap00.bmp, snap01.bmp, ... numbered from 0 in every run), and the map
// shot, one screen-sized picture per screen of the whole map (snapRR-CC.bmp). One global object.
#pragma once

#include <cstdint>

#include "engine/data/file.h"

class TSnapShot {
 public:
  // Clears the play screen's two rectangles to black, relights the scene, draws the map scene
  // into the second one, captures the back buffer and writes "\snap\snap%02d.bmp" with the
  // running shot number, which then goes up by one (also when the file cannot be made). A buffer
  // that cannot be allocated logs "TSnapShot::Snap() Alloc Memroy Failed" and writes nothing.
  void Snap();
  // For every row r from 0 to map height / screen height and column c from 0 to map width /
  // screen width (both included): the camera at (c x width, r x height) over a cleared screen,
  // the scene drawn and written as "\snap\snap%02d-%02d.bmp" with r and c. Camera and the map's
  // view rectangle are put back afterwards.
  void SnapMap();
  // Every pixel of the locked back buffer into the buffer as 8-bit channels: 5-6-5 red (p >>
  // 11) << 3, green ((p >> 5) << 2) & 0xFF, blue (p << 3) & 0xFF; 5-5-5 red (p >> 10) << 3,
  // green ((p >> 5) << 3) & 0xFF, blue (p << 3) & 0xFF. Nothing when the lock fails.
  void Capture();
  // Inside the buffer: blue, green, red at row height - 1 - y, column x.
  void SetPixel24(int x, int y, uint8_t r, uint8_t g, uint8_t b);
  // Logs "TSnapShot::Save(\"%s\")..."; writes the 14-byte file header, the 40-byte information
  // header and the rows. A file that cannot be created logs "  Can't Create File". 1 or 0 (also
  // 0 when the pixels could not all be written).
  int Save(const char* path);

  // The buffer as Snap and SnapMap set it up: screen-sized, rows of width x 3 bytes rounded up
  // to 4. 1, or 0 (logged) when it cannot be allocated.
  int Setup();
  void Free() { m_Buffer.Free(); }
  const uint8_t* GetBits() const { return m_Buffer.Data(); }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetStride() const { return m_nStride; }

  // The number the next Snap writes.
  static int32_t s_nShotNumber;

 private:
  TMemBlock m_Buffer;
  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_nStride = 0;
};

extern TSnapShot gc_SnapShot;
