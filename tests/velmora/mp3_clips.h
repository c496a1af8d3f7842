// Shared by the MP3 tests: a temporary game root, sound made by code, clips encoded by lame and
// reference decodes by mpg123, and whole-stream decodes through the exports.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "velmora/mp3.h"

namespace mp3test {

// A program on PATH, or "" when there is none.
inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

enum class Sound { Sweep, Clicks };

// 16-bit PCM as a WAV file: a sweep over tones and noise, or clicks over a quiet tone (which makes
// the encoder switch to short blocks). Deterministic.
inline std::string MakeWav(Sound kind, int rate, int channels, double seconds) {
  const int frames = static_cast<int>(rate * seconds);
  std::string data;
  uint32_t seed = 7;
  auto noise = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<int>(seed >> 16) - 32768) / 32768.0;
  };
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    double l, r;
    if (kind == Sound::Sweep) {
      l = 0.25 * std::sin(2 * M_PI * (60 + rate / 4.0 * t / seconds) * t);
      r = 0.15 * std::sin(2 * M_PI * 330 * t) + 0.08 * noise();
    } else {
      const bool click = (i % (rate / 5)) < 3, click2 = (i % (rate / 7)) < 2;
      l = 0.01 * std::sin(2 * M_PI * 220 * t) + (click ? 0.75 : 0.0);
      r = -0.5 * l + (click2 ? 0.6 : 0.0);
    }
    const double v[2] = {channels == 1 ? (l + r) / 2 : l, r};
    for (int c = 0; c < channels; ++c) {
      const auto s = static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, v[c])) * 32767));
      data.push_back(static_cast<char>(s & 0xFF));
      data.push_back(static_cast<char>((s >> 8) & 0xFF));
    }
  }
  auto u32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  auto u16 = [](uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
  const uint32_t block = static_cast<uint32_t>(channels) * 2;
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) +
         u32(rate) + u32(rate * block) + u16(block) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

// A temporary directory for the tests' files. Velmora opens the host paths it is given (the game
// maps its own paths before it calls).
class Mp3Root : public ::testing::Test {
 protected:
  void TearDown() override { MP3Close(); }
  // The host path of a file of the directory.
  std::string Path(const std::string& name) const { return m_dir.path() + "/" + name; }
  std::string Host(const std::string& name) const { return Path(name); }
  void Write(const std::string& name, const std::string& bytes) const { m_dir.WriteFile(name, bytes); }
  std::string Read(const std::string& name) const { return m_dir.ReadFile(name); }

  // Encodes sound with lame (its arguments before the file names); the clip's path.
  std::string Encode(const std::string& name, Sound kind, int rate, int channels, double seconds,
                     const std::vector<std::string>& lameArgs) {
    static const std::string lame = FindProgram("lame");
    EXPECT_FALSE(lame.empty()) << "lame is needed (scripts/install-deps)";
    Write(name + ".wav", MakeWav(kind, rate, channels, seconds));
    std::vector<std::string> args = {"--quiet"};
    args.insert(args.end(), lameArgs.begin(), lameArgs.end());
    args.push_back(Host(name + ".wav"));
    args.push_back(Host(name));
    auto r = testing_support::RunProgram(lame, args, {});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Path(name);
  }

  // mpg123's float decode of a clip, every sample (no gapless trimming).
  std::vector<float> Reference(const std::string& name) {
    static const std::string mpg123 = FindProgram("mpg123");
    EXPECT_FALSE(mpg123.empty()) << "mpg123 is needed (scripts/install-deps)";
    auto r = testing_support::RunProgram(mpg123, {"-q", "--no-gapless", "-e", "f32", "-O", Host(name + ".f32"), Host(name)}, {});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string bytes = Read(name + ".f32");
    std::vector<float> v(bytes.size() / 4);
    std::memcpy(v.data(), bytes.data(), v.size() * 4);
    return v;
  }

  testing_support::TempDir m_dir;
};

struct Decoded {
  TMp3Format format{};
  std::vector<int16_t> samples;  // interleaved
  int loads = 0;
};

// Opens a clip and decodes it to its end through the exports, bufferBytes a load (0: one frame),
// keeping what every load that filled its buffer wrote.
inline Decoded DecodeAll(const std::string& path, uint32_t bufferBytes = 0) {
  Decoded d;
  if (!MP3Open(path.c_str(), &d.format) || !MP3GetState()) return d;
  const uint32_t bytes = bufferBytes ? bufferBytes : Mp3FrameBytes(d.format);
  EXPECT_EQ(Mp3SetBufferSize(static_cast<int>(bytes)), 1);
  const uint32_t used = bytes / Mp3FrameBytes(d.format) * Mp3FrameBytes(d.format);
  std::vector<int16_t> buf(bytes / 2);
  for (int r; (r = Mp3LoadBuffer(buf.data())) == 0;) {
    d.samples.insert(d.samples.end(), buf.begin(), buf.begin() + used / 2);
    ++d.loads;
    if (d.loads > 100000) break;
  }
  return d;
}

// Whether the clip's first frame is an encoder's tag frame (it decodes to silence).
inline bool HasTagFrame(const std::string& bytes) {
  const size_t n = std::min<size_t>(bytes.size(), 64);
  const std::string head = bytes.substr(0, n);
  return head.find("Xing") != std::string::npos || head.find("Info") != std::string::npos;
}

}  // namespace mp3test
