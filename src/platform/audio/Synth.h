// Small building blocks for making clips in code: single-cycle wave tables read by phase
// accumulators (one table read per oscillator and sample, however many harmonics the table
// holds, which keeps the music fast to make), smooth envelope edges, a repeatable noise source,
// a state-variable filter and the final conversion to 16-bit samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace platform::synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Frequency of a note number (69 is A at 440 Hz, 60 is middle C).
inline double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// One period of a waveform as the sum of harmonics with the given amplitudes (first = fundamental).
class WaveTable {
 public:
  static constexpr int kBits = 11;
  static constexpr int kSize = 1 << kBits;
  explicit WaveTable(std::initializer_list<float> harmonics);
  // `phase` covers one period over the whole 32-bit range.
  float At(uint32_t phase) const {
    const uint32_t i = phase >> (32 - kBits);
    const float frac = static_cast<float>(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / (1u << (32 - kBits)));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }

 private:
  std::vector<float> table_;  // kSize + 1 entries, the last repeats the first
};

// A phase accumulator at a settable frequency.
struct Oscillator {
  uint32_t phase = 0;
  uint32_t step = 0;
  void SetHz(double hz, int rate = kRate) {
    step = static_cast<uint32_t>(static_cast<int64_t>(hz / rate * 4294967296.0));
  }
  float Next(const WaveTable& table) {
    const float v = table.At(phase);
    phase += step;
    return v;
  }
};

// 0 at t <= 0, 1 at t >= length, an S-curve between that leaves and arrives flat: edges without
// corners, so no clicks. A polynomial rather than a cosine because the music calls it millions of times.
inline float SmoothRise(double t, double length) {
  if (t <= 0) return 0;
  if (t >= length) return 1;
  const float x = static_cast<float>(t / length);
  return x * x * (3.0f - 2.0f * x);
}

// A note's outline: smooth attack, held level, smooth release that ends at exactly `length`.
inline float Outline(double t, double length, double attack, double release) {
  return SmoothRise(t, attack) * SmoothRise(length - t, release);
}

// Repeatable white noise in -1..1 (xorshift).
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<int32_t>(state_)) * (1.0f / 2147483648.0f);
  }

 private:
  uint32_t state_;
};

// Two-pole state-variable filter (low, band and high pass at once). Stable for cutoffs below a
// sixth of the sample rate, which is all the effects need.
class Filter {
 public:
  void Set(double cutoffHz, double resonanceQ) {
    double c = cutoffHz < 10 ? 10 : (cutoffHz > kRate / 6.0 ? kRate / 6.0 : cutoffHz);
    f_ = static_cast<float>(2.0 * std::sin(kPi * c / kRate));
    damp_ = static_cast<float>(1.0 / (resonanceQ < 0.5 ? 0.5 : resonanceQ));
  }
  void Run(float in) {
    low_ += f_ * band_;
    high_ = in - low_ - damp_ * band_;
    band_ += f_ * high_;
  }
  float Low() const { return low_; }
  float Band() const { return band_; }
  float High() const { return high_; }

 private:
  float f_ = 0.1f, damp_ = 1.0f;
  float low_ = 0, band_ = 0, high_ = 0;
};

// Scales to `peak` of full scale (never reaching it) and rounds to 16-bit samples.
std::vector<int16_t> ToSamples(const std::vector<float>& signal, float peak = 0.85f);
// A dense, steady sound at the same peak as a sharp one sounds far louder; such clips pass a
// lower peak so the effects sit at a similar loudness.
SoundClip MakeClip(const std::string& name, const std::vector<float>& signal, float peak = 0.85f);

}  // namespace platform::synth
