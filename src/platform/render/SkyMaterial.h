// The procedural space sky: a colour gradient from below to above the horizon, two nebula tints
// in soft noise, and stars. Properties are also reachable by name so game code can animate
// them: "_Rotation" (degrees about the vertical axis), "_StarDensity", "_NebulaStrength",
// "_Exposure"; colours "_TopColor", "_HorizonColor", "_BottomColor", "_NebulaColor",
// "_NebulaColor2", "_StarColor". Other names are kept and read back as given.
#pragma once

#include <map>
#include <string>

#include "platform/core/Math.h"

namespace platform {

template <typename Owner>
class TypeBuilder;

struct SkyMaterial {
  Color topColor{0.02f, 0.02f, 0.08f, 1};
  Color horizonColor{0.10f, 0.06f, 0.22f, 1};
  Color bottomColor{0.01f, 0.01f, 0.03f, 1};
  Color nebulaColor{0.45f, 0.12f, 0.55f, 1};
  Color nebulaColor2{0.08f, 0.30f, 0.55f, 1};
  Color starColor{1, 0.95f, 0.9f, 1};
  float rotation = 0;        // degrees about +Y
  float starDensity = 0.5f;  // 0 none .. 1 crowded
  float nebulaStrength = 0.8f;
  float exposure = 1;

  void SetFloat(const std::string& name, float value);
  // 0 for a name never set.
  float GetFloat(const std::string& name) const;
  void SetColor(const std::string& name, Color value);
  Color GetColor(const std::string& name) const;

  // The sky's colour seen along a world direction, stars left out (the shader draws the same).
  Color Sample(Vec3 direction) const;

  static void Describe(TypeBuilder<SkyMaterial>& t);
 private:
  // The named field a material property stands for, or nullptr for one kept in the maps below.
  float* NamedFloat(const std::string& name);
  Color* NamedColor(const std::string& name);
  std::map<std::string, float> otherFloats_;
  std::map<std::string, Color> otherColors_;
};

}  // namespace platform
