// The classic level selection: a galaxy panel paging through the five classic galaxies (pictures
// cross-fading into each other, page markers, the galaxy's name) and a level panel of ten buttons
// showing each level open or locked. An open level starts the classic play scene; a locked one
// offers a rewarded video that opens it, with a no-content message when there is no video.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

class LevelSelection : public platform::Component {
 public:
  platform::Handle<platform::Button> BtnNextGalaxy;
  platform::Handle<platform::Button> BtnPrevGalaxy;
  // One picture per galaxy, each with an Image and a child "glock" (its lock marker).
  std::vector<platform::Handle<platform::SceneObject>> galaxies;
  std::vector<platform::Handle<platform::SceneObject>> galaxiesPage;
  // Ten buttons, each with the children "lock" and "unlock".
  std::vector<platform::Handle<platform::SceneObject>> levels;
  // The galaxy and level the classic play scene plays; they live for the whole run.
  static inline int selectGalaxy = 0;
  static inline int selectlevel = 0;
  platform::Handle<platform::SceneObject> goGalaxySelection;
  platform::Handle<platform::SceneObject> goLevelSelection;
  platform::Handle<platform::SceneObject> goLoading;
  platform::Handle<platform::SceneObject> goAdMessage;
  platform::Handle<platform::SceneObject> goNoContent;
  platform::Handle<platform::AudioSource> auClick;
  platform::Handle<platform::Text> txtGalaxyName;
  platform::Handle<platform::Text> txtGalaxyName2;
  platform::Color colorGrey{0.5f, 0.5f, 0.5f, 1};
  platform::Color colorWhite{1, 1, 1, 1};
  int indexGalaxy = 0;

  static constexpr float kFadeSeconds = 1;
  static constexpr float kRewardPauseSeconds = 3;

  void Start() override;

  void SetGalaxyOnStart();
  void SetGalaxyPlayerPref(int galaxyNum);
  void GoToSelectedGalaxy(int galaxyNum);
  // "PrevGalaxy": previous unusable; "NextGalaxy": next unusable; "All": both usable.
  void EnableDisableButtons(const std::string& strButtonName);
  void setlevels(int galxyNumber);
  void setGalaxy();

  void ButtonClick_NextGalaxy();
  void ButtonClick_PreviousGalaxy();
  void ButtonClick_GalaxySelection();
  void ButtonClick_GalaxySelectionBack();
  void ButtonClick_LevelSelectionBack();
  void ButtonClick_Level(int levelNo);
  void ButtonClick_VideoAdDone();
  void ButtonClick_VideoAdBack();
  void ButtonClick_NoContentsBack();

  // The reward callback: opens the chosen level when the reward came.
  void RewardVideoComplete(bool isReward);
  void UnlockLevel();
  // A pause of kRewardPauseSeconds after an unlock, during which nothing else happens.
  platform::Routine loadRewardVideoAds();
  // For an ad service that reports by event name: "onRewarded" with the text "1" opens the level.
  void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);

  static void Describe(platform::TypeBuilder<LevelSelection>& t);

 private:
  int GalaxyCount() const { return static_cast<int>(galaxies.size()); }
  void FadePicture(int galaxy, float alpha, float seconds);
  void ColourMarker(int galaxy, platform::Color colour);
  void ShowName(int galaxy);
  void PlayClick();
};

}  // namespace game
