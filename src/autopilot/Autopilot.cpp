/*
 * Turns the running scene into the planner's model and the planner's answer into injected input.
 * BeginFrame drives the chain: FlightOf finds the ship and how it moves, Survey and ShipOf build
 * the level and ship for the pilot, and AnswerPrompt may change the resulting control before it is
 * injected. Flight hides the differences between the two kinds of play scene, so the later steps
 * need not know which is running. Collider measurements and the jump key's state carry over
 * between frames; the level and its forecasts are rebuilt by each survey.
 */
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <vector>

#include "classic/GamePlay.h"
#include "classic/PlaneMove.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "play/Crystal.h"
#include "play/PlayerMovement.h"
#include "play/obstacles/PredictableMotion.h"

namespace game {

using autopilot::BoundsOf;
using autopilot::Box;
using autopilot::Solid;
using platform::Vec3;

namespace {

// The centre is scaled before it is turned, as it is given in the collider's own frame. The
// absolute value keeps half sizes positive under a mirrored scale: size 2 at scale -3 gives 3.
Solid SolidOf(platform::BoxCollider& c) {
  platform::Transform& t = c.transform();
  Vec3 scale = t.LossyScale();
  return {t.Position() + t.Rotation() * (c.Center() * scale), glm::abs(c.Size() * scale) * 0.5f, t.Rotation()};
}

}  // namespace

// Leaves the ship null when the movement has no player, so the overload taking a world tests that
// before calling this one.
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
  // Copied so that the predicates hold the masks themselves and do not depend on the movement
  // component living on.
  const platform::LayerMask floors = movement.floorLayer, walls = movement.wallLayer;
  f.isFloor = [floors](const platform::SceneObject& o) { return floors.Contains(o.Layer()) && o.CompareTag("floor"); };
  f.isWall = [walls](const platform::SceneObject& o) { return walls.Contains(o.Layer()); };
  return f;
}

std::optional<Flight> Autopilot::FlightOf(platform::World& world) {
  if (const PlayerMovement* movement = world.FindFirstActive<PlayerMovement>()) {
    // An active PlayerMovement settles which scene this is: without a player there is no flight,
    // and the classic controller is not tried.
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
    f.probeHeight = box->Center().y - box->Size().y * 0.5f * ship->transform().LossyScale().y + 0.06f;
  }
  // For a box centred at 0 with size 1 and scale 1, the underside is at -0.5: the ray starts at
  // -0.44 and ends at -0.56.
  f.probeLength = 0.12f;
  f.isFloor = [](const platform::SceneObject& o) { return o.CompareTag("floor"); };
  f.isWall = [](const platform::SceneObject& o) { return o.CompareTag("wall"); };
  return f;
}

// Needs a flight whose ship is not null. A missing body, physics world or box leaves the matching
// fields at the planner's defaults.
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
  // The planner subtracts gravity from the vertical speed, so it wants a positive number: -9.81
  // becomes 9.81.
  if (auto* physics = world.GetService<platform::PhysicsWorld>()) ship.gravity = -physics->Gravity().y;
  if (auto* box = player.GetComponent<platform::BoxCollider>()) {
    Solid s = SolidOf(*box);
    ship.boxCentre = s.centre - ship.position;
    ship.boxHalf = s.half;
  }
  return ship;
}

std::vector<Autopilot::Part>& Autopilot::Parts(platform::World& world, const Flight& flight) {
  const auto* physics = world.GetService<platform::PhysicsWorld>();
  const uint64_t membership = physics ? physics->MembershipVersion() : 0;
  // Without a physics world there is no version to compare, so the list is gathered again on every
  // call.
  if (surveyedFor_.Get() == flight.controller && physics && membership == partsMembership_) return parts_;
  surveyedFor_ = flight.controller;
  partsMembership_ = membership;
  parts_.clear();
  world.FindAllActive(found_);
  for (platform::BoxCollider* c : found_) {
    if (!c->IsActiveAndEnabled()) continue;
    const bool floor = flight.isFloor(c->object());
    if (!floor && !flight.isWall(c->object())) continue;
    Part part;
    part.collider = c;
    part.floor = floor;
    // Floors get no mover, so the survey takes them where they stand now.
    part.mover = floor ? nullptr : c->object().GetComponentInParent<PredictableMotion>();
    parts_.push_back(part);
  }
  return parts_;
}

const autopilot::Level& Autopilot::Survey(platform::World& world, const Flight& flight, float dt, int frames) {
  autopilot::Level& level = level_;
  level.Clear();
  forecasts_.clear();
  forecastPoses_.clear();
  const float shipZ = flight.ship->transform().Position().z;
  // With the ship at z 100, speed 10, dt 0.02 and 80 frames, the range runs from 96 to 124: 16
  // units of flight plus the margins.
  const float nearZ = shipZ - 4, farZ = shipZ + flight.forwardSpeed * dt * frames + 8;
  for (Part& part : Parts(world, flight)) {
    platform::BoxCollider* c = part.collider.Get();
    // The list can be older than this frame, so the handle and the enabled state are tested again
    // here.
    if (!c || !c->IsActiveAndEnabled() || c->IsTrigger()) continue;
    const uint64_t pose = c->transform().Version();
    if (!part.known || pose != part.poseVersion || c->ShapeVersion() != part.shapeVersion) {
      part.known = true;
      part.poseVersion = pose;
      part.shapeVersion = c->ShapeVersion();
      part.solid = SolidOf(*c);
      part.bounds = BoundsOf(part.solid);
    }
    const Solid& now = part.solid;
    const Box& bounds = part.bounds;
    // Only what the plans can reach: the floor behind the ship, and what lies within the horizon.
    if (bounds.max.z < nearZ || bounds.min.z > farZ) continue;
    if (part.floor) {
      level.floors.push_back(bounds);
      continue;
    }

    const size_t first = level.paths.size();
    const PredictableMotion* mover = part.mover;
    if (!mover) {
      level.AddObstacle({&now, 1});
      continue;
    }
    // Colliders on the same mover share one forecast, asked for once per survey.
    auto it = std::find_if(forecasts_.begin(), forecasts_.end(), [mover](const auto& f) { return f.first == mover; });
    if (it == forecasts_.end()) {
      // Keeps an index, not a pointer, because a later resize may move the poses. At 80 frames the
      // second mover's poses begin at 80.
      forecasts_.emplace_back(mover, forecastPoses_.size());
      forecastPoses_.resize(forecastPoses_.size() + static_cast<size_t>(frames));
      mover->Forecast(dt, std::span<Pose>(forecastPoses_).last(static_cast<size_t>(frames)));
      it = forecasts_.end() - 1;
    }
    // The collider rides on its mover: the same offset in the mover's frame at every moment.
    const platform::Transform& m = mover->transform();
    const platform::Quat toMover = glm::inverse(m.Rotation());
    // Both poses are today's, so the offset is exact: a centre at x 3 on an unturned mover at x 2
    // gives 1, and a forecast x of 5 puts it at 6.
    const Vec3 offset = toMover * (now.centre - m.Position());
    const platform::Quat turn = toMover * now.rotation;
    for (int i = 0; i < frames; ++i) {
      const Pose& p = forecastPoses_[it->second + static_cast<size_t>(i)];
      level.paths.push_back({p.position + p.rotation * offset, now.half, p.rotation * turn});
    }
    // Reads the first pose added above, so frames must be at least 1; BeginFrame passes 10 or
    // more.
    level.EndObstacle(first);
  }
  world.FindAllActive(crystalsFound_);
  for (const Crystal* crystal : crystalsFound_) {
    auto* trigger = crystal->object().GetComponent<platform::BoxCollider>();
    if (crystal->Collected() || !trigger) continue;
    const Box bounds = BoundsOf(SolidOf(*trigger));
    if (bounds.max.z >= shipZ && bounds.min.z <= farZ) level.crystals.push_back(bounds);
  }
  return level;
}

void Autopilot::BeginFrame(platform::World& world) {
  platform::Input* input = world.GetService<platform::Input>();
  if (!input) return;
  // Noted before the key is released: the planner's first step still has to apply a jump pressed
  // in the previous frame.
  const bool jumpPressed = jumpHeld_;
  if (jumpHeld_) {
    input->InjectKey(platform::Key::Space, false);
    jumpHeld_ = false;
  }
  // Counts a committed jump down by one frame, so it must run before Fly and also on frames that
  // return early.
  pilot_.NextFrame();
  if (LeaveTutorial(world, *input)) return;
  const std::optional<Flight> flight = FlightOf(world);
  const float dt = world.DeltaTime();
  // Written as a negation so that a NaN dt is refused too; dt divides the horizon below.
  if (!flight || !(dt > 0) || flight->forwardSpeed <= 0) {
    input->ClearAxisOverride("Horizontal");
    return;
  }
  // A dt of 0.02 gives 80 frames. At 0.2 the 8 are raised to 10; at 0.005 the 320 are cut to 200,
  // which looks only one second ahead.
  const int frames = std::clamp(static_cast<int>(kHorizonSeconds / dt), 10, 200);
  const autopilot::Level& level = Survey(world, *flight, dt, frames);
  autopilot::Ship ship = ShipOf(world, *flight);
  ship.jumpPressed = jumpPressed;
  autopilot::Control control = pilot_.Fly(level, ship, dt, frames);
  AnswerPrompt(world, ship, control);
  input->SetAxisOverride("Horizontal", control.axis);
  if (control.jump) {
    // Stays down until the next BeginFrame lets it go, which makes the jump a tap.
    input->InjectKey(platform::Key::Space, true);
    jumpHeld_ = true;
  }
}

}  // namespace game
