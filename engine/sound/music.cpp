#include "engine/sound/music.h"

#include <cstring>
#include <optional>
#include <string>

#include "engine/shell/option.h"
#include "engine/data/paths.h"
#include "platform/event.h"
#include "platform/files.h"

TMusic gc_Music;

namespace {

constexpr uint32_t kStreamFlags =
    SBCAPS_GETCURRENTPOSITION2 | SBCAPS_CTRLPOSITIONNOTIFY | SBCAPS_CTRLVOLUME | SBCAPS_LOCSOFTWARE;
static_assert(kStreamFlags == 0x10188);

}  // namespace

// TStreamBuffer -------------------------------------------------------------------------------

void TStreamBuffer::Stop() {
  if (DSoundFuncs.IsAvailable()) DSoundFuncs.Stop(m_lpBuffer);
  m_bPlaying = 0;
}

void TStreamBuffer::Play() {
  if (DSoundFuncs.IsAvailable()) DSoundFuncs.PlayLoop(m_lpBuffer);
  m_bPlaying = 1;
}

void TStreamBuffer::SetVolume(int volume) { DSoundFuncs.SetVolume(m_lpBuffer, volume); }

int TStreamBuffer::OpenBuffer(const TWaveFormat& format, uint32_t size) {
  if (!DSoundFuncs.CreateBuffer(&format, &m_lpBuffer, size, kStreamFlags)) return 0;
  m_dwBufferSize = size;
  for (auto& e : m_hEvent) e = plat::CreateEvent();
  m_Positions[0] = {0, m_hEvent[0]};
  m_Positions[1] = {size / 2, m_hEvent[1]};
  if (!DSoundFuncs.SetNotify(m_lpBuffer, m_Positions, &m_lpNotify)) return 0;
  if (format.wBitsPerSample == 8) {
    // Zero bytes are the lowest 8-bit sample, not silence.
    uint8_t* p = nullptr;
    if (const uint32_t n = DSoundFuncs.Lock(m_lpBuffer, 0, size, &p)) {
      std::memset(p, 0x80, n);
      DSoundFuncs.Unlock(m_lpBuffer, p, n);
    }
  } else {
    DSoundFuncs.ClearBuffer(m_lpBuffer, size);
  }
  // Playback starts over the silent buffer; each half is filled as playback leaves it.
  if (TOption::MusicEffect) DSoundFuncs.Replay(m_lpBuffer, SBPLAY_LOOPING);
  m_bPlaying = 1;
  return 1;
}

void TStreamBuffer::CloseBuffer() {
  for (auto& e : m_hEvent) e.reset();
  for (auto& p : m_Positions) p.hEvent.reset();
  if (DSoundFuncs.IsAvailable()) {
    DSoundFuncs.Stop(m_lpBuffer);
    DSoundFuncs.Release(&m_lpNotify);
    DSoundFuncs.ReleaseBuffer(&m_lpBuffer);
  }
  m_bPlaying = 0;
}

void TStreamBuffer::Update() {
  if (!m_bPlaying) return;
  const int i = plat::WaitForAnyEvent(m_hEvent, 2, 0);
  if (i < 0) return;
  // Playback has entered half i: the other half is free to fill.
  const uint32_t half = m_dwBufferSize / 2;
  uint8_t* p = nullptr;
  const uint32_t n = DSoundFuncs.Lock(m_lpBuffer, i == 0 ? half : 0, half, &p);
  if (n == 0) return;
  Fill(p, n);
}

// TWavStream ----------------------------------------------------------------------------------

int TWavStream::Open(const char* path) {
  if (!DSoundFuncs.IsAvailable()) return 0;
  Close();
  if (!m_File.Open(path)) return 0;
  // Two seconds: each half holds one second of whole frames.
  return OpenBuffer(m_File.GetFormat(), 2 * m_File.GetFormat().nAvgBytesPerSec);
}

void TWavStream::Close() {
  CloseBuffer();
  m_File.Close();
}

void TWavStream::Fill(uint8_t* data, uint32_t length) {
  const uint32_t got = m_File.Read(data, length);
  if (got < length) {
    m_File.Rewind();
    std::memset(data + got, m_File.GetSilenceByte(), length - got);
  }
  DSoundFuncs.Unlock(m_lpBuffer, data, length);
}

// TMp3Stream ----------------------------------------------------------------------------------

int TMp3Stream::Open(const char* path) {
  Close();
  if (!path) return 0;
  std::string mp3(path);
  mp3.resize(mp3.size() >= 4 ? mp3.size() - 4 : 0);
  mp3 += ".mp3";
  std::optional<std::string> host = plat::HostPath(mp3);  // the decoder opens host paths
  if (!host || !Mp3Decoder.Open(host->c_str(), &m_Format)) return 0;
  if (!Mp3Decoder.GetState()) return 0;
  // Two seconds, rounded down to an even number of this stream's frames, so that each half
  // holds whole frames and the decoder fills it to its end.
  const uint32_t size = Mp3StreamBufferSize(m_Format);
  if (size == 0) return 0;
  Mp3Decoder.SetBufferSize(static_cast<int>(size / 2));
  TWaveFormat f;
  f.wFormatTag = m_Format.formatTag;
  f.nChannels = m_Format.channels;
  f.nSamplesPerSec = m_Format.samplesPerSec;
  f.nAvgBytesPerSec = m_Format.avgBytesPerSec;
  f.nBlockAlign = m_Format.blockAlign;
  f.wBitsPerSample = m_Format.bitsPerSample;
  f.cbSize = 0;
  return OpenBuffer(f, size);
}

void TMp3Stream::Close() {
  if (DSoundFuncs.IsAvailable()) {
    Stop();
    Mp3Decoder.Close();
  }
  CloseBuffer();
}

void TMp3Stream::Fill(uint8_t* data, uint32_t length) {
  const int r = Mp3Decoder.LoadBuffer(data);
  DSoundFuncs.Unlock(m_lpBuffer, data, length);
  if (r == 1) {
    // The last, partly filled half becomes silence and the music starts again from its start.
    DSoundFuncs.ClearBuffer(m_lpBuffer, m_dwBufferSize);
    DSoundFuncs.Rewind(m_lpBuffer);
    Mp3Decoder.Rewind();
  }
}

// TMusic --------------------------------------------------------------------------------------

TMusic::~TMusic() {
  m_WavStream.Close();
  m_Mp3Stream.Close();
}

TStreamBuffer& TMusic::Stream() {
  if (TOption::MP3) return m_Mp3Stream;
  return m_WavStream;
}

int TMusic::Play(const char* name) {
  if (!DSoundFuncs.IsAvailable() || !name || !name[0]) return 0;
  if (m_szName == name) {
    if (TOption::MusicEffect) Stream().Play();  // music switched off stays off
    return 1;
  }
  SetDataDir("\\music");
  std::string path = ResolvePath(name);
  if (!FileExists(path)) {
    path = CdPath(name);
    if (!FileExists(path)) return 0;  // the music playing goes on, under its own name
  }
  m_szName = name;
  if (TOption::MP3) m_Mp3Stream.Open(path.c_str());
  else m_WavStream.Open(path.c_str());
  SetVolume(TOption::MuiscVolume);
  return 1;
}

void TMusic::Stop() { Stream().Stop(); }

void TMusic::Resume() {
  if (TOption::MusicEffect) Stream().Play();
}

void TMusic::SetVolume(int volume) { Stream().SetVolume(volume); }

void TMusic::Close() {
  if (TOption::MP3) m_Mp3Stream.Close();
  else m_WavStream.Close();
  m_szName.clear();
}

void TMusic::Update() { Stream().Update(); }
