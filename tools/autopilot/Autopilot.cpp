#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/ColliderShapes.h"
#include "play/PlayerMovement.h"
#include "play/obstacles/OscillatePosition.h"

namespace game {

using platform::Vec3;

namespace {

constexpr float kShipHalfWidth = 0.45f;
constexpr float kShipHalfLength = 0.5f;
constexpr float kJumpSpeed = 8.0f;
constexpr float kGravity = 20.0f;

// World-space box around a box collider (platforms are not rotated much; the box bounds any turn).
Autopilot::Box BoundsOf(platform::BoxCollider& c) {
  platform::Transform& t = c.transform();
  Vec3 half = c.size * t.LossyScale() * 0.5f;
  Vec3 centre = t.Position() + t.Rotation() * (c.center * t.LossyScale());
  glm::mat3 r = glm::mat3_cast(t.Rotation());
  Vec3 extent(0);
  for (int i = 0; i < 3; ++i) extent += glm::abs(r[i]) * half[i];
  return {centre - extent, centre + extent};
}

// Seconds from take-off until the falling ship passes `height` above its take-off floor.
float AirtimeTo(float height) {
  float disc = kJumpSpeed * kJumpSpeed - 2 * kGravity * height;
  if (disc < 0) return -1;
  return (kJumpSpeed + std::sqrt(disc)) / kGravity;
}
// Seconds until a rising ship is `height` above its take-off floor.
float RiseTime(float height) {
  float disc = kJumpSpeed * kJumpSpeed - 2 * kGravity * height;
  if (disc < 0) return -1;
  return (kJumpSpeed - std::sqrt(disc)) / kGravity;
}

bool Under(const Autopilot::Box& b, Vec3 p, float marginX, float marginZ) {
  return p.x >= b.min.x - marginX && p.x <= b.max.x + marginX && p.z >= b.min.z - marginZ && p.z <= b.max.z + marginZ;
}

}  // namespace

Autopilot::Decision Autopilot::Decide(const std::vector<Box>& floors, const std::vector<Box>& walls, Vec3 ship,
                                      float speed, bool grounded) {
  Decision d;
  if (speed <= 0) return d;
  // The floor under the ship: the highest top not above its belly.
  const Box* current = nullptr;
  for (const Box& b : floors) {
    // The ship's own width still rests on a floor its centre has slid off.
    if (Under(b, ship, kShipHalfWidth, 0.05f) && b.max.y <= ship.y + 0.35f && (!current || b.max.y > current->max.y)) {
      current = &b;
    }
  }
  // The next floor ahead: the nearest one starting beyond the current floor's end, or beyond the ship.
  float from = current ? current->max.z - 0.01f : ship.z;
  const Box* next = nullptr;
  for (const Box& b : floors) {
    if (&b == current || b.min.z < from || b.max.z <= ship.z) continue;
    if (!next || b.min.z < next->min.z - 0.01f ||
        (std::abs(b.min.z - next->min.z) <= 0.01f && std::abs(b.min.x + b.max.x - 2 * ship.x) <
                                                          std::abs(next->min.x + next->max.x - 2 * ship.x))) {
      next = &b;
    }
  }

  float target = ship.x;
  if (current) {
    float lo = current->min.x + kShipHalfWidth + 0.1f, hi = current->max.x - kShipHalfWidth - 0.1f;
    if (lo > hi) lo = hi = (current->min.x + current->max.x) / 2;
    float toEdge = current->max.z - ship.z;
    float nextCentre = next ? (next->min.x + next->max.x) / 2 : (lo + hi) / 2;
    // Line up with the next floor in good time, staying on this one.
    target = toEdge < 2.5f * speed ? std::clamp(nextCentre, lo, hi) : std::clamp((lo + hi) / 2, lo, hi);
    // The first wall ahead, on this floor or a later one: head early for the free lane beside it
    // that is nearer, as far as this floor allows.
    const float lookAhead = 3.0f * speed + 2.0f;
    const Box* wall = nullptr;
    for (const Box& w : walls) {
      if (w.max.z < ship.z - kShipHalfLength - 0.2f || w.min.z > ship.z + lookAhead) continue;
      if (!wall || w.min.z < wall->min.z) wall = &w;
    }
    if (wall) {
      Vec3 middle = (wall->min + wall->max) * 0.5f;
      const Box* floor = nullptr;
      for (const Box& b : floors) {
        if (Under(b, middle, 0.0f, 0.0f)) floor = &b;
      }
      if (floor) {
        float clearance = kShipHalfWidth + 0.2f;
        float fl = floor->min.x + kShipHalfWidth + 0.1f, fh = floor->max.x - kShipHalfWidth - 0.1f;
        float options[2][2] = {{fl, wall->min.x - clearance}, {wall->max.x + clearance, fh}};
        float best = target, bestCost = 1e9f;
        for (auto& o : options) {
          if (o[1] < o[0]) continue;
          float pick = std::clamp(ship.x, o[0] + std::min(0.15f, (o[1] - o[0]) / 2), o[1] - std::min(0.15f, (o[1] - o[0]) / 2));
          float cost = std::abs(pick - ship.x);
          if (cost < bestCost) {
            bestCost = cost;
            best = pick;
          }
        }
        target = best;
      }
    }
    target = std::clamp(target, lo, hi);
  } else if (next) {
    target = (next->min.x + next->max.x) / 2;
  }
  d.axis = std::clamp((target - ship.x) * 3.0f, -1.0f, 1.0f);

  if (grounded && current && next) {
    float gap = next->min.z - current->max.z;
    float rise = next->max.y - current->max.y;
    if (gap > 0.05f || rise > 0.05f) {
      // Take off as late as the floor allows, but early enough to clear a step's face.
      float takeOff = current->max.z - 0.2f;
      if (rise > 0.05f) {
        float up = RiseTime(rise + 0.1f);
        if (up > 0) takeOff = std::min(takeOff, next->min.z - kShipHalfLength - speed * up - 0.15f);
      }
      // Never so early that the ship comes down before the next floor.
      float land = AirtimeTo(std::max(rise, 0.0f));
      if (land > 0) takeOff = std::max(takeOff, next->min.z + 0.2f - speed * land);
      d.jump = ship.z >= takeOff - speed * 0.01f;
    }
  }
  return d;
}

void Autopilot::BeginFrame(platform::World& world) {
  platform::Input* input = world.GetService<platform::Input>();
  if (!input) return;
  if (jumpHeld_) {
    input->InjectKey(platform::Key::Space, false);
    jumpHeld_ = false;
  }
  PlayerMovement* movement = world.FindFirstActive<PlayerMovement>();
  if (!movement || !movement->player) {
    input->ClearAxisOverride("Horizontal");
    return;
  }
  std::vector<Box> floors, walls;
  for (platform::BoxCollider* c : world.FindAllActive<platform::BoxCollider>()) {
    if (!c->enabled() || c->isTrigger) continue;
    int layer = c->object().Layer();
    if (movement->floorLayer.Contains(layer) && c->object().CompareTag("floor")) floors.push_back(BoundsOf(*c));
    if (!movement->wallLayer.Contains(layer)) continue;
    Box wall = BoundsOf(*c);
    // A sliding wall counts as all the room it sweeps: the autopilot keeps out of its way.
    if (auto* slide = c->object().GetComponent<OscillatePosition>(); slide && glm::length(slide->moveAxis) > 1e-5f) {
      Vec3 rest = slide->HasStarted() ? slide->startPosition : c->transform().Position();
      Vec3 offset = c->transform().Position() - rest;
      Vec3 reach = glm::normalize(slide->moveAxis) * slide->moveDistance;
      Box swept = wall;
      for (Vec3 end : {-offset, reach - offset}) {
        swept.min = glm::min(swept.min, wall.min + end);
        swept.max = glm::max(swept.max, wall.max + end);
      }
      wall = swept;
    }
    walls.push_back(wall);
  }
  Decision d = Decide(floors, walls, movement->player->transform().Position(), movement->moveSpeed, movement->grounded);
  input->SetAxisOverride("Horizontal", d.axis);
  if (d.jump) {
    input->InjectKey(platform::Key::Space, true);
    jumpHeld_ = true;
  }
}

}  // namespace game
