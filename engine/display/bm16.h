// Whole pictures: TsBmp16, a 16-bit picture in the screen's format read from BM16 files (or 24-bit
// BMP files), drawn with a fade level and written back as BM16; and TsBmp24, the reader of
// uncompressed bottom-up 24-bit BMP files.
//
// BM16 file, little-endian: "BM16", u32 width, u32 height, u32 16-bit mask of the writer's screen
// (0xFFFF 5-6-5, 0x7FFF 5-5-5), then width x height 16-bit pixels, rows top first, no padding.
#pragma once

#include <cstdint>

#include "engine/data/file.h"

class TsBmp24 {
 public:
  // Reads the file through TDataFile: "BM" type, an uncompressed 24-bit information header, then
  // stride x height bytes from the pixel-data offset. A file that cannot be opened logs
  // "TsBmp24::Open(%s) Failed"; other refusals (type, compression, bit count, sizes that are not
  // positive or do not fit in the file) log nothing. 1 or 0; a failure keeps the old picture
  // unless the pixel read itself failed, which leaves none.
  int Open(const char* name);
  // y counts from the top: stored row height - 1 - y, blue, green, red at byte x * 3. Outside the
  // picture the outputs stay as they are.
  void GetPixel(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const;
  void Free();

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  // Bytes per stored row: width x 3 rounded up to a multiple of 4.
  int GetStride() const { return m_nStride; }
  // The rows as stored, bottom row first.
  const uint8_t* GetBits() const { return m_Pixels.Data(); }

 private:
  TMemBlock m_Pixels;
  int32_t m_nWidth = 0, m_nHeight = 0, m_nStride = 0;
};

class TsBmp16 {
 public:
  TsBmp16();

  // Sets width and height and allocates a zeroed width x height block; a failure logs
  // "TsBmp16::New(%d,%d) Failed" (width and height stay set). 1 or 0.
  int New(int width, int height);
  // Loads a BM16 file through TDataFile (a name in the current package is read from there),
  // converted to the screen's format and made grey when asked; any other file is read as a
  // 24-bit BMP (LoadBmp). An unopenable name logs "TsBmp16::Open(%s) Failed". A BM16 file whose
  // pixels do not fit in it is refused. 1 or 0.
  int Open(const char* name, int grey = 0);
  // Reads a 24-bit BMP into a new picture of MakeColor16 pixels and sets the BMP flag. 0 when the
  // file is refused or the pixels cannot be allocated.
  int LoadBmp(const char* name);
  // When the mask recorded in the header differs from the screen's: 5-6-5 to 5-5-5 when it has
  // bit 15 set, else 5-5-5 to 5-6-5, in place.
  void ConvertFormat();
  // Each pixel becomes grey: v = (r + g + b) / 3 of its raw fields, at most 31, in every field.
  void MakeGrey();
  // Writes {"BM16", width, height, the screen's 16-bit mask} (kept as the header copy) and the
  // pixels to the path through TFile. 0 when the file cannot be created or written. Given a
  // batch, the file is written whole and flushed beside its place and handed to the batch, which
  // puts it in place with the rest of its unit (a save slot's shot).
  int Save(const char* path, plat::FileBatch* into = nullptr);
  // Fade level 32: a clipped copy to the back buffer; otherwise a copy scaled by level / 32 into
  // destination (null: the back buffer), clipped to the clip rectangle.
  void Draw(int x, int y, uint16_t* destination = nullptr);
  // Inside the picture only, when a block exists.
  void SetPixel(int x, int y, uint16_t colour);
  // 0 to 32; other values are ignored.
  void SetAlpha(int level);
  void Free();

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetAlpha() const { return m_nAlpha; }
  int IsFromBmp() const { return m_bFromBmp; }
  uint16_t* GetPixels() const { return reinterpret_cast<uint16_t*>(m_Pixels.Data()); }
  // The 16 header bytes last read or written.
  const uint8_t* GetHeader() const { return m_Header; }

 private:
  uint8_t m_Header[16] = {};
  TMemBlock m_Pixels;
  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_nAlpha = 32;
  int32_t m_bFromBmp = 0;
};
