/*
 * Start listens for the clip's end and stores the first-run flag as text, which OnVideoEnd reads
 * back to choose the scene.
 */
#include "state/SplashScreen.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace game {

void SplashScreen::Start() {
  if (VPSplash) {
    endConnection_ = VPSplash->onEnd.Connect(this, [this](platform::VideoPlayer& p) { OnVideoEnd(p); });
  } else {
    platform::log::Warning("SplashScreen: no video player is set; the start scene cannot end");
  }
  // The key's presence alone marks a later run: absent stores "true" and leads to build index 1,
  // present stores "false" and leads to 2.
  auto& prefs = platform::Prefs(world());
  // Every run after the first overwrites the flag before anything reads it.
  prefs.SetString(keys::kTutorial, prefs.Has(keys::kTutorial) ? "false" : "true");
}

void SplashScreen::OnVideoEnd(platform::VideoPlayer&) {
  bool firstRun = platform::Prefs(world()).GetString(keys::kTutorial) == "true";
  world().scenes().LoadSceneInBackground(firstRun ? kTutorialBuildIndex : kMenuBuildIndex);
}

void SplashScreen::OnDestroy() {
  // endConnection_ is still 0 if Start found no player, so there is nothing to disconnect.
  if (VPSplash && endConnection_) VPSplash->onEnd.Disconnect(endConnection_);
}

void SplashScreen::Describe(platform::TypeBuilder<SplashScreen>& t) { QUORVEL_FIELDS(t, VPSplash); }

}  // namespace game
