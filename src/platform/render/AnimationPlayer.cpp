/*
 * Plays keyframed states on numbered layers and writes the sampled values into the local
 * transforms of this object and its children. Play and Advance set a layer's state index and time,
 * then both end in Pose, which samples the layers in ascending order, so that a later one
 * overwrites an earlier one. Layers refer to states by index into the public `states` list, so the
 * methods that pose check the index before use. Transforms found by path are cached per layer and
 * checked again on each pose.
 */
#include "platform/render/AnimationPlayer.h"

#include <cmath>
#include "platform/core/Registry.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

// Finds the first key at or after `t` and blends from the key before it. With keys at 1 s and 3 s,
// t = 1.5 gives f = 0.25, a quarter of the way. The two early returns keep `t` strictly inside the
// key range, and the search relies on the keys being in time order.
Vec3 AnimationTrack::Evaluate(float t) const {
  if (keys.empty()) return Vec3(0);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Keyframe& a = keys[i - 1];
      const Keyframe& b = keys[i];
      float span = b.time - a.time;
      // Keys closer together than 1e-9 s would make the division blow up, so the later key's value
      // is taken as it is.
      float f = span > 1e-9f ? (t - a.time) / span : 1.0f;
      return a.value + (b.value - a.value) * f;
    }
  }
  return keys.back().value;
}

const AnimationState* AnimationPlayer::FindState(const std::string& name) const {
  for (const AnimationState& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void AnimationPlayer::Play(const std::string& state, int layer, float normalizedTime) {
  int index = -1;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state) index = static_cast<int>(i);
  }
  if (index < 0) {
    log::Error(Str("AnimationPlayer on '", object().name, "': no state named '", state, "'"));
    return;
  }
  // Negative layers, the default -1 among them, mean layer 0; the same mapping is used in Stop,
  // CurrentState and NormalizedTime.
  size_t l = static_cast<size_t>(std::max(layer, 0));
  if (layers_.size() <= l) layers_.resize(l + 1);
  const AnimationState& s = states[static_cast<size_t>(index)];
  float len = std::max(s.length, 0.0f);
  float t = std::isfinite(normalizedTime) ? normalizedTime : 0;
  // A looping state wraps its start: 2.25 becomes 0.25 and -0.25 becomes 0.75. Others are only
  // clamped to 0..1 below.
  if (s.loop && len > 0) t = t - std::floor(t);
  // Replacing the whole entry also clears `done` and `idle`, without which a layer that had
  // finished would not be posed again.
  layers_[l] = {index, Clamp01(t) * len, false, false};
  Pose();
}

// Empties the slot but keeps it, so higher layers keep their numbers. The objects stay as last
// posed and `finished` is not emitted.
void AnimationPlayer::Stop(int layer) {
  size_t l = static_cast<size_t>(std::max(layer, 0));
  if (l < layers_.size()) layers_[l] = {};
}

void AnimationPlayer::StopAll() { layers_.clear(); }

// A finished state no longer counts here, although CurrentState still reports it until the layer
// is stopped or replayed.
bool AnimationPlayer::IsPlaying(const std::string& state) const {
  for (const LayerPlay& lp : layers_) {
    if (lp.state >= 0 && !lp.done && states[static_cast<size_t>(lp.state)].name == state) return true;
  }
  return false;
}

std::string AnimationPlayer::CurrentState(int layer) const {
  size_t l = static_cast<size_t>(std::max(layer, 0));
  if (l >= layers_.size() || layers_[l].state < 0) return {};
  return states[static_cast<size_t>(layers_[l].state)].name;
}

float AnimationPlayer::NormalizedTime(int layer) const {
  size_t l = static_cast<size_t>(std::max(layer, 0));
  if (l >= layers_.size() || layers_[l].state < 0) return 0;
  float len = states[static_cast<size_t>(layers_[l].state)].length;
  // A state without length counts as being at its end, which also avoids dividing by zero.
  return len > 0 ? layers_[l].time / len : 1.0f;
}

void AnimationPlayer::Start() {
  // A state put on layer 0 before the start takes precedence over the default one.
  if (!defaultState.empty() && CurrentState(0).empty()) Play(defaultState);
}

void AnimationPlayer::Update() { Advance(world().time().deltaTime); }

void AnimationPlayer::Advance(float dt) {
  // Names are collected and emitted after the loop and Pose, because a handler may call Play or
  // Stop and so change `layers_` while it is being walked.
  std::vector<std::string> ended;
  for (LayerPlay& lp : layers_) {
    if (lp.state < 0 || lp.done || static_cast<size_t>(lp.state) >= states.size()) {
      // A finished state let go of its objects after posing them at its end.
      lp.idle = lp.done;
      continue;
    }
    const AnimationState& s = states[static_cast<size_t>(lp.state)];
    lp.time += dt * speed * s.speed;
    if (s.length <= 0) {
      lp.time = 0;
      if (!s.loop) lp.done = true;
    } else if (s.loop) {
      // fmod keeps the sign, so backward play needs the step below: at length 2, a time of -0.5
      // becomes 1.5.
      lp.time = std::fmod(lp.time, s.length);
      if (lp.time < 0) lp.time += s.length;
    } else if (lp.time >= s.length || lp.time < 0) {
      // Reached at either end: with a negative speed the state finishes at time 0 rather than at
      // its length.
      lp.time = Clamp(lp.time, 0, s.length);
      lp.done = true;
    }
    if (lp.done) ended.push_back(s.name);
  }
  Pose();
  for (const std::string& name : ended) finished.Emit(name);
}

// Whether `t`, found by `path` below this object, is still what the path names. Between two
// changes of the tree only a name on the way can have changed.
bool AnimationPlayer::StillFoundAt(std::string_view path, const Transform* t) const {
  if (!t) return false;
  const Transform* root = &transform();
  // Climbs from the object to the root while cutting names off the end of the path: for "arm/hand"
  // the object must be called "hand" and its parent "arm", whose parent must be the root.
  while (t != root) {
    const std::string& name = t->Object().name;
    if (path.size() < name.size() || path.substr(path.size() - name.size()) != name) return false;
    path.remove_suffix(name.size());
    t = t->Parent();
    if (path.empty()) return t == root;
    if (path.back() != '/' || !t) return false;
    path.remove_suffix(1);
  }
  return path.empty();
}

void AnimationPlayer::RefreshTargets(size_t layer, int state) {
  if (targets_.size() <= layer) targets_.resize(layer + 1);
  LayerTargets& cache = targets_[layer];
  const size_t tracks = states[static_cast<size_t>(state)].tracks.size();
  const uint64_t tree = SceneObject::TreeEpoch();
  // Cached pointers survive only while state, tree epoch and track count are unchanged. Otherwise
  // they are cleared before StillFoundAt can follow one to an object that is gone.
  if (cache.state == state && cache.tree == tree && cache.byTrack.size() == tracks) return;
  cache.byTrack.assign(tracks, nullptr);
  cache.state = state;
  cache.tree = tree;
}

void AnimationPlayer::Pose() {
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerPlay& lp = layers_[l];
    // An idle layer is skipped, which leaves its objects free for other layers or code to move.
    if (lp.state < 0 || lp.idle || static_cast<size_t>(lp.state) >= states.size()) continue;
    RefreshTargets(l, lp.state);
    const std::vector<AnimationTrack>& tracks = states[static_cast<size_t>(lp.state)].tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
      const AnimationTrack& track = tracks[i];
      Transform*& found = targets_[l].byTrack[i];
      if (!StillFoundAt(track.target, found))
        found = track.target.empty() ? &transform() : transform().Find(track.target);
      Transform* t = found;
      if (!t || track.keys.empty()) continue;
      Vec3 v = track.Evaluate(lp.time);
      // A track with another property name moves nothing.
      if (track.property == "position") {
        t->SetLocalPosition(v);
      } else if (track.property == "rotation") {
        t->SetLocalRotation(FromEuler(v));
      } else if (track.property == "scale") {
        t->SetLocalScale(v);
      }
    }
  }
}

void Keyframe::Describe(TypeBuilder<Keyframe>& t) { QUORVEL_FIELDS(t, time, value); }

void AnimationTrack::Describe(TypeBuilder<AnimationTrack>& t) { QUORVEL_FIELDS(t, target, property, keys); }

void AnimationState::Describe(TypeBuilder<AnimationState>& t) { QUORVEL_FIELDS(t, name, length, loop, speed, tracks); }

void AnimationPlayer::Describe(TypeBuilder<AnimationPlayer>& t) {
  QUORVEL_FIELDS(t, states, defaultState, speed);
  QUORVEL_OPERATIONS(t, StopAll);
}

}  // namespace platform
