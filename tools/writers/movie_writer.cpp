/*
 * Makes a test movie by handing plat::WriteMovie two callbacks, one that paints a picture by its
 * index and one that computes sound samples by their position. Both derive the current colour from
 * that number alone and keep no state between calls.
 */
#include "tools/writers/movie_writer.h"

#include <algorithm>
#include <cmath>

#include "platform/movie_writer.h"

namespace writers {

bool WriteColourMovie(const std::string& hostPath, const ColourMovie& movie) {
  // framesPerColour is a divisor below, and an empty list would leave no colour to look up.
  if (movie.colours.empty() || movie.framesPerColour < 1) return false;
  plat::MovieSpec spec;
  spec.width = movie.width;
  spec.height = movie.height;
  spec.fps = movie.fps;
  spec.frameCount = static_cast<int>(movie.colours.size()) * movie.framesPerColour;
  spec.withSound = movie.withSound;
  const int w = movie.width, h = movie.height;
  auto picture = [&](int index, uint8_t* rgb) {
    // With 10 pictures per colour, picture 25 shows colour 2.
    const uint32_t c = movie.colours[size_t(index / movie.framesPerColour)];
    for (int i = 0; i < w * h; ++i) {
      rgb[i * 3] = uint8_t(c >> 16);
      rgb[i * 3 + 1] = uint8_t(c >> 8);
      rgb[i * 3 + 2] = uint8_t(c);
    }
    if (!movie.slidingBar) return;
    const int barWidth = std::max(2, w / 8);
    // At width 160 the bar is 20 wide and moves 4 pixels per picture, starting again after 35
    // pictures.
    const int x0 = (index * 4) % std::max(1, w - barWidth);
    for (int y = h * 3 / 4; y < h; ++y)
      std::fill(rgb + (size_t(y) * w + x0) * 3, rgb + (size_t(y) * w + x0 + barWidth) * 3, uint8_t{255});
  };
  const int64_t perColour = int64_t{movie.framesPerColour} * plat::kMovieAudioRate / movie.fps;
  auto sound = [&](int64_t first, int16_t* out, int count) {
    for (int i = 0; i < count; ++i) {
      const int64_t n = first + i;
      // The whole-number division raises the pitch in steps: 330, 495, 660 Hz. Counting n from the
      // start of the movie lets separately filled blocks join without a break in the wave.
      const double hz = 330.0 * (1.0 + double(n / perColour) / 2.0);
      out[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * hz * double(n) / plat::kMovieAudioRate));
    }
  };
  return plat::WriteMovie(hostPath, spec, picture, sound);
}

}  // namespace writers
