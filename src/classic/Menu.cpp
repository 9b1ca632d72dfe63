/*
 * Runs the classic menu from two stored preferences, the ship index and the sound switch. Awake
 * and Start fill in missing values, then Start applies both to the scene. From there indexShips is
 * the working copy: each arrow click slides the old and new ships, stores the new index and sets
 * which arrows are usable. The index reaches the play scene through the static selectedShip,
 * written just before level selection loads.
 */
#include "classic/Menu.h"

#include "classic/ButtonPair.h"
#include "classic/ClassicKeys.h"
#include "classic/ShipIndex.h"
#include "monetisation/AdsManager.h"
#include "monetisation/CommonFunctions.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/net/Browser.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiImage.h"
#include "state/Edition.h"
#include "state/SceneNames.h"

namespace game {

// Seeds the ship index with 0 so that SelectShipOnStart finds a value on a first run; an existing
// choice is left alone.
void Menu::Awake() {
  if (!platform::Prefs(world()).Has(classickeys::kSelectedShip))
    platform::Prefs(world()).SetInt(classickeys::kSelectedShip, 0);
}

void Menu::Start() {
  CommonFunctions::LogScreen(world(), "START GAME QUORVEL");
  if (platform::DeviceInfo::IsAndroid()) CommonFunctions::showBannerAds(world());
  // Time scale belongs to the world, and PlaneMove sets it to 0 when a ship falls, so the menu
  // puts it back to normal speed.
  world().SetTimeScale(1);
  CommonFunctions::savePlayerData(world());
  CommonFunctions::getPlayerData(world());
  // Must be found before ShowSound runs, which swaps the sprite on this object's image.
  objSound = world().Find("ButtonSound/Image");
  platform::PreferenceStore& prefs = platform::Prefs(world());
  if (!prefs.Has(classickeys::kGameSound)) prefs.SetInt(classickeys::kGameSound, 1);
  // Only a stored 1 means on; any other number starts the menu muted.
  blnSound = prefs.GetInt(classickeys::kGameSound) == 1;
  ShowSound(blnSound);
  SelectShipOnStart();
}

void Menu::SetShipPlayerPref(int shipNum) { platform::Prefs(world()).SetInt(classickeys::kSelectedShip, shipNum); }

// Clamping changes only indexShips, not the stored preference. With 5 ships a stored 7 shows ship
// 4, and 7 stays stored until an arrow is clicked.
void Menu::SelectShipOnStart() {
  indexShips = platform::Prefs(world()).GetInt(classickeys::kSelectedShip);
  platform::log::Info(platform::Str("Selected Ship : ", indexShips));
  // The same ship the play scene would show for this index.
  if (ShipCount() > 0) indexShips = ClampedShipIndex(indexShips, ShipCount(), "Menu", "SelectedShip");
  GoToIndexShip(indexShips);
}

// Ships after shipIndex are not touched and stay where the scene placed them. With 4 ships and
// index 2, ships 0 and 1 slide to x -10, ship 2 to 0, and ship 3 keeps its place.
void Menu::GoToIndexShip(int shipIndex) {
  for (int i = 0; i < shipIndex; ++i) MoveShip(i, kLeftX);
  MoveShip(shipIndex, kCentreX);
  if (shipIndex == 0)
    EnableDisableButtons("PrevButton");
  else if (shipIndex + 1 == ShipCount())
    EnableDisableButtons("NextButton");
  else
    EnableDisableButtons("All");
}

void Menu::ButtonClick_Next() {
  // Holds the index inside the row even if the button is still clickable; an empty row also
  // returns here, since 0 >= -1.
  if (indexShips >= ShipCount() - 1) return;
  platform::log::Info(platform::Str("Ship Selected : ", indexShips));
  PlayButtonClickSound();
  // The leaving ship has to be moved before the index changes, because indexShips names both the
  // old and the new ship.
  MoveShip(indexShips, kLeftX);
  ++indexShips;
  SetShipPlayerPref(indexShips);
  MoveShip(indexShips, kCentreX);
  EnableDisableButtons(indexShips + 1 == ShipCount() ? "NextButton" : "All");
}

void Menu::ButtonClick_Previous() {
  if (indexShips <= 0) return;
  platform::log::Info(platform::Str("Ship Selected : ", indexShips));
  PlayButtonClickSound();
  MoveShip(indexShips, kRightX);
  --indexShips;
  SetShipPlayerPref(indexShips);
  MoveShip(indexShips, kCentreX);
  EnableDisableButtons(indexShips == 0 ? "PrevButton" : "All");
}

void Menu::EnableDisableButtons(const std::string& strButtonName) {
  SetPairUsable(BtnPrevShip.Get(), BtnNextShip.Get(), strButtonName, "PrevButton", "NextButton");
}

void Menu::ButtonClick_Sound() {
  blnSound = !blnSound;
  platform::Prefs(world()).SetInt(classickeys::kGameSound, blnSound ? 1 : 0);
  ShowSound(blnSound);
}

void Menu::ShowSound(bool on) {
  // The volume is set first and without conditions, so the switch works even when the scene has no
  // sound icon.
  platform::AudioService::SetListenerVolume(on ? 1.0f : 0.0f);
  platform::UiImage* icon = objSound ? objSound->GetComponent<platform::UiImage>() : nullptr;
  if (icon) icon->sprite = on ? spSoundOn : spSoundOff;
}

void Menu::ButtonClick_Ship() {
  // The static outlives this menu, which goes away with its scene, so the choice must be copied
  // before the load.
  selectedShip = indexShips;
  if (popLoading) popLoading->SetActive(true);
  world().scenes().LoadScene(scenes::classic::kLevelSelection);
}

void Menu::ButtonClick_RateUs() {
  std::string page = platform::Settings::Get().GetString("store.pageAddress");
  platform::Browser* browser = world().GetService<platform::Browser>();
  if (page.empty() || !browser) {
    platform::log::Warning("Menu: the store page cannot be opened (no store.pageAddress setting or no browser)");
    return;
  }
  browser->Open(page);
}

void Menu::MoveShip(int index, float x) {
  // An index outside the row or an empty handle costs only a warning, so callers need not check
  // the slot first.
  if (index < 0 || index >= ShipCount() || !goShips[static_cast<size_t>(index)]) {
    platform::log::Warning(platform::Str("Menu: there is no ship ", index, " in the row"));
    return;
  }
  platform::SceneObject& ship = *goShips[static_cast<size_t>(index)];
  platform::Vec3 target = ship.transform().Position();
  target.x = x;
  platform::tween::MoveTo(ship, target, {.time = kMoveSeconds});
}

void Menu::ButtonClick_MoreGames() {}

void Menu::ButtonClick_CurrentEdition() {
  PlayButtonClickSound();
  // Only the classic scenes show the banner; the current edition's screens have no room for it.
  if (AdsManager* ads = AdsManager::Instance(world()).Get(); ads && ads->bannerAd) ads->HideBannerAd();
  if (popLoading) popLoading->SetActive(true);
  edition::Switch(world(), edition::kCurrent);
}

void Menu::PlayButtonClickSound() {
  if (auClick) auClick->Play();
}

void Menu::Describe(platform::TypeBuilder<Menu>& t) {
  t.LoadsScenes({scenes::classic::kLevelSelection});
  QUORVEL_FIELDS(t, BtnNextShip, BtnPrevShip, popLoading, auClick, spSoundOn, spSoundOff, goShips);
  QUORVEL_OPERATIONS(t, ButtonClick_Next, ButtonClick_Previous, ButtonClick_Sound, ButtonClick_Ship, ButtonClick_RateUs,
                     ButtonClick_MoreGames, ButtonClick_CurrentEdition, PlayButtonClickSound);
}

}  // namespace game
