// The sprite and image libraries: gc_MpcLib (512 slots of TMpc, the map's sprites) and gc_ImgLib
// (256 slots of TImg, the cursor, the little map, GUI pictures and goods). Load by name gives a
// slot number (0 on failure) and counts a reference; Release gives it back. Every call with a
// slot outside 1 to N - 1 does nothing or returns 0 (GetInterval of the sprites returns 1).
#pragma once

#include <cstdint>

#include "engine/resources/mpc.h"
#include "engine/resources/reslib.h"

class TMpcLib : public TResLib<TMpc, 512, uint16_t> {
 public:
  // As the slot frame says; a new sprite then takes the saturation offset (TOption::MapSutar) and
  // the library tint, and its shade palettes show both. Logs "TMpcLib::Load(%s) fail" and
  // "TMpcLib reach the max number !".
  int Load(const char* name);
  void Release(int slot);

  // Draws of one frame at a sprite's anchor point with a shade level 0 to 31 (see TMpc).
  void DrawDepth(int slot, int x, int y, int frame, int level, int depth, uint16_t extra);
  void DrawSilhouette(int slot, int x, int y, int frame, int depth, uint16_t colour, uint16_t extra);
  void DrawDepthTinted(int slot, int x, int y, int frame, int level, int depth, int variant, uint16_t extra);
  void DrawAlpha(int slot, int x, int y, int frame, int level, int depth, uint16_t extra);
  void DrawAlphaTinted(int slot, int x, int y, int frame, int level, int variant, int depth, uint16_t extra);
  void DrawOutlined(int slot, int x, int y, int frame, int level, int depth);
  void DrawOutlinedTinted(int slot, int x, int y, int frame, int level, int depth, int variant);

  // Stores the library tint and rebuilds the shade palettes of every slot.
  void SetTintAll(uint8_t r, uint8_t g, uint8_t b);
  // Sets the saturation offset of every slot and rebuilds their shade palettes.
  void SetSaturationAll(int16_t s);

  int GetFrameRise(int slot, int frame);
  // GetFrameCount ... GetHeight: the slot frame's, but the interval is 1 out of range.
  int GetInterval(int slot) const;
  int GetBodyHeight(int slot) const;

  // Frees the file image and palettes of the slot (of every slot); name, count and variants stay.
  void Unload(int slot);
  void UnloadAll();

  const uint8_t* Tint() const { return m_Tint; }

 private:
  uint8_t m_Tint[3] = {255, 255, 255};
};

class TImgLib : public TResLib<TImg, 256, uint16_t> {
 public:
  // Logs "TImgLib::Load(%s) fail" and "TImgLib reach the max number !".
  int Load(const char* name);
  void Release(int slot);

  void Draw(int slot, int x, int y, int frame);
  void DrawPal(int slot, int x, int y, int frame, const uint16_t* palette);
  void DrawDepth(int slot, int x, int y, int frame, int depth);
  void DrawAlpha(int slot, int x, int y, int frame, int depth);
  void DrawAlphaPal(int slot, int x, int y, int frame, const uint16_t* palette);

  void GetDrawPos(int slot, int* x, int* y) const;
  void SetTint(int slot, uint8_t r, uint8_t g, uint8_t b, int level);
  void MakeTintPalette(int slot, uint8_t r, uint8_t g, uint8_t b, int level, uint16_t* palette);
  void MakeMonoPalette(int slot, uint8_t r, uint8_t g, uint8_t b, int level, uint16_t* palette);

  // With exactly one reference: frees the file image (the next draw reads it again).
  void Purge(int slot);
  void PurgeAll();

  // GetFrameCount ... GetHeight: the slot frame's.
  int GetColorCount(int slot) const;
  int GetBaseOffset(int slot) const;
  // Zeroes box[0..3] (when not null), then copies the image's box x, y, width, height.
  void GetBox(int slot, uint32_t* box) const;
};

extern TMpcLib gc_MpcLib;
extern TImgLib gc_ImgLib;
