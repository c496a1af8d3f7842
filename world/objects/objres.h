// The picture of a map object: an MPC sprite of gc_MpcLib or an RPC image of gc_Rle16Lib, with an
// optional SHD shadow of gc_ShdLib, named by an object-resource INI file in \ini\objres:
//
//   [Common]
//   Image=fire.mpc     ; in the Gfx directory's Object folder (TGamePath); ".rpc": an RPC image
//   Shade=fire.shd     ; the shadow, in the same folder (optional)
//
// and the frame clock of its one action.
#pragma once

#include <cstdint>

class ObjRes {
 public:
  static constexpr int kNameSize = 32;
  enum ImageKind : int32_t { kMpc = 0, kRpc = 1 };

  ObjRes() = default;
  // The library references are the object's own: copies share none (see Forget).
  ObjRes(const ObjRes&) = default;
  ObjRes& operator=(const ObjRes&) = default;

  // Frees what was loaded, reads the object-resource INI of that name, loads the image (the name
  // lowercased) and the shadow, and selects action 0. 1 when the INI and the image load (a
  // missing shadow is no failure), else 0 with nothing held.
  int Load(const char* file);
  // Releases image and shadow and resets every field.
  void Free();
  // Resets every field without releasing anything (a copy that holds no references of its own).
  void Forget() { *this = ObjRes(); }

  // Advances the frame when more than the interval has passed since the last tick; 1 when it
  // wrapped to frame 0.
  int Animate();
  // The same backward; 1 when it wrapped to the last frame.
  int AnimateBack();
  void ResetFrame() { m_nFrame = 0; }
  void SetLastFrame() { m_nFrame = m_nDirFrames > 0 ? m_nDirFrames - 1 : 0; }
  // A frame at or past the frames of a direction (or below 0) becomes 0.
  void SetFrame(int frame) { m_nFrame = frame >= 0 && frame < m_nDirFrames ? frame : 0; }

  // One frame of direction dir (direction 0 for a dir outside the image's directions) at the map
  // anchor (x, y): an MPC sprite depth-tested with the shade level; an RPC image centred on the
  // point, without depth test. DrawAlpha takes the global alpha level, DrawOutlined the outline
  // colour (RPC images draw as Draw).
  void Draw(int x, int y, int dir, int shade, int depth) const;
  void DrawAlpha(int x, int y, int dir, int shade, int depth) const;
  void DrawOutlined(int x, int y, int dir, int shade, int depth) const;
  void DrawShadow(int x, int y, int dir, int depth) const;

  // The image's height in pixels (0 without image).
  int GetHeight() const;

  int IsLoaded() const { return m_bLoaded; }
  const char* GetImageName() const { return m_szImage; }
  int GetImage() const { return m_nImage; }
  int GetFrame() const { return m_nFrame; }
  int GetDirCount() const { return m_nDirs; }
  int GetDirFrames() const { return m_nDirFrames; }
  int GetInterval() const { return m_nInterval; }

 private:
  void SelectAction();
  int FrameOf(int dir) const;

  int32_t m_bLoaded = 0;
  char m_szImage[kNameSize] = {};
  int32_t m_nImageKind = kMpc;
  int32_t m_nImage = 0;
  char m_szShadow[kNameSize] = {};
  int32_t m_nShadow = 0;
  int32_t m_nAction = 0;
  int32_t m_nFrame = 0;
  uint32_t m_dwLastTick = 0;
  int32_t m_nDirs = 8;
  int32_t m_nDirFrames = 0;
  int32_t m_nInterval = 1;
};
