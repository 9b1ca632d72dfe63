// The background music: sixteen bars at 90 beats a minute in C major, a soft pad, a round bass,
// a plucked arpeggio with an echo and, on the second pass through the chords, a slow bell tune.
//
// The loop is seamless by construction: the buffer is treated as a circle, so a note still
// sounding at the end of bar 16 carries on at the start of bar 1, and the echo runs round the
// circle twice so its tail is in place at the start too. Every note has a smooth attack and
// release, so nothing starts or stops with a corner.
#include <algorithm>
#include <array>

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

struct Chord {
  int bass;                 // root, low
  std::array<int, 4> pad;   // close voicing around middle C, led smoothly from chord to chord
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

const Chord& ChordOfBar(int bar) { return bar == kBars - 1 ? kLastChord : kChords[bar % kChords.size()]; }

bool BarHasPadNote(int bar, int note) {
  const auto& pad = ChordOfBar(bar).pad;
  return std::find(pad.begin(), pad.end(), note) != pad.end();
}

// Adds a note into the circular buffer; `render(i, t)` gives sample i of the note at t seconds.
template <typename F>
void AddAround(std::vector<float>& loop, size_t start, size_t count, F&& render) {
  size_t j = start % loop.size();
  for (size_t i = 0; i < count; ++i) {
    loop[j] += render(static_cast<double>(i) / kRate);
    if (++j == loop.size()) j = 0;
  }
}

// Two slightly detuned warm oscillators per note: a slow, gentle chorus.
void AddPad(std::vector<float>& loop, size_t start, double held, int note) {
  static const WaveTable warm({1.0f, 0.5f, 0.3f, 0.16f, 0.09f, 0.05f, 0.025f});
  constexpr double attack = 0.6, release = 1.1;
  const double length = held + release;
  Oscillator a, b;
  a.SetHz(NoteHz(note + 0.06));
  b.SetHz(NoteHz(note - 0.06));
  b.phase = 0x40000000u;
  AddAround(loop, start, static_cast<size_t>(length * kRate), [&](double t) {
    return 0.055f * Outline(t, length, attack, release) * (a.Next(warm) + b.Next(warm));
  });
}

void AddBass(std::vector<float>& loop, size_t start, double held, int note) {
  static const WaveTable round({1.0f, 0.45f, 0.2f, 0.08f});
  const double length = held + 0.12;
  Oscillator osc;
  osc.SetHz(NoteHz(note));
  float fade = 1.0f;
  const float fadeStep = static_cast<float>(std::exp(-1.0 / (2.5 * kRate)));
  AddAround(loop, start, static_cast<size_t>(length * kRate), [&](double t) {
    fade *= fadeStep;
    return 0.3f * fade * Outline(t, length, 0.02, 0.12) * osc.Next(round);
  });
}

// A plucked note: bright at the strike, mellowing to a near sine as it dies away.
void AddPluck(std::vector<float>& loop, size_t start, int note, float level) {
  static const WaveTable sine({1.0f});
  static const WaveTable bright({1.0f, 0.6f, 0.35f, 0.2f, 0.1f});
  constexpr double length = 0.9;
  Oscillator osc;
  osc.SetHz(NoteHz(note));
  float body = level, shine = 1.0f;
  const float bodyStep = static_cast<float>(std::exp(-1.0 / (0.28 * kRate)));
  const float shineStep = static_cast<float>(std::exp(-1.0 / (0.06 * kRate)));
  AddAround(loop, start, static_cast<size_t>(length * kRate), [&](double t) {
    const float v = sine.At(osc.phase) * (1 - shine) + bright.At(osc.phase) * shine;
    osc.phase += osc.step;
    const float out = v * body * Outline(t, length, 0.004, 0.25);
    body *= bodyStep;
    shine *= shineStep;
    return out;
  });
}

void AddBellTone(std::vector<float>& loop, size_t start, double held, int note) {
  static const WaveTable tone({1.0f, 0.2f, 0.12f, 0.0f, 0.04f});
  const double length = held + 0.5;
  Oscillator osc;
  osc.SetHz(NoteHz(note));
  float swell = 1.0f;
  const float swellStep = static_cast<float>(std::exp(-1.0 / (0.4 * kRate)));
  AddAround(loop, start, static_cast<size_t>(length * kRate), [&](double t) {
    swell *= swellStep;
    return 0.13f * (0.6f + 0.4f * swell) * Outline(t, length, 0.04, 0.5) * osc.Next(tone);
  });
}

// A dotted-eighth echo with a darkening feedback path, run round the loop twice so that the
// echoes of the last bars are already sounding at the start.
void AddEcho(std::vector<float>& loop, const std::vector<float>& dry) {
  constexpr size_t delay = kBeat * 3 / 4;
  constexpr float feedback = 0.32f, wet = 0.38f, darken = 0.35f;
  std::vector<float> line(delay, 0.0f);
  size_t w = 0;
  float dark = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < dry.size(); ++i) {
      dark += darken * (line[w] - dark);
      line[w] = dry[i] + feedback * dark;
      if (++w == delay) w = 0;
      if (pass == 1) loop[i] += dry[i] + wet * dark;
    }
  }
}

}  // namespace

SoundClip ClipSynthesis::Music() {
  std::vector<float> loop(kLoop, 0.0f);
  std::vector<float> lead(kLoop, 0.0f);  // arpeggio and tune, sent through the echo

  constexpr std::array<int, 8> firstPattern = {0, 1, 2, 3, 4, 3, 2, 1};
  constexpr std::array<int, 8> secondPattern = {0, 2, 1, 3, 2, 4, 3, 1};
  constexpr std::array<float, 8> accents = {1.0f, 0.55f, 0.75f, 0.55f, 0.9f, 0.55f, 0.75f, 0.6f};
  // Bell tune over bars 9 to 16, two notes a bar, on chord tones.
  constexpr std::array<std::array<int, 2>, 8> tune = {
      {{79, 76}, {76, 72}, {72, 69}, {71, 74}, {71, 67}, {69, 72}, {74, 77}, {74, 71}}};

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = ChordOfBar(bar);
    const size_t at = static_cast<size_t>(bar) * kBar;
    const bool second = bar >= kBars / 2;

    // A pad note shared with the next chords is held instead of struck again.
    for (int note : chord.pad) {
      if (bar > 0 && BarHasPadNote(bar - 1, note)) continue;
      int bars = 1;
      while (bar + bars < kBars && BarHasPadNote(bar + bars, note)) ++bars;
      AddPad(loop, at, bars * 4 * kBeatSeconds, note);
    }

    if (!second) {
      AddBass(loop, at, 2.8 * kBeatSeconds, chord.bass);
      AddBass(loop, at + 3 * kBeat, 0.9 * kBeatSeconds, chord.bass + 7);
    } else {
      AddBass(loop, at, 1.8 * kBeatSeconds, chord.bass);
      AddBass(loop, at + 2 * kBeat, 0.9 * kBeatSeconds, chord.bass + 12);
      AddBass(loop, at + 3 * kBeat, 0.9 * kBeatSeconds, chord.bass + 7);
    }

    std::array<int, 5> tones;
    std::copy(chord.pad.begin(), chord.pad.end(), tones.begin());
    std::sort(tones.begin(), tones.begin() + 4);
    for (int& t : tones) t += 12;
    tones[4] = tones[0] + 12;
    const auto& pattern = second ? secondPattern : firstPattern;
    for (size_t step = 0; step < 8; ++step) {
      AddPluck(lead, at + step * kBeat / 2, tones[pattern[step]], 0.16f * accents[step]);
    }

    if (second) {
      const auto& notes = tune[bar - kBars / 2];
      AddBellTone(lead, at, 1.9 * kBeatSeconds, notes[0]);
      AddBellTone(lead, at + 2 * kBeat, 1.9 * kBeatSeconds, notes[1]);
    }
  }
  AddEcho(loop, lead);
  return synth::MakeClip("music", loop);
}

}  // namespace platform
