// The menus' record of one galaxy: its name, its picture in the carousel and the sky shown behind
// the menus once it is chosen. Listed in galaxy-index order, apart from the play scene's list.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Registry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyMaterial.h"
#include "platform/ui/Sprite.h"

namespace game {

struct GalaxyData {
  std::string galaxyName;
  platform::SpriteRef galaxySprite;
  std::optional<platform::SkyMaterial> skyboxMaterial;  // none: the menus keep their own sky

  static void Describe(platform::TypeBuilder<GalaxyData>& t) {
    QUORVEL_FIELDS(t, galaxyName, galaxySprite, skyboxMaterial);
  }
};

// Puts the galaxy's sky behind the menus and lights them from it; a galaxy without a sky of its
// own leaves the sky as it is.
inline void ShowGalaxySky(const GalaxyData& galaxy) {
  if (!galaxy.skyboxMaterial) return;
  platform::RenderSettings& looks = platform::RenderSettings::Current();
  looks.sky = *galaxy.skyboxMaterial;
  looks.skyEnabled = true;
  looks.RefreshEnvironmentLighting();
}

}  // namespace game
