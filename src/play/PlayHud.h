// The play screen's own signs beside the level label: the galaxy's name, a slim bar that fills
// as the ship gets from the start of the level to its finish, and the crystals picked up. The
// bar's share, in whole per cent ("72 % of the track"), goes to a label of the failure panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "play/Crystal.h"

namespace game {

class GalaxyManager;

class PlayHud : public platform::Component {
 public:
  platform::Handle<GalaxyManager> galaxyManager;
  platform::Handle<platform::SceneObject> carrier;
  platform::Handle<platform::Text> galaxyLabel;
  platform::Handle<platform::SceneObject> progressBar;     // hidden when the level has no finish
  platform::Handle<platform::UiRect> progressFill;         // anchored at the bar's left; its width grows
  platform::Handle<platform::Text> shareText;              // may be empty
  platform::Handle<platform::SceneObject> crystalCounter;  // hidden when the level has no crystals
  platform::Handle<platform::Text> crystalText;            // "collected/total"

  void Start() override;
  void Update() override;
  // 0 at the start, 1 at the finish line.
  float Progress() const { return progress_; }

  static void Describe(platform::TypeBuilder<PlayHud>& t);
 private:
  void ShowCrystals();

  CrystalTally tally_;
  CrystalCount shown_{-1, -1};
  float startZ_ = 0;
  float finishZ_ = 0;
  float fullWidth_ = 0;
  bool measured_ = false;
  float progress_ = 0;
  int sharePercent_ = -1;  // as the share label last showed it
  void ShowShare();
};

}  // namespace game
