// The sample data's music and sounds as a sound card hears them: the test pulls the mixer from the
// null device, 20 ms at a time, and runs the music's refill between pulls as the frames do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/sound/dsound.h"
#include "engine/sound/music.h"
#include "engine/shell/option.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "engine/sound/wavlib.h"
#include "platform/audio/null/null-audio.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace {

// Pulls 20 ms of sound and runs the per-frame refill, until a sample of at least level came out
// or 6 s of sound have; the peak reached.
int RunUntilHeard(int level) {
  std::vector<int16_t> out(2 * 441);
  int peak = 0;
  for (int block = 0; block < 300 && peak < level; ++block) {
    plat::audio::PullNullDevice(out.data(), 441);
    for (int16_t v : out) peak = std::max(peak, std::abs(int{v}));
    gc_Music.Update();
  }
  return peak;
}

TEST(SoundSampleTest, TheSampleMusicAndASoundAreHeard) {
  testing_support::TempDir root;
  ASSERT_TRUE(testing_support::MakeSampleData(root.path()));
  SetRootPath(root.path() + "\\game");
  gc_PackSet.Reset();
  TOption::MP3 = 0;
  testing_support::ScopedEnv nullAudio("GAME_NULL", "audio");
  ASSERT_EQ(DSound_Init(), 1);

  ASSERT_EQ(gc_Music.Play("title.wav"), 1);
  EXPECT_GT(RunUntilHeard(3000), 3000);
  gc_Music.Stop();

  SetDataDir("\\sound");
  int chime = gc_WavLib.Load("chime.wav");
  ASSERT_NE(chime, 0);
  EXPECT_EQ(gc_WavLib.Play(chime, 0, 0, 0), 0);
  EXPECT_GT(RunUntilHeard(5000), 5000);

  gc_WavLib.Release(chime);
  gc_Music.Close();

  // With the MP3 player chosen (as the sample's Game.ini does), the same name streams the
  // tune's MP3 twin through Velmora's decoder.
  ASSERT_TRUE(root.Exists("music/title.mp3")) << "the sample builder makes it with lame";
  TOption::MP3 = 1;
  ASSERT_EQ(gc_Music.Play("title.wav"), 1);
  EXPECT_EQ(gc_Music.GetMp3Stream().GetBufferSize(), 87552u);
  EXPECT_GT(RunUntilHeard(3000), 3000);
  gc_Music.Close();
  TOption::MP3 = 0;
  DSound_Shutdown();
  SetDataDir("\\");
}

}  // namespace
