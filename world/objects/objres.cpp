/*
 * Turns an object-resource INI into image and shadow handles from the shared libraries and plays
 * their frames. Load takes the references, records which library gave the image, and fetches the
 * direction, frame and interval figures. Animate and AnimateBack move one frame index against the
 * tick clock, and the draw methods combine that index with a direction. Free gives the references
 * back before the fields are cleared.
 */
#include "world/objects/objres.h"

#include <cctype>
#include <cstring>
#include <string>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/resources/shd.h"
#include "platform/system.h"
#include "world/objects/objpaths.h"

namespace {

// RPC images are read whole.
constexpr int kRpcMode = 1;

// The folder of object pictures: the Gfx directory and the Object folder joined.
std::string PictureDir() {
  const char* gfx = gc_GamePath.Get("Gfx");
  const char* object = gc_GamePath.Get("Object");
  return std::string(gfx ? gfx : "") + "\\" + (object ? object : "");
}

bool IsRpcName(const char* name) {
  // The comparison is case-sensitive and looks at the last dot only. Load lowercases the name
  // first, so "FIRE.RPC" still counts as an RPC image.
  const char* dot = std::strrchr(name, '.');
  return dot && std::strcmp(dot + 1, "rpc") == 0;
}

}  // namespace

int ObjRes::Load(const char* file) {
  Free();
  if (!file || !*file) return 0;
  TIniFile ini;
  {
    TDataDirScope dir("\\ini\\objres");
    if (!ini.LoadPacked(file)) return 0;
  }
  ini.GetString("Common", "Image", "", m_szImage, kNameSize);
  ini.GetString("Common", "Shade", "", m_szShadow, kNameSize);
  for (char* p = m_szImage; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));

  {
    TDataDirScope dir(PictureDir());
    if (IsRpcName(m_szImage)) {
      // Named from the root, so that objects of one image share its slot.
      m_nImageKind = kRpc;
      m_nImage = gc_Rle16Lib.Load(DataRelativeName(m_szImage).c_str(), kRpcMode);
    } else {
      m_nImageKind = kMpc;
      m_nImage = gc_MpcLib.Load(m_szImage);
    }
    m_nShadow = gc_ShdLib.Load(m_szShadow);
  }
  // The shadow may have loaded even though the image did not; Free releases it, so a failed load
  // holds nothing.
  if (!m_nImage) {
    Free();
    return 0;
  }
  SelectAction();
  m_bLoaded = 1;
  return 1;
}

void ObjRes::Free() {
  if (m_nImage) {
    // A handle means something only to the library that issued it, so the kind recorded by Load
    // decides where it goes back.
    if (m_nImageKind == kRpc)
      gc_Rle16Lib.Release(m_nImage);
    else
      gc_MpcLib.Release(m_nImage);
  }
  if (m_nShadow) gc_ShdLib.Release(m_nShadow);
  Forget();
}

void ObjRes::SelectAction() {
  m_nAction = 0;
  if (m_nImageKind == kRpc) {
    m_nDirs = gc_Rle16Lib.GetDirCount(m_nImage);
    m_nDirFrames = gc_Rle16Lib.GetDirFrames(m_nImage);
    m_nInterval = gc_Rle16Lib.GetInterval(m_nImage);
  } else {
    m_nDirs = gc_MpcLib.GetDirCount(m_nImage);
    m_nDirFrames = gc_MpcLib.GetDirFrames(m_nImage);
    m_nInterval = gc_MpcLib.GetInterval(m_nImage);
  }
  m_nFrame = 0;
  m_dwLastTick = plat::TickMs();
}

int ObjRes::Animate() {
  const uint32_t now = plat::TickMs();
  // Unsigned subtraction stays right when the tick counter wraps. With an interval of 100, a
  // difference of 100 still waits and 101 advances. A late call moves one frame only, since the
  // clock restarts at now.
  if (now - m_dwLastTick <= static_cast<uint32_t>(m_nInterval)) return 0;
  m_dwLastTick = now;
  if (++m_nFrame >= m_nDirFrames) {
    m_nFrame = 0;
    return 1;
  }
  return 0;
}

int ObjRes::AnimateBack() {
  const uint32_t now = plat::TickMs();
  if (now - m_dwLastTick <= static_cast<uint32_t>(m_nInterval)) return 0;
  m_dwLastTick = now;
  // Stepping back from frame 0 gives -1, which becomes 7 when a direction has 8 frames. The second
  // test catches an index past the end.
  if (--m_nFrame < 0 || m_nFrame >= m_nDirFrames) {
    SetLastFrame();
    return 1;
  }
  return 0;
}

int ObjRes::FrameOf(int dir) const {
  // Frames lie direction after direction: with 8 frames each, direction 2 at frame 3 is 8 * 2 + 3
  // = 19.
  return m_nDirFrames * (dir >= 0 && dir < m_nDirs ? dir : 0) + m_nFrame;
}

void ObjRes::Draw(int x, int y, int dir, int shade, int depth) const {
  if (m_nImageKind == kRpc) {
    gc_Rle16Lib.CenterPos(m_nImage, &x, &y);
    gc_Rle16Lib.Draw(m_nImage, x, y, FrameOf(dir));
  } else {
    gc_MpcLib.DrawDepth(m_nImage, x, y, FrameOf(dir), shade, depth, 0);
  }
}

void ObjRes::DrawAlpha(int x, int y, int dir, int shade, int depth) const {
  if (m_nImageKind == kRpc)
    Draw(x, y, dir, shade, depth);
  else
    gc_MpcLib.DrawAlpha(m_nImage, x, y, FrameOf(dir), shade, depth, 0);
}

void ObjRes::DrawOutlined(int x, int y, int dir, int shade, int depth) const {
  if (m_nImageKind == kRpc)
    Draw(x, y, dir, shade, depth);
  else
    gc_MpcLib.DrawOutlined(m_nImage, x, y, FrameOf(dir), shade, depth);
}

void ObjRes::DrawShadow(int x, int y, int dir, int depth) const {
  // The shadow uses the image's frame number, so its file has to follow the same direction and
  // frame layout.
  if (m_nShadow) gc_ShdLib.Draw(m_nShadow, x, y, FrameOf(dir), depth);
}

int ObjRes::GetHeight() const {
  if (!m_nImage) return 0;
  return m_nImageKind == kRpc ? gc_Rle16Lib.GetHeight(m_nImage) : gc_MpcLib.GetHeight(m_nImage);
}
