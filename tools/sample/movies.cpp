// The movies of \Movies: the title's work-group movie and a wide story movie.
#include "tools/sample/sample.h"
#include "tools/writers/movie_writer.h"

SAMPLE_STEP(Movies, 60) {
  // Three seconds each: red, green, then blue, a bar sliding below and a tone.
  writers::ColourMovie m;
  m.colours = {0xFF0000, 0x00FF00, 0x0000FF};
  m.framesPerColour = 10;
  m.slidingBar = true;
  m.withSound = true;
  m.width = 160;
  m.height = 120;
  if (!writers::WriteColourMovie(ctx.Path("\\Movies\\WorkTeam.avi"), m)) return false;
  // 320 x 136 shows as 800 x 340 across the middle of the screen.
  m.width = 320;
  m.height = 136;
  return writers::WriteColourMovie(ctx.Path("\\Movies\\Story.avi"), m);
}
