/*
 * Draws a black overlay whose opacity moves a step with each GUI draw. FadeIn and FadeOut only set
 * the starting opacity and direction and enable the component; OnGui then does the stepping,
 * drawing and finishing. Start supplies a texture if needed and begins with FadeIn, so
 * EffectFinished is also dispatched once after start-up.
 */
#include "presentation/FadeEffects.h"

#include <algorithm>
#include <any>

#include "platform/core/Instances.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Gui.h"
#include "platform/render/Screen.h"

namespace game {

FadeEffects* FadeEffects::Instance(platform::World& world) {
  platform::Handle<FadeEffects>& instance = platform::TheInstance<FadeEffects>(world);
  if (!instance) instance = world.FindFirstActive<FadeEffects>();
  if (!instance) {
    platform::log::Info(
        "Could not locate an FadeEffects object. You have to have exactly one FadeEffects in the scene.");
  }
  return instance.Get();
}

void FadeEffects::OnDestroy() {
  platform::Handle<FadeEffects>& instance = platform::TheInstance<FadeEffects>(world());
  if (instance.Get() == this) instance.Reset();
}

void FadeEffects::Start() {
  if (!FadeOutTexture || !FadeOutTexture->image) {
    auto white = std::make_shared<platform::Image>();
    white->Resize(1, 1);
    std::fill(white->rgba.begin(), white->rgba.end(), uint8_t{255});
    ++white->version;
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->name = "fadeWhite";
    sprite->image = std::move(white);
    FadeOutTexture = std::move(sprite);
  }
  FadeIn();
}

void FadeEffects::FadeIn() {
  Alpha = 0;
  FadeDir = -1;
  SetEnabled(true);
}

void FadeEffects::FadeOut() {
  Alpha = 0.5f;
  FadeDir = 1;
  SetEnabled(true);
}

void FadeEffects::OnGui() {
  // FadeOut needs a positive FadeSpeed to end: from 0.5 at speed 0.5 it takes one second.
  Alpha = std::clamp(Alpha + FadeDir * FadeSpeed * world().DeltaTime(), 0.0f, 1.0f);
  const float w = static_cast<float>(platform::Screen::Width());
  const float h = static_cast<float>(platform::Screen::Height());
  platform::Gui::DrawTexture({-w, 0, 2 * w, h}, FadeOutTexture->image, platform::Color{0, 0, 0, Alpha}, -1000);
  // Exact comparison works because clamp returns the bounds themselves.
  if (Alpha == 0 || Alpha == 1) {
    // Switching off comes before the dispatch so that a listener can start another fade; the other
    // way round, that fade would be disabled at once.
    SetEnabled(false);
    OnEffectFinished();
  }
}

void FadeEffects::OnEffectFinished() { EffectFinished.Dispatch(std::any(this)); }

void FadeEffects::Describe(platform::TypeBuilder<FadeEffects>& t) {
  QUORVEL_FIELDS(t, FadeSpeed, FadeOutTexture);
  QUORVEL_OPERATIONS(t, FadeIn, FadeOut);
}

}  // namespace game
