/*
 * Lets the player browse galaxies, then pick a level, by switching panels within one scene.
 * indexGalaxy is the galaxy in view and is stored as a preference at each step; selectGalaxy and
 * selectlevel are static, set on picking, and read by GamePlay after the scene change. A level
 * whose entry is "no" loads the play scene; otherwise the advert message appears, from which a
 * rewarded video leads to UnlockLevel. setlevels and setGalaxy draw the locks from
 * CommonFunctions' dictionary, so they have to run again after an entry changes.
 */
#include "classic/LevelSelection.h"

#include "classic/ButtonPair.h"
#include "classic/ClassicKeys.h"
#include "monetisation/AdsManager.h"
#include "monetisation/CommonFunctions.h"
#include "platform/ads/AdNetwork.h"
#include "platform/app/DeviceInfo.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "state/SceneNames.h"

namespace game {
namespace {

void SetActive(const platform::Handle<platform::SceneObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// A null parent or a missing child gives null, so callers can pass an empty handle's pointer and
// test only the result.
platform::SceneObject* Child(platform::SceneObject* parent, const char* name) {
  if (!parent) return nullptr;
  platform::Transform* t = parent->transform().Find(name);
  return t ? &t->Object() : nullptr;
}

}  // namespace

void LevelSelection::Start() {
  CommonFunctions::showTurnAds(world());
  if (platform::DeviceInfo::IsAndroid()) CommonFunctions::showBannerAds(world());
  SetGalaxyOnStart();
  platform::PreferenceStore& prefs = platform::Prefs(world());
  if (!prefs.Has(classickeys::kSelectedGalaxy)) prefs.SetInt(classickeys::kSelectedGalaxy, 0);
  CommonFunctions::LogScreen(world(), "LEVELSELECTION SCENE");
  // Lifts the mute left by the play scene's pause panel, but only with the sound switch on;
  // otherwise the volume stays as it was.
  if (prefs.GetInt(classickeys::kGameSound) == 1) platform::AudioService::SetListenerVolume(1);
  world().SetTimeScale(1);
  // Fades of zero seconds set the pictures at once, after SetGalaxyOnStart has begun its timed
  // ones. With galaxy 2 stored, this also hides 3 and up, which GoToSelectedGalaxy does not touch.
  for (int g = 0; g < GalaxyCount(); ++g) FadePicture(g, 0, 0);
  FadePicture(indexGalaxy, 1, 0);
  // The markers show the stored locks from the start, not only after an unlock in this visit.
  setGalaxy();
}

void LevelSelection::SetGalaxyOnStart() {
  indexGalaxy = platform::Prefs(world()).GetInt(classickeys::kSelectedGalaxy);
  GoToSelectedGalaxy(indexGalaxy);
}

void LevelSelection::SetGalaxyPlayerPref(int galaxyNum) {
  platform::Prefs(world()).SetInt(classickeys::kSelectedGalaxy, galaxyNum);
}

void LevelSelection::GoToSelectedGalaxy(int galaxyNum) {
  // Only the galaxies before the chosen one are hidden and greyed: for 2, these are 0 and 1. Later
  // ones keep their look.
  for (int i = 0; i < galaxyNum; ++i) {
    FadePicture(i, 0, kFadeSeconds);
    ColourMarker(i, colorGrey);
  }
  ColourMarker(galaxyNum, colorWhite);
  FadePicture(galaxyNum, 1, kFadeSeconds);
  ShowName(galaxyNum);
  // The name passed on is that of the button to disable. With five galaxies, index 0 gives
  // "PrevGalaxy" and index 4 gives "NextGalaxy", as 4 + 1 == 5. In a list of one the first case
  // wins, and the bound check in ButtonClick_NextGalaxy stops the step.
  if (galaxyNum == 0)
    EnableDisableButtons("PrevGalaxy");
  else if (galaxyNum + 1 == GalaxyCount())
    EnableDisableButtons("NextGalaxy");
  else
    EnableDisableButtons("All");
}

void LevelSelection::EnableDisableButtons(const std::string& strButtonName) {
  SetPairUsable(BtnPrevGalaxy.Get(), BtnNextGalaxy.Get(), strButtonName, "PrevGalaxy", "NextGalaxy");
}

void LevelSelection::setlevels(int galxyNumber) {
  // Stops at the shorter of the two: ten levels with eight buttons touch only 0 to 7.
  for (int l = 0; l < CommonFunctions::totalLevels && l < static_cast<int>(levels.size()); ++l) {
    bool locked = CommonFunctions::getGameDictionaryData(CommonFunctions::LevelKey(galxyNumber, l)) == "yes";
    platform::SceneObject* button = levels[static_cast<size_t>(l)].Get();
    platform::SceneObject* lockLook = Child(button, "lock");
    platform::SceneObject* openLook = Child(button, "unlock");
    if (lockLook) lockLook->SetActive(locked);
    if (openLook) openLook->SetActive(!locked);
  }
}

// Shows each galaxy's own GalaxyKey entry, unlike isGalaxyLocked, which goes by the level entries.
void LevelSelection::setGalaxy() {
  for (int g = 0; g < CommonFunctions::totalgalaxy && g < GalaxyCount(); ++g) {
    platform::SceneObject* marker = Child(galaxies[static_cast<size_t>(g)].Get(), "glock");
    if (marker) marker->SetActive(CommonFunctions::getGameDictionaryData(CommonFunctions::GalaxyKey(g)) == "yes");
  }
}

void LevelSelection::ButtonClick_NextGalaxy() {
  platform::log::Info("909");
  // Checked here as well as through the button's state, so the index cannot step past the last
  // galaxy.
  if (indexGalaxy >= GalaxyCount() - 1) return;
  PlayClick();
  FadePicture(indexGalaxy, 0, kFadeSeconds);
  ColourMarker(indexGalaxy, colorGrey);
  // The old galaxy is faded and greyed before the index moves and the new one lit after it, so the
  // order matters. A step from 1 to 2 hides 1, stores 2 and shows 2.
  ++indexGalaxy;
  SetGalaxyPlayerPref(indexGalaxy);
  ColourMarker(indexGalaxy, colorWhite);
  FadePicture(indexGalaxy, 1, kFadeSeconds);
  ShowName(indexGalaxy);
  EnableDisableButtons(indexGalaxy + 1 == GalaxyCount() ? "NextGalaxy" : "All");
}

void LevelSelection::ButtonClick_PreviousGalaxy() {
  if (indexGalaxy <= 0) return;
  PlayClick();
  FadePicture(indexGalaxy, 0, kFadeSeconds);
  ColourMarker(indexGalaxy, colorGrey);
  // As in the step forward, the calls above this line act on the galaxy being left and those below
  // on the one being entered.
  --indexGalaxy;
  SetGalaxyPlayerPref(indexGalaxy);
  ColourMarker(indexGalaxy, colorWhite);
  FadePicture(indexGalaxy, 1, kFadeSeconds);
  ShowName(indexGalaxy);
  EnableDisableButtons(indexGalaxy == 0 ? "PrevGalaxy" : "All");
}

void LevelSelection::ButtonClick_GalaxySelection() {
  PlayClick();
  SetActive(goGalaxySelection, false);
  SetActive(goLevelSelection, true);
  // From here on the level buttons and unlocks work on selectGalaxy, which changes only when a
  // galaxy is picked again, not while browsing.
  selectGalaxy = indexGalaxy;
  setlevels(indexGalaxy);
}

void LevelSelection::ButtonClick_GalaxySelectionBack() {
  PlayClick();
  SetActive(goLoading, true);
  world().scenes().LoadScene(scenes::classic::kMenu);
}

void LevelSelection::ButtonClick_LevelSelectionBack() {
  PlayClick();
  SetActive(goGalaxySelection, true);
  SetActive(goLevelSelection, false);
}

void LevelSelection::ButtonClick_Level(int levelNo) {
  platform::log::Info(std::to_string(levelNo));
  PlayClick();
  // Kept even if the level turns out to be locked, because UnlockLevel uses it to know which level
  // the video was watched for.
  selectlevel = levelNo;
  std::string entry = CommonFunctions::getGameDictionaryData(CommonFunctions::LevelKey(selectGalaxy, levelNo));
  SetActive(goLevelSelection, false);
  // Only "no" starts the level; the empty string for an unknown key counts as locked here.
  if (entry == "no") {
    SetActive(goLoading, true);
    world().scenes().LoadScene(scenes::classic::kGameplay);
  } else {
    SetActive(goAdMessage, true);
  }
}

void LevelSelection::ButtonClick_VideoAdDone() {
  PlayClick();
  // Videos play on Android only; everywhere else the player is told there is none, rather than
  // left with a button that does nothing.
  platform::AdNetwork* network = world().GetService<platform::AdNetwork>();
  AdsManager* ads = AdsManager::Instance(world()).Get();
  if (platform::DeviceInfo::IsAndroid() && network && network->IsRewardedVideoAvailable() && ads) {
    // The outcome comes back through the lambda. The advert message is not hidden here;
    // UnlockLevel does that once a reward is given.
    ads->ShowRewardAd(
        this, [this](bool isReward) { RewardVideoComplete(isReward); }, "UnlockLevel");
    return;
  }
  SetActive(goAdMessage, false);
  SetActive(goNoContent, true);
}

void LevelSelection::ButtonClick_VideoAdBack() {
  PlayClick();
  SetActive(goLevelSelection, true);
  setlevels(selectGalaxy);
  SetActive(goAdMessage, false);
}

void LevelSelection::ButtonClick_NoContentsBack() {
  PlayClick();
  SetActive(goLevelSelection, true);
  setlevels(selectGalaxy);
  SetActive(goNoContent, false);
}

// Without a reward no entry or panel changes, so the player can try again or go back.
void LevelSelection::RewardVideoComplete(bool isReward) {
  if (isReward) UnlockLevel();
}

void LevelSelection::UnlockLevel() {
  CommonFunctions::changeGameDictionary(world(), CommonFunctions::LevelKey(selectGalaxy, selectlevel), "no");
  // Tested after the level's entry is opened: if that was the last locked level of galaxy 1,
  // galaxy 2's entry opens too. The last galaxy has none to open.
  if (!CommonFunctions::isGalaxyLocked(selectGalaxy) && selectGalaxy < CommonFunctions::totalgalaxy - 1) {
    CommonFunctions::changeGameDictionary(world(), CommonFunctions::GalaxyKey(selectGalaxy + 1), "no");
    setGalaxy();
  }
  SetActive(goAdMessage, false);
  SetActive(goLevelSelection, true);
  // Redraws from the dictionary, so it has to follow the change above. The level is not started;
  // the player picks it from the buttons.
  setlevels(selectGalaxy);
  StartRoutine(loadRewardVideoAds());
}

platform::Routine LevelSelection::loadRewardVideoAds() { co_await platform::WaitSeconds{kRewardPauseSeconds}; }

// A second way to UnlockLevel, by event text: only "onRewarded" together with "1" unlocks, and
// other events are just logged. A repeat for the same level writes the same "no" again.
void LevelSelection::onRewardedVideoEvent(const std::string& eventName, const std::string& msg) {
  platform::log::Info("handler onRewardedVideoEvent---" + eventName + "  rewarded: " + msg);
  if (eventName == "onRewarded" && msg == "1") UnlockLevel();
}

void LevelSelection::FadePicture(int galaxy, float alpha, float seconds) {
  // An index outside the list or an empty handle is ignored, so Start can pass on the stored
  // galaxy number unchecked.
  if (galaxy < 0 || galaxy >= GalaxyCount() || !galaxies[static_cast<size_t>(galaxy)]) return;
  // The picture's lock marker and labels fade with it, so no marker hangs over another galaxy.
  for (auto* graphic : galaxies[static_cast<size_t>(galaxy)]->GetComponentsInChildren<platform::UiGraphic>(true)) {
    graphic->CrossFadeAlpha(alpha, seconds, true);
  }
}

void LevelSelection::ColourMarker(int galaxy, platform::Color colour) {
  // The markers are a list of their own, which may be shorter than galaxies, so the bound comes
  // from galaxiesPage.
  if (galaxy < 0 || galaxy >= static_cast<int>(galaxiesPage.size()) || !galaxiesPage[static_cast<size_t>(galaxy)])
    return;
  if (auto* image = galaxiesPage[static_cast<size_t>(galaxy)]->GetComponent<platform::UiImage>()) image->color = colour;
}

void LevelSelection::ShowName(int galaxy) {
  // Indexes count from 0 but the player sees them from 1: index 0 reads "Galaxy 1".
  std::string name = "Galaxy " + std::to_string(galaxy + 1);
  if (txtGalaxyName) txtGalaxyName->SetText(name);
  if (txtGalaxyName2) txtGalaxyName2->SetText(name);
}

void LevelSelection::PlayClick() {
  if (auClick) auClick->Play();
}

void LevelSelection::Describe(platform::TypeBuilder<LevelSelection>& t) {
  t.LoadsScenes({scenes::classic::kMenu, scenes::classic::kGameplay});
  QUORVEL_FIELDS(t, BtnNextGalaxy, BtnPrevGalaxy);
  // The quoted names here and below differ in spelling from the members they stand for; renaming a
  // member must leave them as they are, or data using them no longer matches.
  QUORVEL_FIELD_AS(t, "galaxys", galaxies);
  QUORVEL_FIELD_AS(t, "galaxysPage", galaxiesPage);
  QUORVEL_FIELDS(t, levels, goGalaxySelection, goLevelSelection, goLoading, goAdMessage, goNoContent, auClick,
                 txtGalaxyName, txtGalaxyName2, colorGrey, colorWhite);
  QUORVEL_OPERATIONS(t, ButtonClick_NextGalaxy, ButtonClick_PreviousGalaxy);
  QUORVEL_OPERATION_AS(t, "ButtonClick_GalaxySeletion", ButtonClick_GalaxySelection);
  QUORVEL_OPERATION_AS(t, "ButtonClick_GalaxySeletionBack", ButtonClick_GalaxySelectionBack);
  QUORVEL_OPERATION_AS(t, "ButtonClick_LevelSeletionBack", ButtonClick_LevelSelectionBack);
  QUORVEL_OPERATIONS(t, ButtonClick_Level, ButtonClick_VideoAdDone, ButtonClick_VideoAdBack,
                     ButtonClick_NoContentsBack);
}

}  // namespace game
