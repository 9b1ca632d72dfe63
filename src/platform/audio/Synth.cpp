// Wave tables and the conversion of a finished signal to clip samples.
#include "platform/audio/Synth.h"

#include <algorithm>

namespace platform::synth {

// The nth amplitude weights the nth harmonic, zeros counting as places: {1, 0, 0.5} is the
// fundamental plus the third harmonic at half strength.
WaveTable::WaveTable(std::initializer_list<float> harmonics) : table_(kSize + 1, 0.0f) {
  int n = 1;
  for (float amp : harmonics) {
    if (amp != 0) {
      for (int i = 0; i < kSize; ++i) table_[i] += amp * static_cast<float>(std::sin(2.0 * kPi * n * i / kSize));
    }
    ++n;
  }
  float peak = 0;
  for (int i = 0; i < kSize; ++i) peak = std::max(peak, std::fabs(table_[i]));
  if (peak > 0) {
    for (float& v : table_) v /= peak;
  }
  // The extra last entry repeats the first, so reading one past the final step continues the cycle
  // without wrapping the index.
  table_[kSize] = table_[0];
}

std::vector<int16_t> ToSamples(const std::vector<float>& signal, float peak) {
  float loudest = 0;
  for (float v : signal) loudest = std::max(loudest, std::fabs(v));
  std::vector<int16_t> out(signal.size(), 0);
  if (loudest <= 0) return out;
  // Peak 0.5 with a loudest value of 2 gives 8191.75, taking that value to about half of full
  // scale.
  const float scale = std::clamp(peak, 0.0f, 0.99f) * 32767.0f / loudest;
  for (size_t i = 0; i < signal.size(); ++i) {
    const float v = signal[i] * scale;
    // The cast truncates towards zero, so half is added away from zero to round: -2.7 becomes
    // -3.2, then -3.
    out[i] = static_cast<int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
  }
  return out;
}

SoundClip MakeClip(const std::string& name, const std::vector<float>& signal, float peak) {
  SoundClip clip;
  clip.name = name;
  clip.sampleRate = kRate;
  clip.samples = ToSamples(signal, peak);
  return clip;
}

}  // namespace platform::synth
