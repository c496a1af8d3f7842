// Movie files made through the host's encoders, for the sample data and the tests (a library of
// its own, which the game does not link).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/movie.h"  // kMovieAudioRate

namespace plat {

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
