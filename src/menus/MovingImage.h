// A menu image that slides once: two seconds after the scene starts it travels to (-228, 0, 0)
// over five seconds with the tweening facility's own ease. On a widget the position is its
// anchored position, in canvas units.
#pragma once

#include "platform/core/Component.h"

namespace game {

class MovingImage : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> goImg;

  static constexpr float kDelaySeconds = 2;
  static constexpr float kTravelSeconds = 5;

  void Start() override;
  void MoveImage();

  static void Describe(platform::TypeBuilder<MovingImage>& t);
 private:
  platform::Routine MoveLater();
};

}  // namespace game
