/*
 * Runs one attempt at a classic level. Awake picks the ship and points the camera's follower at
 * it; Start resets gravity, time scale, sound and ground contact, then shows the level and
 * background named by LevelSelection's static fields. Update turns tilt, touch and keys into Steer
 * and Jump, while floor contacts decide whether a jump is allowed. A cleared or failed level sets
 * the time scale to 0 and slides a panel in, and the button handlers resume play or load another
 * scene.
 */
#include "classic/GamePlay.h"

#include <algorithm>

#include "classic/ClassicKeys.h"
#include "classic/LevelSelection.h"
#include "classic/Menu.h"
#include "classic/ShipIndex.h"
#include "monetisation/AdsManager.h"
#include "monetisation/CommonFunctions.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SmoothFollow.h"
#include "platform/tween/Tween.h"
#include "state/SceneNames.h"

namespace game {

using platform::Str;

namespace {

// An empty handle is skipped, so a scene may leave a panel unassigned.
void Show(platform::Handle<platform::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

bool IsFloor(const platform::Contact& c) { return c.otherObject && c.otherObject->CompareTag("floor"); }

}  // namespace

void GamePlay::Awake() {
  const int count = static_cast<int>(Ships.size());
  // An empty list has no valid index to clamp to, so it must end here, before shipAt indexes
  // Ships.
  if (count == 0) {
    platform::log::Error("GamePlay: no ship models are assigned");
    return;
  }
  auto shipAt = [&](int index, const char* from) {
    return Ships[static_cast<size_t>(ClampedShipIndex(index, count, "GamePlay", from))].Get();
  };
  if (platform::SceneObject* shown =
          shipAt(platform::Prefs(world()).GetInt(classickeys::kSelectedShip), "SelectedShip")) {
    shown->SetActive(true);
  }
  // Steering, jumps and the camera use the ship from Menu::selectedShip, while the model shown
  // above comes from the preference, so the two have to agree. PrepareClassicLevel sets the first
  // from the second.
  player = shipAt(Menu::selectedShip, "the menu");
  platform::Camera* camera = platform::Camera::Main(world());
  if (auto* follow = camera ? camera->object().GetComponent<platform::SmoothFollow>() : nullptr)
    follow->target = player;
}

void GamePlay::Start() {
  if (AdsManager* ads = AdsManager::Instance(world()).Get(); ads && ads->bannerAd) ads->HideBannerAd();
  if (auto* physics = world().GetService<platform::PhysicsWorld>()) physics->SetGravity(platform::Vec3(0, kGravity, 0));
  // Undoes the 0 left by a pause or an end panel; the restart and next-level buttons load this
  // scene without resetting it.
  world().SetTimeScale(1);
  // The sound switch holds from the first frame: a restart from the pause panel, which silenced
  // everything, must not leave the new attempt silent. An absent switch is on, as the menu makes it.
  const bool soundOn = platform::Prefs(world()).GetInt(classickeys::kGameSound, 1) == 1;
  platform::AudioService::SetListenerVolume(soundOn ? 1.0f : 0.0f);
  // grounded is static and outlives the scene, so the last attempt's value has to be cleared here.
  grounded = false;
  floorContacts_ = 0;
  Show(popPlaytime, true);
  const int g = LevelSelection::selectGalaxy, l = LevelSelection::selectlevel;
  platform::Transform* level = nullptr;
  // Galaxy 2 with level 4 looks for the child "level4" under galaxy[2]. An index outside the list
  // or an empty handle leaves level null, which ends in the warning below.
  if (g >= 0 && g < static_cast<int>(galaxy.size()) && galaxy[static_cast<size_t>(g)]) {
    level = galaxy[static_cast<size_t>(g)]->transform().Find(Str("level", l));
  }
  if (level) {
    level->Object().SetActive(true);
  } else {
    platform::log::Warning(Str("GamePlay: galaxy ", g, " has no level", l, " in this scene"));
  }
  // SetColor visits active renderers only, so it has to come after the level is activated, or that
  // level's floors would be passed over.
  SetColor();
  if (g >= 0 && g < static_cast<int>(bg.size())) Show(bg[static_cast<size_t>(g)], true);
  if (sensitivitySlider) {
    // The slider takes its value before the handler is connected, so this first change does not go
    // through UpdateSensitivity.
    sensitivitySlider->SetValue(moveSpeed);
    sensitivitySlider->onValueChanged.Connect(this, [this](float v) { UpdateSensitivity(v); });
  }
}

void GamePlay::SetColor() {
  if (clrmaterial.empty()) return;
  // One floor colour per level, the same on every attempt, so a level keeps its look from try to
  // try; neighbouring levels take the next colour of the list.
  const int count = static_cast<int>(clrmaterial.size());
  // Numbers the levels across galaxies: with ten levels each, galaxy 2, level 3 is 23, and seven
  // colours give 23 % 7 = 2. Adding count before the second remainder keeps a negative number in
  // range: -1 gives 6.
  const int level = LevelSelection::selectGalaxy * CommonFunctions::totalLevels + LevelSelection::selectlevel;
  const platform::MaterialRef& colour = clrmaterial[static_cast<size_t>((level % count + count) % count)];
  for (platform::MeshRenderer* r : world().FindAllActive<platform::MeshRenderer>()) {
    if (r->object().CompareTag("floor")) r->SetMaterial(colour);
  }
}

void GamePlay::Update() {
  const float dt = world().DeltaTime();
  HandleGyroMovement(dt);
  HandleTouchJump();
  HandleKeyboardInput(dt);
}

// Moves along the ship's own right axis; at moveSpeed 5, an amount of 0.5 over 0.02 seconds gives
// 0.05 units. Tilt and keys both call this in one Update, so their shifts add up.
void GamePlay::Steer(float amount, float dt) {
  if (player) player->transform().Translate(platform::kRight * (amount * moveSpeed * dt), platform::Space::Self);
}

void GamePlay::HandleGyroMovement(float dt) {
  float x = platform::Input::Of(world()).Acceleration().x;
  // A smaller tilt counts as none, so a device held almost level does not drift. Beyond the
  // threshold the whole reading is used, not just the excess: 0.3 steers by 0.3.
  if (std::abs(x) < kTiltDeadZone) x = 0;
  Steer(x, dt);
}

void GamePlay::HandleTouchJump() {
  const platform::Input& input = platform::Input::Of(world());
  if (input.TouchCount() > 0 && input.GetTouch(0).phase == platform::TouchPhase::Began) Jump();
  // If a touch is also reported as a left click, Jump is called twice in one frame; the first
  // successful call clears grounded, so the second does nothing.
  if (input.GetMouseButtonDown(platform::MouseButton::Left)) Jump();
}

void GamePlay::HandleKeyboardInput(float dt) {
  const platform::Input& input = platform::Input::Of(world());
  Steer(input.GetAxis("Horizontal"), dt);
  if (input.GetKeyDown(platform::Key::Space)) Jump();
}

void GamePlay::OnContactBegin(const platform::Contact& contact) {
  if (!IsFloor(contact)) return;
  ++floorContacts_;
  grounded = true;
}

void GamePlay::OnContactEnd(const platform::Contact& contact) {
  if (!IsFloor(contact)) return;
  // Sliding from one floor piece onto the next begins the new touch before the old one ends.
  floorContacts_ = std::max(0, floorContacts_ - 1);
  // Across a seam the count runs 1, 2, 1 and the ship stays grounded; only the fall to 0 clears
  // the flag.
  if (floorContacts_ == 0) grounded = false;
}

void GamePlay::Jump() {
  if (!grounded) return;
  if (auJump) auJump->Play();
  if (auto* body = player ? player->GetComponent<platform::RigidBody>() : nullptr) {
    // Only the vertical speed is replaced, so the other motion carries on through the jump.
    // Without drag, a jump of 8 under gravity of -20 rises 64 / 40 = 1.6 units.
    platform::Vec3 v = body->Velocity();
    body->SetVelocity(platform::Vec3(v.x, jump, v.z));
  }
  // Cleared without waiting for OnContactEnd, so a second press while the ship still touches the
  // floor does nothing. floorContacts_ is left to the contact callbacks, and the next
  // OnContactBegin grounds the ship again.
  grounded = false;
}

void GamePlay::UpdateSensitivity(float newSensitivity) { moveSpeed = newSensitivity; }

// Moves the panel to local height 0 in real time, because its callers have already set the time
// scale to 0 and a tween on scaled time would not move.
void GamePlay::SlideIn(platform::Handle<platform::SceneObject>& panel) {
  if (!panel) return;
  panel->SetActive(true);
  platform::tween::MoveTo(*panel, platform::tween::Coordinates{.y = 0.0f},
                          {.time = kSlideSeconds, .ease = platform::Ease::Linear, .local = true, .realTime = true});
}

void GamePlay::levelClear() {
  if (auLevelComp) auLevelComp->Play();
  world().SetTimeScale(0);
  Show(popPlaytime, false);
  CommonFunctions::showTurnAds(world());
  const int g = LevelSelection::selectGalaxy, l = LevelSelection::selectlevel;
  if (l < CommonFunctions::totalLevels - 1)
    CommonFunctions::changeGameDictionary(world(), CommonFunctions::LevelKey(g, l + 1), "no");
  // Read after the next level's entry is opened, so the choice of panel already takes that change
  // into account.
  if (CommonFunctions::isGalaxyLocked(g)) {
    SlideIn(popLc);
  } else {
    SlideIn(popGc);
    // The last galaxy has none after it, so no key is written beyond those getPlayerData loads.
    if (g < CommonFunctions::totalgalaxy - 1)
      CommonFunctions::changeGameDictionary(world(), CommonFunctions::GalaxyKey(g + 1), "no");
  }
  platform::log::Info(Str("Classic level cleared: galaxy ", g, ", level ", l));
  CommonFunctions::LogScreen(world(), Str("LEVEL CLEARED LEVELS == ", l, " SHIP = ", Menu::selectedShip));
}

// levelFail reaches this by name after its delay. The freeze belongs here and not in levelFail:
// the delay runs on scaled time and would not pass at scale 0.
void GamePlay::levelFailAfterDelay() {
  world().SetTimeScale(0);
  platform::log::Info(
      Str("Classic level failed: galaxy ", LevelSelection::selectGalaxy, ", level ", LevelSelection::selectlevel));
  if (aulevelfailed) aulevelfailed->Play();
  Show(popPlaytime, false);
  SlideIn(popLf);
  CommonFunctions::LogScreen(
      world(), Str("LEVEL FAILES LEVELS == ", LevelSelection::selectlevel, " SHIP = ", Menu::selectedShip));
}

// Called by the name the scene files know it by.
void GamePlay::levelFail() { CallLater("levelfaildelay", kFailDelaySeconds); }

void GamePlay::ButtonClick_Pause() {
  world().SetTimeScale(0);
  platform::AudioService::SetListenerVolume(0);
  Show(popPlaytime, false);
  Show(popPause, true);
}

void GamePlay::ButtonClick_PauseResume() {
  Show(popPlaytime, true);
  Show(popPause, false);
  world().SetTimeScale(1);
  // Pausing mutes the listener whatever the switch says, so the sound comes back only if the
  // player has it on.
  if (platform::Prefs(world()).GetInt(classickeys::kGameSound) == 1) platform::AudioService::SetListenerVolume(1);
}

void GamePlay::ButtonClick_Home() {
  Show(popLoading, true);
  world().scenes().LoadScene(scenes::classic::kMenu);
  // This exit restores the time scale itself; the level selection and the play scene each set it
  // to 1 in their own Start.
  world().SetTimeScale(1);
}

void GamePlay::ButtonClick_Levels() {
  Show(popLoading, true);
  world().scenes().LoadScene(scenes::classic::kLevelSelection);
}

void GamePlay::ButtonClick_Restart() {
  Show(popLoading, true);
  world().scenes().LoadScene(scenes::classic::kGameplay);
}

void GamePlay::ButtonClick_NextLevel() {
  Show(popLoading, true);
  // After a galaxy's last level there is no next one to play: the level selection comes instead.
  if (LevelSelection::selectlevel >= CommonFunctions::totalLevels - 1) {
    world().scenes().LoadScene(scenes::classic::kLevelSelection);
    return;
  }
  // The static number survives the scene change, so the reloaded scene's Start shows the next
  // level: 3 becomes 4.
  ++LevelSelection::selectlevel;
  world().scenes().LoadScene(scenes::classic::kGameplay);
}

void GamePlay::PlayButtonClickSound() {
  if (auClick) auClick->Play();
}

void GamePlay::Describe(platform::TypeBuilder<GamePlay>& t) {
  // Names the scenes the button handlers load, so a handler that loads another one needs it added
  // here.
  t.LoadsScenes({scenes::classic::kMenu, scenes::classic::kLevelSelection, scenes::classic::kGameplay});
  QUORVEL_FIELDS(t, Ships, galaxy, player, jump, moveSpeed, sensitivitySlider, clrmaterial, bg, popPlaytime, popPause,
                 popLc, popLf, popGc, popLoading, auLevelComp, auClick, auJump, aulevelfailed);
  QUORVEL_OPERATIONS(t, Jump, SetColor, UpdateSensitivity, ButtonClick_Pause, ButtonClick_PauseResume, ButtonClick_Home,
                     ButtonClick_Levels, ButtonClick_Restart, ButtonClick_NextLevel, PlayButtonClickSound, levelClear,
                     levelFail);
  // The quoted name has to match the one levelFail passes to CallLater.
  QUORVEL_OPERATION_AS(t, "levelfaildelay", levelFailAfterDelay);
}

}  // namespace game
