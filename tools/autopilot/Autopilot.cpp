/*
 * Flies the ship by feeding the world's Input a horizontal axis and presses of Space, so the
 * game's own controller does the moving. Each BeginFrame reads the active controller into a
 * Flight, surveys nearby floors and obstacles into a Level, and has a Planner choose a plan, of
 * which only the first control is applied before it is all worked out again on the next call. The
 * last plan, a committed jump and the held key carry over between calls and are counted in frames,
 * so BeginFrame must run once per frame.
 */
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "classic/GamePlay.h"
#include "classic/PlaneMove.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "play/PlayerMovement.h"
#include "play/obstacles/PredictableMotion.h"

namespace game {

using autopilot::Box;
using autopilot::Solid;
using platform::Vec3;

namespace {

// The collider as an oriented box in world space. The absolute value keeps half sizes positive
// under a mirroring scale: size 2 at scale -3 gives a half size of 3.
Solid SolidOf(platform::BoxCollider& c) {
  platform::Transform& t = c.transform();
  Vec3 scale = t.LossyScale();
  return {t.Position() + t.Rotation() * (c.center * scale), glm::abs(c.size * scale) * 0.5f, t.Rotation()};
}

Box BoundsOf(const Solid& s) {
  glm::mat3 r = glm::mat3_cast(s.rotation);
  Vec3 extent(0);
  for (int i = 0; i < 3; ++i) extent += glm::abs(r[i]) * s.half[i];
  return {s.centre - extent, s.centre + extent};
}

}  // namespace

// The ship may come out null here; the overload taking a world checks the player first.
Flight Autopilot::FlightOf(const PlayerMovement& movement) {
  Flight f;
  f.ship = movement.player.Get();
  f.controller = &movement;
  f.forwardSpeed = f.sideSpeed = movement.moveSpeed;
  f.jumpSpeed = movement.jump;
  f.grounded = movement.grounded;
  f.probeLength = movement.rayLength;
  if (f.ship && movement.childPlayerObject) {
    f.probeHeight = movement.childPlayerObject->transform().Position().y - f.ship->transform().Position().y;
  }
  // The masks are copied into the predicates, so these do not refer back to the controller. A
  // floor needs both layer and tag, a wall only the layer.
  const platform::LayerMask floors = movement.floorLayer, walls = movement.wallLayer;
  f.isFloor = [floors](const platform::SceneObject& o) { return floors.Contains(o.Layer()) && o.CompareTag("floor"); };
  f.isWall = [walls](const platform::SceneObject& o) { return walls.Contains(o.Layer()); };
  return f;
}

// An active PlayerMovement decides alone: without a player the answer is nullopt, and the classic
// controller is not tried.
std::optional<Flight> Autopilot::FlightOf(platform::World& world) {
  if (const PlayerMovement* movement = world.FindFirstActive<PlayerMovement>()) {
    if (!movement->player) return std::nullopt;
    return FlightOf(*movement);
  }
  // The classic scene: the controller steers and jumps the ship, which flies on by itself.
  const GamePlay* play = world.FindFirstActive<GamePlay>();
  platform::SceneObject* ship = play ? play->player.Get() : nullptr;
  if (!ship || !ship->ActiveInHierarchy()) return std::nullopt;
  const PlaneMove* plane = ship->GetComponent<PlaneMove>();
  if (!plane || !plane->IsActiveAndEnabled()) return std::nullopt;
  Flight f;
  f.ship = ship;
  f.controller = play;
  f.forwardSpeed = plane->movespeed;
  f.sideSpeed = play->moveSpeed;
  f.jumpSpeed = play->jump;
  f.grounded = GamePlay::grounded;
  // Grounded by touch: a ray from just above the ship's underside that reaches just below it.
  if (auto* box = ship->GetComponent<platform::BoxCollider>()) {
    f.probeHeight = box->center.y - box->size.y * 0.5f * ship->transform().LossyScale().y + 0.06f;
  }
  // Twice the 0.06 lift above, so the ray ends as far below the underside as it starts above it.
  f.probeLength = 0.12f;
  f.isFloor = [](const platform::SceneObject& o) { return o.CompareTag("floor"); };
  f.isWall = [](const platform::SceneObject& o) { return o.CompareTag("wall"); };
  return f;
}

// Gathers the ship's present state for the planner. A missing body, physics service or box leaves
// the matching fields at their defaults.
autopilot::Ship Autopilot::ShipOf(platform::World& world, const Flight& flight) {
  autopilot::Ship ship;
  platform::SceneObject& player = *flight.ship;
  ship.position = player.transform().Position();
  ship.speed = flight.forwardSpeed;
  ship.sideSpeed = flight.sideSpeed;
  ship.grounded = flight.grounded;
  ship.jumpSpeed = flight.jumpSpeed;
  ship.probeLength = flight.probeLength;
  ship.probeHeight = flight.probeHeight;
  if (auto* body = player.GetComponent<platform::RigidBody>()) ship.verticalSpeed = body->Velocity().y;
  // The sign is turned so that a downward pull is positive: a gravity of -9.81 in y becomes 9.81.
  if (auto* physics = world.GetService<platform::PhysicsWorld>()) ship.gravity = -physics->Gravity().y;
  if (auto* box = player.GetComponent<platform::BoxCollider>()) {
    Solid s = SolidOf(*box);
    ship.boxCentre = s.centre - ship.position;
    ship.boxHalf = s.half;
  }
  return ship;
}

const std::vector<platform::Handle<platform::BoxCollider>>& Autopilot::Colliders(platform::World& world,
                                                                                 const Flight& flight) {
  // Searching the whole world is repeated only when the controller or the set of components has
  // changed. Whether a collider is enabled, and where it is, must therefore be read afresh by the
  // caller.
  if (surveyedFor_.Get() != flight.controller || surveyedComponents_ != world.ComponentsVersion()) {
    surveyedFor_ = flight.controller;
    surveyedComponents_ = world.ComponentsVersion();
    colliders_.clear();
    for (platform::BoxCollider* c : world.FindAll<platform::BoxCollider>()) colliders_.emplace_back(c);
  }
  return colliders_;
}

autopilot::Level Autopilot::Survey(platform::World& world, const Flight& flight, float dt, int frames) {
  autopilot::Level level;
  const float shipZ = flight.ship->transform().Position().z;
  // At speed 10 with dt 0.02 and 100 frames the ship covers 20 units, so the window runs from 4
  // behind it to 28 ahead.
  const float nearZ = shipZ - 4, farZ = shipZ + flight.forwardSpeed * dt * frames + 8;
  std::unordered_map<const PredictableMotion*, std::vector<Pose>> forecasts;
  for (const auto& handle : Colliders(world, flight)) {
    platform::BoxCollider* c = handle.Get();
    if (!c || !c->IsActiveAndEnabled() || c->isTrigger) continue;
    // Floor is tested first, so an object that passes both tests counts as floor only.
    const bool floor = flight.isFloor(c->object());
    if (!floor && !flight.isWall(c->object())) continue;
    Solid now = SolidOf(*c);
    Box bounds = BoundsOf(now);
    // Only what the plans can reach: the floor behind the ship, and what lies within the horizon.
    if (bounds.max.z < nearZ || bounds.min.z > farZ) continue;
    if (floor) {
      level.floors.push_back(bounds);
      continue;
    }

    autopilot::Obstacle obstacle;
    const auto* mover = c->object().GetComponentInParent<PredictableMotion>();
    if (!mover) {
      // A path of a single solid stands for an obstacle that stays put; a mover's path has one
      // entry per frame.
      obstacle.path = {now};
    } else {
      // Colliders under the same mover share one forecast. The vector must be sized before the
      // call, since Forecast fills the entries it is given.
      auto [it, fresh] = forecasts.try_emplace(mover);
      if (fresh) {
        it->second.resize(frames);
        mover->Forecast(dt, it->second);
      }
      // The collider rides on its mover: the same offset in the mover's frame at every moment.
      const platform::Transform& m = mover->transform();
      const platform::Quat toMover = glm::inverse(m.Rotation());
      // For an unturned mover at (0, 0, 10) and a collider at (1, 0, 10) the offset is (1, 0, 0);
      // a forecast pose turned 90 degrees about z then places the collider one unit above the
      // mover.
      const Vec3 offset = toMover * (now.centre - m.Position());
      const platform::Quat turn = toMover * now.rotation;
      for (const Pose& pose : it->second) {
        obstacle.path.push_back({pose.position + pose.rotation * offset, now.half, pose.rotation * turn});
      }
    }
    // The reach encloses the solid at every step of the path. Starting from the first entry relies
    // on the path not being empty, which BeginFrame ensures by asking for at least 10 frames.
    obstacle.reach = BoundsOf(obstacle.path.front());
    for (const Solid& s : obstacle.path) {
      Box b = BoundsOf(s);
      obstacle.reach.min = glm::min(obstacle.reach.min, b.min);
      obstacle.reach.max = glm::max(obstacle.reach.max, b.max);
    }
    level.obstacles.push_back(std::move(obstacle));
  }
  return level;
}

void Autopilot::BeginFrame(platform::World& world) {
  platform::Input* input = world.GetService<platform::Input>();
  if (!input) return;
  // Remembered before the release below clears it, because the planner is told whether Space was
  // down. Releasing on the next call makes every jump a fresh press.
  const bool jumpPressed = jumpHeld_;
  if (jumpHeld_) {
    input->InjectKey(platform::Key::Space, false);
    jumpHeld_ = false;
  }
  // `jumpAt` counts frames from now, so it drops by one per call: 2, 1, 0, and past 0 the
  // commitment is dropped.
  if (committedJump_ && --committedJump_->jumpAt < 0) committedJump_.reset();
  if (LeaveTutorial(world, *input)) return;
  const std::optional<Flight> flight = FlightOf(world);
  const float dt = world.DeltaTime();
  // Written as !(dt > 0) to stop on NaN as well as zero, before the division below. Clearing the
  // override keeps the last steering from sticking while nothing flies.
  if (!flight || !(dt > 0) || flight->forwardSpeed <= 0) {
    input->ClearAxisOverride("Horizontal");
    return;
  }
  // A quotient of 350 is cut to 200 and one of 4 raised to 10, which bounds the work at very short
  // steps and keeps some foresight at long ones.
  const int frames = std::clamp(static_cast<int>(kHorizonSeconds / dt), 10, 200);
  autopilot::Level level = Survey(world, *flight, dt, frames);
  autopilot::Ship ship = ShipOf(world, *flight);
  ship.jumpPressed = jumpPressed;
  autopilot::Planner planner(level, dt, frames);

  // The previous plan and any committed jump go in as well. The pointer refers to the stored
  // commitment, which is replaced only after Choose has returned.
  plan_ = planner.Choose(ship, plan_, committedJump_ ? &*committedJump_ : nullptr);
  if (plan_.jumpAt >= 0) {
    committedJump_ = plan_;
  } else {
    committedJump_.reset();
  }
  autopilot::Control control = planner.First(ship, plan_);
  AnswerPrompt(world, ship, control);
  input->SetAxisOverride("Horizontal", control.axis);
  if (control.jump) {
    input->InjectKey(platform::Key::Space, true);
    jumpHeld_ = true;
  }
}

}  // namespace game
