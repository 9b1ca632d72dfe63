#include "state/StateTypes.h"

#include "platform/core/Registry.h"
#include "state/MusicManager.h"
#include "state/SFXManager.h"
#include "state/SplashScreen.h"

namespace game {

void RegisterStateTypes() {
  auto& r = platform::Registry::Get();
  r.AddComponent<SplashScreen>("SplashScreen").Field("VPSplash", &SplashScreen::VPSplash);
  r.AddComponent<MusicManager>("MusicManager")
      .Field("bgMusicSource", &MusicManager::bgMusicSource)
      .Field("buttonClickSource", &MusicManager::buttonClickSource)
      .Method("PlayBgMusic", &MusicManager::PlayBgMusic)
      .Method("StopBgMusic", &MusicManager::StopBgMusic);
  r.AddComponent<SFXManager>("SFXManager");
}

}  // namespace game
