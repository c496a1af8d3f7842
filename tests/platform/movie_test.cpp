#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/movie.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

namespace {

// A clip made by the ffmpeg command: a solid picture of the given colour and a tone.
std::string MakeClip(const TempDir& dir, const std::string& name, const std::string& colour, int w, int h,
                     bool withVideo, bool withAudio) {
  std::string path = dir.Make(name);
  std::string cmd = "ffmpeg -v error -y";
  if (withVideo) cmd += " -f lavfi -i color=c=" + colour + ":s=" + std::to_string(w) + "x" + std::to_string(h) + ":d=1:r=10";
  if (withAudio) cmd += " -f lavfi -i sine=frequency=440:duration=1:sample_rate=44100";
  if (withVideo) cmd += " -c:v mpeg4 -q:v 2";
  if (withAudio) cmd += " -c:a pcm_s16le";
  cmd += " '" + path + "'";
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
    movie->DrawFrame(px.data(), 42 * 2, 40, 28, is565);
    uint16_t p = px[10 * 42 + 20];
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
  for (; t <= 3000 && !ended; t += 40) {
    movie->Advance(t);
    got += movie->ReadAudio(pcm.data() + got * 2, 22050 - got);
    ended = movie->Ended(t);
  }
  EXPECT_TRUE(ended);
  EXPECT_GE(t, 900u);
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
  dir.WriteFile("junk.avi", std::string(1000, 'x'));
  EXPECT_EQ(plat::Movie::Open(dir.path() + "/junk.avi"), nullptr);
}
