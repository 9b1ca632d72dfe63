// The classic main menu: a row of ships slid left and right with one of them centred, a sound
// switch for all of the game's sound, a rate button, the way into the classic level selection and
// the way back to the current edition.
// Starting, it prepares the classic progress dictionary, reports a screen view and, on Android,
// asks for the banner.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

namespace game {

class Menu : public platform::Component {
 public:
  platform::Handle<platform::Button> BtnNextShip;
  platform::Handle<platform::Button> BtnPrevShip;
  platform::Handle<platform::SceneObject> popLoading;
  platform::Handle<platform::AudioSource> auClick;
  platform::SpriteRef spSoundOn;
  platform::SpriteRef spSoundOff;
  // The ship the player left for level selection with; the classic play scene reads it. Lives for
  // the whole run.
  static inline int selectedShip = 0;
  std::vector<platform::Handle<platform::SceneObject>> goShips;
  bool blnSound = false;
  platform::Handle<platform::SceneObject> objSound;
  int indexShips = 0;

  // World x of the centred ship, and where ships go that leave the centre.
  static constexpr float kCentreX = 0;
  static constexpr float kLeftX = -10;
  static constexpr float kRightX = 10;
  static constexpr float kMoveSeconds = 1;

  void Awake() override;
  void Start() override;

  void SetShipPlayerPref(int shipNum);
  void SelectShipOnStart();
  void GoToIndexShip(int shipIndex);
  void ButtonClick_Next();
  void ButtonClick_Previous();
  // "PrevButton": previous unusable; "NextButton": next unusable; "All": both usable.
  void EnableDisableButtons(const std::string& strButtonName);
  void ButtonClick_Sound();
  void ButtonClick_Ship();
  // Opens the store page ("store.pageAddress" in the settings).
  void ButtonClick_RateUs();
  // Bound in the scene; there are no other games to show.
  void ButtonClick_MoreGames();
  // Plays the current edition from its menu on, this run and the next.
  void ButtonClick_CurrentEdition();
  void PlayButtonClickSound();

  static void Describe(platform::TypeBuilder<Menu>& t);

 private:
  // Slides ship `index` to world x over kMoveSeconds with the tweening facility's own ease; its
  // y and z stay.
  void MoveShip(int index, float x);
  void ShowSound(bool on);
  int ShipCount() const { return static_cast<int>(goShips.size()); }
};

}  // namespace game
