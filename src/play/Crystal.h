// A crystal to pick up on the track: a trigger that the ship collects by touching it, with a
// chime and a small burst. It is never a collider the ship can hit, so it cannot end a run; a
// collected one stays in the level, hidden, so the level's count stays whole, and is not taken
// again.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace platform {
class World;
}

namespace game {

class Crystal : public platform::Component {
 public:
  platform::ClipRef pickupClip;

  void OnTriggerEnter(platform::Collider& other) override;
  bool Collected() const { return collected_; }
  // Shown and ready to be picked up again (a crystal laid anew on the endless track).
  void Reset();

  static void Describe(platform::TypeBuilder<Crystal>& t);

 private:
  bool collected_ = false;
  std::string line_;  // its log line, made at the first pickup
};

struct CrystalCount {
  int collected = 0;
  int total = 0;
  bool operator==(const CrystalCount&) const = default;
};

// Counts the crystals of what is shown now; keeps its list so that counting every frame
// allocates nothing once the level is built.
class CrystalTally {
 public:
  CrystalCount Count(const platform::World& world);

 private:
  std::vector<Crystal*> found_;
};

}  // namespace game
