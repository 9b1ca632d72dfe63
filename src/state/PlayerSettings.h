// The player's own choices from the settings panel: music, sound effects, tilt calibration,
// smoothed edges, the 3D scene's resolution and language; and the edition they last chose from a menu. Kept in
// "options.json" beside the preference store, apart from the game's preference keys; tilt sensitivity stays under its
// preference key.
#pragma once

#include <string>

#include "platform/core/Service.h"
#include "platform/prefs/JsonRecordFile.h"

namespace platform {
class World;
}

namespace game {

class PlayerSettings : public platform::Service {
 public:
  explicit PlayerSettings(std::string path) : record_(std::move(path)) {}
  // The World's settings, opened beside its preference store on first use (in memory only when
  // the store has no file).
  static PlayerSettings& Of(platform::World& world);

  bool MusicOn() const { return Bool("music", true); }
  void SetMusicOn(bool on) { record_.Set("music", on); }
  bool EffectsOn() const { return Bool("effects", true); }
  void SetEffectsOn(bool on) { record_.Set("effects", on); }

  // Off by default. On, sideways tilt counts from the device's resting tilt the player set.
  bool TiltCalibrated() const { return Bool("tiltCalibrated", false); }
  float NeutralTiltX() const;
  void CalibrateTilt(float neutralX);
  void ClearTiltCalibration() { record_.Set("tiltCalibrated", false); }

  // The player's choice, else the "display.antiAliasing" setting.
  bool AntiAliasing() const;
  void SetAntiAliasing(bool on) { record_.Set("antiAliasing", on); }

  // The share of the window's width and height the 3D scene is drawn at (slow devices draw it
  // smaller): the player's choice, else the "display.renderScale" setting; within 0.25..1.
  float RenderScale() const;
  void SetRenderScale(float scale) { record_.Set("renderScale", scale); }

  // A language code of the string table, or "" to follow the system's preferred languages.
  std::string Language() const;
  void SetLanguage(const std::string& code) { record_.Set("language", code); }

  // "current" or "classic" as the player last chose from a menu, or "" when they never did.
  std::string Edition() const;
  void SetEdition(const std::string& edition) { record_.Set("edition", edition); }

  // Puts the language, graphics and resolution choices into effect (the sound players read theirs).
  void Apply(platform::World& world) const;

 private:
  bool Bool(const char* key, bool fallback) const;
  std::string String(const char* key) const;
  platform::JsonRecordFile record_;
};

}  // namespace game
