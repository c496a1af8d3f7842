#include "platform/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/audio/null/null-audio.h"
#include "tests/support/test_support.h"

using testing_support::ScopedEnv;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::AudioClose(); }
};

plat::SoundId LoudTone() {
  plat::SoundId id = plat::AudioCreateBuffer({1, 22050, 16}, 4410);
  uint32_t n = 0;
  uint8_t* p = plat::AudioLock(id, 0, 4410, &n);
  if (!p) return 0;
  for (uint32_t i = 0; i + 1 < n; i += 2) {
    int16_t v = (i / 2) % 50 < 25 ? 12000 : -12000;
    p[i] = static_cast<uint8_t>(v & 0xFF);
    p[i + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
  plat::AudioUnlock(id, p, n);
  return id;
}

// SDL's dummy driver pulls frames from the mixer on its own thread, as a sound card would: a
// tone played once reaches its end without anyone else mixing it.
TEST_F(AudioTest, TheDeviceThreadMixesWhatPlays) {
  ASSERT_TRUE(plat::AudioOpen());
  plat::SoundId id = LoudTone();
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(plat::AudioPlay(id, false));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);  // a hang, not a slow machine
  while ((plat::AudioStatus(id) & plat::kAudioPlaying) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(plat::AudioStatus(id) & plat::kAudioPlaying, 0u);
  uint32_t pos = 1;
  EXPECT_TRUE(plat::AudioGetPlayPosition(id, &pos));
  EXPECT_EQ(pos, 0u);  // a buffer played once goes back to its start
  std::vector<int16_t> out(4, 7);
  EXPECT_FALSE(plat::audio::PullNullDevice(out.data(), 2));  // nothing to pull from the host's device
  EXPECT_EQ(out, std::vector<int16_t>(4, 0));
}

// SDL's driver unavailable: no device, and the layer says so.
TEST_F(AudioTest, NoDeviceOpensNothing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "unavailable");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::AudioOpen());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no sound device"), std::string::npos);
  EXPECT_EQ(plat::AudioCreateBuffer({1, 22050, 16}, 100), 0u);
  EXPECT_FALSE(plat::AudioPlay(1, false));
}

// The threads the process runs now.
size_t ThreadCount() {
  std::error_code ec;
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != decltype(it){};
       it.increment(ec))
    ++n;
  return n;
}

// Whatever mixes a sound by itself runs on a thread of its own, as SDL's drivers do: the null
// device starts none, so only a pull moves what plays, by exactly the frames pulled.
TEST_F(AudioTest, TheNullDeviceMixesOnlyWhatIsPulled) {
  ScopedEnv null("GAME_NULL", "audio");
  const size_t threads = ThreadCount();
  ASSERT_GT(threads, 0u);
  ASSERT_TRUE(plat::AudioOpen());
  plat::SoundId id = LoudTone();
  plat::AudioPlay(id, false);
  EXPECT_LE(ThreadCount(), threads) << "a thread that could mix without a pull";
  uint32_t pos = 1;
  EXPECT_TRUE(plat::AudioGetPlayPosition(id, &pos));
  EXPECT_EQ(pos, 0u);  // nothing pulled, nothing played
  std::vector<int16_t> out(200);
  EXPECT_TRUE(plat::audio::PullNullDevice(out.data(), 100));
  EXPECT_EQ(out[0], 12000);
  EXPECT_EQ(out[51], -12000);
  EXPECT_TRUE(plat::AudioGetPlayPosition(id, &pos));
  EXPECT_EQ(pos, 200u);
  // The next pull goes on where this one stopped: 100 frames on, the tone's half wave of 25.
  EXPECT_TRUE(plat::audio::PullNullDevice(out.data(), 100));
  EXPECT_EQ(out[0], 12000);
  EXPECT_EQ(out[51], -12000);
  EXPECT_TRUE(plat::AudioGetPlayPosition(id, &pos));
  EXPECT_EQ(pos, 400u);
  // Numbers of a closed mixer name nothing in the next one.
  plat::AudioClose();
  ASSERT_TRUE(plat::AudioOpen());
  EXPECT_FALSE(plat::AudioPlay(id, false));
}

}  // namespace
