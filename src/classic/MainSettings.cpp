/*
 * Reads the identifiers while the component is being constructed and uses them only in Start, so a
 * field that a scene overwrites in between reaches the client with the scene's value.
 */
#include "classic/MainSettings.h"

#include "platform/ads/LegacyVideoAds.h"
#include "platform/app/Settings.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {
namespace {

// The field name is appended to the prefix, so "version" is looked up as "legacyVideoAds.version".
std::string Id(const char* name) { return platform::Settings::Get().GetString(std::string("legacyVideoAds.") + name); }

}  // namespace

MainSettings::MainSettings()
    : version(Id("version")),
      iOS_appId(Id("iOS_appId")),
      iOS_zoneId1(Id("iOS_zoneId1")),
      iOS_zoneId2(Id("iOS_zoneId2")),
      iOS_v4vcId(Id("iOS_v4vcId")),
      Android_appId(Id("Android_appId")),
      Android_zoneId1(Id("Android_zoneId1")),
      Android_zoneId2(Id("Android_zoneId2")),
      Android_v4vcId(Id("Android_v4vcId")) {}

void MainSettings::Start() {
  // The named object is the only record that the setup has been done. A later MainSettings finds
  // it and leaves the first client alone.
  if (world().Find("Main")) return;
  platform::SceneObject* main = world().CreateObject("Main");
  auto* client = main->AddComponent<platform::LegacyVideoAds>();
  client->Initialise(version, Android_appId, Android_zoneId1, Android_zoneId2, Android_v4vcId);
}

void MainSettings::Describe(platform::TypeBuilder<MainSettings>& t) {
  QUORVEL_FIELDS(t, version, iOS_appId, iOS_zoneId1, iOS_zoneId2, iOS_v4vcId, Android_appId, Android_zoneId1,
                 Android_zoneId2, Android_v4vcId);
}

}  // namespace game
