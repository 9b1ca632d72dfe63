// A fresh World per test with the obstacle types registered, a silent sound device whose voices
// the tests read, and helpers that build obstacles in code and read back their motion.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/app/Services.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "play/obstacles/ObstacleTypes.h"

namespace obstacletest {

using namespace platform;

inline constexpr float kFrame = 0.02f;

class ObstacleTest : public ::testing::Test {
 protected:
  ObstacleTest() {
    RegisterPlatformTypes();
    game::RegisterObstacleTypes();
    world.scenes().NewEmptyScene("T");
    world.time().fixedFrameDelta = kFrame;
    auto backend = std::make_unique<SilentAudioBackend>();
    silent = backend.get();
    world.AddService(std::make_unique<AudioService>(std::move(backend)));
    log::SetStderr(false);
  }
  ~ObstacleTest() override { log::SetStderr(true); }

  SceneObject* Make(const std::string& name, Vec3 position = Vec3(0), Transform* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->transform().SetPosition(position);
    return o;
  }

  // Swooshes started so far, finished ones included.
  int Swooshes() const {
    int n = 0;
    for (const auto& v : silent->Voices()) n += v.clipName == "swoosh";
    return n;
  }

  World world;
  SilentAudioBackend* silent = nullptr;
};

// The signed turn, in degrees, that takes `from` to `to` about `axis` of `from`'s own frame;
// `offAxis` gets how much of the turn is about any other axis.
inline float TurnAbout(Quat from, Quat to, Vec3 axis, float* offAxis = nullptr) {
  Quat q = glm::inverse(from) * to;
  if (q.w < 0) q = -q;
  Vec3 v(q.x, q.y, q.z);
  Vec3 unit = glm::normalize(axis);
  float along = glm::dot(v, unit);
  if (offAxis) *offAxis = glm::length(v - along * unit);
  return glm::degrees(2.0f * std::atan2(along, q.w));
}

}  // namespace obstacletest
