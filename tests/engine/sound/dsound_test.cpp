/*
 * Drives the sound layer without hardware: a test opens it on the null device, fills buffers with
 * known samples, then pulls mixed frames and compares exact values, so time passes only as frames
 * are pulled. Calls go through both the plain functions and the DSoundFuncs table. One test
 * instead makes the device fail to open and checks what the calls return then.
 */
#include "engine/sound/dsound.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/shell/debuglog.h"
#include "platform/audio/null/null-audio.h"
#include "tests/support/test_support.h"

namespace {

// Derives the dependent fields, so a test can spoil one at a time: mono 16-bit at 22050 gives a
// block of 2 bytes and 44100 bytes a second.
TWaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
  TWaveFormat f;
  f.wFormatTag = 1;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  f.wBitsPerSample = bits;
  return f;
}

class DSoundTest : public ::testing::Test {
 protected:
  // Shuts the sound down while the null-device setting still stands, then restores the
  // environment.
  void TearDown() override {
    DSound_Shutdown();
    m_null.reset();
  }
  // The sound layer on the null device: the test pulls the frames.
  void OpenManual() {
    m_null.emplace("GAME_NULL", "audio");
    ASSERT_EQ(DSound_Init(), 1);
  }
  // Output is interleaved stereo: frame i has its left value at 2 * i and its right at 2 * i + 1.
  std::vector<int16_t> Render(size_t frames) {
    std::vector<int16_t> out(2 * frames);
    plat::audio::PullNullDevice(out.data(), frames);
    return out;
  }
  std::optional<testing_support::ScopedEnv> m_null;
};

TEST_F(DSoundTest, WithoutADeviceEveryCallDoesNothing) {
  ClearDebugLog();
  testing_support::ScopedEnv noDevice("SDL_AUDIODRIVER", "unavailable");
  EXPECT_EQ(DSound_Init(), 0);
  EXPECT_NE(DebugLogText().find("DirectSound : DirectSoundCreate() Failed\r\n"), std::string::npos);
  EXPECT_EQ(DSound_IsAvailable(), 0);
  TWaveFormat f = Format(1, 22050, 16);
  TSoundBuffer b = 77;
  EXPECT_EQ(DSound_CreateBuffer(&f, &b, 1000, 0), 0);
  EXPECT_EQ(b, 77u);  // no sound object: the out buffer is not touched
  uint8_t* p = nullptr;
  EXPECT_EQ(DSound_Lock(1, 0, 4, &p), 0u);
  EXPECT_EQ(DSound_Replay(1, SBPLAY_LOOPING), 0);
  EXPECT_EQ(DSound_GetStatus(1), 0u);
  EXPECT_EQ(DSound_ClearBuffer(1, 4), 0);
  TSoundNotify n = 0;
  EXPECT_EQ(DSound_Release(&n), 1);
}

TEST_F(DSoundTest, BuffersPlayLoopStopAndDuplicate) {
  OpenManual();
  EXPECT_EQ(DSound_IsAvailable(), 1);
  TWaveFormat f = Format(1, 22050, 16);
  TSoundBuffer b = 0;
  // 200 bytes of mono 16-bit are 100 frames.
  ASSERT_EQ(DSoundFuncs.CreateBuffer(&f, &b, 200, SBCAPS_STATIC | SBCAPS_CTRLVOLUME), 1);
  uint8_t* p = nullptr;
  ASSERT_EQ(DSoundFuncs.Lock(b, 0, 200, &p), 200u);
  for (int i = 0; i < 200; i += 2) {
    p[i] = 0x10;
    p[i + 1] = 0x27;  // 10000
  }
  EXPECT_EQ(DSoundFuncs.Unlock(b, p, 200), 1);
  TSoundBuffer d = 0;
  ASSERT_EQ(DSoundFuncs.Duplicate(b, &d), 1);
  EXPECT_EQ(DSoundFuncs.Replay(b, 0), 1);
  EXPECT_EQ(DSoundFuncs.GetStatus(b), SBSTATUS_PLAYING);
  EXPECT_EQ(DSoundFuncs.GetStatus(d), 0u);
  // Volume is in hundredths of a decibel: -2000 is -20 dB, a factor of 0.1, so the copy adds 1000
  // to the original's 10000.
  DSoundFuncs.SetVolume(d, -2000);
  DSoundFuncs.Replay(d, SBPLAY_LOOPING);
  auto out = Render(150);
  EXPECT_EQ(out[0], 11000);
  EXPECT_EQ(out[2 * 120], 1000);  // the one-shot ended after 100 frames, the copy loops
  EXPECT_EQ(DSoundFuncs.GetStatus(b), 0u);
  EXPECT_EQ(DSoundFuncs.GetStatus(d), SBSTATUS_PLAYING);
  DSoundFuncs.Stop(d);
  EXPECT_EQ(DSoundFuncs.GetStatus(d), 0u);
  // A pan far outside the range (the map gives 5 x dx) is held at the range's end.
  DSoundFuncs.SetVolume(d, 0);
  DSoundFuncs.SetPan(d, 5 * 3000);
  DSoundFuncs.PlayLoop(d);
  out = Render(4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 10000);
  // Clearing zeroes the shared samples.
  EXPECT_EQ(DSoundFuncs.ClearBuffer(b, 200), 1);
  // The copy is still looping, so its silence shows that clearing the original reached it.
  out = Render(4);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(DSoundFuncs.ReleaseBuffer(&d), 1);
  EXPECT_EQ(d, 0u);
  EXPECT_EQ(DSoundFuncs.ReleaseBuffer(&b), 1);
  EXPECT_EQ(DSoundFuncs.ReleaseBuffer(&b), 0);
}

TEST_F(DSoundTest, CreateRefusesWhatIsNotPlainPcm) {
  OpenManual();
  // In order: a non-PCM tag, a block of 4 where mono 16-bit needs 2, three channels, and a zero
  // rate.
  TWaveFormat bad[4] = {Format(1, 22050, 16), Format(1, 22050, 16), Format(3, 22050, 16), Format(2, 22050, 16)};
  bad[0].wFormatTag = 2;
  bad[1].nBlockAlign = 4;
  bad[3].nSamplesPerSec = 0;
  for (const TWaveFormat& f : bad) {
    TSoundBuffer b = 5;
    EXPECT_EQ(DSound_CreateBuffer(&f, &b, 1000, 0), 0);
    // With a device open, a refusal zeroes the handle; without one it stays untouched.
    EXPECT_EQ(b, 0u);
  }
  TWaveFormat f = Format(2, 44100, 16);
  TSoundBuffer b = 5;
  EXPECT_EQ(DSound_CreateBuffer(&f, &b, 0, 0), 0);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(DSound_CreateBuffer(nullptr, &b, 100, 0), 0);
}

TEST_F(DSoundTest, TwoNotificationPositions) {
  OpenManual();
  TWaveFormat f = Format(2, 22050, 16);
  TSoundBuffer b = 0;
  ASSERT_EQ(DSound_CreateBuffer(&f, &b, 800, SBCAPS_CTRLPOSITIONNOTIFY), 1);
  TSoundEvent ev[2] = {plat::CreateEvent(), plat::CreateEvent()};
  // Offsets are in bytes: at 4 bytes a frame, 400 is frame 100 of 200.
  TNotifyPosition pos[2] = {{0, ev[0]}, {400, ev[1]}};
  TSoundNotify n = 0;
  ASSERT_EQ(DSoundFuncs.SetNotify(b, pos, &n), 1);
  DSound_Replay(b, SBPLAY_LOOPING);
  Render(50);
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), 0);
  // The first wait used up the signal.
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), -1);
  // Playback goes from frame 50 to 150, passing only the second position.
  Render(100);
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), 1);
  EXPECT_EQ(DSoundFuncs.Release(&n), 1);
  EXPECT_EQ(n, 0u);
  // 400 frames are two full loops, which would pass both positions had the notification not been
  // released.
  Render(400);
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), -1);
  // The last valid byte is 799, so 800 is just outside.
  TNotifyPosition outside[2] = {{0, ev[0]}, {800, ev[1]}};
  EXPECT_EQ(DSound_SetNotify(b, outside, &n), 0);
  EXPECT_EQ(n, 0u);
}

}  // namespace
