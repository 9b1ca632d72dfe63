// Small medals on the level grid: level j's badge shows the medal of its best run, as a disc in
// the medal's colour with the medal's initial on it, and stays hidden while the level has none.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

class GridMedals : public platform::Component {
 public:
  // Entry j: level j's badge, an image with a text under it.
  std::vector<platform::Handle<platform::SceneObject>> badges;
  // Bronze, silver, gold.
  std::vector<platform::Color> medalColors;

  void ShowGalaxy(int galaxy);

  static void Describe(platform::TypeBuilder<GridMedals>& t);
};

}  // namespace game
