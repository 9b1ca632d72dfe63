// Turns an obstacle to and fro about an axis of its own (as it stood at start-up) with eased
// swings and a swoosh at the middle of each, optionally after a random wait.
#pragma once

#include "platform/audio/AudioSource.h"
#include "play/obstacles/PredictableMotion.h"

namespace game {

class OscillateRotation : public PredictableMotion {
 public:
  platform::Vec3 rotationAxis{0, 1, 0};
  float rotationAngle = 45;  // degrees, rest to far end; negative turns the other way
  float duration = 2;
  bool useRandomDelay = false;
  float maxRandomDelay = 1;
  platform::ClipRef swooshClip;
  platform::Handle<platform::AudioSource> audioSource;  // the object's own, taken at start-up

  platform::Quat startRotation{1, 0, 0, 0};
  float timeElapsed = 0;
  bool isReversing = false;
  float randomDelay = 0;
  float previousAngle = 0;

  static float EaseInOut(float t);
  void PlaySwoosh();

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<OscillateRotation>& t);
 protected:
  void ForecastRunning(float dt, Pose now, std::span<Pose> poses) const override;
};

}  // namespace game
