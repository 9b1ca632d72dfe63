// Ends an attempt whose ship was blown up at a wall: once the steered ship's object has been
// switched off while the game runs, the level-failed panel follows after a short wait, so the
// player is never left watching an empty track.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

class GamePlay;

class WallCrashEnd : public platform::Component {
 public:
  platform::Handle<GamePlay> gamePlay;
  float delay = 1.2f;  // seconds of scaled time, long enough to see the explosion

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<WallCrashEnd>& t);

 private:
  platform::Routine FailAfterDelay();
  bool ending_ = false;
};

}  // namespace game
