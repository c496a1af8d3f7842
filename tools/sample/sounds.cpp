// Sounds and music made by code: a click, a chime and a footstep below \sound, and short looping
// tunes below \music for the title, the town and the field (WAV files, and their MP3 twins when
// lame is at hand).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/wav_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int16_t Clip(double v) { return static_cast<int16_t>(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v)))); }

// A plucked note: a few harmonics under a fast attack and an exponential decay.
void AddNote(std::vector<double>& out, uint32_t rate, double start, double length, double freq, double level) {
  const size_t from = static_cast<size_t>(start * rate);
  const size_t n = static_cast<size_t>(length * rate);
  for (size_t i = 0; i < n && from + i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double env = std::fmin(1.0, t / 0.01) * std::exp(-3.0 * t / length);
    double v = std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t) + 0.1 * std::sin(6 * kPi * freq * t);
    out[from + i] += level * env * v;
  }
}

std::vector<int16_t> ToPcm(const std::vector<double>& v) {
  std::vector<int16_t> out;
  out.reserve(v.size());
  for (double x : v) out.push_back(Clip(x));
  return out;
}

}  // namespace

SAMPLE_STEP(Sounds, 60) {
  // Click: 30 ms, 8-bit mono at 22050 Hz, a short falling blip.
  std::vector<int8_t> click;
  for (int i = 0; i < 661; ++i) {
    double t = i / 22050.0;
    click.push_back(static_cast<int8_t>(std::lround(100 * std::exp(-t * 150) * std::sin(2 * kPi * (2000 - 20000 * t) * t))));
  }
  writers::WavSpec c;
  c.bits = 8;
  std::string bytes = writers::BuildWav(c, writers::Pcm8Bytes(click));
  if (!ctx.WriteFile("sound\\click.wav", bytes.data(), bytes.size())) return false;

  // Chime: 1.2 s, 16-bit mono at 22050 Hz, two bell tones; an 18-byte format chunk.
  std::vector<double> chime(static_cast<size_t>(1.2 * 22050), 0.0);
  AddNote(chime, 22050, 0.0, 1.2, 880.0, 9000);
  AddNote(chime, 22050, 0.15, 1.05, 1318.5, 7000);
  writers::WavSpec b;
  b.fmtSize = 18;
  bytes = writers::BuildWav(b, writers::Pcm16Bytes(ToPcm(chime)));
  if (!ctx.WriteFile("sound\\chime.wav", bytes.data(), bytes.size())) return false;

  // Footstep: 0.15 s, 16-bit stereo at 11025 Hz, a burst of low noise, louder on the left.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<int16_t> step;
  double low = 0;
  for (int i = 0; i < 1654; ++i) {
    double t = i / 11025.0;
    low = 0.85 * low + 0.15 * noise(rng);
    double v = 20000 * std::exp(-t * 30) * low;
    step.push_back(Clip(v));
    step.push_back(Clip(0.6 * v));
  }
  writers::WavSpec s;
  s.channels = 2;
  s.rate = 11025;
  bytes = writers::BuildWav(s, writers::Pcm16Bytes(step));
  return ctx.WriteFile("sound\\step.wav", bytes.data(), bytes.size());
}

namespace {

// A tune of 16 half-second notes of the scale over four two-second bass notes: 8 s at 22050 Hz,
// 16-bit mono, as music\NAME.wav, and its MP3 twin (which the MP3 player streams under the same
// base name) when lame is installed.
bool WriteTune(const sample::Context& ctx, const std::string& name, const double (&scale)[6], const int (&line)[16],
               const double (&bass)[4]) {
  const uint32_t rate = 22050;
  std::vector<double> tune(8 * rate, 0.0);
  for (int i = 0; i < 16; ++i) AddNote(tune, rate, i * 0.5, 0.9, scale[line[i]], 5000);
  for (int i = 0; i < 4; ++i) AddNote(tune, rate, i * 2.0, 2.0, bass[i], 4000);
  std::string bytes = writers::BuildWav({}, writers::Pcm16Bytes(ToPcm(tune)));
  if (!ctx.WriteFile("music\\" + name + ".wav", bytes.data(), bytes.size())) return false;
  const std::string wav = ctx.Path("music\\" + name + ".wav"), mp3 = ctx.Path("music\\" + name + ".mp3");
  const std::string cmd = "command -v lame >/dev/null 2>&1 && lame --quiet -b 96 '" + wav + "' '" + mp3 + "'";
  if (std::system(cmd.c_str()) != 0) std::remove(mp3.c_str());
  return true;
}

}  // namespace

SAMPLE_STEP(Music, 61) {
  // The title's pentatonic line over a slow bass; the town's brighter walk up and down the same
  // scale; the field's sparse line in a minor key.
  const double major[6] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25};
  const double minor[6] = {220.00, 261.63, 293.66, 329.63, 392.00, 440.00};
  const int title[16] = {0, 2, 4, 3, 2, 1, 2, 4, 5, 4, 3, 2, 1, 0, 1, 2};
  const int town[16] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 3, 2, 1, 0};
  const int field[16] = {0, 0, 2, 1, 0, 4, 3, 1, 0, 0, 2, 3, 4, 3, 1, 0};
  const double bass[4] = {130.81, 98.00, 110.00, 98.00};
  const double low[4] = {110.00, 87.31, 98.00, 82.41};
  return WriteTune(ctx, "title", major, title, bass) && WriteTune(ctx, "town", major, town, bass) &&
         WriteTune(ctx, "field", minor, field, low);
}
