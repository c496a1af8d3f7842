// A game root with the sound layer open on the null audio device: nothing plays until the test
// pulls frames, so streams and voices advance on the test's own clock.
#pragma once

#include <string>
#include <vector>

#include "engine/sound/dsound.h"
#include "engine/shell/option.h"
#include "platform/audio/null/null-audio.h"
#include "tests/engine/data_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/wav_writer.h"

class SoundRootTest : public DataRootTest {
 protected:
  testing_support::ScopedEnv m_nullAudio{"GAME_NULL", "audio"};  // while the fixture lives

  void SetUp() override {
    DataRootTest::SetUp();
    TOption::SoundEffect = 1;
    TOption::MusicEffect = 1;
    TOption::MuiscVolume = 0;
    TOption::SoundVolume = 0;
    TOption::MP3 = 0;
    ASSERT_EQ(DSound_Init(), 1);
  }
  void TearDown() override {
    DSound_Shutdown();
    // The options as the program starts with them, whatever the test set.
    TOption::MP3 = 0;
    TOption::SoundEffect = 1;
    TOption::MusicEffect = 1;
    TOption::MuiscVolume = 0;
    TOption::SoundVolume = 0;
    DataRootTest::TearDown();
  }
  // Renders frames stereo frames; the left channel's samples.
  std::vector<int16_t> RenderLeft(size_t frames) {
    std::vector<int16_t> out(2 * frames);
    plat::audio::PullNullDevice(out.data(), frames);
    std::vector<int16_t> left(frames);
    for (size_t i = 0; i < frames; ++i) left[i] = out[2 * i];
    return left;
  }
  // A 22050 Hz mono 16-bit WAV of the given samples.
  static std::string Wav(const std::vector<int16_t>& samples, writers::WavSpec spec = {}) {
    return writers::BuildWav(spec, writers::Pcm16Bytes(samples));
  }
};
