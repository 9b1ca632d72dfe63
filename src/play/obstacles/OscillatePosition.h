// Slides an obstacle to and fro along a world axis with eased swings and a swoosh at the middle
// of each, optionally after a random wait so neighbouring obstacles do not move in step.
#pragma once

#include "platform/audio/AudioSource.h"
#include "play/obstacles/PredictableMotion.h"

namespace game {

class OscillatePosition : public PredictableMotion {
 public:
  platform::Vec3 moveAxis{0, 1, 0};
  float moveDistance = 2;  // rest to far end; negative goes the other way
  float duration = 2;      // one full cycle out and back
  bool useRandomDelay = false;
  float maxRandomDelay = 1;
  platform::ClipRef swooshClip;
  platform::Handle<platform::AudioSource> audioSource;  // the object's own, taken at start-up

  platform::Vec3 startPosition{0, 0, 0};
  float timeElapsed = 0;  // includes the random wait
  bool isReversing = false;
  float randomDelay = 0;
  float previousDistance = 0;

  static float EaseInOut(float t);
  void PlaySwoosh();

  void Start() override;
  void Update() override;
  void OnOriginShifted(platform::Vec3 offset) override { startPosition += offset; }

  static void Describe(platform::TypeBuilder<OscillatePosition>& t);
 protected:
  void ForecastRunning(float dt, Pose now, std::span<Pose> poses) const override;

 private:
  // The object's world position at a displacement of `amount` from its rest.
  platform::Vec3 PositionAt(float amount) const;
};

}  // namespace game
