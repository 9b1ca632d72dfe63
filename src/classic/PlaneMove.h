// The classic ship's forward flight: at the speed of its galaxy and level, along its own forward
// axis; a fall below the failure height fails the level once, and the finish clears it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

class GamePlay;

class PlaneMove : public platform::Component {
 public:
  float movespeed = 0;  // units per second, from setSpeed when the scene starts
  platform::Handle<GamePlay> objGameplay;
  int galaxynumber = 0;
  int levelnumber = 0;
  bool dead = false;  // the fall has been reported

  // Below this world height the ship has fallen off the track.
  static constexpr float kFailHeight = -10;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;

  // The forward speed of galaxynumber and levelnumber; 0 for a galaxy the table does not know.
  float setSpeed() const;

  static void Describe(platform::TypeBuilder<PlaneMove>& t);
};

}  // namespace game
