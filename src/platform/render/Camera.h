// The camera: where the scene is seen from. The first active, enabled camera renders. It looks
// along its transform's +Z with +Y up and +X to the right of the screen. Screen points are in
// pixels of the drawable surface as everywhere in 2D: origin top left, y growing downwards.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/render/Bounds.h"

namespace platform {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color clearColor{0.02f, 0.02f, 0.06f, 1};
  bool clearToSky = true;  // draw the scene's sky behind everything (else clearColor)
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units when orthographic
  LayerMask cullingMask = LayerMask::All();

  // The first active, enabled camera of the world, or nullptr.
  static Camera* Main(World& world);
  // The same for the current World.
  static Camera* Main();

  // Width over height of the screen it draws to.
  float Aspect() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // From the near plane through the pixel.
  Ray ScreenPointToRay(Vec2 pixel) const;
  // pixelAndDepth.z is the distance in front of the camera along its forward axis.
  Vec3 ScreenToWorldPoint(Vec3 pixelAndDepth) const;
  // x, y in pixels; z the distance in front of the camera (negative when behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec2 ScreenSize() const;

  static void Describe(TypeBuilder<Camera>& t);
};

}  // namespace platform
