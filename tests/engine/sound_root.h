// A game root with the sound layer open on the manual mixer: nothing plays until the test
// renders frames, so streams and voices advance on the test's own clock.
#pragma once

#include <string>
#include <vector>

#include "engine/sound/dsound.h"
#include "engine/shell/option.h"
#include "tests/engine/data_root.h"
#include "tools/writers/wav_writer.h"

class SoundRootTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    TOption::SoundEffect = 1;
    TOption::MusicEffect = 1;
    TOption::MuiscVolume = 0;
    TOption::SoundVolume = 0;
    TOption::MP3 = 0;
    plat::SetAudioBackendForTest(plat::AudioBackend::Manual);
    ASSERT_EQ(DSound_Init(), 1);
  }
  void TearDown() override {
    DSound_Shutdown();
    plat::SetAudioBackendForTest(plat::AudioBackend::Device);
    TOption::MP3 = 0;
    TOption::MusicEffect = 1;
    DataRootTest::TearDown();
  }
  // Renders frames stereo frames; the left channel's samples.
  std::vector<int16_t> RenderLeft(size_t frames) {
    std::vector<int16_t> out(2 * frames);
    plat::AudioRenderForTest(out.data(), frames);
    std::vector<int16_t> left(frames);
    for (size_t i = 0; i < frames; ++i) left[i] = out[2 * i];
    return left;
  }
  // A 22050 Hz mono 16-bit WAV of the given samples.
  static std::string Wav(const std::vector<int16_t>& samples, writers::WavSpec spec = {}) {
    return writers::BuildWav(spec, writers::Pcm16Bytes(samples));
  }
};
