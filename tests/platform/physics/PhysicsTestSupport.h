// A fresh World with a physics world per test, helpers that build colliders and bodies in code,
// and a component that writes down every touch call it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace physicstest {

using namespace platform;

// Every call as "receiver:Call:other", in order, plus the last contact seen.
class TouchLog : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  Contact lastBegin;
  int begins = 0, ends = 0, enters = 0, exits = 0;

  void OnContactBegin(const Contact& c) override {
    ++begins;
    lastBegin = c;
    Note("Begin", c.otherObject ? c.otherObject->name : "?");
  }
  void OnContactEnd(const Contact& c) override {
    ++ends;
    Note("End", c.otherObject ? c.otherObject->name : "?");
  }
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    Note("Enter", other.object().name);
  }
  void OnTriggerExit(Collider& other) override {
    ++exits;
    Note("Exit", other.object().name);
  }

 private:
  void Note(const char* what, const std::string& other) {
    if (journal) journal->push_back(object().name + ":" + what + ":" + other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    world.scenes().NewEmptyScene("Test");
    physics = world.AddService(std::make_unique<PhysicsWorld>());
    physics->SetGravity(Vec3(0, -20, 0));
  }

  SceneObject* Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0, bool trigger = false) {
    SceneObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }

  // A dynamic body with a box collider; its rotation frozen like the ship's unless told.
  RigidBody* BoxBody(const std::string& name, Vec3 position, Vec3 size, bool freeze = true) {
    SceneObject* o = Box(name, position, size);
    auto* body = o->AddComponent<RigidBody>();
    body->freezeRotation = {freeze, freeze, freeze};
    return body;
  }

  TouchLog* Log(SceneObject* o) {
    auto* log = o->AddComponent<TouchLog>();
    log->journal = &journal;
    return log;
  }

  // Before the World: its teardown may still reach the logs.
  std::vector<std::string> journal;
  World world;
  PhysicsWorld* physics = nullptr;
};

}  // namespace physicstest
