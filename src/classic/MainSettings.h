// Sets up the older video-ad service once per run: makes the kept object "Main" carrying its
// client and hands it the identifiers. Every identifier starts from the settings
// ("legacyVideoAds.version", ".iOS_appId", ... named as the fields) and a scene may set its own.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

class MainSettings : public platform::Component {
 public:
  std::string version;
  std::string iOS_appId;
  std::string iOS_zoneId1;
  std::string iOS_zoneId2;
  std::string iOS_v4vcId;
  std::string Android_appId;
  std::string Android_zoneId1;
  std::string Android_zoneId2;
  std::string Android_v4vcId;

  MainSettings();
  // Makes "Main" unless the scenes already hold it. The Android identifiers go to the client on
  // every platform; the iOS ones are kept for a client that tells the two apart.
  void Start() override;

  static void Describe(platform::TypeBuilder<MainSettings>& t);
};

}  // namespace game
