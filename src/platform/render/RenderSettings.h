// Scene-wide looks: ambient light, distance fog, the sky and the glow of emissive surfaces.
// One set is current at a time; a scene's SceneLighting component makes its own current
// when it is enabled, and a scene unload puts the defaults back.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/render/SkyMaterial.h"

namespace platform {

struct RenderSettings {
  Color ambientColor{0.18f, 0.16f, 0.26f, 1};
  float ambientIntensity = 1;
  bool fog = false;
  std::string fogMode = "linear";  // "linear" (fogStart..fogEnd), "exp" or "exp2" (fogDensity)
  Color fogColor{0.08f, 0.05f, 0.16f, 1};
  float fogStart = 30;
  float fogEnd = 150;
  float fogDensity = 0.015f;
  bool fogTowardsSky = false;  // fog takes the colour of the sky behind each surface, not fogColor
  bool skyEnabled = true;
  SkyMaterial sky;
  float bloomIntensity = 1;  // 0 turns the glow pass off
  float bloomRadius = 1;     // spread of the glow, about 1..3

  static RenderSettings& Current();
  static void Reset();
  // Sets the ambient colour from the sky as it now is (colours, rotation): the part of the sky
  // above and ahead of the player, where the game looks, weighs most.
  void RefreshEnvironmentLighting();
  // How much of a surface's colour is left after fog at this distance (1: no fog).
  float FogFactor(float distance) const;

  static void Describe(TypeBuilder<RenderSettings>& t);
};

// Put in a scene to give it its looks; they become current when it is enabled.
class SceneLighting : public Component, public RenderSettings {
 public:
  bool ambientFromSky = false;  // compute the ambient colour from the sky on enable
  void OnEnable() override;

  static void Describe(TypeBuilder<SceneLighting>& t);
};

}  // namespace platform
