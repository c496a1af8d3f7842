// The sample data's music and sounds through the real device path: SDL's dummy driver pulls
// the mixer from its own thread, as a sound card would, while the test runs the refill.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/sound/dsound.h"
#include "engine/sound/music.h"
#include "engine/shell/option.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "engine/sound/wavlib.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace {

// Runs the per-frame refill every 10 ms until the mixer has produced a sample of at least
// level, or 6 s have passed; the peak reached.
int RunUntilHeard(int level) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  while (plat::AudioPeakForTest() < level && std::chrono::steady_clock::now() < until) {
    gc_Music.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return plat::AudioPeakForTest();
}

TEST(SoundSampleTest, TheSampleMusicAndASoundAreHeard) {
  testing_support::TempDir root;
  ASSERT_TRUE(testing_support::MakeSampleData(root.path()));
  SetRootPath(root.path() + "\\game");
  gc_PackSet.Reset();
  TOption::MP3 = 0;
  ASSERT_EQ(DSound_Init(), 1);

  ASSERT_EQ(gc_Music.Play("title.wav"), 1);
  EXPECT_GT(RunUntilHeard(3000), 3000);
  gc_Music.Stop();

  plat::ResetAudioPeakForTest();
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
  plat::ResetAudioPeakForTest();
  ASSERT_EQ(gc_Music.Play("title.wav"), 1);
  EXPECT_EQ(gc_Music.GetMp3Stream().GetBufferSize(), 87552u);
  EXPECT_GT(RunUntilHeard(3000), 3000);
  gc_Music.Close();
  TOption::MP3 = 0;
  DSound_Shutdown();
  SetDataDir("\\");
}

}  // namespace
