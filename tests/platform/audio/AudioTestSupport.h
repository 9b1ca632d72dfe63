// Clips and a World with a silent sound backend, shared by the sound tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/World.h"

namespace audiotest {

// A plain 440 Hz tone of exactly `seconds`, registered under `name` so sources can name it.
inline platform::ClipRef ToneClip(const std::string& name, double seconds) {
  auto clip = std::make_shared<platform::SoundClip>();
  clip->name = name;
  clip->sampleRate = 44100;
  // Rounding keeps a product just below a whole number from losing a sample; 0.5 s gives 22050
  // samples.
  clip->samples.resize(static_cast<size_t>(std::lround(seconds * clip->sampleRate)));
  for (size_t i = 0; i < clip->samples.size(); ++i) {
    // The peak of 8000 stays well within the 16-bit range.
    clip->samples[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440 * i / 44100.0));
  }
  platform::SoundClips::Register(name, clip);
  return clip;
}

// Owns a World whose AudioService plays into a silent backend, with two clips ready for use.
class SilentWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterAudioTypes();
    auto backend = std::make_unique<platform::SilentAudioBackend>();
    // Taken before the move; the service then owns the backend, so this pointer is valid only as
    // long as the world.
    silent = backend.get();
    world.AddService(std::make_unique<platform::AudioService>(std::move(backend)));
    world.scenes().NewEmptyScene("T");
    half = ToneClip("test/half-second", 0.5);
    long_ = ToneClip("test/ten-seconds", 10.0);
  }
  // The listener volume is static and outlives the World, so a test that changed it would affect
  // later ones.
  void TearDown() override { platform::AudioService::SetListenerVolume(1.0f); }

  platform::AudioSource* MakeSource(const std::string& name, platform::ClipRef clip = nullptr) {
    auto* source = world.CreateObject(name)->AddComponent<platform::AudioSource>();
    source->clip = std::move(clip);
    return source;
  }
  const platform::SilentAudioBackend::Voice& VoiceOf(int id) const {
    const auto* v = silent->Find(id);
    // A missing id fails the test without ending it, so an empty voice is returned instead of
    // following a null pointer.
    EXPECT_NE(v, nullptr) << "no voice " << id;
    static const platform::SilentAudioBackend::Voice none;
    return v ? *v : none;
  }

  platform::World world;
  platform::SilentAudioBackend* silent = nullptr;
  platform::ClipRef half;
  platform::ClipRef long_;
};

}  // namespace audiotest
