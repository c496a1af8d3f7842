// Up to seven special effect images with a sound each, listed in SpecialImage.ini, that
// characters and scripts show over a character: their animation, depth-tested drawing and sounds.
// One global object.
//
// SpecialImage.ini, in the directory of the game path Set: [NameList] Image01 to Image07 and
// Sound01 to Sound07, file names of any length. An image whose name ends in "rpc"
// is a run-length image (TRle16Lib, loaded whole), any other an MPC image (TImgLib); both are
// read from <Gfx>\<Effect>, the sounds from the game path Sound.
#pragma once

#include <cstdint>
#include <string>

class TSpecialImage {
 public:
  static constexpr int kSlots = 7;

  // Releases the sounds of the previous load and clears, then reads the INI ("Special
  // Image::Load(%s) Fail" and 0 when it cannot be read) and loads its images and sounds. 1 or 0.
  int Load(const char* ini);
  // Slot 0 to 6: the slot's image is released and the named one (stored lower-cased) loaded in
  // its place. 0 for a slot outside 0 to 6, an empty or null name, or an image that does not load.
  int SetImage(int slot, const char* name);
  // Releases the image of slot 0 to 6 and clears the slot; other slots do nothing.
  void Free(int slot);
  // Releases every image and clears the whole object; the sounds stay loaded.
  void Clear();

  // The frame after frame once the image's frame interval has passed since last (then set to
  // now), -2 when that reaches the frames per direction; frame itself before. -1 for a slot
  // outside 0 to 6.
  int NextFrame(int slot, int frame, uint32_t* last);
  // Draws frame of direction at (x, y) with the depth test against the depth buffer. Nothing
  // for a slot outside 0 to 6 or without an image.
  void Draw(int slot, int x, int y, int direction, int frame, int depth);
  // The slot's sound: played (the voice is kept), stopped, or placed at a map position.
  void PlaySound(int slot, int loop, int pan, int volume);
  void StopSound(int slot);
  void PlaySoundAt(int slot, int x, int y);

  const char* GetIniName() const { return m_szIni.c_str(); }
  const char* GetImageName(int slot) const { return Valid(slot) ? m_Images[slot].name.c_str() : nullptr; }
  int IsRpc(int slot) const { return Valid(slot) ? m_Images[slot].rpc : 0; }
  int GetImage(int slot) const { return Valid(slot) ? m_Images[slot].image : 0; }
  int GetDirections(int slot) const { return Valid(slot) ? m_sDirections[slot] : 0; }
  const char* GetSoundName(int slot) const { return Valid(slot) ? m_Sounds[slot].name.c_str() : nullptr; }
  int GetSound(int slot) const { return Valid(slot) ? m_Sounds[slot].sound : 0; }
  int GetVoice(int slot) const { return Valid(slot) ? m_sVoices[slot] : 0; }

 private:
  static bool Valid(int slot) { return slot >= 0 && slot < kSlots; }
  void SetName(int slot, const char* name);
  void LoadImage(int slot);
  void ReleaseImage(int slot);

  struct Image {
    std::string name;
    int32_t rpc = 0;    // 1 when the name ends in "rpc"
    int32_t image = 0;  // slot in TRle16Lib or TImgLib, 0 when none
  };
  struct Sound {
    std::string name;
    int32_t sound = 0;  // TWavLib slot
  };

  std::string m_szIni;
  Image m_Images[kSlots];
  Sound m_Sounds[kSlots];
  int16_t m_sVoices[kSlots] = {};
  int16_t m_sDirections[kSlots] = {};
};

extern TSpecialImage gc_SpecialImage;
