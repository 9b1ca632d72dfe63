// The short effects, and the table of every built-in clip's name. Every effect starts and ends
// at silence through smooth edges, so none of them pops, and is scaled to a similar loudness.
#include <map>

#include "platform/audio/ClipSynthesis.h"
#include "platform/audio/Synth.h"

namespace platform {
namespace {

using namespace synth;

std::vector<float> Silence(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

double At(size_t i) { return static_cast<double>(i) / kRate; }

// A struck, bell-like note added into `out`: a few partials that fade, the upper ones sooner.
void AddBell(std::vector<float>& out, double start, double length, double note, float level) {
  static const WaveTable sine({1.0f});
  struct Partial {
    double ratio;
    float amp;
    double decay;
  };
  const Partial partials[] = {{1.0, 1.0f, 0.55}, {2.0, 0.35f, 0.30}, {3.0, 0.12f, 0.18}, {4.17, 0.06f, 0.10}};
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (const Partial& p : partials) {
    Oscillator osc;
    osc.SetHz(NoteHz(note) * p.ratio);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double t = At(i);
      const float env = Outline(t, length, 0.003, 0.08) * static_cast<float>(std::exp(-t / (p.decay * length)));
      out[first + i] += level * p.amp * env * osc.Next(sine);
    }
  }
}

}  // namespace

// A short, dry tick for buttons: a quickly falling tone with a little bright noise on the front.
SoundClip ClipSynthesis::Click() {
  const double length = 0.07;
  std::vector<float> s = Silence(length);
  Noise noise(0x51ed27u);
  Filter bright;
  bright.Set(5000, 0.8);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = At(i);
    phase += (1250 + 900 * std::exp(-t / 0.008)) / kRate;
    const double tone = std::sin(2 * kPi * phase) * std::exp(-t / 0.014);
    bright.Run(noise.Next());
    const double tick = bright.Band() * std::exp(-t / 0.0025);
    s[i] = static_cast<float>((0.8 * tone + 0.6 * tick) * Outline(t, length, 0.0008, 0.012));
  }
  return synth::MakeClip("click", s);
}

// A springy upward glide, soft square-ish tone, fading as it rises.
SoundClip ClipSynthesis::Jump() {
  const double length = 0.32;
  static const WaveTable tone({1.0f, 0.25f, 0.3f, 0.08f, 0.12f, 0.03f, 0.05f});
  std::vector<float> s = Silence(length);
  Filter soft;
  soft.Set(2600, 0.7);
  Oscillator osc;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = At(i) / length;
    osc.SetHz(250.0 * std::pow(3.0, std::pow(x, 0.6)) * (1 + 0.01 * std::sin(2 * kPi * 18 * At(i))));
    soft.Run(osc.Next(tone));
    s[i] = soft.Low() * SmoothRise(At(i), 0.006) * static_cast<float>(std::pow(1 - x, 1.4));
  }
  return synth::MakeClip("jump", s, 0.7f);
}

// Touching down: a short, soft thump that drops in pitch, with a brush of low noise on the front.
SoundClip ClipSynthesis::Land() {
  const double length = 0.2;
  std::vector<float> s = Silence(length);
  Noise noise(0x1b873593u);
  Filter dull;
  dull.Set(900, 0.7);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = At(i);
    phase += (70 + 110 * std::exp(-t / 0.03)) / kRate;
    const double thump = std::sin(2 * kPi * phase) * std::exp(-t / 0.06);
    dull.Run(noise.Next());
    const double brush = dull.Low() * std::exp(-t / 0.02);
    s[i] = static_cast<float>((0.9 * thump + 0.5 * brush) * Outline(t, length, 0.002, 0.05));
  }
  return synth::MakeClip("land", s, 0.6f);
}

// Air rushing past: noise through a band that sweeps up and back down while the level swells.
SoundClip ClipSynthesis::Swoosh() {
  const double length = 0.6;
  std::vector<float> s = Silence(length);
  Noise noise(0x2545f491u);
  Filter band;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = At(i) / length;
    const double sweep = std::sin(kPi * std::pow(x, 0.8));
    band.Set(380 + 2600 * sweep * sweep, 1.4);
    band.Run(noise.Next());
    const double swell = std::pow(std::sin(kPi * std::pow(x, 0.7)), 2.0);
    s[i] = static_cast<float>((band.Band() + 0.3 * band.Low()) * swell);
  }
  return synth::MakeClip("swoosh", s);
}

// A crash: a sharp crack, a falling low thump and a rumble whose brightness dies away.
SoundClip ClipSynthesis::Explosion() {
  const double length = 1.8;
  std::vector<float> s = Silence(length);
  Noise noise(0x6c8e9cf5u), crackNoise(0x3c6ef372u);
  Filter rumble, deep, crack;
  crack.Set(3500, 0.9);
  double thumpPhase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = At(i);
    const float n = noise.Next();
    rumble.Set(140 + 3400 * std::exp(-t / 0.16), 0.8);
    rumble.Run(n);
    deep.Set(90 + 160 * std::exp(-t / 0.5), 1.1);
    deep.Run(n);
    crack.Run(crackNoise.Next());
    thumpPhase += (36 + 75 * std::exp(-t / 0.07)) / kRate;
    const double body = rumble.Low() * std::exp(-t / 0.45) + 1.6 * deep.Low() * std::exp(-t / 0.7);
    const double thump = 0.7 * std::sin(2 * kPi * thumpPhase) * std::exp(-t / 0.22);
    const double crackle = 0.5 * crack.Band() * std::exp(-t / 0.035);
    s[i] = static_cast<float>((body + thump + crackle) * Outline(t, length, 0.002, 0.3));
  }
  return synth::MakeClip("explosion", s);
}

// A bright rising arpeggio that lands on a held major chord.
SoundClip ClipSynthesis::LevelComplete() {
  std::vector<float> s = Silence(2.0);
  const double run[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  for (int i = 0; i < 4; ++i) AddBell(s, 0.1 * i, 0.5, run[i], 0.8f);
  for (double note : {72.0, 76.0, 79.0, 84.0}) AddBell(s, 0.42, 1.55, note, note == 84 ? 0.8f : 0.5f);
  return synth::MakeClip("levelComplete", s);
}

// Three slow steps down and a last, wavering, sagging note: the gentle "oh no".
SoundClip ClipSynthesis::LevelFailed() {
  const double length = 2.1;
  static const WaveTable tone({1.0f, 0.5f, 0.33f, 0.2f, 0.12f, 0.07f});
  std::vector<float> s = Silence(length);
  struct Step {
    double start, length, note;
  };
  const Step steps[] = {{0.0, 0.36, 67}, {0.33, 0.36, 66}, {0.66, 0.36, 65}, {0.99, 1.08, 64}};
  for (const Step& step : steps) {
    const bool last = &step == &steps[3];
    Oscillator osc;
    Filter soft;
    soft.Set(1700, 0.7);
    const size_t first = static_cast<size_t>(step.start * kRate);
    const size_t count = static_cast<size_t>(step.length * kRate);
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
      const double t = At(i);
      double note = step.note;
      if (last) note += 0.25 * std::sin(2 * kPi * 5.0 * t) * SmoothRise(t, 0.3) - 0.6 * SmoothRise(t - 0.3, 0.7);
      osc.SetHz(NoteHz(note));
      soft.Run(osc.Next(tone));
      s[first + i] += soft.Low() * Outline(t, step.length, 0.025, last ? 0.35 : 0.06);
    }
  }
  return synth::MakeClip("levelFailed", s, 0.5f);
}

// A crystal picked up: two quick bell notes a fifth apart, high and bright.
SoundClip ClipSynthesis::Pickup() {
  std::vector<float> s = Silence(0.45);
  AddBell(s, 0.0, 0.25, 84, 0.7f);   // C6
  AddBell(s, 0.07, 0.38, 91, 0.8f);  // G6
  return synth::MakeClip("pickup", s);
}

// ---- the names data files use ----------------------------------------------------------------

namespace {
using Maker = SoundClip (*)();
const std::map<std::string, Maker>& Makers() {
  static const std::map<std::string, Maker> makers = {
      {"click", ClipSynthesis::Click},
      {"jump", ClipSynthesis::Jump},
      {"land", ClipSynthesis::Land},
      {"swoosh", ClipSynthesis::Swoosh},
      {"explosion", ClipSynthesis::Explosion},
      {"levelComplete", ClipSynthesis::LevelComplete},
      {"levelFailed", ClipSynthesis::LevelFailed},
      {"pickup", ClipSynthesis::Pickup},
      {"music", ClipSynthesis::Music},  // in MusicClip.cpp
  };
  return makers;
}
}  // namespace

const std::vector<std::string>& ClipSynthesis::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, maker] : Makers()) out.push_back(name);
    return out;
  }();
  return names;
}

std::optional<SoundClip> ClipSynthesis::Make(const std::string& name) {
  auto it = Makers().find(name);
  if (it == Makers().end()) return std::nullopt;
  return it->second();
}

}  // namespace platform
