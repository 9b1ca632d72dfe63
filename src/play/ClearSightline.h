// Keeps the view from the camera to the ship clear of scenery: a decoration (anything drawn that
// nothing can touch, above the ship's feet: rings, crystals, orbs, beacons) that comes between
// the two, or so close to the camera that it would fill the top of the picture and wash out the
// header (a ring the ship has just flown under), is not drawn until it is out of the way again.
// Floors, walls and hazards all have colliders and are never hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class ClearSightline : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> target;
  float radius = 0.45f;        // how far around the line of sight counts as in the way
  float nearClearance = 3.0f;  // and how close to the camera

  void LateUpdate() override;

  // Whether `bounds` lies within `radius` of the segment from `from` to `to`.
  static bool InTheWay(const platform::Bounds& bounds, platform::Vec3 from, platform::Vec3 to, float radius);

  static void Describe(platform::TypeBuilder<ClearSightline>& t);
 private:
  void Gather();
  struct Scenery {
    platform::Handle<platform::MeshRenderer> renderer;
    float size;  // about how far it reaches from its origin, taken when gathered (with room to breathe)
    // Its bounds in the world as last worked out, and for which mesh and pose.
    const platform::Mesh* boundsMesh = nullptr;
    uint64_t meshVersion = 0, poseVersion = 0;
    platform::Bounds bounds;
  };
  std::vector<Scenery> scenery_;
  std::vector<platform::MeshRenderer*> renderers_;  // gathered from, kept so gathering again allocates less
  std::vector<platform::Handle<platform::MeshRenderer>> hidden_;
  uint64_t gatheredAt_ = UINT64_MAX;
};

}  // namespace game
