// The shipped classic play scene "Gameplay" on a given galaxy and level, with input, physics and
// a silent mixer, in fixed frames: the classic edition's world of ClassicWorld.h, started as the
// classic level selection would start a level.
#pragma once

#include "classic/ClassicWorld.h"
#include "classic/GamePlay.h"
#include "classic/PlaneMove.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiRect.h"

namespace classictest {

class ClassicPlayWorld : public ClassicWorld {
 protected:
  void SetUp() override {
    ClassicWorld::SetUp();
    AddPlayServices();
  }
  void AddPlayServices() {
    input = World().AddService(std::make_unique<platform::Input>());
    World().AddService(std::make_unique<platform::PhysicsWorld>());
  }
  // As the menu and the level selection leave things, then the scene's first frame.
  void Play(int galaxy, int level) {
    game::CommonFunctions::savePlayerData(World());
    game::CommonFunctions::getPlayerData(World());
    game::LevelSelection::selectGalaxy = galaxy;
    game::LevelSelection::selectlevel = level;
    Load("Gameplay");
    play = World().FindFirstActive<game::GamePlay>();
    ASSERT_NE(play, nullptr);
    ship = play->player.Get();
    ASSERT_NE(ship, nullptr);
  }
  // Frames until `done` holds, at most `seconds` of them; whether it came.
  template <typename F>
  bool Until(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
      if (done()) return true;
      World().Step(1);
    }
    return done();
  }
  // A panel of the canvas, shown or not.
  platform::SceneObject* Panel(const char* name) {
    platform::SceneObject* canvas = World().Find("Canvas");
    platform::Transform* t = canvas ? canvas->transform().Find(name) : nullptr;
    return t ? &t->Object() : nullptr;
  }
  bool Shown(const char* name) { return Panel(name) && Panel(name)->ActiveInHierarchy(); }
  float PanelY(const char* name) { return Panel(name)->GetComponent<platform::UiRect>()->AnchoredPosition().y; }
  // A sound of the controller's.
  platform::AudioSource& Sound(const std::string& name) {
    return *World().Find("scriptObject/" + name)->GetComponent<platform::AudioSource>();
  }
  platform::RigidBody& Body() { return *ship->GetComponent<platform::RigidBody>(); }

  platform::Input* input = nullptr;
  game::GamePlay* play = nullptr;
  platform::SceneObject* ship = nullptr;
};

}  // namespace classictest
