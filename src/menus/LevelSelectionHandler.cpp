/*
 * Drives the level selection scene by switching panels and passing the player's choice on through
 * preferences. Start picks the first panel, a galaxy click stores its index and opens the level
 * panel, and a level click either loads the play scene or asks for a rewarded video. The click and
 * reward handlers take the galaxy from PlaySession rather than from a field here, so the
 * preferences must be written before those handlers run.
 */
#include "menus/LevelSelectionHandler.h"

#include "menus/GridMedals.h"
#include "menus/Panels.h"
#include "monetisation/AdsManager.h"
#include "monetisation/Analytics.h"
#include "monetisation/CommonFunctions.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSettings.h"
#include "state/LevelUnlockManager.h"
#include "state/MusicManager.h"
#include "state/PlaySession.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

namespace game {

using platform::Str;

namespace {
// A button with too few children is left as it is, so a level button may lack its lock look.
void SetChildShown(platform::SceneObject& button, size_t child, bool shown) {
  const auto& children = button.transform().Children();
  if (child < children.size()) children[child]->Object().SetActive(shown);
}
}  // namespace

void LevelSelectionHandler::Start() {
  CommonFunctions::showTurnAds(world());
  if (MusicManager* music = world().FindFirstActive<MusicManager>()) music->EnsureMusicPlaying();
  // A time scale of 0 left by an earlier scene would give Update no time to turn the sky with.
  if (world().TimeScale() == 0) world().SetTimeScale(1);
  InitializeLevelLocks();
  platform::PreferenceStore& prefs = platform::Prefs(world());
  if (prefs.GetInt(keys::kCameFromGameplay, 0) == 1) {
    SetShown(shipAnchor, false);
    SetShown(shipSelectionPanel, false);
    SetShown(galaxySelectionPanel, true);
    SetShown(levelSelectionPanel, false);
    // The flag is used up here; otherwise the next visit from the main menu would also skip the
    // ship panel.
    prefs.SetInt(keys::kCameFromGameplay, 0);
  } else {
    SetShown(shipSelectionPanel, true);
    SetShown(galaxySelectionPanel, false);
    SetShown(levelSelectionPanel, false);
  }
}

void LevelSelectionHandler::Update() {
  currentRotation += rotationSpeed * world().time().deltaTime;
  // Keeps the angle below one full turn: 359.9 plus a step of 0.3 gives 360.2, which becomes 0.2.
  // One subtraction is enough as long as a frame turns the sky by less than 360.
  if (currentRotation >= 360) currentRotation -= 360;
  platform::RenderSettings& looks = platform::RenderSettings::Current();
  if (looks.skyEnabled) looks.sky.SetFloat("_Rotation", currentRotation);
}

void LevelSelectionHandler::InitializeLevelLocks() {
  // Writes only when the level is still locked, so later visits store nothing.
  if (!LevelUnlockManager::IsLevelUnlocked(world(), 0, 0)) LevelUnlockManager::SetLevelUnlocked(world(), 0, 0, true);
}

void LevelSelectionHandler::OnGalaxyClicked() {
  if (!galaxyCarousel) {
    platform::log::Warning("GalaxyCarouselController reference is missing!");
    return;
  }
  if (!levelSelectionBackground) {
    platform::log::Warning("Level Selection Background Image reference is missing!");
    return;
  }
  int g = galaxyCarousel->currentGalaxyIndex;
  platform::Prefs(world()).SetInt(GalaxyIndexKey, g);
  const GalaxyData* record = galaxyCarousel->GetGalaxyData(g);
  if (!record) {
    platform::log::Warning(Str("No GalaxyData found for index ", g));
    return;
  }
  ShowGalaxySky(*record);
  if (currentGalaxyNameText) currentGalaxyNameText->SetText(record->galaxyName);
  SetShown(galaxySelectionPanel, false);
  SetShown(levelSelectionPanel, true);
  UpdateLevelSelectionUI(g);
  platform::log::Info(Str("Galaxy index ", g, " stored. Level Selection Panel opened."));
}

// The position in levelButtons is the level number, so an empty entry is skipped without shifting
// the others. One locked level among the set buttons is enough to show the video hint.
void LevelSelectionHandler::UpdateLevelSelectionUI(int galaxyIndex) {
  bool anyLocked = false;
  for (size_t j = 0; j < levelButtons.size(); ++j) {
    if (!levelButtons[j]) continue;
    bool open = LevelUnlockManager::IsLevelUnlocked(world(), galaxyIndex, static_cast<int>(j));
    SetChildShown(*levelButtons[j], 0, open);
    SetChildShown(*levelButtons[j], 1, !open);
    anyLocked |= !open;
  }
  SetShown(videoUnlockHint, anyLocked);
  for (GridMedals* medals : world().FindAll<GridMedals>()) medals->ShowGalaxy(galaxyIndex);
}

void LevelSelectionHandler::OnLevelButtonClicked(int levelIndex) {
  platform::log::Info(Str("Level ", levelIndex, " clicked."));
  int g = PlaySession::Read(world()).galaxy;
  // Stored before the lock check, because the reward handler gets no level number and reads it
  // from PlaySession.
  platform::Prefs(world()).SetInt(LevelIndexKey, levelIndex);
  if (!LevelUnlockManager::IsLevelUnlocked(world(), g, levelIndex)) {
    if (AdsManager* ads = AdsManager::Instance(world()).Get()) {
      // Passing this as owner ties the callback to this component, which may be gone by the time
      // the video ends.
      ads->ShowRewardAd(
          this, [this](bool isReward) { OnFinishedRewardedVideo(isReward); }, "UnlockLevel");
    }
    platform::log::Warning("Attempting to load a locked level. This should be prevented by the UI.");
    return;
  }
  Analytics::SelectedLevel(world(), platform::ProgressionStatus::Start);
  world().scenes().LoadScene(scenes::kGameplay);
}

// Opens the level and redraws the buttons but does not start play; the player clicks the level
// again for that.
void LevelSelectionHandler::OnFinishedRewardedVideo(bool isReward) {
  if (!isReward) return;
  const PlaySession session = PlaySession::Read(world());
  LevelUnlockManager::SetLevelUnlocked(world(), session.galaxy, session.level, true);
  platform::log::Info(Str("Level Unlocked! ", session.galaxy, " ", session.level));
  UpdateLevelSelectionUI(session.galaxy);
}

// The stored galaxy index and the sky stay as they were until another galaxy is chosen.
void LevelSelectionHandler::OnBackButtonClicked() {
  SetShown(galaxySelectionPanel, true);
  SetShown(levelSelectionPanel, false);
}

void LevelSelectionHandler::Describe(platform::TypeBuilder<LevelSelectionHandler>& t) {
  t.LoadsScenes({scenes::kGameplay});
  QUORVEL_FIELDS(t, galaxySelectionPanel, levelSelectionPanel, shipSelectionPanel, shipAnchor, galaxyCarousel,
                 levelSelectionBackground, currentGalaxyNameText, rotationSpeed, levelButtons, videoUnlockHint);
  QUORVEL_OPERATIONS(t, OnGalaxyClicked, OnLevelButtonClicked, OnFinishedRewardedVideo, OnBackButtonClicked);
}

}  // namespace game
