// The colour variants of one ship: a material per variant and its swatch colour.
#pragma once

#include <vector>
#include "platform/core/Registry.h"

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace game {

struct ShipColorData {
  std::vector<platform::MaterialRef> colorMaterials;
  std::vector<platform::Color> previewColors;

  static void Describe(platform::TypeBuilder<ShipColorData>& t) { QUORVEL_FIELDS(t, colorMaterials, previewColors); }
};

}  // namespace game
