/*
 * Shows the player's settings as words and colours and changes them one click at a time. Each
 * toggle or next-choice method reads the current value from PlayerSettings, stores the new one,
 * puts it into effect where that takes a further call, and ends in Refresh, which redraws the
 * labels from what is stored. The panel keeps no copy of a setting, so the same component works in
 * the main menu and over a paused game. Tilt sensitivity goes its own way, through a preference
 * key and the slider.
 */
#include "menus/SettingsPanel.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/UiImage.h"
#include "play/PauseMenu.h"
#include "play/PlayerMovement.h"
#include "state/MusicManager.h"
#include "state/PlayerSettings.h"
#include "state/PrefKeys.h"

namespace game {
namespace {
// The 3D scene's resolutions the panel offers, largest first, with their words.
struct Resolution {
  // Applies to width and height alike, so 0.5 draws a quarter of the pixels.
  float scale;
  const char* textKey;
};
// Must stay in falling order: ResolutionAt returns the first entry that the scale reaches.
constexpr Resolution kResolutions[] = {
    {1.0f, "settings.resolutionFull"}, {0.75f, "settings.resolutionHigh"}, {0.5f, "settings.resolutionHalf"}};

// The offered resolution at or next below `scale` (a setting may hold any value in between).
size_t ResolutionAt(float scale) {
  for (size_t i = 0; i < std::size(kResolutions); ++i) {
    // The 0.01 of slack absorbs rounding, so 0.745 still counts as 0.75, while 0.6 falls through
    // to 0.5.
    if (scale >= kResolutions[i].scale - 0.01f) return i;
  }
  // A scale below the smallest entry, such as 0.3, is shown as the smallest.
  return std::size(kResolutions) - 1;
}
}  // namespace

void SettingsPanel::ShowSwitch(platform::Handle<platform::Text>& label, bool on) {
  if (!label) return;
  label->SetTextKey(on ? "settings.on" : "settings.off");
  label->color = on ? onTextColor : offTextColor;
  // The word sits on the button that changes it: the button takes the state's colour too.
  if (platform::SceneObject* button = label->object().Parent()) {
    if (auto* image = button->GetComponent<platform::UiImage>()) image->color = on ? onColor : offColor;
  }
}

void SettingsPanel::Start() {
  if (panel) panel->SetActive(false);
}

void SettingsPanel::Click() {
  if (MusicManager* music = MusicManager::Instance(world()).Get()) music->PlaySFX(buttonClick);
}

void SettingsPanel::Open() {
  Click();
  if (sensitivitySlider) {
    // Set without notifying, since filling in the stored value is not a choice by the player.
    sensitivitySlider->SetValueWithoutNotify(platform::Prefs(world()).GetFloat(keys::kGyroSensitivity, 1.0f));
  }
  // The labels are brought up to date before the panel appears.
  Refresh();
  if (panel) panel->SetActive(true);
}

void SettingsPanel::Close() {
  Click();
  if (panel) panel->SetActive(false);
  // The pause panel's own slider shows what was chosen here.
  if (auto* pause = world().FindFirstActive<PauseMenu>(); pause && pause->sensitivitySlider) {
    pause->sensitivitySlider->SetValueWithoutNotify(platform::Prefs(world()).GetFloat(keys::kGyroSensitivity, 1.0f));
  }
}

void SettingsPanel::Refresh() {
  const PlayerSettings& settings = PlayerSettings::Of(world());
  ShowSwitch(musicValue, settings.MusicOn());
  ShowSwitch(effectsValue, settings.EffectsOn());
  ShowSwitch(calibrationValue, settings.TiltCalibrated());
  ShowSwitch(graphicsValue, settings.AntiAliasing());
  if (resolutionValue) resolutionValue->SetTextKey(kResolutions[ResolutionAt(settings.RenderScale())].textKey);
  if (languageValue) {
    const std::string code = settings.Language();
    languageValue->SetTextKey(code.empty() ? "settings.system" : "language." + code);
  }
}

void SettingsPanel::ToggleMusic() {
  auto& settings = PlayerSettings::Of(world());
  settings.SetMusicOn(!settings.MusicOn());
  // The music manager has to be told, as storing the setting does not by itself reach music
  // already playing.
  if (MusicManager* music = MusicManager::Instance(world()).Get()) music->ApplySoundSettings();
  Click();
  Refresh();
}

void SettingsPanel::ToggleEffects() {
  auto& settings = PlayerSettings::Of(world());
  settings.SetEffectsOn(!settings.EffectsOn());
  Click();
  Refresh();
}

void SettingsPanel::ToggleCalibration() {
  Click();
  auto& settings = PlayerSettings::Of(world());
  if (settings.TiltCalibrated())
    settings.ClearTiltCalibration();
  else
    settings.CalibrateTilt(platform::Input::Of(world()).Acceleration().x);
  // A ship already flying steers by the new choice at once.
  if (auto* movement = world().FindFirstActive<PlayerMovement>()) {
    // The movement component holds its own copies of these two values, so both are passed on
    // together.
    movement->tiltCalibrated = settings.TiltCalibrated();
    movement->neutralTiltX = settings.NeutralTiltX();
  }
  Refresh();
}

void SettingsPanel::ToggleGraphics() {
  Click();
  auto& settings = PlayerSettings::Of(world());
  settings.SetAntiAliasing(!settings.AntiAliasing());
  settings.Apply(world());
  Refresh();
}

void SettingsPanel::NextResolution() {
  Click();
  auto& settings = PlayerSettings::Of(world());
  // Steps down the list and wraps round: 1.0 goes to 0.75, and 0.5 at index 2 gives 3 % 3 = 0,
  // back to 1.0.
  settings.SetRenderScale(kResolutions[(ResolutionAt(settings.RenderScale()) + 1) % std::size(kResolutions)].scale);
  settings.Apply(world());
  Refresh();
}

void SettingsPanel::NextLanguage() {
  Click();
  auto& settings = PlayerSettings::Of(world());
  std::vector<std::string> choices = {""};
  if (auto* strings = platform::Strings(world())) {
    for (const std::string& code : strings->Languages()) choices.push_back(code);
  }
  auto at = std::find(choices.begin(), choices.end(), settings.Language());
  // A stored code that the table no longer lists goes back to entry 0, the system's choice. With
  // two languages there are three entries, so the last, index 2, also wraps to 0. Without a string
  // table entry 0 is the only choice.
  size_t next = at == choices.end() ? 0 : (static_cast<size_t>(at - choices.begin()) + 1) % choices.size();
  settings.SetLanguage(choices[next]);
  settings.Apply(world());
  Refresh();
}

void SettingsPanel::UpdateSensitivity() {
  if (!sensitivitySlider) return;
  ApplyTiltSensitivity(world(), sensitivitySlider->Value());
}

void SettingsPanel::Describe(platform::TypeBuilder<SettingsPanel>& t) {
  QUORVEL_FIELDS(t, panel, sensitivitySlider, musicValue, effectsValue, calibrationValue, graphicsValue,
                 resolutionValue, languageValue, buttonClick, onColor, offColor, onTextColor, offTextColor);
  QUORVEL_OPERATIONS(t, Open, Close, ToggleMusic, ToggleEffects, ToggleCalibration, ToggleGraphics, NextResolution,
                     NextLanguage, UpdateSensitivity);
}

}  // namespace game
