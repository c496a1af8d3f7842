/*
 * Offers DirectSound-style calls on top of the platform's mixer. DSound_Init raises two shared
 * flags, and most buffer calls test them through Guarded, so a game without an audio device can
 * keep calling and simply gets 0. A buffer is created, filled between a lock and an unlock,
 * played, and finally released, which also clears the caller's handle.
 */
#include "engine/sound/dsound.h"

#include <cstring>

#include "engine/shell/debuglog.h"

namespace {

bool g_soundObject = false;   // the mixer and its device are open
bool g_primaryBuffer = false;  // the output format is set

bool Guarded(TSoundBuffer buffer) { return g_soundObject && g_primaryBuffer && buffer != 0; }

int Result(bool ok) { return ok ? 1 : 0; }

}  // namespace

int DSound_Init() {
  // Closing an open device first keeps each AudioOpen paired with one AudioClose when the layer is
  // started twice.
  if (g_soundObject) DSound_Shutdown();
  if (!plat::AudioOpen()) {
    DebugLog("DirectSound : DirectSoundCreate() Failed");
    return 0;
  }
  g_soundObject = true;
  // The device is opened in the primary format; there is no cooperative level to set.
  g_primaryBuffer = true;
  return 1;
}

// A second call, or one after a failed start, closes nothing, because AudioClose runs only while
// g_soundObject is set.
void DSound_Shutdown() {
  g_primaryBuffer = false;
  if (g_soundObject) plat::AudioClose();
  g_soundObject = false;
}

int DSound_IsAvailable() { return Result(g_soundObject); }

int DSound_CreateBuffer(const TWaveFormat* format, TSoundBuffer* buffer, uint32_t bytes, uint32_t flags) {
  if (!g_soundObject || !format || !buffer) return 0;
  *buffer = 0;
  if (format->wFormatTag != 1) return 0;
  // The block alignment must agree with the other fields: 2 channels of 16 bits need 2 * (16 / 8)
  // = 4, and a format that says 2 is refused.
  if (format->nBlockAlign != format->nChannels * (format->wBitsPerSample / 8)) return 0;
  plat::PcmFormat pcm;
  pcm.channels = format->nChannels;
  pcm.rate = format->nSamplesPerSec;
  pcm.bits = format->wBitsPerSample;
  *buffer = plat::AudioCreateBuffer(pcm, bytes);
  return Result(*buffer != 0);
}

int DSound_SetNotify(TSoundBuffer buffer, const TNotifyPosition* positions, TSoundNotify* notify) {
  if (!positions || !notify) return 0;
  plat::NotifyPoint points[2];
  // Both entries are read without a count, so positions must point to at least two.
  for (int i = 0; i < 2; ++i) {
    points[i].offset = positions[i].dwOffset;
    points[i].event = positions[i].hEvent;
  }
  *notify = plat::AudioSetNotify(buffer, points, 2);
  return Result(*notify != 0);
}

int DSound_Replay(TSoundBuffer buffer, uint32_t flags) {
  if (!Guarded(buffer)) return 0;
  // DSound_Stop keeps the position, so without this a stopped sound would go on from where it was
  // halted.
  plat::AudioSetPlayPosition(buffer, 0);
  return Result(plat::AudioPlay(buffer, (flags & SBPLAY_LOOPING) != 0));
}

int DSound_ReleaseBuffer(TSoundBuffer* buffer) {
  // The pointer is tested before it is read. As the handle is zeroed below, releasing the same
  // variable twice returns 0 the second time.
  if (!buffer || !Guarded(*buffer)) return 0;
  plat::AudioReleaseBuffer(*buffer);
  *buffer = 0;
  return 1;
}

int DSound_Release(TSoundNotify* notify) {
  // An empty handle is no error: the call still returns 1.
  if (notify && *notify) {
    plat::AudioReleaseNotify(*notify);
    *notify = 0;
  }
  return 1;
}

int DSound_ClearBuffer(TSoundBuffer buffer, uint32_t bytes) {
  uint8_t* p = nullptr;
  uint32_t n = DSound_Lock(buffer, 0, bytes, &p);
  if (n == 0) return 0;
  // Clears the n bytes really locked, which may be fewer than asked for. Zero is silence for
  // 16-bit samples only; TStreamBuffer::OpenBuffer fills 8-bit buffers with 0x80 itself.
  std::memset(p, 0, n);
  return DSound_Unlock(buffer, p, n);
}

int DSound_Stop(TSoundBuffer buffer) { return Guarded(buffer) ? Result(plat::AudioStop(buffer)) : 0; }

// Unlike DSound_Replay, this leaves the position alone, so music resumes where it stopped.
int DSound_PlayLoop(TSoundBuffer buffer) { return Guarded(buffer) ? Result(plat::AudioPlay(buffer, true)) : 0; }

int DSound_SetVolume(TSoundBuffer buffer, int32_t volume) {
  return Guarded(buffer) ? Result(plat::AudioSetVolume(buffer, volume)) : 0;
}

int DSound_Rewind(TSoundBuffer buffer) { return Guarded(buffer) ? Result(plat::AudioSetPlayPosition(buffer, 0)) : 0; }

uint32_t DSound_Lock(TSoundBuffer buffer, uint32_t offset, uint32_t bytes, uint8_t** out) {
  if (!Guarded(buffer) || !out) return 0;
  uint32_t locked = 0;
  *out = plat::AudioLock(buffer, offset, bytes, &locked);
  // A null pointer from the mixer is reported as length 0, so callers need to test only the
  // length.
  return *out ? locked : 0;
}

int DSound_Unlock(TSoundBuffer buffer, uint8_t* data, uint32_t bytes) {
  return Guarded(buffer) ? Result(plat::AudioUnlock(buffer, data, bytes)) : 0;
}

int DSound_SetPan(TSoundBuffer buffer, int32_t pan) { return Guarded(buffer) ? Result(plat::AudioSetPan(buffer, pan)) : 0; }

uint32_t DSound_GetStatus(TSoundBuffer buffer) {
  if (!Guarded(buffer)) return 0;
  // The mixer's status bits are translated one by one, so the SBSTATUS values need not match the
  // platform's.
  uint32_t s = plat::AudioStatus(buffer);
  uint32_t bits = 0;
  if (s & plat::kAudioPlaying) bits |= SBSTATUS_PLAYING;
  if (s & plat::kAudioLost) bits |= SBSTATUS_BUFFERLOST;
  return bits;
}

int DSound_Restore(TSoundBuffer buffer) { return Guarded(buffer) ? 1 : 0; }

int DSound_Duplicate(TSoundBuffer source, TSoundBuffer* copy) {
  if (!Guarded(source) || !copy) return 0;
  *copy = plat::AudioDuplicate(source);
  return Result(*copy != 0);
}

int DSound_SetPosition(TSoundBuffer, int, int) { return 0; }

// Entries are matched to the fields of TDSoundFuncs by position. Stop, PlayLoop, Rewind and
// Restore share one signature, so swapping them would still compile.
const TDSoundFuncs DSoundFuncs = {
    DSound_CreateBuffer, DSound_SetNotify, DSound_Replay,   DSound_ReleaseBuffer, DSound_Release,
    DSound_ClearBuffer,  DSound_Stop,      DSound_PlayLoop, DSound_SetVolume,     DSound_Rewind,
    DSound_Lock,         DSound_Unlock,    DSound_SetPan,   DSound_GetStatus,     DSound_Restore,
    DSound_Duplicate,    DSound_SetPosition, DSound_IsAvailable, DSound_Init,      DSound_Shutdown,
};
