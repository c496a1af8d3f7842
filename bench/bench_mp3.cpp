// Decoding speed of the MP3 decoder against libmpg123 on the same clip, in one run: a 3-minute
// 44.1 kHz stereo 128 kbit/s file made with lame at start. Compare Mp3Decode with
// Mpg123Decode/generic (its plain C decoder) and Mpg123Decode/best (its fastest one here).
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "velmora/mp3.h"

namespace {

// Empty until MakeClip has run. Both decoders test it, so whichever runs first makes the clip and
// the rest read the same file.
std::string g_clip;

// Tones that move, a little noise and a beat, so the encoder uses every block type.
bool MakeClip() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "bench_mp3";
  fs::create_directories(dir);
  const std::string wav = (dir / "clip.wav").string();
  g_clip = (dir / "clip.mp3").string();
  // A clip left by an earlier run is used as it is; after a change to the signal below, the old
  // file has to be deleted for the change to show.
  if (fs::exists(g_clip)) return true;
  const int rate = 44100, seconds = 180;
  // Four bytes a frame, two 16-bit channels: 7938000 frames make 31752000 bytes.
  const uint32_t frames = rate * seconds, bytes = frames * 4;
  std::FILE* f = std::fopen(wav.c_str(), "wb");
  if (!f) return false;
  // Values go out in the machine's own byte order, which fits WAV only on a little-endian host.
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // Format chunk of 16 bytes: PCM, 2 channels, the rate, bytes per second, bytes per frame, bits
  // per sample.
  u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  uint32_t seed = 12345;
  std::vector<int16_t> block;
  block.reserve(2 * rate);
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    seed = seed * 1664525u + 1013904223u;
    // The top 16 bits of the seed, brought to the range from -1 up to just under 1.
    const double noise = (static_cast<int>(seed >> 16) - 32768) / 32768.0;
    // One semitone up every half second from 220 Hz, back to the start after 12 steps: at t = 3 s
    // the step is 6, about 311 Hz.
    const double note = 220.0 * std::pow(2.0, static_cast<int>(t * 2) % 12 / 12.0);
    // A click at the start of each half second, 400 samples (about 9 ms) long and dying away by a
    // factor of e every 60 samples.
    const double beat = (i % (rate / 2)) < 400 ? std::exp(-(i % (rate / 2)) / 60.0) : 0.0;
    double l = 0.3 * std::sin(2 * M_PI * note * t) + 0.15 * std::sin(2 * M_PI * note * 1.5 * t) + 0.05 * noise + 0.5 * beat * noise;
    double r = 0.3 * std::sin(2 * M_PI * note * 1.25 * t) + 0.1 * std::sin(2 * M_PI * 3000 * t) + 0.05 * noise + 0.4 * beat;
    // The left parts add up to at most 1.0 and the right ones to 0.85, so with the 0.8 neither can
    // overflow 16 bits.
    block.push_back(static_cast<int16_t>(l * 32767 * 0.8));
    block.push_back(static_cast<int16_t>(r * 32767 * 0.8));
    // Written out when full, about a second of sound at a time, so the vector never has to grow.
    if (block.size() == block.capacity()) {
      std::fwrite(block.data(), 2, block.size(), f);
      block.clear();
    }
  }
  // What is left of the last block, possibly nothing.
  std::fwrite(block.data(), 2, block.size(), f);
  std::fclose(f);
  // The quotes keep a temporary path with spaces in one piece for the shell.
  const std::string cmd = "lame --quiet -b 128 '" + wav + "' '" + g_clip + "'";
  const bool ok = std::system(cmd.c_str()) == 0;
  fs::remove(wav);
  return ok;
}

void Mp3Decode(benchmark::State& state) {
  if (g_clip.empty() && !MakeClip()) {
    state.SkipWithError("no clip (is lame installed?)");
    return;
  }
  plat::SetRootDir(std::filesystem::path(g_clip).parent_path().string());
  int64_t samples = 0;
  for (auto _ : state) {
    // Opening and closing are inside the measured loop, as they are for mpg123, so both sides time
    // a whole file.
    TMp3Format fmt{};
    MP3Open(g_clip.c_str(), &fmt);
    if (!MP3GetState()) {
      state.SkipWithError("open failed");
      return;
    }
    // The size depends on the format MP3Open filled in. The same half is given to the decoder and
    // to the vector, so a load fits the buffer.
    const uint32_t half = Mp3StreamBufferSize(fmt) / 2;
    std::vector<uint8_t> buf(half);
    Mp3SetBufferSize(static_cast<int>(half));
    while (Mp3LoadBuffer(buf.data()) == 0) samples += half / 4;
    benchmark::DoNotOptimize(buf.data());
    MP3Close();
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}

// A null decoder name leaves the choice to libmpg123.
void Mpg123Decode(benchmark::State& state, const char* decoder) {
  if (g_clip.empty() && !MakeClip()) {
    state.SkipWithError("no clip (is lame installed?)");
    return;
  }
  int64_t samples = 0;
  std::vector<unsigned char> buf(175104);
  for (auto _ : state) {
    int err = 0;
    mpg123_handle* h = mpg123_new(decoder, &err);
    if (!h) {
      state.SkipWithError("mpg123_new failed");
      return;
    }
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // All output formats are cleared first, so the one set next is the only one allowed and the
    // library cannot pick another rate or encoding.
    mpg123_format_none(h);
    mpg123_format(h, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(h, g_clip.c_str()) != MPG123_OK) {
      mpg123_delete(h);
      state.SkipWithError("mpg123_open failed");
      return;
    }
    size_t done = 0;
    for (;;) {
      const int r = mpg123_read(h, buf.data(), buf.size(), &done);
      // Counted before the result is looked at, as the call that reports the end may still deliver
      // bytes. Four bytes are one stereo sample, the unit Mp3Decode counts in too.
      samples += static_cast<int64_t>(done / 4);
      // MPG123_NEW_FORMAT only announces the stream's format, so reading goes on; any other result
      // but MPG123_OK, the end included, stops the loop.
      if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
    }
    benchmark::DoNotOptimize(buf.data());
    mpg123_close(h);
    mpg123_delete(h);
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}

BENCHMARK(Mp3Decode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Mpg123Decode, generic, "generic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Mpg123Decode, best, nullptr)->Unit(benchmark::kMillisecond);

}  // namespace
