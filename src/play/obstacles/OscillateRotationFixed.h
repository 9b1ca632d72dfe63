// Turns an obstacle to and fro like OscillateRotation, but on a fixed beat: an optional start
// delay before the first swing and a short pause after each swing, so the player can learn it.
#pragma once

#include "platform/audio/AudioSource.h"
#include "play/obstacles/PredictableMotion.h"
#include "play/obstacles/Swing.h"

namespace game {

class OscillateRotationFixed : public PredictableMotion {
 public:
  platform::Vec3 rotationAxis{0, 1, 0};
  float rotationAngle = 45;
  float duration = 2;
  bool useStartDelay = false;
  float startDelay = 0.5f;
  float delayBetweenOscillations = 0.2f;
  platform::ClipRef swooshClip;
  platform::Handle<platform::AudioSource> audioSource;  // the object's own, taken at start-up

  platform::Quat startRotation{1, 0, 0, 0};
  float timeElapsed = 0;
  bool isReversing = false;
  float delayCounter = 0;  // seconds of pause left
  bool firstOscillationCompleted = false;
  float previousAngle = 0;

  static float EaseInOut(float t);
  void PlaySwoosh();

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<OscillateRotationFixed>& t);
 protected:
  void ForecastRunning(float dt, Pose now, std::span<Pose> poses) const override;

 private:
  // The counters of the beat, so a forecast can run a copy of them.
  struct Beat {
    float timeElapsed;
    bool isReversing;
    float delayCounter;
    bool firstOscillationCompleted;
  };
  // One frame of the beat: the moment of the swing to show, or nothing during a pause.
  std::optional<swing::Moment> Tick(Beat& beat, float dt) const;
};

}  // namespace game
