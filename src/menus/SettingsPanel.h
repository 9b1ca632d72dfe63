// The settings panel of the main menu and of the pause panel: music and sound effects on or
// off, tilt sensitivity, tilt calibration, smoothed edges, the 3D scene's resolution and language. Each choice takes
// effect at once and is kept in the player's settings (the sensitivity under its preference key).
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class SettingsPanel : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> panel;
  platform::Handle<platform::Slider> sensitivitySlider;
  // The labels that show each choice's state in words.
  platform::Handle<platform::Text> musicValue;
  platform::Handle<platform::Text> effectsValue;
  platform::Handle<platform::Text> calibrationValue;
  platform::Handle<platform::Text> graphicsValue;
  platform::Handle<platform::Text> resolutionValue;
  platform::Handle<platform::Text> languageValue;
  platform::ClipRef buttonClick;
  // A switch's button and word in each state, so On and Off differ at a glance.
  platform::Color onColor{0.165f, 0.796f, 0.416f, 1};
  platform::Color offColor{0.165f, 0.2f, 0.345f, 1};
  platform::Color onTextColor{1, 1, 1, 1};
  platform::Color offTextColor{0.722f, 0.753f, 0.91f, 1};

  void Start() override;

  void Open();
  void Close();
  void ToggleMusic();
  void ToggleEffects();
  // Off: the tilt the device reads now becomes level. On: back to steering by the plain tilt.
  void ToggleCalibration();
  void ToggleGraphics();
  // Full, three quarters and half of the window's width and height, in turn.
  void NextResolution();
  // System's choice, then each language of the string table in turn.
  void NextLanguage();
  void UpdateSensitivity();

  static void Describe(platform::TypeBuilder<SettingsPanel>& t);
 private:
  void Click();
  void Refresh();
  void ShowSwitch(platform::Handle<platform::Text>& label, bool on);
};

}  // namespace game
