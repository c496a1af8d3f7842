/*
 * Runs the movie reader and writer on real files. Clips come from the ffmpeg command or from
 * plat::WriteMovie, plat::Movie opens them, Advance moves them to a time in milliseconds, and
 * DrawFrame and ReadAudio hand out 16-bit pixels and stereo sound. Colours and lengths are
 * compared within tolerances, since encoding and resampling do not keep exact values. The tests
 * that use MakeClip need the ffmpeg command on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/movie.h"
#include "platform/movie/ffmpeg/ffmpeg-libraries.h"
#include "platform/movie_writer.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

namespace {

// A clip made by the ffmpeg command: a solid picture of the given colour and a tone.
std::string MakeClip(const TempDir& dir, const std::string& name, const std::string& colour, int w, int h,
                     bool withVideo, bool withAudio) {
  std::string path = dir.Make(name);
  std::string cmd = "ffmpeg -v error -y";
  // One second at 10 pictures a second, the same length as the tone.
  if (withVideo) cmd += " -f lavfi -i color=c=" + colour + ":s=" + std::to_string(w) + "x" + std::to_string(h) + ":d=1:r=10";
  if (withAudio) cmd += " -f lavfi -i sine=frequency=440:duration=1:sample_rate=44100";
  if (withVideo) cmd += " -c:v mpeg4 -q:v 2";
  if (withAudio) cmd += " -c:a pcm_s16le";
  cmd += " '" + path + "'";
  // An empty string means that the command failed, for instance because ffmpeg is not installed;
  // callers assert on it before opening the clip.
  return std::system(cmd.c_str()) == 0 ? path : std::string();
}

}  // namespace

TEST(MovieTest, DecodesPictureAndSoundToTheEnd) {
  TempDir dir;
  std::string clip = MakeClip(dir, "red.avi", "red", 160, 120, true, true);
  ASSERT_FALSE(clip.empty());
  auto movie = plat::Movie::Open(clip);
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->HasVideo());
  EXPECT_TRUE(movie->HasAudio());
  EXPECT_EQ(movie->Width(), 160);
  EXPECT_EQ(movie->Height(), 120);
  EXPECT_TRUE(movie->Advance(0));
  for (bool is565 : {true, false}) {
    std::vector<uint16_t> px(40 * 30 + 8, 0x1234);  // pitch of 42 pixels: the padding stays
    // The pitch is given in bytes, 84 for 42 pixels, and the 160 x 120 picture is scaled to 40 x
    // 28. Pixel 41 is the last padding pixel of the first row and must keep its 0x1234.
    movie->DrawFrame(px.data(), 42 * 2, 40, 28, is565);
    uint16_t p = px[10 * 42 + 20];
    // Red starts at bit 11 in 5-6-5 and at bit 10 in 5-5-5, where green has 5 bits instead of 6.
    // Full red is 31 in both, so one set of limits serves.
    int r = is565 ? p >> 11 : p >> 10, g = is565 ? (p >> 5) & 0x3F : (p >> 5) & 0x1F, b = p & 0x1F;
    EXPECT_GE(r, 28) << is565;
    EXPECT_LE(g, 3) << is565;
    EXPECT_LE(b, 2) << is565;
    EXPECT_EQ(px[41], 0x1234);
  }
  // Sound comes out as stereo at the mixer's rate, and is not silent.
  std::vector<int16_t> pcm(2 * 22050);
  size_t got = 0;
  uint32_t t = 0;
  bool ended = false;
  // The clock is only a number stepped by 40 ms, and the limit of 3000 ends the loop even if the
  // movie never reports its end.
  for (; t <= 3000 && !ended; t += 40) {
    movie->Advance(t);
    // ReadAudio counts in stereo frames, while the pointer moves by samples, two for each frame.
    // Asking for at most 22050 - got keeps it inside the buffer.
    got += movie->ReadAudio(pcm.data() + got * 2, 22050 - got);
    ended = movie->Ended(t);
  }
  EXPECT_TRUE(ended);
  EXPECT_GE(t, 900u);
  // One second at 44100 Hz becomes 22050 frames at the mixer's rate; 600 frames of slack are about
  // 27 ms.
  EXPECT_NEAR(static_cast<double>(got), 22050.0, 600.0);
  int peak = 0;
  for (size_t i = 0; i < got * 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
  EXPECT_GT(peak, 1000);
}

TEST(MovieTest, SoundOnlyAndMissingFiles) {
  TempDir dir;
  std::string clip = MakeClip(dir, "tone.wav", "", 0, 0, false, true);
  ASSERT_FALSE(clip.empty());
  auto movie = plat::Movie::Open(clip);
  ASSERT_NE(movie, nullptr);
  EXPECT_FALSE(movie->HasVideo());
  EXPECT_EQ(movie->Width(), 0);
  EXPECT_EQ(plat::Movie::Open(dir.path() + "/missing.avi"), nullptr);
  // The name says AVI but the bytes are not a movie, so opening must fail on the content.
  dir.WriteFile("junk.avi", std::string(1000, 'x'));
  EXPECT_EQ(plat::Movie::Open(dir.path() + "/junk.avi"), nullptr);
}

TEST(MovieTest, AWrittenMovieDecodesToItsPicturesAndEnds) {
  TempDir dir;
  std::string path = dir.Make("made.avi");
  plat::MovieSpec spec;
  spec.width = 64;
  spec.height = 48;
  spec.fps = 10;
  spec.frameCount = 3;
  spec.withSound = true;
  const uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // Pictures are handed over as packed rows of three bytes a pixel, in the order red, green, blue.
  auto picture = [&](int index, uint8_t* rgb) {
    for (int i = 0; i < 64 * 48; ++i) std::copy(colours[index], colours[index] + 3, rgb + i * 3);
  };
  auto sound = [](int64_t first, int16_t* out, int count) {
    // A square wave of 50 samples, 25 high and 25 low. Its phase comes from the absolute position
    // first + i, so it runs on unbroken however the writer splits its requests.
    for (int i = 0; i < count; ++i) out[i] = (first + i) % 50 < 25 ? 6000 : -6000;
  };
  ASSERT_TRUE(plat::WriteMovie(path, spec, picture, sound));
  auto movie = plat::Movie::Open(path);
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->HasVideo());
  EXPECT_TRUE(movie->HasAudio());
  EXPECT_EQ(movie->Width(), 64);
  EXPECT_EQ(movie->Height(), 48);
  // Picture i is due at i x 100 ms; its colour fills the frame (5-6-5: red 11, green 5, blue 0).
  std::vector<int16_t> pcm(2 * 22050);
  size_t got = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The times 50, 150 and 250 ms lie in the middle of each picture's 100 ms, away from the
    // moments when pictures change.
    movie->Advance(uint32_t(i) * 100 + 50);
    got += movie->ReadAudio(pcm.data() + got * 2, 22050 - got);
    std::vector<uint16_t> px(16 * 12);
    movie->DrawFrame(px.data(), 16 * 2, 16, 12, true);
    // The first corner, the middle and the last corner of the 16 x 12 drawing show that the colour
    // reaches the whole frame.
    for (uint16_t p : {px[0], px[6 * 16 + 8], px[11 * 16 + 15]}) {
      int c[3] = {p >> 11, (p >> 5) & 0x3F, p & 0x1F}, full[3] = {31, 63, 31};
      for (int k = 0; k < 3; ++k) {
        // Component i must be nearly full, such as at least 60 of 63 for green in picture 1, and
        // the other two nearly 0.
        if (k == i) EXPECT_GE(c[k], full[k] - 3) << k;
        else EXPECT_LE(c[k], 3) << k;
      }
    }
    EXPECT_FALSE(movie->Ended(uint32_t(i) * 100 + 50));
  }
  // Carries on from the last time used above, so the clock does not run backwards. Three pictures
  // of 100 ms end at 300, and the check below allows up to 400.
  uint32_t t = 250;
  for (; t <= 2000 && !movie->Ended(t); t += 20) {
    movie->Advance(t);
    got += movie->ReadAudio(pcm.data() + got * 2, 22050 - got);
  }
  EXPECT_TRUE(movie->Ended(t));
  EXPECT_LE(t, 400u);
  EXPECT_NEAR(double(got), 0.3 * 22050, 300.0);  // the sound lasts as long as the pictures
  int peak = 0;
  for (size_t i = 0; i < got * 2; ++i) peak = std::max(peak, std::abs(int(pcm[i])));
  EXPECT_GT(peak, 4000);
}

// Each case breaks one thing: no width, an odd width, no frame rate, no pictures, and a directory
// that does not exist. Afterwards nothing that Movie can open may be left at the path.
TEST(MovieTest, WriteMovieRefusesWhatItCannotMake) {
  TempDir dir;
  auto fill = [](int, uint8_t*) {};
  struct Case {
    int w, h, fps, frames;
    const char* where;
  } cases[] = {
      {0, 48, 10, 1, "a.avi"}, {63, 48, 10, 1, "b.avi"},  {64, 48, 0, 1, "c.avi"},
      {64, 48, 10, 0, "d.avi"}, {64, 48, 10, 1, "no/such/dir/e.avi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    plat::MovieSpec spec;
    spec.width = c.w;
    spec.height = c.h;
    spec.fps = c.fps;
    spec.frameCount = c.frames;
    std::string path = dir.path() + "/" + c.where;
    EXPECT_FALSE(plat::WriteMovie(path, spec, fill, nullptr));
    EXPECT_EQ(plat::Movie::Open(path), nullptr);
  }
}

// The reader loads FFmpeg by the sonames of the versions it was built with; a library that is not
// there is named in the failure (Movie::Open logs it and plays nothing).
TEST(MovieTest, FfmpegLoadsByItsSonamesAndAMissingLibraryIsNamed) {
  std::string why;
  EXPECT_TRUE(plat::ffmpeg::CanLoad(plat::ffmpeg::BuiltLibraries(), &why)) << why;
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(plat::ffmpeg::BuiltLibraries().avcodec.rfind("libavcodec.so.", 0), 0u);
  plat::ffmpeg::Libraries missing = plat::ffmpeg::BuiltLibraries();
  // Only this one name is changed, so the failure must come from it, and the message has to repeat
  // it.
  missing.swscale = "libswscale.so.0-not-installed";
  EXPECT_FALSE(plat::ffmpeg::CanLoad(missing, &why));
  EXPECT_NE(why.find("libswscale.so.0-not-installed"), std::string::npos) << why;
}
