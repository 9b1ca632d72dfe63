#include "play/obstacles/OscillatePosition.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "play/obstacles/Swing.h"

namespace game {

float OscillatePosition::EaseInOut(float t) { return swing::CubicEaseInOut(t); }

void OscillatePosition::PlaySwoosh() { swing::PlayOnce(audioSource.Get(), swooshClip); }

void OscillatePosition::Start() {
  startPosition = transform().Position();
  if (useRandomDelay) randomDelay = world().random().Range(0.0f, maxRandomDelay);
  audioSource = object().GetComponent<platform::AudioSource>();
  previousDistance = 0;
  if (!(duration > 0)) {
    platform::log::Warning(platform::Str("OscillatePosition on '", object().name, "': duration ", duration,
                                         " is not above 0; the object stays at rest"));
  }
}

void OscillatePosition::Update() {
  // Without a cycle length every frame would end a swing and the object would strobe.
  if (!(duration > 0)) return;
  const float dt = world().DeltaTime();
  if (!swing::DelayOver(timeElapsed, randomDelay, dt)) return;
  float e = EaseInOut(swing::Progress(timeElapsed - randomDelay, duration));
  float d = moveDistance * (isReversing ? 1 - e : e);
  transform().SetPosition(startPosition + swing::UnitOrZero(moveAxis) * d);

  if (swing::PassesMiddle(moveDistance, isReversing, d, previousDistance)) PlaySwoosh();
  previousDistance = d;

  swing::Advance(timeElapsed, isReversing, randomDelay, duration, dt);
}

}  // namespace game
