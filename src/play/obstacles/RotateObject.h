// The simple spinner: turns its object about one or two of its own axes, named by letter in the
// scene, at a steady speed of scaled time.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

class RotateObject : public platform::Component {
 public:
  float rotationSpeed = 0;   // degrees per second, for both axes
  std::string rotaionAxis;   // "X"/"x", "Y"/"y", "Z"/"z"; anything else: no turn
  std::string rotaionAxis2;  // a second turn; the same letter twice doubles the speed

  void Update() override;
};

}  // namespace game
