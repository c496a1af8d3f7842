/*
 * Reads PCM WAV files, puts their samples into sound buffers and plays them by slot number. A load
 * runs from TWavLib::Load through TWav::LoadFile to TWavFile::Open, which checks the header before
 * a buffer is made. Playing goes from the slot to its TWav, where FindVoice picks one of three
 * buffers, and the voice number returned is what the later stop, volume and pan calls need. The
 * slot's use count ties it together: Find trusts a name only while the count is above 0, and the
 * buffers go when the count falls to 0.
 */
#include "engine/sound/wavlib.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "engine/data/paths.h"
#include "engine/shell/layers.h"
#include "platform/bytes.h"

TWavLib gc_WavLib;

namespace {

using plat::Le16;
using plat::Le32;

constexpr uint32_t kStaticFlags =
    SBCAPS_STATIC | SBCAPS_CTRLFREQUENCY | SBCAPS_CTRLPAN | SBCAPS_CTRLVOLUME | SBCAPS_GETCURRENTPOSITION2;
static_assert(kStaticFlags == 0x100E2);

}  // namespace

// TWavFile ------------------------------------------------------------------------------------

int TWavFile::Open(const char* name) {
  // Closing first clears the sizes of the file opened before; fail closes again, so a rejected
  // file leaves data size and start at 0.
  Close();
  if (!TDataFile::Open(name)) return 0;
  auto fail = [this] {
    Close();
    return 0;
  };
  if (TDataFile::Read(m_Header, 20) != 20) return fail();
  if (std::memcmp(m_Header, "RIFF", 4) != 0 || std::memcmp(m_Header + 8, "WAVE", 4) != 0 ||
      std::memcmp(m_Header + 12, "fmt ", 4) != 0)
    return fail();
  const int32_t fileSize = GetSize();
  const uint32_t fmtSize = Le32(m_Header + 16);
  // The chunk must hold the fields up to the bits per sample, and the file must hold the chunk
  // and the "data" header behind it.
  if (fmtSize < 16 || fileSize < 28 || fmtSize > static_cast<uint32_t>(fileSize) - 28) return fail();
  uint8_t fmt[18] = {};
  const uint32_t keep = fmtSize < 18 ? fmtSize : 18;
  if (TDataFile::Read(fmt, keep) != keep) return fail();
  // Skips what a longer chunk holds beyond the 18 bytes kept: with fmtSize 40 the reading goes on
  // at byte 60, where "data" must stand.
  if (fmtSize > keep && Seek(static_cast<int32_t>(20 + fmtSize), 0) != static_cast<int32_t>(20 + fmtSize)) return fail();
  m_Format.wFormatTag = Le16(fmt);
  m_Format.nChannels = Le16(fmt + 2);
  m_Format.nSamplesPerSec = Le32(fmt + 4);
  m_Format.nAvgBytesPerSec = Le32(fmt + 8);
  m_Format.nBlockAlign = Le16(fmt + 12);
  m_Format.wBitsPerSample = Le16(fmt + 14);
  // A 16-byte chunk has no such field, and one of 17 holds just half of it, so both give 0.
  m_Format.cbSize = keep >= 18 ? Le16(fmt + 16) : 0;
  const TWaveFormat& f = m_Format;
  if (f.wFormatTag != 1) return fail();
  if (f.nChannels != 1 && f.nChannels != 2) return fail();
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return fail();
  if (f.nSamplesPerSec < 1 || f.nSamplesPerSec > 192000) return fail();
  // For example, 2 channels of 16 bits need a block of 4 bytes, and at 22050 frames a second the
  // next check asks for 88200 bytes per second.
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return fail();
  if (f.nAvgBytesPerSec != f.nSamplesPerSec * f.nBlockAlign) return fail();
  uint8_t data[8];
  if (TDataFile::Read(data, 8) != 8 || std::memcmp(data, "data", 4) != 0) return fail();
  // With the usual 16-byte chunk the samples start at byte 44. The size check above guarantees
  // that this is not beyond the file's end, so held cannot wrap.
  m_dwDataStart = 28 + fmtSize;
  // No file can ask for more samples than it holds.
  const uint32_t held = static_cast<uint32_t>(fileSize) - m_dwDataStart;
  m_dwDataSize = Le32(data + 4);
  m_bCut = m_dwDataSize > held;
  if (m_bCut) m_dwDataSize = held;
  return 1;
}

void TWavFile::Close() {
  TDataFile::Close();
  m_dwDataSize = 0;
  m_dwDataStart = 0;
  m_bCut = 0;
}

void TWavFile::Rewind() { Seek(static_cast<int32_t>(m_dwDataStart), 0); }

uint32_t TWavFile::Read(void* destination, uint32_t n) {
  const int32_t pos = Tell();
  if (!destination || pos < 0 || static_cast<uint32_t>(pos) < m_dwDataStart) return 0;
  const uint32_t done = static_cast<uint32_t>(pos) - m_dwDataStart;
  // Counts from the file position, so chunks that follow the samples are not handed out as sound.
  // With a data size of 1000 and 900 bytes done, a request for 512 reads 100.
  const uint32_t left = done < m_dwDataSize ? m_dwDataSize - done : 0;
  return TDataFile::Read(destination, n < left ? n : left);
}

// TWav ----------------------------------------------------------------------------------------

int TWav::Load(const char* name) {
  m_name = DataRelativeName(name ? name : "");
  return LoadFile();
}

void TWav::ReleaseBuffers() {
  // Goes backwards so that the duplicates are released before voice 0, from which they were made.
  for (int i = 2; i >= 0; --i) {
    if (!m_lpBuffer[i]) continue;
    DSoundFuncs.Stop(m_lpBuffer[i]);
    DSoundFuncs.ReleaseBuffer(&m_lpBuffer[i]);
  }
}

int TWav::LoadFile() {
  if (!DSoundFuncs.IsAvailable()) return 0;
  if (m_bLoaded) {
    // Free empties the name as well as the buffers, so the name is kept aside and put back for the
    // load below.
    std::string name = m_name;
    Free();
    m_name = name;
  }
  TWavFile file;
  if (!file.Open(m_name.c_str())) return 0;
  if (file.IsCut()) DebugLog("Error Load WAV file %s", m_name.c_str());
  if (!DSoundFuncs.CreateBuffer(&file.GetFormat(), &m_lpBuffer[0], file.GetDataSize(), kStaticFlags)) return 0;
  uint8_t* p = nullptr;
  uint32_t n = DSoundFuncs.Lock(m_lpBuffer[0], 0, file.GetDataSize(), &p);
  if (n == 0) {
    ReleaseBuffers();  // not loaded: nothing else would free it
    return 0;
  }
  file.Read(p, n);
  DSoundFuncs.Unlock(m_lpBuffer[0], p, n);
  // Made after the samples are in place, since the duplicates share voice 0's memory. Their
  // results do not decide the load: a voice without a buffer is passed over by FindVoice, and the
  // sound has fewer voices.
  for (int i = 1; i < 3; ++i) DSoundFuncs.Duplicate(m_lpBuffer[0], &m_lpBuffer[i]);
  m_bLoaded = 1;
  return 1;
}

int TWav::Reload() {
  // Refills the existing buffer instead of making a new one, so the duplicates made from it stay
  // valid.
  if (!m_lpBuffer[0]) return 0;
  TWavFile file;
  if (!file.Open(m_name.c_str())) return 0;
  uint8_t* p = nullptr;
  uint32_t n = DSoundFuncs.Lock(m_lpBuffer[0], 0, file.GetDataSize(), &p);
  if (n == 0) return 0;
  file.Read(p, n);
  DSoundFuncs.Unlock(m_lpBuffer[0], p, n);
  return 1;
}

// Tries the voices in order, so voice 0 is preferred. The status read before a restore also
// decides whether the voice counts as playing. The result 3 is one past the last voice, which Play
// turns into kNoVoice.
int TWav::FindVoice() {
  for (int i = 0; i < 3; ++i) {
    if (!m_lpBuffer[i]) continue;
    uint32_t status = DSoundFuncs.GetStatus(m_lpBuffer[i]);
    if (status & SBSTATUS_BUFFERLOST) {
      DSoundFuncs.Restore(m_lpBuffer[i]);
      if (i == 0) Reload();  // the duplicates share voice 0's samples
    }
    if (!(status & SBSTATUS_PLAYING)) return i;
  }
  return 3;
}

int TWav::Play(int loop, int pan, int volume) {
  if (!TOption::SoundEffect) return kNoVoice;
  // A position far off the camera gives the lowest volume: the sum is taken wide.
  const int64_t wide = int64_t{volume} + TOption::SoundVolume;
  // A sum of exactly -2500 still plays: volume -2000 with SoundVolume -500 is heard, with -600 it
  // is dropped before a voice is taken.
  if (wide < -2500) return kNoVoice;
  // The low end is already bounded by the test above, so just the upper end needs a limit before
  // the value is narrowed to int.
  const int v = static_cast<int>(std::min<int64_t>(wide, INT32_MAX));
  const int voice = FindVoice();
  if (voice == 3 || !m_lpBuffer[0] || !Voice(voice)) return kNoVoice;
  TSoundBuffer b = m_lpBuffer[voice];
  // A voice keeps its position, pan and volume from its last use, so all three are set before it
  // starts.
  DSoundFuncs.Rewind(b);
  DSoundFuncs.SetPan(b, pan);
  DSoundFuncs.SetVolume(b, v);
  DSoundFuncs.Replay(b, loop ? SBPLAY_LOOPING : 0);
  return voice;
}

void TWav::Stop(int voice) {
  // Voice gives 0 for a number outside 0 to 2, so a caller may pass on a kNoVoice from Play
  // without testing it; the other voice methods rely on this too.
  if (TSoundBuffer b = Voice(voice)) DSoundFuncs.Stop(b);
}

void TWav::SetVolume(int voice, int volume) {
  if (TSoundBuffer b = Voice(voice)) DSoundFuncs.SetVolume(b, volume);
}

void TWav::SetPan(int voice, int pan) {
  if (TSoundBuffer b = Voice(voice)) DSoundFuncs.SetPan(b, pan);
}

int TWav::IsPlaying(int voice) {
  TSoundBuffer b = Voice(voice);
  if (!b) return 0;
  return (DSoundFuncs.GetStatus(b) & SBSTATUS_PLAYING) ? 1 : 0;
}

void TWav::StopAll() {
  for (int i = 0; i < 3; ++i) Stop(i);
}

void TWav::SetPosition(int voice, int x, int y) {
  if (TSoundBuffer b = Voice(voice)) DSoundFuncs.SetPosition(b, x, y);
}

void TWav::Free() {
  // Without a sound device the buffer handles are left untouched, while the name and the loaded
  // flag are still reset.
  if (DSoundFuncs.IsAvailable() && m_lpBuffer[0]) ReleaseBuffers();
  m_name.clear();
  m_bLoaded = 0;
}

// TWavLib -------------------------------------------------------------------------------------

int TWavLib::Find(const char* name) const {
  std::string rel = DataRelativeName(name);
  // Starts at 1 because 0 means not found. The count is tested along with the name, as a slot
  // whose load failed still stores the name it was asked for.
  for (int i = 1; i < kSlots; ++i)
    if (m_wCount[i] > 0 && rel == m_Wav[i].GetName()) return i;
  return 0;
}

int TWavLib::FindFree() const {
  for (int i = 1; i < kSlots; ++i)
    if (m_wCount[i] == 0) return i;
  return 0;
}

int TWavLib::Load(const char* name) {
  if (!name || !name[0]) return 0;
  if (int hit = Find(name)) {
    // Users of the same name share one slot and its three voices. Two loads give count 2, so the
    // sound stays until the second Release.
    ++m_wCount[hit];
    return hit;
  }
  int slot = FindFree();
  // The count is set after a successful load, so a slot whose load fails keeps count 0 and is
  // offered again by FindFree.
  if (!slot || !m_Wav[slot].Load(name)) {
    DebugLog("TWavLib::Load(%s) Fail", name);
    return 0;
  }
  m_wCount[slot] = 1;
  return slot;
}

void TWavLib::Release(int slot) {
  if (!Valid(slot)) return;
  if (m_wCount[slot] > 0) --m_wCount[slot];
  if (m_wCount[slot] < 1) {
    m_Wav[slot].Free();
    m_wCount[slot] = 0;
  }
}

int TWavLib::Play(int slot, int loop, int pan, int volume) {
  // Slot 0, the result of a failed Load, is not valid, so it can be played without a test and
  // stays silent.
  if (!Valid(slot) || m_wCount[slot] == 0) return kNoVoice;
  return m_Wav[slot].Play(loop, pan, volume);
}

void TWavLib::Stop(int slot, int voice) {
  if (Valid(slot)) m_Wav[slot].Stop(voice);
}

void TWavLib::SetVolume(int slot, int voice, int volume) {
  if (Valid(slot)) m_Wav[slot].SetVolume(voice, volume);
}

void TWavLib::SetPan(int slot, int voice, int pan) {
  if (Valid(slot)) m_Wav[slot].SetPan(voice, pan);
}

int TWavLib::IsPlaying(int slot, int voice) { return Valid(slot) ? m_Wav[slot].IsPlaying(voice) : 0; }

void TWavLib::SetPosition(int slot, int voice, int mapX, int mapY) {
  // As an offset from the view centre; the sound layer does nothing with a position, so nothing
  // audible depends on it.
  if (!Valid(slot)) return;
  // Converts the two parameters in place; they are copies, so the caller's map position does not
  // change.
  g_GameLayers.scene.toViewCenterOffset(&mapX, &mapY);
  m_Wav[slot].SetPosition(voice, mapX, mapY);
}

void TWavLib::StopAll() {
  for (int i = 1; i < kSlots; ++i)
    if (m_wCount[i] > 0) m_Wav[i].StopAll();
}
