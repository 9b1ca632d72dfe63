// Medals and crystals on the level grid: level j's badge shows the medal of its best run, as a
// disc in the medal's colour with the medal's initial on it, and stays hidden while the level
// has none; its crystal line shows the crystals of that best run of the level's ("2/5").
// GalaxyCrystals shows a galaxy's sum of them under the carousel's picture.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

class GalaxyCarouselController;

struct GalaxyCrystalCount {
  int collected = 0;
  int total = 0;
};

class GridMedals : public platform::Component {
 public:
  static constexpr int kLevelsPerGalaxy = 10;

  // Entry j: level j's badge, an image with a text under it.
  std::vector<platform::Handle<platform::SceneObject>> badges;
  // Bronze, silver, gold.
  std::vector<platform::Color> medalColors;
  // Entry j: level j's crystal line.
  std::vector<platform::Handle<platform::Text>> crystalTexts;
  // The crystals of every level, galaxy after galaxy (entry g * 10 + l), as the levels hold them.
  std::vector<int> crystalTotals;

  void ShowGalaxy(int galaxy);
  // The best runs' crystals of a galaxy's levels, of all its levels hold.
  GalaxyCrystalCount CrystalsOf(int galaxy) const;

  static void Describe(platform::TypeBuilder<GridMedals>& t);

 private:
  int TotalOf(int galaxy, int level) const;
};

class GalaxyCrystals : public platform::Component {
 public:
  platform::Handle<GalaxyCarouselController> carousel;
  platform::Handle<GridMedals> gridMedals;
  platform::Handle<platform::Text> totalText;

  void Update() override;

  static void Describe(platform::TypeBuilder<GalaxyCrystals>& t);

 private:
  int shown_ = -1;
};

}  // namespace game
