// The runner behind tweens (Tween.h) and glides (Glide.h): one list of running tweens, advanced
// by the World's frame right after the components' per-frame calls. Made on first use in each
// World. Finished tweens are dropped in place, so a steady set of loops allocates nothing per
// frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Service.h"
#include "platform/tween/Tween.h"

namespace platform {

class UiRect;

class TweenService : public Service {
 public:
  enum class Property {
    Position,
    EulerAngles,  // the named angles, each the shorter way round
    Rotation,     // the whole orientation, the shortest way
  };
  using Axes = std::array<bool, 3>;

  static TweenService& Of(World& world);

  void Start(SceneObject& object, Property property, Vec3 target, Axes axes, tween::Options options);
  void Stop(const SceneObject& object);
  void SetPaused(const SceneObject& object, bool paused);
  bool IsTweening(const SceneObject& object) const;

  void Update(World& world) override;

 private:
  struct Running {
    Handle<SceneObject> object;
    Property property;
    Axes axes;
    Vec3 target;
    tween::Options options;
    int64_t frame;  // the frame it was started in, when it does not move yet
    double elapsed = 0;
    bool begun = false;  // start values read
    bool paused = false;
    bool over = false;
    Handle<UiRect> rect;
    Vec3 from{0};
    Quat fromRotation = Identity(), toRotation = Identity();
  };
  void Begin(Running& t, SceneObject& object);
  void Apply(Running& t, SceneObject& object, float eased);

  std::vector<Running> tweens_;
};

}  // namespace platform
