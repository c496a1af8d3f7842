/*
 * Fills a fixed set of slots, each pairing an image with a sound, from an INI list and plays them
 * on request. The rpc flag of a slot, taken from the image's name, decides which of two image
 * libraries serves it, so loading, timing, drawing and releasing all branch on it. The libraries
 * are given bare names, so the data directory is set before each group of loads. Callers keep the
 * running frame and its time themselves and pass them to NextFrame, then to Draw.
 */
#include "engine/effects/effectimage.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/shell/debuglog.h"
#include "engine/display/depthview.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/resources/mpclib.h"
#include "engine/data/paths.h"
#include "engine/resources/rle16.h"
#include "engine/sound/wavlib.h"
#include "platform/ascii.h"
#include "platform/system.h"

TSpecialImage gc_SpecialImage;

namespace {

// Game paths come as given; a missing one counts as empty.
const char* Path(const char* key) {
  const char* p = gc_GamePath.Get(key);
  return p ? p : "";
}

void SetEffectDir() { SetDataDir((std::string(Path("Gfx")) + "\\" + Path("Effect")).c_str()); }

}  // namespace

// Lower-casing comes before the test, so "FIRE.RPC" counts as run-length too. Release the old
// image first: its library is chosen by the flag that changes here.
void TSpecialImage::SetName(int slot, const char* name) {
  Image& im = m_Images[slot];
  im.name = name ? name : "";
  for (char& c : im.name) c = plat::LowerAscii(c);
  // A name shorter than three characters cannot end in "rpc".
  const size_t n = im.name.size();
  im.rpc = n >= 3 && im.name.compare(n - 3, 3, "rpc") == 0 ? 1 : 0;
}

// Overwrites the handle without releasing it, so the slot must have been released before. The
// direction count is cached here for GetDirections.
void TSpecialImage::LoadImage(int slot) {
  Image& im = m_Images[slot];
  im.image = 0;
  m_sDirections[slot] = 0;
  if (im.name.empty()) return;
  if (im.rpc) {
    im.image = gc_Rle16Lib.Load(im.name.c_str(), 1);
    m_sDirections[slot] = static_cast<int16_t>(gc_Rle16Lib.GetDirCount(im.image));
  } else {
    im.image = gc_ImgLib.Load(im.name.c_str());
    m_sDirections[slot] = static_cast<int16_t>(gc_ImgLib.GetDirCount(im.image));
  }
}

// Works only while rpc still belongs to the loaded image. Name and direction count stay for the
// caller to replace.
void TSpecialImage::ReleaseImage(int slot) {
  Image& im = m_Images[slot];
  if (im.rpc) gc_Rle16Lib.Release(im.image);
  else gc_ImgLib.Release(im.image);
  im.image = 0;
}

int TSpecialImage::Load(const char* ini) {
  // The sounds of a previous load are given back once the new ones are loaded, so a sound that
  // both lists name stays in the library.
  int previous[kSlots];
  // The handles are copied because Clear below wipes them from the slots.
  for (int i = 0; i < kSlots; ++i) previous[i] = m_Sounds[i].sound;
  auto releasePrevious = [&] {
    for (int s : previous) gc_WavLib.Release(s);
  };
  // Running before the INI is read, this leaves the object empty when the read fails.
  Clear();
  SetDataDir(Path("Set"));
  TIniFile file;
  if (!ini || !file.Load(ini)) {
    DebugLog("Special Image::Load(%s) Fail", ini ? ini : "");
    releasePrevious();
    return 0;
  }
  m_szIni = ini;
  for (int i = 0; i < kSlots; ++i) {
    char key[16];
    // Keys count from 1: slot 0 reads Image01 and Sound01.
    std::snprintf(key, sizeof key, "Image%02d", i + 1);
    SetName(i, file.GetString("NameList", key).c_str());
    std::snprintf(key, sizeof key, "Sound%02d", i + 1);
    m_Sounds[i].name = file.GetString("NameList", key);
  }
  SetEffectDir();
  for (int i = 0; i < kSlots; ++i) LoadImage(i);
  SetDataDir(Path("Sound"));
  for (Sound& s : m_Sounds) s.sound = gc_WavLib.Load(s.name.c_str());
  releasePrevious();
  // 1 means only that the list was read; an image that failed shows as 0 from GetImage.
  return 1;
}

int TSpecialImage::SetImage(int slot, const char* name) {
  if (!Valid(slot) || !name || !name[0]) return 0;
  // The old image is gone even if the new one fails to load; the slot then keeps the new name with
  // image 0.
  ReleaseImage(slot);
  SetName(slot, name);
  SetEffectDir();
  LoadImage(slot);
  return m_Images[slot].image ? 1 : 0;
}

void TSpecialImage::Free(int slot) {
  if (!Valid(slot)) return;
  ReleaseImage(slot);
  m_Images[slot] = Image{};
  m_sDirections[slot] = 0;
}

void TSpecialImage::Clear() {
  // Has to precede the resets, which erase the handles and flags it needs.
  for (int i = 0; i < kSlots; ++i) ReleaseImage(i);
  m_szIni.clear();
  for (Image& im : m_Images) im = Image{};
  for (Sound& s : m_Sounds) s = Sound{};
  std::memset(m_sVoices, 0, sizeof m_sVoices);
  std::memset(m_sDirections, 0, sizeof m_sDirections);
}

int TSpecialImage::NextFrame(int slot, int frame, uint32_t* last) {
  if (!Valid(slot)) return -1;
  const Image& im = m_Images[slot];
  const int interval = im.rpc ? gc_Rle16Lib.GetInterval(im.image) : gc_ImgLib.GetInterval(im.image);
  const int frames = im.rpc ? gc_Rle16Lib.GetDirFrames(im.image) : gc_ImgLib.GetDirFrames(im.image);
  const uint32_t now = plat::TickMs();
  // Without a stored time the elapsed time is 0, so the frame stays put for any interval above 0.
  uint32_t dummy = now;
  uint32_t& then = last ? *last : dummy;
  // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32 ms.
  if (now - then < uint32_t(interval)) return frame;
  then = now;
  // One step at most, however late the call. With 8 frames, 6 gives 7 and 7 gives -2.
  return frame + 1 >= frames ? -2 : frame + 1;
}

void TSpecialImage::Draw(int slot, int x, int y, int direction, int frame, int depth) {
  if (!Valid(slot) || !m_Images[slot].image) return;
  const Image& im = m_Images[slot];
  const TDepthView& view = g_DepthView;
  if (im.rpc) {
    // Frames lie direction after direction: with 8 per direction, direction 2 and frame 3 give 19.
    const int index = gc_Rle16Lib.GetDirFrames(im.image) * direction + frame;
    gc_Rle16Lib.GetDepthDrawPos(im.image, &x, &y, &depth);
    gc_Rle16Lib.DrawDepth(im.image, x, y, index, view.values, depth, view.columns, view.rows);
  } else {
    const int index = gc_ImgLib.GetDirFrames(im.image) * direction + frame;
    y -= gc_ImgLib.GetBaseOffset(im.image);
    gc_ImgLib.GetDrawPos(im.image, &x, &y);
    gc_ImgLib.DrawDepth(im.image, x, y, index, depth);
  }
}

void TSpecialImage::PlaySound(int slot, int loop, int pan, int volume) {
  if (!Valid(slot)) return;
  // Only the latest voice is kept, so after a second play StopSound and PlaySoundAt no longer
  // address the first.
  m_sVoices[slot] = static_cast<int16_t>(gc_WavLib.Play(m_Sounds[slot].sound, loop, pan, volume));
}

void TSpecialImage::StopSound(int slot) {
  if (Valid(slot)) gc_WavLib.Stop(m_Sounds[slot].sound, m_sVoices[slot]);
}

void TSpecialImage::PlaySoundAt(int slot, int x, int y) {
  if (Valid(slot)) gc_WavLib.SetPosition(m_Sounds[slot].sound, m_sVoices[slot], x, y);
}
