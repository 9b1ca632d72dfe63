/*
 * Flies the object through three stages, with one stage handled per Update. In each stage
 * MoveAndTilt steps toward that stage's goal, and Reached then decides whether to go on. Start
 * places the object at the entry point and already picks the first wander target, so Wandering has
 * a goal as soon as Entering ends. Update only moves the stage forward, and the last stage
 * destroys the object.
 */
#include "play/obstacles/UFOController.h"

#include <algorithm>
#include "platform/core/Registry.h"

#include "platform/core/World.h"

namespace game {

void UFOController::Start() {
  transform().SetPosition(entryPoint);
  positionsVisited = 0;
  currentState = UFOState::Entering;
  SetRandomTargetPosition();
}

void UFOController::SetRandomTargetPosition() {
  platform::Random& random = world().random();
  const float w = wanderingAreaSize.x, h = wanderingAreaSize.y;
  float x = random.Range(-w / 2, w / 2);
  // The default height of 6 gives y from 3 to 9, and the default width of 3 gives x from -1.5 to
  // 1.5.
  float y = random.Range(kWanderHeight - h / 2, kWanderHeight + h / 2);
  float z = random.Range(minZDistance, maxZDistance);
  targetPosition = {x, y, z};
}

void UFOController::MoveAndTilt(platform::Vec3 target, float speed) {
  const float dt = world().DeltaTime();
  platform::Vec3 position = transform().Position();
  platform::Vec3 toTarget = target - position;
  float distance = glm::length(toTarget);
  // A zero direction at the target avoids a division by zero and makes the bank ease back to
  // level.
  platform::Vec3 u = distance < 0.00001f ? platform::Vec3(0) : toTarget / distance;

  float step = speed * dt;
  // Landing on the target when the step would pass it prevents overshooting back and forth; speed
  // 5 over a 0.02 s frame gives a step of 0.1.
  transform().SetPosition(distance <= step ? target : position + u * step);

  // The bank depends on direction alone, not on speed or distance: with a tilt of 15, straight up
  // gives 15 degrees about x, and straight along +x gives -15 about z.
  platform::Quat bank = platform::FromEuler({u.y * tiltAmount, 0, -u.x * tiltAmount});
  // The cap keeps a long frame from turning past the bank; with smoothness 5 it takes effect from
  // 0.2 s.
  float fraction = std::min(dt * tiltSmoothness, 1.0f);
  transform().SetRotation(platform::Slerp(transform().Rotation(), bank, fraction));
}

bool UFOController::Reached(platform::Vec3 point) const {
  return glm::length(transform().Position() - point) < kReachDistance;
}

void UFOController::Update() {
  switch (currentState) {
    case UFOState::Entering:
      MoveAndTilt(centerPosition, entrySpeed);
      if (Reached(centerPosition)) currentState = UFOState::Wandering;
      break;
    case UFOState::Wandering:
      MoveAndTilt(targetPosition, movementSpeed);
      if (Reached(targetPosition)) {
        ++positionsVisited;
        // The count includes the target just reached, so a minimum of 3 exits after the third. A
        // minimum of 0 or 1 still visits one target.
        if (positionsVisited < minimumWanderingPositions) {
          SetRandomTargetPosition();
        } else {
          currentState = UFOState::Exiting;
        }
      }
      break;
    case UFOState::Exiting:
      MoveAndTilt(exitPoint, exitSpeed);
      if (Reached(exitPoint)) world().Destroy(&object());
      break;
  }
}

void UFOController::Describe(platform::TypeBuilder<UFOController>& t) {
  QUORVEL_FIELDS(t, entrySpeed, movementSpeed, exitSpeed, minimumWanderingPositions, entryPoint, exitPoint,
                 centerPosition, wanderingAreaSize, minZDistance, maxZDistance, tiltAmount, tiltSmoothness,
                 targetPosition, positionsVisited, currentState);
}

}  // namespace game

namespace platform {

void Codec<game::UFOState>::Read(game::UFOState& v, const Json& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    int n = j.get<int>();
    // Other integers fall through to the failure below, leaving v unwritten here.
    if (n >= 0 && n <= 2) return void(v = static_cast<game::UFOState>(n));
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "Entering") return void(v = game::UFOState::Entering);
    if (s == "Wandering") return void(v = game::UFOState::Wandering);
    if (s == "Exiting") return void(v = game::UFOState::Exiting);
  }
  ctx.Fail("expected a flight state \"Entering\", \"Wandering\", \"Exiting\" or its number 0, 1, 2");
}

Json Codec<game::UFOState>::Write(const game::UFOState& v, SaveContext&) {
  switch (v) {
    case game::UFOState::Entering: return "Entering";
    case game::UFOState::Wandering: return "Wandering";
    case game::UFOState::Exiting: return "Exiting";
  }
  return static_cast<int>(v);
}

}  // namespace platform
