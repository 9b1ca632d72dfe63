#include "menus/MovingImage.h"

#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

namespace game {

void MovingImage::Start() {
  goImg = &object();
  StartRoutine(MoveLater());
}

platform::Routine MovingImage::MoveLater() {
  co_await platform::WaitSeconds{kDelaySeconds};
  MoveImage();
}

void MovingImage::MoveImage() {
  if (goImg) platform::tween::MoveTo(*goImg, platform::Vec3(-228, 0, 0), {.time = kTravelSeconds});
}

// goImg is the component's own object, taken when the scene starts.
void MovingImage::Describe(platform::TypeBuilder<MovingImage>& t) { QUORVEL_OPERATIONS(t, MoveImage); }

}  // namespace game
