/*
 * Runs a World's tweens from one list. Start marks clashing entries as over and appends the new
 * one; Update advances each clock, has Begin read the start values once the delay has passed, and
 * has Apply write the eased result to the object. Stopping, replacing and arriving only set a
 * flag, and entries are erased at the end of Update, so a completion call can start or stop tweens
 * while the list is being walked.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// Slack in seconds for clocks summed from frame steps: a rounding error just short of the delay or
// the end does not cost an extra frame.
constexpr double kEpsilon = 1e-6;

bool IsRotation(TweenService::Property p) { return p != TweenService::Property::Position; }

// Share of one pass done, before easing, `run` seconds after the delay.
float Progress(tween::Loop loop, double run, double time) {
  // Needs time > 0, which Update ensures. With time 2 and run 2.5, passes is 1.25: Repeat gives
  // 0.25, while BackAndForth is on its odd, returning leg and gives 0.75.
  double passes = run / time;
  switch (loop) {
    case tween::Loop::None: return static_cast<float>(passes);
    case tween::Loop::Repeat: return static_cast<float>(passes - std::floor(passes));
    case tween::Loop::BackAndForth: {
      double leg = std::floor(passes);
      double along = passes - leg;
      return static_cast<float>(std::fmod(leg, 2.0) == 0 ? along : 1 - along);
    }
  }
  return 1;
}

}  // namespace

TweenService& TweenService::Of(World& world) {
  if (auto* s = world.GetService<TweenService>()) return *s;
  return *world.AddService(std::make_unique<TweenService>());
}

void TweenService::Start(SceneObject& object, Property property, Vec3 target, Axes axes, tween::Options options) {
  for (Running& t : tweens_) {
    // EulerAngles and Rotation count as one kind here, so a glide's turn and a RotateTo replace
    // each other.
    if (t.over || t.object.Get() != &object || IsRotation(t.property) != IsRotation(property)) continue;
    for (int k = 0; k < 3; ++k) {
      if (t.axes[k] && axes[k]) t.over = true;
    }
  }
  Running t{.object = &object,
            .property = property,
            .axes = axes,
            .target = target,
            .options = std::move(options),
            .frame = object.world().WaitFrame()};
  tweens_.push_back(std::move(t));
}

void TweenService::Stop(const SceneObject& object) {
  for (Running& t : tweens_) {
    if (t.object.Get() == &object) t.over = true;
  }
}

void TweenService::SetPaused(const SceneObject& object, bool paused) {
  for (Running& t : tweens_) {
    if (t.object.Get() == &object) t.paused = paused;
  }
}

bool TweenService::IsTweening(const SceneObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Running& t) { return !t.over && t.object.Get() == &object; });
}

void TweenService::Update(World& world) {
  const int64_t frame = static_cast<int64_t>(world.time().frameCount);
  // By index: a completion call may start new tweens (they wait for the next frame).
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Running& t = tweens_[i];
    if (t.over || t.paused) continue;
    SceneObject* object = t.object.Get();
    if (!object || object->IsBeingDestroyed()) {
      t.over = true;
      continue;
    }
    // Skipped before the clock advances, so time spent inactive counts towards neither the delay
    // nor the move.
    if (t.frame >= frame || !object->ActiveInHierarchy()) continue;
    const tween::Options& o = t.options;
    t.elapsed += o.realTime ? world.time().unscaledDeltaTime : world.DeltaTime();
    if (t.elapsed + kEpsilon < o.delay) continue;
    if (!t.begun) Begin(t, *object);
    // Time beyond the delay already belongs to the move: with a delay of 1 and 1.02 elapsed, the
    // first step covers 0.02 seconds.
    const double run = std::max(0.0, t.elapsed - o.delay);
    // A loop arrives only when time <= 0; that test also keeps a zero time out of the division in
    // Progress.
    const bool arrived = o.time <= 0 || (o.loop == tween::Loop::None && run + kEpsilon >= o.time);
    Apply(t, *object, EaseValue(o.ease, arrived ? 1 : Progress(o.loop, run, o.time)));
    if (!arrived) continue;
    // Set before the completion call, so IsTweening called from there no longer counts this tween.
    t.over = true;
    if (auto done = std::move(t.options.onComplete)) done();  // `t` may have moved by now
  }
  std::erase_if(tweens_, [](const Running& t) { return t.over; });
}

void TweenService::Begin(Running& t, SceneObject& object) {
  t.begun = true;
  Transform& tr = object.transform();
  const bool local = t.options.local;
  switch (t.property) {
    case Property::Position:
      // Looked up once here; Apply uses the same handle on later frames.
      t.rect = object.GetComponent<UiRect>();
      if (UiRect* rect = t.rect.Get()) {
        t.from = Vec3(rect->AnchoredPosition(), 0);
      } else {
        t.from = local ? tr.LocalPosition() : tr.Position();
      }
      break;
    case Property::EulerAngles:
      t.from = local ? tr.LocalEulerAngles() : tr.EulerAngles();
      for (int k = 0; k < 3; ++k) {
        // Shifts the start to within half a turn of the target: from 350 to a target of 10, the
        // start becomes -10 and the blend runs through 0.
        if (t.axes[k]) t.from[k] = t.target[k] + SignedAngle(t.from[k] - t.target[k]);
      }
      break;
    case Property::Rotation:
      t.fromRotation = local ? tr.LocalRotation() : tr.Rotation();
      t.toRotation = FromEuler(t.target);
      break;
  }
}

void TweenService::Apply(Running& t, SceneObject& object, float eased) {
  Transform& tr = object.transform();
  const bool local = t.options.local;
  auto blend = [&](Vec3 value) {
    for (int k = 0; k < 3; ++k) {
      // An eased share below 0 or above 1 carries the value past its ends, which is how back and
      // elastic curves overshoot.
      if (t.axes[k]) value[k] = t.from[k] + (t.target[k] - t.from[k]) * eased;
    }
    return value;
  };
  switch (t.property) {
    case Property::Position:
      // The unnamed coordinates are read afresh, so tweens of different coordinates combine.
      if (UiRect* rect = t.rect.Get()) {
        rect->SetAnchoredPosition(Vec2(blend(Vec3(rect->AnchoredPosition(), 0))));
      } else if (local) {
        tr.SetLocalPosition(blend(tr.LocalPosition()));
      } else {
        tr.SetPosition(blend(tr.Position()));
      }
      break;
    case Property::EulerAngles: {
      // The unnamed angles keep their start values: angles read back from a rotation are not
      // unique, and could flip from one frame to the next.
      Vec3 angles = blend(t.from);
      if (local) {
        tr.SetLocalEulerAngles(angles);
      } else {
        tr.SetEulerAngles(angles);
      }
      break;
    }
    case Property::Rotation: {
      // Works on the orientation as a whole, so the axes mask plays no part.
      Quat q = glm::slerp(t.fromRotation, t.toRotation, eased);
      if (local) {
        tr.SetLocalRotation(q);
      } else {
        tr.SetRotation(q);
      }
      break;
    }
  }
}

}  // namespace platform
