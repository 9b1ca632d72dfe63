// The vocabulary of frame animations: how a sequence of frames plays (its flags and rate) and
// the stored asset that bundles the frames' materials with one such record per animation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Material.h"

namespace game {

// A bit set.
enum AnimationFlags : int32_t {
  EVENT_ONCE = 0,  // no flag: play once
  EVENT_LOOP = 1,
  EVENT_HIDE_AFTER_STOPPED = 2,
  EVENT_DONT_STOP_WAV = 4,
  EVENT_PING_PONG = 8,
  EVENT_REWIND = 16,
  EVENT_REVERSE = 4096,
};

enum class Animation2DImportSettings : int32_t { Simple = 0, UseLocalTransfromation = 1 };

struct Animation2DEvent {
  float Fps = 0;
  int32_t Flags = EVENT_ONCE;

  Animation2DEvent() = default;
  // The frame count is taken for the callers' convenience and not kept.
  Animation2DEvent(float fps, int32_t flags, int /*framesNo*/) : Fps(fps), Flags(flags) {}

  bool Loop() const { return (Flags & EVENT_LOOP) != 0; }
  bool HideAfterStop() const { return (Flags & EVENT_HIDE_AFTER_STOPPED) != 0; }
  bool DontStopWav() const { return (Flags & EVENT_DONT_STOP_WAV) != 0; }
};

struct AnimationAsset {
  Animation2DImportSettings ImportSettings = Animation2DImportSettings::Simple;
  std::vector<platform::MaterialRef> Materials;
  std::vector<Animation2DEvent> Events;

  // The record of animation `eventId`, which must be a valid index.
  const Animation2DEvent& operator[](size_t eventId) const { return Events.at(eventId); }
};

}  // namespace game
