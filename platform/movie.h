// Movie files decoded into 16-bit frames and mixer-ready sound.
//
// A movie is opened from a game path (through HostPath); playback is driven by the caller's clock: Advance(t)
// decodes up to time t (milliseconds from the start), after which DrawFrame shows the picture
// due at t and ReadAudio hands out the sound decoded so far, as interleaved stereo 16-bit
// samples at 22050 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

class Movie {
 public:
  virtual ~Movie() = default;

  // Null when the file cannot be opened or holds neither picture nor sound.
  static std::unique_ptr<Movie> Open(std::string_view gamePath);

  virtual bool HasVideo() const = 0;
  virtual bool HasAudio() const = 0;
  // The picture's native size (0 x 0 without video).
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Decodes up to timeMs; returns true when a new picture became current.
  virtual bool Advance(uint32_t timeMs) = 0;
  // Draws the current picture scaled to dstWidth x dstHeight into 16-bit pixels (pitch in bytes).
  virtual void DrawFrame(uint16_t* pixels, int pitchBytes, int dstWidth, int dstHeight, bool is565) = 0;
  // Moves up to frames stereo frames of decoded sound into out; returns how many were moved.
  virtual size_t ReadAudio(int16_t* out, size_t frames) = 0;
  // Every stream is decoded to its end and timeMs has passed the last picture.
  virtual bool Ended(uint32_t timeMs) const = 0;
};

constexpr int kMovieAudioRate = 22050;

}  // namespace plat
