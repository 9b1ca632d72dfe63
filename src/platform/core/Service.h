// A platform service plugged into the World's frame: input, SDK notifications, physics,
// rendering, sound. Each hook runs at its own point of the frame; defaults do nothing.
#pragma once

#include "platform/core/Math.h"

namespace platform {

class World;

class Service {
 public:
  virtual ~Service() = default;
  virtual void BeginFrame(World&) {}            // 1: poll events, build this frame's input
  virtual void DeliverNotifications(World&) {}  // 2: queued SDK notifications
  virtual void PhysicsStep(World&, float) {}    // 5: one fixed step, after per-step calls
  virtual void Update(World&) {}                // 6: right after the components' per-frame calls
  virtual void Render(World&) {}                // 7: draw the scene and the canvas
  virtual void Present(World&) {}               // 7: after the GUI calls: draw the GUI, present
  virtual void EndFrame(World&) {}              // after destruction at the end of the frame
  virtual void OnSceneUnloading(World&) {}      // before a scene load destroys the old objects
  virtual void OnApplicationPause(World&, bool) {}
  virtual void OnQuit(World&) {}
  // Every object was just moved by `offset` (World::ShiftOrigin): what the service keeps in
  // world space follows, and the move is not heard as the objects' own.
  virtual void OnOriginShifted(World&, Vec3 /*offset*/) {}
};

}  // namespace platform
