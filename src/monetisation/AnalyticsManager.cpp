/*
 * Starts analytics in Awake, then lets a routine begun in Start count and report one opening of
 * the game after a delay. The static senders look up the service on each call and keep no state,
 * so they need no instance of the component.
 */
#include "monetisation/AnalyticsManager.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace game {

void AnalyticsManager::Awake() {
  if (auto* analytics = world().GetService<platform::AnalyticsService>()) analytics->Start();
}

void AnalyticsManager::Start() { StartRoutine(OpenEventLater()); }

platform::Routine AnalyticsManager::OpenEventLater() {
  co_await platform::WaitSeconds{kOpenEventDelay};
  EventOnOpenGame();
}

void AnalyticsManager::EventOnOpenGame() {
  platform::PreferenceStore& prefs = platform::Prefs(world());
  // A missing key reads as 0, so the first opening stores and reports 1. The count is written
  // before the service is looked up, so openings are counted even in a world without analytics.
  int opens = prefs.GetInt(keys::kGameOpen, 0) + 1;
  prefs.SetInt(keys::kGameOpen, opens);
  if (auto* analytics = world().GetService<platform::AnalyticsService>()) {
    analytics->DesignEvent(kOpenEvent, static_cast<float>(opens));
  }
}

void AnalyticsManager::EventDesign(platform::World& world, const std::string& eventName) {
  if (auto* analytics = world.GetService<platform::AnalyticsService>()) analytics->DesignEvent(eventName);
}

void AnalyticsManager::EventDesign(platform::World& world, const std::string& eventName, float value) {
  if (auto* analytics = world.GetService<platform::AnalyticsService>()) analytics->DesignEvent(eventName, value);
}

void AnalyticsManager::EventProgression(platform::World& world, platform::ProgressionStatus status,
                                        const std::string& value) {
  if (auto* analytics = world.GetService<platform::AnalyticsService>()) analytics->ProgressionEvent(status, value);
}

void AnalyticsManager::Describe(platform::TypeBuilder<AnalyticsManager>& t) { QUORVEL_OPERATIONS(t, EventOnOpenGame); }

}  // namespace game
