// Starts the analytics service when its object is made and, two seconds of scene time after its
// scene starts, counts one application open and reports it. Lives as long as its scene.
#pragma once

#include <string>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/core/Component.h"

namespace game {

class AnalyticsManager : public platform::Component {
 public:
  static constexpr float kOpenEventDelay = 2.0f;
  static constexpr const char* kOpenEvent = "GameStart";

  void Awake() override;
  void Start() override;
  // Adds one to the open count in the preference store and reports it as the open event.
  void EventOnOpenGame();

  // For all code; each does nothing when the world has no analytics service.
  static void EventDesign(platform::World& world, const std::string& eventName);
  static void EventDesign(platform::World& world, const std::string& eventName, float value);
  static void EventProgression(platform::World& world, platform::ProgressionStatus status, const std::string& value);

  static void Describe(platform::TypeBuilder<AnalyticsManager>& t);
 private:
  platform::Routine OpenEventLater();
};

}  // namespace game
