// The background music: sixteen bars at 90 beats a minute in C major, a soft chorused pad, a
// round bass, a plucked arpeggio with an echo and, on the second pass through the chords, a slow
// bell tune.
//
// The loop is seamless by construction: notes still sounding past the end of bar 16 are folded
// back onto the start of bar 1, the chorus reads round the loop as a circle, and the echo is
// primed with the loop's own last bars. Every note has a smooth attack and release, so nothing
// starts or stops with a corner.
//
// It is made at start-up, so it is made quickly: the score is a list of notes, and the timeline
// is rendered a short window at a time with every note sounding in that window, so the samples
// being worked on stay in the processor's cache.
#include <algorithm>
#include <array>
#include <memory>

#include "platform/audio/ClipSynthesis.h"
#include "platform/audio/Synth.h"

namespace platform {
namespace {

using namespace synth;

constexpr int kBpm = 90;
constexpr size_t kBeat = static_cast<size_t>(kRate) * 60 / kBpm;  // 29400 samples, exact
constexpr int kBars = 16;
constexpr size_t kBar = 4 * kBeat;
constexpr size_t kLoop = kBars * kBar;
constexpr double kBeatSeconds = 60.0 / kBpm;

// ---- the score ------------------------------------------------------------------------------

struct Chord {
  int bass;                // root, low
  std::array<int, 4> pad;  // close voicing around middle C, led smoothly from chord to chord
};

// Cmaj7 Am7 Fmaj7 G Em7 Am7 Dm7 Gsus4, then the same with G7 at the end leading home.
constexpr std::array<Chord, 8> kChords = {{{36, {60, 64, 67, 71}},
                                           {45, {60, 64, 67, 69}},
                                           {41, {57, 60, 64, 69}},
                                           {43, {55, 59, 62, 67}},
                                           {40, {59, 62, 64, 67}},
                                           {45, {60, 64, 67, 69}},
                                           {38, {57, 60, 62, 65}},
                                           {43, {55, 60, 62, 67}}}};
constexpr Chord kLastChord = {43, {55, 59, 62, 65}};

constexpr std::array<int, 8> kFirstPattern = {0, 1, 2, 3, 4, 3, 2, 1};
constexpr std::array<int, 8> kSecondPattern = {0, 2, 1, 3, 2, 4, 3, 1};
constexpr std::array<float, 8> kAccents = {1.0f, 0.55f, 0.75f, 0.55f, 0.9f, 0.55f, 0.75f, 0.6f};
// The bell tune over bars 9 to 16, two notes a bar, on chord tones.
constexpr std::array<std::array<int, 2>, 8> kTune = {
    {{79, 76}, {76, 72}, {72, 69}, {71, 74}, {71, 67}, {69, 72}, {74, 77}, {74, 71}}};

const Chord& ChordOfBar(int bar) { return bar == kBars - 1 ? kLastChord : kChords[bar % kChords.size()]; }

bool BarHasPadNote(int bar, int note) {
  const auto& pad = ChordOfBar(bar).pad;
  return std::find(pad.begin(), pad.end(), note) != pad.end();
}

// ---- notes ----------------------------------------------------------------------------------

class Note {
 public:
  Note(size_t start, double seconds, int rate) : start(start), count(static_cast<size_t>(seconds * rate)), rate(rate) {}
  virtual ~Note() = default;
  // Adds the note's next `n` samples into `out`.
  virtual void Render(float* out, size_t n) = 0;

  const size_t start;  // in samples at the note's own rate
  const size_t count;
  const int rate;
  size_t done = 0;
};

// A raw waveform times a slow gain curve. The curve is worked out once every 32 samples and
// drawn as a straight line between, which keeps the inner loop to table reads.
template <typename Wave, typename Gain>
class ShapedNote final : public Note {
 public:
  ShapedNote(size_t start, double seconds, int rate, Wave wave, Gain gain)
      : Note(start, seconds, rate), wave_(std::move(wave)), gain_(std::move(gain)), level_(gain_(0.0)) {}

  void Render(float* out, size_t n) override {
    while (n > 0 && done < count) {
      if (blockLeft_ == 0) {
        const size_t end = std::min(count, done + kBlock);
        blockLeft_ = end - done;
        step_ = (gain_(static_cast<double>(end) / rate) - level_) / static_cast<float>(blockLeft_);
      }
      const size_t run = std::min(n, blockLeft_);
      // Worked on in locals: the compiler cannot tell an output sample from this note's own
      // level or oscillator and would otherwise store and reload them on every sample.
      Wave wave = wave_;
      float level = level_;
      const float step = step_;
      for (size_t k = 0; k < run; ++k) {
        out[k] += level * wave();
        level += step;
      }
      wave_ = wave;
      level_ = level;
      out += run;
      n -= run;
      done += run;
      blockLeft_ -= run;
    }
  }

 private:
  static constexpr size_t kBlock = 32;
  Wave wave_;
  Gain gain_;
  float level_;
  float step_ = 0;
  size_t blockLeft_ = 0;
};

// A note starting at sample `start` of the full-rate timeline.
template <typename Wave, typename Gain>
std::unique_ptr<Note> MakeNote(size_t start, double seconds, Wave wave, Gain gain, int rate = kRate) {
  return std::make_unique<ShapedNote<Wave, Gain>>(start / static_cast<size_t>(kRate / rate), seconds, rate,
                                                  std::move(wave), std::move(gain));
}

// The raw waveforms: plain values, so a note can work on a copy in registers.
struct TableWave {
  const WaveTable* table;
  Oscillator osc;
  float operator()() { return osc.Next(*table); }
};

// Bright at the strike, mellowing to a near sine as it dies away.
struct PluckWave {
  const WaveTable* sine;
  const WaveTable* bright;
  Oscillator osc;
  float shine;
  float shineStep;
  float operator()() {
    float v = sine->At(osc.phase);
    // The brightness is gone within a third of a second; from then on the sine alone.
    if (shine > 3e-3f) {
      v += (bright->At(osc.phase) - v) * shine;
      shine *= shineStep;
    }
    osc.phase += osc.step;
    return v;
  }
};

TableWave Tone(const WaveTable& table, int note, int rate = kRate) {
  TableWave wave{&table, {}};
  wave.osc.SetHz(NoteHz(note), rate);
  return wave;
}

// One warm oscillator; the chorus on the whole pad gives it its width. Nothing in the pad
// reaches 4 kHz, so it is made at half the sample rate (half the work) and the chorus, which
// reads between samples anyway, brings it back to the full rate.
constexpr int kPadRate = kRate / 2;
std::unique_ptr<Note> Pad(size_t start, double held, int note) {
  static const WaveTable warm({1.0f, 0.5f, 0.3f, 0.16f, 0.09f, 0.05f, 0.025f});
  const double length = held + 1.1;
  return MakeNote(
      start, length, Tone(warm, note, kPadRate), [length](double t) { return 0.08f * Outline(t, length, 0.6, 1.1); },
      kPadRate);
}

std::unique_ptr<Note> Bass(size_t start, double held, int note) {
  static const WaveTable round({1.0f, 0.45f, 0.2f, 0.08f});
  const double length = held + 0.12;
  return MakeNote(start, length, Tone(round, note), [length](double t) {
    return 0.3f * static_cast<float>(std::exp(-t / 2.5)) * Outline(t, length, 0.02, 0.12);
  });
}

std::unique_ptr<Note> Pluck(size_t start, int note, float level) {
  static const WaveTable sine({1.0f});
  static const WaveTable bright({1.0f, 0.6f, 0.35f, 0.2f, 0.1f});
  constexpr double length = 0.9;
  PluckWave wave{&sine, &bright, {}, 1.0f, static_cast<float>(std::exp(-1.0 / (0.06 * kRate)))};
  wave.osc.SetHz(NoteHz(note));
  return MakeNote(start, length, wave, [level](double t) {
    return level * static_cast<float>(std::exp(-t / 0.28)) * Outline(t, length, 0.004, 0.25);
  });
}

std::unique_ptr<Note> BellTone(size_t start, double held, int note) {
  static const WaveTable tone({1.0f, 0.2f, 0.12f, 0.0f, 0.04f});
  const double length = held + 0.5;
  return MakeNote(start, length, Tone(tone, note), [length](double t) {
    return 0.13f * (0.6f + 0.4f * static_cast<float>(std::exp(-t / 0.4))) * Outline(t, length, 0.04, 0.5);
  });
}

// The notes of each bus: straight to the mix, through the pad's chorus, through the lead's echo.
struct Score {
  std::vector<std::unique_ptr<Note>> dry, pad, lead;
};

Score Write() {
  Score score;
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = ChordOfBar(bar);
    const size_t at = static_cast<size_t>(bar) * kBar;
    const bool second = bar >= kBars / 2;

    // A pad note shared with the next chords is held instead of struck again.
    for (int note : chord.pad) {
      if (bar > 0 && BarHasPadNote(bar - 1, note)) continue;
      int bars = 1;
      while (bar + bars < kBars && BarHasPadNote(bar + bars, note)) ++bars;
      score.pad.push_back(Pad(at, bars * 4 * kBeatSeconds, note));
    }

    if (!second) {
      score.dry.push_back(Bass(at, 2.8 * kBeatSeconds, chord.bass));
      score.dry.push_back(Bass(at + 3 * kBeat, 0.9 * kBeatSeconds, chord.bass + 7));
    } else {
      score.dry.push_back(Bass(at, 1.8 * kBeatSeconds, chord.bass));
      score.dry.push_back(Bass(at + 2 * kBeat, 0.9 * kBeatSeconds, chord.bass + 12));
      score.dry.push_back(Bass(at + 3 * kBeat, 0.9 * kBeatSeconds, chord.bass + 7));
    }

    // The arpeggio walks the pad's notes an octave up, plus the top of the next octave.
    std::array<int, 5> tones;
    std::copy(chord.pad.begin(), chord.pad.end(), tones.begin());
    std::sort(tones.begin(), tones.begin() + 4);
    for (size_t k = 0; k < 4; ++k) tones[k] += 12;
    tones[4] = tones[0] + 12;
    const auto& pattern = second ? kSecondPattern : kFirstPattern;
    for (size_t step = 0; step < 8; ++step) {
      score.lead.push_back(Pluck(at + step * kBeat / 2, tones[pattern[step]], 0.16f * kAccents[step]));
    }

    if (second) {
      const auto& tune = kTune[bar - kBars / 2];
      score.lead.push_back(BellTone(at, 1.9 * kBeatSeconds, tune[0]));
      score.lead.push_back(BellTone(at + 2 * kBeat, 1.9 * kBeatSeconds, tune[1]));
    }
  }
  return score;
}

// ---- rendering ------------------------------------------------------------------------------

// Renders one bus of a loop `length` samples long at the notes' rate.
std::vector<float> Render(std::vector<std::unique_ptr<Note>> notes, size_t length) {
  constexpr size_t kWindow = 2048;
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a->start < b->start; });
  size_t total = length;
  for (const auto& n : notes) total = std::max(total, n->start + n->count);
  std::vector<float> out(total, 0.0f);
  std::vector<Note*> sounding;
  size_t next = 0;
  for (size_t w = 0; w < total; w += kWindow) {
    const size_t end = std::min(total, w + kWindow);
    while (next < notes.size() && notes[next]->start < end) sounding.push_back(notes[next++].get());
    for (Note* note : sounding) {
      const size_t from = std::max(w, note->start + note->done);
      const size_t to = std::min(end, note->start + note->count);
      if (to > from) note->Render(out.data() + from, to - from);
    }
    sounding.erase(std::remove_if(sounding.begin(), sounding.end(), [](Note* n) { return n->done >= n->count; }),
                   sounding.end());
  }
  // What sounds past the end of the loop sounds again at its start.
  for (size_t i = length; i < total; ++i) out[i - length] += out[i];
  out.resize(length);
  return out;
}

// The dry pad plus two copies read through slowly swaying delays, which bends their pitch a few
// cents up and down, like several players slightly out of tune. The sway runs a whole number of
// times round the loop and the delays read round it as a circle, so it joins up. `pad` is at
// half the rate of `mix`; every read interpolates between its samples.
void AddChorus(std::vector<float>& mix, const std::vector<float>& pad) {
  constexpr size_t kBlock = 32;
  constexpr double base = 0.014 * kRate, depth = 0.0035 * kRate, cycles = 16;
  constexpr double kOne = 4294967296.0;  // read positions are fixed point, 32 bits of fraction
  const size_t n = mix.size();
  const size_t m = pad.size();
  const int64_t circle = static_cast<int64_t>(m) << 32;
  // Position in `pad` (half rate) of the tap `offset` of a turn into the sway, at mix sample i.
  auto tapAt = [&](size_t i, double offset) {
    const double delay =
        base + depth * std::sin(2 * kPi * (cycles * static_cast<double>(i) / static_cast<double>(n) + offset));
    int64_t p = static_cast<int64_t>((static_cast<double>(i) - delay) * 0.5 * kOne);
    return p < 0 ? p + circle : p;
  };
  auto read = [&](int64_t p) {
    const size_t k0 = static_cast<size_t>(p >> 32), k1 = k0 + 1 == m ? 0 : k0 + 1;
    const float frac = static_cast<float>(p & 0xffffffff) * static_cast<float>(1.0 / kOne);
    return pad[k0] + (pad[k1] - pad[k0]) * frac;
  };
  int64_t next1 = tapAt(0, 0), next2 = tapAt(0, 0.25);
  for (size_t b = 0; b < n; b += kBlock) {
    const size_t end = std::min(n, b + kBlock);
    int64_t p1 = next1, p2 = next2;
    next1 = tapAt(end, 0);
    next2 = tapAt(end, 0.25);
    // Across the end of the circle the next position is numerically smaller: unwrap it.
    const int64_t span = static_cast<int64_t>(end - b);
    const int64_t step1 = ((next1 < p1 ? next1 + circle : next1) - p1) / span;
    const int64_t step2 = ((next2 < p2 ? next2 + circle : next2) - p2) / span;
    for (size_t i = b; i < end; ++i) {
      const float dry = (i & 1) ? 0.5f * (pad[i / 2] + pad[i / 2 + 1 == m ? 0 : i / 2 + 1]) : pad[i / 2];
      mix[i] += 0.6f * dry + 0.4f * (read(p1) + read(p2));
      p1 += step1;
      p2 += step2;
      if (p1 >= circle) p1 -= circle;
      if (p2 >= circle) p2 -= circle;
    }
  }
}

// A dotted-eighth echo whose repeats darken (each passes through a two-sample average) and fade.
// The loop's end feeds its start: the delay line is first filled from the last stretch of the
// loop, long enough that echoes from before it have died below the last bit of a sample.
void AddEcho(std::vector<float>& mix, const std::vector<float>& dry) {
  constexpr size_t delay = kBeat * 3 / 4;
  constexpr size_t warmRepeats = 14;  // 0.32^14 of full scale is far below one step of 16 bits
  constexpr float feedback = 0.32f, wet = 0.38f;
  const size_t n = dry.size();
  std::vector<float> line(delay, 0.0f);
  size_t w = 0;
  float previous = 0;
  auto run = [&](size_t i) {
    const float out = 0.5f * (line[w] + previous);
    previous = line[w];
    line[w] = dry[i] + feedback * out;
    if (++w == delay) w = 0;
    return out;
  };
  for (size_t i = n - std::min(n, warmRepeats * delay); i < n; ++i) run(i);
  for (size_t i = 0; i < n; ++i) mix[i] += dry[i] + wet * run(i);
}

}  // namespace

SoundClip ClipSynthesis::Music() {
  Score score = Write();
  std::vector<float> mix = Render(std::move(score.dry), kLoop);
  AddChorus(mix, Render(std::move(score.pad), kLoop * kPadRate / kRate));
  AddEcho(mix, Render(std::move(score.lead), kLoop));
  return synth::MakeClip("music", mix);
}

}  // namespace platform
