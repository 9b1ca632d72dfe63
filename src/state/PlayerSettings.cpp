/*
 * Reads and writes the player's choices in a small JSON record, held as one service per world.
 * Each getter checks the stored type and falls back when the value is absent or of another kind,
 * so a hand-edited file cannot break a read. Applying pushes language and graphics choices to the
 * services that exist in the world.
 */
#include "state/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/app/Settings.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderService.h"
#include "platform/ui/StringTable.h"

namespace game {

PlayerSettings& PlayerSettings::Of(platform::World& world) {
  if (auto* settings = world.GetService<PlayerSettings>()) return *settings;
  const std::string store = platform::Prefs(world).Path();
  std::string path;
  // A store at "saves/prefs.db" puts the choices in "saves/options.json"; a store without a file
  // leaves the path empty.
  if (!store.empty() && store != ":memory:")
    path = (std::filesystem::path(store).parent_path() / "options.json").string();
  return *world.AddService(std::make_unique<PlayerSettings>(path));
}

bool PlayerSettings::Bool(const char* key, bool fallback) const {
  auto it = record_.Values().find(key);
  // The type is tested before the read because get would throw on a mismatched kind, such as a
  // string.
  return it != record_.Values().end() && it->is_boolean() ? it->get<bool>() : fallback;
}

float PlayerSettings::NeutralTiltX() const {
  auto it = record_.Values().find("neutralTiltX");
  if (it == record_.Values().end() || !it->is_number()) return 0;
  float x = it->get<float>();
  // A device reads at most 1 g sideways at rest; anything else was not a resting tilt.
  return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
}

void PlayerSettings::CalibrateTilt(float neutralX) {
  record_.Set("neutralTiltX", neutralX);
  // Written after the tilt itself, so the flag is not set before there is a value to go with it.
  record_.Set("tiltCalibrated", true);
}

bool PlayerSettings::AntiAliasing() const {
  return Bool("antiAliasing", platform::Settings::Get().GetBool("display.antiAliasing", true));
}

float PlayerSettings::RenderScale() const {
  auto it = record_.Values().find("renderScale");
  const double scale = it != record_.Values().end() && it->is_number()
                           ? it->get<double>()
                           : platform::Settings::Get().GetDouble("display.renderScale", 1);
  // A stored 0.1 becomes 0.25 and 2 becomes 1. The finite test comes first because clamp would let
  // NaN through.
  return std::isfinite(scale) ? std::clamp(static_cast<float>(scale), 0.25f, 1.0f) : 1.0f;
}

std::string PlayerSettings::String(const char* key) const {
  auto it = record_.Values().find(key);
  return it != record_.Values().end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string PlayerSettings::Language() const { return String("language"); }

std::string PlayerSettings::Edition() const { return String("edition"); }

void PlayerSettings::Apply(platform::World& world) const {
  if (auto* strings = platform::Strings(world)) {
    const std::string chosen = Language();
    // A stored language the table refuses is treated like no choice: the system's preferred
    // languages decide.
    if (chosen.empty() || !strings->SetLanguage(chosen)) {
      strings->SetLanguage(platform::StringTable::Choose(platform::StringTable::SystemLocales(), strings->Languages()));
    }
  }
  if (auto* renderer = world.GetService<platform::RenderService>()) {
    renderer->SetEdgeSmoothing(AntiAliasing());
    renderer->SetRenderScale(RenderScale());
  }
}

}  // namespace game
