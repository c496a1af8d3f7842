// Background music, streamed: gc_Music plays one music file at a time, as WAV (TWavStream) or,
// with TOption::MP3 set, as MP3 (TMp3Stream, decoded by Mp3Decoder). A stream plays one looping
// buffer made of two halves, each about one second of whole frames, with a notification at the
// start of each half. TMusic::Update, called once a frame, polls the two notifications without
// waiting and refills the half that playback has just left. Volumes are hundredths of a decibel.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sound/dsound.h"
#include "engine/sound/mp3decoder.h"
#include "engine/sound/wavlib.h"

// What both streams share: the looping buffer, its notifications and the refill by halves.
class TStreamBuffer {
 public:
  virtual ~TStreamBuffer() = default;

  // With a sound device: stops the buffer, keeping its position. The playing flag becomes 0.
  void Stop();
  // With a sound device: plays the buffer looping from its position. The playing flag becomes 1.
  void Play();
  void SetVolume(int volume);
  // With the playing flag set: when a notification has come, refills the other half.
  void Update();

  int IsPlaying() const { return m_bPlaying; }
  uint32_t GetBufferSize() const { return m_dwBufferSize; }
  TSoundBuffer GetBuffer() const { return m_lpBuffer; }

 protected:
  // Creates the buffer of size bytes, the two events and the notifications at 0 and size / 2,
  // fills the buffer with silence (0x80 bytes for 8-bit samples, else zero bytes) and, when
  // TOption::MusicEffect is on, starts it looping. The playing flag becomes 1 (also when the
  // music option is off). 1 or 0.
  int OpenBuffer(const TWaveFormat& format, uint32_t size);
  // Closes the events and, with a sound device, stops and releases the buffer and its
  // notifications. The playing flag becomes 0.
  void CloseBuffer();
  // Fills the locked half (length bytes) and unlocks it.
  virtual void Fill(uint8_t* data, uint32_t length) = 0;

  TSoundBuffer m_lpBuffer = 0;
  TSoundNotify m_lpNotify = 0;
  TNotifyPosition m_Positions[2];
  TSoundEvent m_hEvent[2];
  uint32_t m_dwBufferSize = 0;
  int m_bPlaying = 0;
};

class TWavStream : public TStreamBuffer {
 public:
  ~TWavStream() override { Close(); }
  // Opens the WAV file (a full path) with a buffer of two seconds. 1 or 0.
  int Open(const char* path);
  void Close();

 private:
  // The file's next bytes; at its end the rest of the half is silence and the file starts over.
  void Fill(uint8_t* data, uint32_t length) override;
  TWavFile m_File;
};

class TMp3Stream : public TStreamBuffer {
 public:
  ~TMp3Stream() override { Close(); }
  // Opens the MP3 file of the path's base name (its last four characters become ".mp3"), with
  // a buffer of two seconds rounded down to an even number of the stream's decoded frames. 1 or 0.
  int Open(const char* path);
  // With a sound device: stops, closes the decoder and releases the buffer.
  void Close();

  const TMp3Format& GetFormat() const { return m_Format; }

 private:
  // The next frames; at the stream's end the buffer is cleared and decoding starts over.
  void Fill(uint8_t* data, uint32_t length) override;
  TMp3Format m_Format = {};
};

class TMusic {
 public:
  ~TMusic();
  // Plays the named file of the music directory (below the root, else on drive "C:"). The name
  // playing already only resumes, and only while the music option is on. A missing file gives 0
  // and changes nothing. 0 without a sound device or for an empty name, else 1.
  int Play(const char* name);
  // Stops the stream, keeping its position.
  void Stop();
  // Plays the stream on from where it stopped, while the music option is on.
  void Resume();
  void SetVolume(int volume);
  // Closes the stream and forgets the name.
  void Close();
  // The per-frame refill.
  void Update();

  const std::string& GetName() const { return m_szName; }
  TWavStream& GetWavStream() { return m_WavStream; }
  TMp3Stream& GetMp3Stream() { return m_Mp3Stream; }

 private:
  // The stream the option MP3 chooses.
  TStreamBuffer& Stream();

  std::string m_szName;
  TWavStream m_WavStream;
  TMp3Stream m_Mp3Stream;
};

extern TMusic gc_Music;
