// WAV files, sounds and the sound library.
//
// TWavFile reads a PCM WAV file through the data-file reader (the current package first, then the
// plain file). TWav holds one file's samples in a static buffer (voice 0) and two duplicates
// (voices 1 and 2), so one sound can sound three times at once. TWavLib (gc_WavLib) is the table
// of 100 sounds, slot 0 never used, from which the game loads sounds by name and plays them by
// slot number.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/datafile.h"
#include "engine/sound/dsound.h"

// What TWav::Play and TWavLib::Play return when nothing played (voices are 0 to 2).
constexpr int kNoVoice = -1;

class TWavFile : public TDataFile {
 public:
  // Opens the file and checks its header: "RIFF", "WAVE", a "fmt " chunk of at least 16 bytes
  // (a longer one keeps its first 18) holding PCM of 1 or 2 channels, 8 or 16 bits, a rate of 1 to
  // 192000, a block alignment of channels x bits / 8 and bytes per second of rate x block
  // alignment, followed directly by "data". A data size beyond the end of the file is cut to
  // what the file holds (IsCut). 1 or 0.
  int Open(const char* name);
  // Whether the open file holds less than its data size says: it was cut short.
  int IsCut() const { return m_bCut; }
  // Closes; data size and start become 0.
  void Close();
  // Seeks to the start of the samples.
  void Rewind();
  // Reads min(n, bytes left in the data chunk) bytes; the count read.
  uint32_t Read(void* destination, uint32_t n);
  // 128 for 8-bit samples, else 0.
  int GetSilenceByte() const { return m_Format.wBitsPerSample == 8 ? 128 : 0; }

  const TWaveFormat& GetFormat() const { return m_Format; }
  uint32_t GetDataSize() const { return m_dwDataSize; }
  uint32_t GetDataStart() const { return m_dwDataStart; }

 private:
  uint8_t m_Header[20] = {};
  TWaveFormat m_Format;
  uint32_t m_dwDataSize = 0;
  uint32_t m_dwDataStart = 0;
  int m_bCut = 0;
};

class TWav {
 public:
  TWav() = default;
  ~TWav() { Free(); }
  TWav(const TWav&) = delete;
  TWav& operator=(const TWav&) = delete;

  // Stores DataRelativeName(name), of any length, and loads it. 1 or 0.
  int Load(const char* name);
  // Loads the stored name into a static buffer and its two duplicates. 0 without a sound device.
  // A file cut short plays as far as it goes and is logged, "Error Load WAV file %s".
  int LoadFile();
  // Reads the samples into voice 0 again (after its buffer was lost). 1 or 0.
  int Reload();
  // The first voice with a buffer that is not playing (a lost one is restored first), 3 when
  // all are busy.
  int FindVoice();
  // Plays a free voice from its start at volume + TOption::SoundVolume; the voice, or kNoVoice
  // when sound effects are off, that volume is below -2500 or all three voices are busy.
  int Play(int loop, int pan, int volume);
  // For voices 0 to 2 whose buffer exists; otherwise nothing (0).
  void Stop(int voice);
  void SetVolume(int voice, int volume);
  void SetPan(int voice, int pan);
  int IsPlaying(int voice);
  void StopAll();
  // Hands the position to the sound layer, which does nothing with it.
  void SetPosition(int voice, int x, int y);
  // Stops and releases the duplicates, then voice 0; the name becomes empty.
  void Free();

  const char* GetName() const { return m_name.c_str(); }
  int IsLoaded() const { return m_bLoaded; }

 private:
  TSoundBuffer Voice(int voice) const { return voice >= 0 && voice < 3 ? m_lpBuffer[voice] : 0; }
  void ReleaseBuffers();

  std::string m_name;
  int m_bLoaded = 0;
  TSoundBuffer m_lpBuffer[3] = {0, 0, 0};
};

class TWavLib {
 public:
  static constexpr int kSlots = 100;

  // The slot (1 to 99) holding the name, its use count + 1; else the sound is loaded into the
  // first free slot with count 1. 0 for an empty name; a full library or a failed load logs
  // "TWavLib::Load(%s) Fail" and gives 0.
  int Load(const char* name);
  // The slot in use whose name equals DataRelativeName(name) exactly, or 0.
  int Find(const char* name) const;
  // The first slot 1 to 99 with use count 0, or 0.
  int FindFree() const;
  // Use count - 1; at 0 the sound is freed. Other slot numbers do nothing.
  void Release(int slot);
  // TWav::Play of the slot; kNoVoice for a slot outside 1 to 99 or one not in use.
  int Play(int slot, int loop, int pan, int volume);
  void Stop(int slot, int voice);
  void SetVolume(int slot, int voice, int volume);
  void SetPan(int slot, int voice, int pan);
  int IsPlaying(int slot, int voice);
  // Hands a map position to the sound; nothing audible follows.
  void SetPosition(int slot, int voice, int mapX, int mapY);
  // Stops every voice of every slot in use.
  void StopAll();

  int GetCount(int slot) const { return Valid(slot) ? m_wCount[slot] : 0; }
  const TWav* GetWav(int slot) const { return Valid(slot) ? &m_Wav[slot] : nullptr; }

 private:
  static bool Valid(int slot) { return slot >= 1 && slot < kSlots; }

  TWav m_Wav[kSlots];
  uint16_t m_wCount[kSlots] = {};
};

extern TWavLib gc_WavLib;
