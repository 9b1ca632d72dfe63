// Keyframed motion: named states, each a clip that moves, turns and scales the player's object
// or its children (found by path) over the state's length. Several layers can play at once;
// a higher layer wins where both move the same thing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace platform {

struct Keyframe {
  float time = 0;  // seconds from the start of the state
  Vec3 value{0, 0, 0};

  static void Describe(TypeBuilder<Keyframe>& t);
};

struct AnimationTrack {
  std::string target;                 // path of a child below the player's object; empty: the object
  std::string property = "position";  // local "position", "rotation" (Euler degrees) or "scale"
  std::vector<Keyframe> keys;         // in time order
  // Linear between keys, held before the first and after the last.
  Vec3 Evaluate(float time) const;

  static void Describe(TypeBuilder<AnimationTrack>& t);
};

struct AnimationState {
  std::string name;
  float length = 1;  // seconds
  bool loop = true;
  float speed = 1;
  std::vector<AnimationTrack> tracks;

  static void Describe(TypeBuilder<AnimationState>& t);
};

class AnimationPlayer : public Component {
 public:
  std::vector<AnimationState> states;
  std::string defaultState;  // played when the player starts, if set
  float speed = 1;           // multiplies every state's speed

  // Plays a state from `normalizedTime` (0 start .. 1 end) of its length on a layer (-1: the
  // base layer) and poses the objects at once.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  void Stop(int layer = -1);
  void StopAll();
  bool IsPlaying(const std::string& state) const;
  // The state on a layer, empty when none plays there.
  std::string CurrentState(int layer = 0) const;
  // How far through its state the layer is; past 1 only for looping states that wrapped none.
  float NormalizedTime(int layer = 0) const;
  const AnimationState* FindState(const std::string& name) const;
  // Advances every layer and poses the objects.
  void Advance(float dt);

  Signal<const std::string&> finished;  // a non-looping state reached its end

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<AnimationPlayer>& t);
 private:
  struct LayerPlay {
    int state = -1;
    float time = 0;
    bool done = false;
    bool idle = false;  // done and already posed at the end
  };
  // The objects a layer's state moves, by track (nullptr: not found, looked for again each
  // frame); found again when the tree changed or the state did.
  struct LayerTargets {
    int state = -1;
    uint64_t tree = 0;
    std::vector<Transform*> byTrack;
  };
  void Pose();
  void RefreshTargets(size_t layer, int state);
  bool StillFoundAt(std::string_view path, const Transform* t) const;
  std::vector<LayerPlay> layers_;
  std::vector<LayerTargets> targets_;  // by layer
};

}  // namespace platform
