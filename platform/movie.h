// Movie files decoded into 16-bit frames and mixer-ready sound.
//
// A movie is opened from a host path; playback is driven by the caller's clock: Advance(t)
// decodes up to time t (milliseconds from the start), after which DrawFrame shows the picture
// due at t and ReadAudio hands out the sound decoded so far, as interleaved stereo 16-bit
// samples at 22050 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

class Movie {
 public:
  virtual ~Movie() = default;

  // Null when the file cannot be opened or holds neither picture nor sound.
  static std::unique_ptr<Movie> Open(const std::string& hostPath);

  virtual bool HasVideo() const = 0;
  virtual bool HasAudio() const = 0;
  // The picture's native size (0 x 0 without video).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual uint32_t DurationMs() const = 0;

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

// ---- Making movie files (the sample data and the tests) ----

struct MovieSpec {
  int width = 0, height = 0;  // even sizes, 16 to 4096
  int fps = 10;               // 1 to 60
  int frameCount = 0;         // pictures, at least 1
  bool withSound = false;     // mono 16-bit PCM at 22050 Hz, as long as the pictures
};
// Draws picture index into width x height pixels of 24-bit RGB (rows top to bottom, no padding).
using MoviePictureFn = std::function<void(int index, uint8_t* rgb)>;
// Fills count mono samples starting at sample number first.
using MovieSoundFn = std::function<void(int64_t first, int16_t* out, int count)>;

// Writes an AVI file of MPEG-4 pictures (and PCM sound with spec.withSound) that Movie::Open plays.
// False for a spec out of range or when the file cannot be written.
bool WriteMovie(const std::string& hostPath, const MovieSpec& spec, const MoviePictureFn& picture,
                const MovieSoundFn& sound);

}  // namespace plat
