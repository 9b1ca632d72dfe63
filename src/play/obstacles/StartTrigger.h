// The level's start line. One frame after the scene starts it switches off every motion
// component on an active object; when the ship first enters its trigger volume it switches them
// all on again, so every obstacle begins its motion relative to the ship's arrival.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "play/obstacles/OscillatePosition.h"
#include "play/obstacles/OscillateRotation.h"
#include "play/obstacles/OscillateRotationFixed.h"
#include "play/obstacles/RotateObject.h"
#include "play/obstacles/RotationScript.h"
#include "play/obstacles/UFOController.h"

namespace game {

class StartTrigger : public platform::Component {
 public:
  bool hasTriggered = false;
  // What the scan found; the trigger holds them, their objects own them.
  std::vector<platform::Handle<OscillatePosition>> scriptAArray;
  std::vector<platform::Handle<OscillateRotation>> scriptBArray;
  std::vector<platform::Handle<OscillateRotationFixed>> scriptCArray;
  std::vector<platform::Handle<RotationScript>> scriptDArray;
  std::vector<platform::Handle<RotateObject>> scriptEArray;
  std::vector<platform::Handle<UFOController>> scriptFArray;

  static constexpr const char* kPlayerTag = "Player";

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;

  platform::Routine ScanOnNextFrame();

  static void Describe(platform::TypeBuilder<StartTrigger>& t);
 private:
  // Every array in the order A to F.
  template <typename Visit>
  void ForEachArray(Visit&& visit);
};

}  // namespace game
