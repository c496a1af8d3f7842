// The characters' sounds made by code, below \sound: a sword's swing, a bow's shot, a hit, a
// shield's clank, a fall, a spell, a wolf's howl and growl, a hen's cluck, a cat's meow, the den's
// rumble and a horse's hooves. 16-bit mono at 22050 Hz.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/wav_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kRate = 22050;

using Wave = std::vector<double>;

// The length is fixed here: the two Add functions mix into the samples that exist and never
// lengthen the wave.
Wave Silence(double seconds) { return Wave(static_cast<size_t>(seconds * kRate), 0.0); }
double T(size_t i) { return static_cast<double>(i) / kRate; }

// Noise through a one-pole low pass whose strength follows cut(t) (0 dull, 1 bright).
template <class Env, class Cut>
void AddNoise(Wave& w, double start, double length, Env env, Cut cut, unsigned seed) {
  // A fixed seed per call makes the noise repeat from run to run, so a rebuilt sound does not
  // change.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  double low = 0;
  const size_t from = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
  // The second test cuts a layer that would run past the end of the wave.
  for (size_t i = 0; i < n && from + i < w.size(); ++i) {
    const double t = T(i) / length;
    // Moves low by the fraction cut(t) of its distance to a fresh random value. At 1 the noise
    // passes unchanged; at 0.03 low only drifts slowly and stays small, which is why dull sounds
    // need a larger level in Write.
    low += cut(t) * (u(rng) - low);
    w[from + i] += env(t) * low;
  }
}

// A tone whose frequency follows freq(t) (t from 0 to 1 over the length), with a few harmonics.
template <class Env, class Freq>
void AddTone(Wave& w, double start, double length, Env env, Freq freq, double bright = 0.3) {
  const size_t from = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
  double phase = 0;
  for (size_t i = 0; i < n && from + i < w.size(); ++i) {
    const double t = T(i) / length;
    // The phase is summed sample by sample because freq changes on the way; computing sin(2 * kPi
    // * f * time) from the current frequency would bend the pitch wrongly. At 48 Hz each sample
    // adds about 0.0137 radians.
    phase += 2 * kPi * freq(t) / kRate;
    w[from + i] += env(t) * (std::sin(phase) + bright * std::sin(2 * phase) + bright * 0.4 * std::sin(3 * phase));
  }
}

// An envelope over t from 0 to 1: it rises during the first sixtieth, so the sound starts without
// a click, and then dies away. With k = 4 about 0.018 is left at the end, with k = 9 about 0.0001.
double Decay(double t, double k) { return std::fmin(1.0, t * 60) * std::exp(-k * t); }

bool Write(const sample::Context& ctx, const char* name, const Wave& w, double level) {
  std::vector<int16_t> pcm;
  pcm.reserve(w.size());
  for (double v : w)
    pcm.push_back(static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, v * level)) * 32000)));
  const std::string bytes = writers::BuildWav({}, writers::Pcm16Bytes(pcm));
  return ctx.WriteFile(std::string("\\sound\\") + name, bytes.data(), bytes.size());
}

}  // namespace

SAMPLE_STEP(CharacterSounds, 62) {
  Wave swing = Silence(0.28);
  AddNoise(
      swing, 0, 0.28, [](double t) { return std::sin(kPi * t) * std::sin(kPi * t); },
      [](double t) { return 0.05 + 0.5 * std::sin(kPi * t); }, 1);
  Wave bow = Silence(0.35);
  AddTone(
      bow, 0, 0.35, [](double t) { return Decay(t, 9); }, [](double t) { return 160 - 60 * t; }, 0.6);
  AddNoise(
      bow, 0, 0.03, [](double) { return 0.6; }, [](double) { return 0.9; }, 2);
  Wave hit = Silence(0.22);
  AddTone(
      hit, 0, 0.22, [](double t) { return Decay(t, 7); }, [](double t) { return 150 - 50 * t; }, 0.8);
  AddNoise(
      hit, 0, 0.1, [](double t) { return 0.7 * (1 - t); }, [](double) { return 0.3; }, 3);
  Wave clank = Silence(0.4);
  // The three partials are not multiples of one another, which gives the metallic ring. Higher
  // ones die sooner: k is 9.55 at 620 Hz and about 13.4 at 2170 Hz.
  for (double f : {620.0, 1350.0, 2170.0})
    AddTone(
        clank, 0, 0.4, [f](double t) { return 0.4 * Decay(t, 8 + f / 400); }, [f](double) { return f; }, 0);
  Wave fall = Silence(0.45);
  AddTone(
      fall, 0, 0.45, [](double t) { return Decay(t, 10); }, [](double t) { return 70 - 25 * t; }, 0.2);
  AddNoise(
      fall, 0, 0.3, [](double t) { return 0.8 * (1 - t) * (1 - t); }, [](double) { return 0.15; }, 4);
  Wave magic = Silence(0.9);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
  // Notes start 0.12 s apart and overlap. The last runs from 0.48 to 0.93 s, so its final 0.03 s
  // is cut at the wave's end, where it has almost faded out.
  for (int k = 0; k < 5; ++k)
    AddTone(
        magic, k * 0.12, 0.45, [](double t) { return 0.45 * Decay(t, 4); },
        [&, k](double t) { return notes[k] * (1 + 0.01 * std::sin(40 * t)); }, 0.1);
  Wave howl = Silence(1.3);
  // The pitch climbs from 330 to about 590 Hz near t = 0.36, is back at 330 by t = 0.71 and stays
  // there, as fmin holds the sine's argument at kPi; the last term adds a slight wobble.
  AddTone(
      howl, 0, 1.3, [](double t) { return std::fmin(1.0, t * 6) * std::fmin(1.0, (1 - t) * 4); },
      [](double t) { return 330 + 260 * std::sin(kPi * std::fmin(1.0, t * 1.4)) + 8 * std::sin(50 * t); }, 0.2);
  Wave growl = Silence(0.45);
  // The fast sine swings the loudness between 0.2 and 1.0 about 32 times a second, which makes the
  // tone rough.
  AddTone(
      growl, 0, 0.45, [](double t) { return std::sin(kPi * t) * (0.6 + 0.4 * std::sin(90 * t)); },
      [](double) { return 95; }, 1.0);
  AddNoise(
      growl, 0, 0.45, [](double t) { return 0.4 * std::sin(kPi * t); }, [](double) { return 0.2; }, 5);
  Wave cluck = Silence(0.3);
  for (double at : {0.0, 0.14})
    AddTone(
        cluck, at, 0.1, [](double t) { return Decay(t, 18); }, [](double t) { return 900 - 300 * t; }, 0.7);
  Wave meow = Silence(0.6);
  // The pitch goes from 520 Hz up to 790 in the middle and down to 400 at the end.
  AddTone(
      meow, 0, 0.6, [](double t) { return std::sin(kPi * t); },
      [](double t) { return 520 + 330 * std::sin(kPi * t) - 120 * t; }, 0.5);
  Wave rumble = Silence(0.9);
  AddNoise(
      rumble, 0, 0.9, [](double t) { return std::sin(kPi * t); }, [](double) { return 0.03; }, 6);
  AddTone(
      rumble, 0, 0.9, [](double t) { return 0.5 * std::sin(kPi * t); }, [](double) { return 48; }, 0.5);
  Wave hoof = Silence(0.32);
  // The start time also picks the seed, 7 for the first beat and 8 for the second, so the two
  // differ slightly.
  for (double at : {0.0, 0.16})
    AddNoise(
        hoof, at, 0.06, [](double t) { return Decay(t, 14); }, [](double) { return 0.35; }, 7 + unsigned(at * 10));
  // Writing stops at the first failure; files already written stay.
  return Write(ctx, "swing.wav", swing, 3.0) && Write(ctx, "bowshot.wav", bow, 0.5) &&
         Write(ctx, "hit.wav", hit, 0.5) && Write(ctx, "clank.wav", clank, 0.9) && Write(ctx, "fall.wav", fall, 0.7) &&
         Write(ctx, "magic.wav", magic, 0.6) && Write(ctx, "howl.wav", howl, 0.45) &&
         Write(ctx, "growl.wav", growl, 0.45) && Write(ctx, "cluck.wav", cluck, 0.5) &&
         Write(ctx, "meow.wav", meow, 0.45) && Write(ctx, "rumble.wav", rumble, 2.0) &&
         Write(ctx, "hoof.wav", hoof, 2.5);
}
