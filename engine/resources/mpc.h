// MPC files: paletted run-length sprites, their frames grouped by direction.
//
// File (little-endian): a 16-byte version text ("MPC File Ver2.0" byte-run frames, "MPC File
// Ver2.1" alpha-run frames; "MPC" marks the format), at 68 the words width, height, frames,
// directions, colours, interval, anchor, flags (2: alpha runs), base and the box {x, y, width,
// height}; at 128 the palette of colours {blue, green, red, spare}; then one offset per frame,
// counted from the byte after that table; then the frames (engine/blit.h).
//
// Two elements read them: TMpc (map sprites drawn at a map anchor, with 32 shade levels under a
// tint and a saturation offset, and four tinted variants) and TImg (pictures drawn at a top-left
// point with one palette). With TOption::DynamicLoad 0 the whole file is read at load; otherwise
// only the header, and the file at the first draw or query that needs the frames. A read that
// failed is not tried again until the element is loaded anew.
//
// Every offset, count and palette index is checked against the file before use: at most 256
// colours, the tables and every frame header inside the file, frames decoded within the file.
#pragma once

#include <cstdint>
#include <string>

#include "engine/display/blit.h"
#include "engine/data/file.h"

// The header values, bytes 68 to 119.
struct TMpcHeader {
  uint32_t width = 0, height = 0, frames = 0, directions = 0, colours = 0, interval = 0;
  int32_t anchor = 0;
  uint32_t flags = 0, base = 0;
  uint32_t box[4] = {0, 0, 0, 0};
};

// The most a sprite's width, height, base or frame height is taken as (its anchor is held to 16
// signed bits): what it adds to a screen position stays far inside 32 bits.
constexpr uint32_t kMpcSideMax = 65535;

constexpr uint32_t kMpcHeaderBytes = 128;
constexpr uint32_t kMpcAlphaRuns = 2;

// The header values of 128 header bytes (no checks but the ranges above).
TMpcHeader ReadMpcHeader(const uint8_t* bytes);

// What TMpc and TImg share: the stored name, the file image and the places in it, the header
// values and the loaded flag.
class TMpcFile {
 public:
  TMpcFile() = default;
  TMpcFile(const TMpcFile&) = delete;
  TMpcFile& operator=(const TMpcFile&) = delete;

  // The name as stored: the DataRelativeName of the loaded name.
  const std::string& Name() const { return m_Name; }
  const TMpcHeader& Header() const { return m_Head; }
  int IsRead() const { return m_File.Data() != nullptr; }
  int IsLoaded() const { return m_bLoaded; }

  uint32_t FrameCount() const { return m_Head.frames; }
  uint32_t DirCount() const { return m_Head.directions; }
  uint32_t Width() const { return m_Head.width; }
  uint32_t Height() const { return m_Head.height; }
  // Frames per direction: frames / directions, 1 without directions.
  uint32_t DirFrames() const { return m_Head.directions ? m_Head.frames / m_Head.directions : 1; }
  // The interval, at least 1.
  uint32_t Interval() const { return m_Head.interval ? m_Head.interval : 1; }

  // The bytes of frame i (null when the file is not read or i is out of range), running to the
  // end of the file.
  SpriteFrame Frame(int i) const;
  // The frame's width and height from its header (false for no frame).
  bool FrameSize(int i, int32_t* w, int32_t* h) const;

  // Frees the element, stores DataRelativeName(name), then reads the file (TOption::DynamicLoad
  // 0) or only the header. 1 or 0.
  int Load(const char* name);
  // The header only; 1 at once when the loaded flag is set.
  int LoadHeader();
  // The first use of a sprite loaded by its header: ReadFile, and a file that fails there is
  // logged, "Error Load MPC file %s" with the stored name. 1 when the file image is there.
  int LoadFile();
  // When the loaded flag is clear: sets it, reads and parses the file. A damaged file leaves no
  // frames and is not read again. 1 when the file image is there.
  int ReadFile();
  virtual void Free() = 0;

 protected:
  virtual ~TMpcFile() = default;
  // The element's part of a header read alone, and of a parsed file; what a failed parse drops.
  virtual void TakeHeader(const TMpcHeader& h) = 0;
  virtual int Parse() = 0;
  virtual void DropPalettes() = 0;

  // The 128-byte header through TDataFile, with the mark and version checks and their log lines
  // ("the file %s is not MPC file!", "The version of the file %s is too old!"). A "MPC File
  // Ver2.0" header without flag 4 has flags 2 and 4 cleared. 1 or 0.
  int ReadHeader(TMpcHeader* out);
  // Checks the mark and the layout of the file image and takes the header values; the alpha-run
  // flag is flag 2 as the file stores it. 0 for a damaged file.
  int ParseImage();
  // Forgets the file image and the places in it.
  void DropFile();
  // The file's colour i as stored (blue, green, red).
  void FileColour(uint32_t i, int* r, int* g, int* b) const;

  TMemBlock m_File;
  const uint8_t* m_pPalette = nullptr;
  const uint8_t* m_pOffsets = nullptr;
  const uint8_t* m_pFrames = nullptr;
  std::string m_Name;
  TMpcHeader m_Head;
  int m_bLoaded = 0;  // the file was read, or reading was tried
  int m_bAlpha = 0;
};

// A sprite of TMpcLib. Draws take the anchor point (x, y) on the map: the frame's top-left is
// x - (frame width - 64) / 2, y + anchor - frame height + 32. Levels are clamped to 0 to 31; the
// depth is tested against the screen depth buffer (engine/depthview.h); extra, when not 0, is
// painted on hidden edge pixels of alpha-run frames.
class TMpc : public TMpcFile {
 public:
  TMpc();

  // Store only (the palettes take them when built).
  void SetTint(uint8_t r, uint8_t g, uint8_t b);
  void SetSaturation(int16_t s);
  // Store and rebuild the shade palettes when the file is read.
  void SetSaturationAndRebuild(int16_t s);
  void BuildShadePalettes(uint8_t r, uint8_t g, uint8_t b);
  // Builds tinted variant v (0 to 3) once. 1 when it exists, 0 for v >= 4 or no palette.
  int BuildVariant(int v);

  void DrawDepth(int x, int y, int frame, int level, int depth, uint16_t extra);
  void DrawSilhouette(int x, int y, int frame, int depth, uint16_t colour, uint16_t extra);
  void DrawDepthTinted(int x, int y, int frame, int level, int depth, int variant, uint16_t extra);
  void DrawAlpha(int x, int y, int frame, int level, int depth, uint16_t extra);
  void DrawAlphaTinted(int x, int y, int frame, int level, int variant, int depth, uint16_t extra);
  void DrawOutlined(int x, int y, int frame, int level, int depth);
  void DrawOutlinedTinted(int x, int y, int frame, int level, int depth, int variant);

  // Frame height - anchor - 32; 0 without frame data or for a frame out of range.
  int GetFrameRise(int frame);
  int GetBodyHeight() const { return static_cast<int>(m_Head.height - m_Head.base); }

  // Frees the file image and the shade palettes and clears the loaded flag; the name, header
  // values and variants stay, and the next draw reads the file again.
  void Unload();
  // Frees everything; the tint becomes white, the saturation 0, the name empty.
  void Free() override;

  const uint8_t* Tint() const { return m_Tint; }
  int16_t Saturation() const { return m_nSaturation; }
  // Level l (0 to 31) of the shade palettes, or of variant v; null when not built.
  const uint16_t* ShadeLevel(int level) const;
  const uint16_t* VariantLevel(int v, int level) const;

 private:
  static constexpr int kShade = -1;  // the shade palettes, not a variant
  static bool IsVariant(int v);
  // The header stores a white tint; a sprite has no box.
  void TakeHeader(const TMpcHeader& h) override;
  int Parse() override;
  void DropPalettes() override;
  void FillLevels(uint16_t* out, int r, int g, int b, bool flicker) const;
  void DepthWith(int x, int y, int frame, int level, int depth, int variant, uint16_t extra);
  void AlphaWith(int x, int y, int frame, int level, int variant, int depth);
  void OutlinedWith(int x, int y, int frame, int level, int depth, int variant);
  Palette16 LevelPalette(int variant, int level);
  // The frame, its draw origin and the palette of the level (or none when pal is null).
  bool Prepare(int frame, int variant, int level, int x, int y, SpriteFrame* f, int* left, int* top,
               Palette16* pal);
  // draw(left, top, frame, palette) once the frame, its origin and its palette are there.
  template <class DrawFn>
  void WithFrame(int x, int y, int frame, int level, int variant, DrawFn&& draw);

  TMemBlock m_Shade;
  TMemBlock m_Variant[4];
  uint8_t m_Tint[3] = {255, 255, 255};
  int16_t m_nSaturation = 0;
};

// A picture of TImgLib, drawn at its top-left point with one palette of the file's colours; a
// header read alone also gives its box.
class TImg : public TMpcFile {
 public:
  // palette[i] = MakeColor16(R * r / 255, G * g / 255, B * b / 255) of the file's colours; the
  // level is not used. The Make calls fill the caller's palette of colour-count entries.
  void SetTint(uint8_t r, uint8_t g, uint8_t b, int level);
  void MakeTintPalette(uint8_t r, uint8_t g, uint8_t b, int level, uint16_t* palette);
  // grey = (R + G + B) / 3, then tinted as above.
  void MakeMonoPalette(uint8_t r, uint8_t g, uint8_t b, int level, uint16_t* palette);

  void Draw(int x, int y, int frame);
  // The caller's palette (colour-count entries), the own one when null.
  void DrawPal(int x, int y, int frame, const uint16_t* palette);
  void DrawDepth(int x, int y, int frame, int depth);
  void DrawAlpha(int x, int y, int frame, int depth);
  // Byte-run frames only; alpha-run frames draw nothing.
  void DrawAlphaPal(int x, int y, int frame, const uint16_t* palette);

  // An anchor point into the top-left point: x -= (width - 64) / 2, y += anchor - height + 32.
  void GetDrawPos(int* x, int* y) const;

  // Frees the file image and clears the loaded flag (the next draw reads it again).
  void Purge();
  void Free() override;

  const uint16_t* Palette() const { return reinterpret_cast<const uint16_t*>(m_Palette.Data()); }

 private:
  // The box of a header read alone (width and height defaulting to the image's); a parsed file
  // keeps it, and an interval of 0 reads as 1.
  void TakeHeader(const TMpcHeader& h) override;
  int Parse() override;
  void DropPalettes() override;
  void FillTint(uint16_t* palette, int r, int g, int b, bool mono) const;
  bool Prepare(int frame, SpriteFrame* f);
  Palette16 Own() const;
  Palette16 Given(const uint16_t* palette) const;

  TMemBlock m_Palette;
};
