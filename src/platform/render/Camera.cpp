/*
 * Maps between screen pixels and world space, and builds the view and projection matrices from the
 * camera's transform and lens fields. Pixels start at the top left with y down; camera space has y
 * up and z forward. Both pixel-to-world methods go through ViewPlane, while WorldToScreenPoint
 * does the reverse arithmetic itself, so a change to one side must be matched in the other.
 * Nothing is cached: each call reads the screen size and transform again.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include "platform/core/Registry.h"

#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace platform {

Camera* Camera::Main(World& world) {
  for (Camera* c : world.FindAllActive<Camera>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

Camera* Camera::Main() { return World::HasCurrent() ? Main(World::Current()) : nullptr; }

Vec2 Camera::ScreenSize() const {
  // At least one pixel each way, so Aspect and ViewPlane never divide by zero.
  return {static_cast<float>(std::max(Screen::Width(), 1)), static_cast<float>(std::max(Screen::Height(), 1))};
}

float Camera::Aspect() const {
  Vec2 s = ScreenSize();
  return s.x / s.y;
}

Mat4 Camera::ViewMatrix() const {
  // Only position and rotation enter the pose, so the object's scale does not affect the view.
  Mat4 pose = glm::translate(Mat4(1), transform().Position()) * glm::mat4_cast(transform().Rotation());
  return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
  // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives far 0.3003.
  float n = std::max(nearClip, 1e-4f), f = std::max(farClip, n * 1.001f);
  if (orthographic) {
    // orthographicSize is half the view's height: 5 at aspect 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * Aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), Aspect(), n, f);
}

namespace {
// The pixel as a point on the plane one unit in front of the camera (perspective), or as an
// offset in world units on the view plane (orthographic).
Vec2 ViewPlane(const Camera& cam, Vec2 pixel) {
  Vec2 size = cam.ScreenSize();
  // On an 800 by 600 screen, pixel (0, 0) gives (-1, 1) and (400, 300) gives (0, 0).
  Vec2 ndc(2 * pixel.x / size.x - 1, 1 - 2 * pixel.y / size.y);
  if (cam.orthographic) return {ndc.x * cam.orthographicSize * cam.Aspect(), ndc.y * cam.orthographicSize};
  float t = std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) / 2);
  return {ndc.x * t * cam.Aspect(), ndc.y * t};
}
}  // namespace

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  Vec2 p = ViewPlane(*this, pixel);
  Quat r = transform().Rotation();
  Vec3 pos = transform().Position();
  if (orthographic) return {pos + r * Vec3(p.x, p.y, nearClip), r * kForward};
  Vec3 local(p.x, p.y, 1);
  // local has z 1, so scaling it by nearClip starts the ray at that depth, not at the camera.
  return {pos + r * (local * nearClip), glm::normalize(r * local)};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 pixelAndDepth) const {
  Vec2 p = ViewPlane(*this, Vec2(pixelAndDepth));
  // Depth along the camera's forward axis, not distance from the camera.
  float z = pixelAndDepth.z;
  Vec3 local = orthographic ? Vec3(p.x, p.y, z) : Vec3(p.x * z, p.y * z, z);
  return transform().Position() + transform().Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 local = glm::inverse(transform().Rotation()) * (world - transform().Position());
  Vec2 size = ScreenSize();
  Vec2 ndc;
  if (orthographic) {
    ndc = {local.x / (orthographicSize * Aspect()), local.y / orthographicSize};
  } else {
    float t = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
    // Avoids dividing by zero in the camera's own plane. The returned z keeps the real depth; it
    // is negative behind the camera, where the perspective pixel comes out mirrored, so callers
    // need to check its sign.
    float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    ndc = {local.x / (z * t * Aspect()), local.y / (z * t)};
  }
  return {(ndc.x + 1) * 0.5f * size.x, (1 - ndc.y) * 0.5f * size.y, local.z};
}

void Camera::Describe(TypeBuilder<Camera>& t) {
  QUORVEL_FIELDS(t, fieldOfView, nearClip, farClip, clearColor, clearToSky, orthographic, orthographicSize,
                 cullingMask);
}

}  // namespace platform
