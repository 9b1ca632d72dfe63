// Menus by keyboard and gamepad. While a focus group (FocusGroup.h) is shown, a focus sits on
// one of its controls and a frame is drawn round it: the arrow keys, the d-pad or a push of the
// left stick move it to the nearest control in that direction (left and right change a framed
// slider instead), Enter or A presses the framed control and Escape or B presses the group's back button. A press goes
// through the control's own touch calls, as a tap on its centre does, so every listener, sound
// and event of a tap follows. Only controls a tap could reach count: shown, interactable, on
// screen and not covered at their centre by something that takes touches (an ad included).
//
// The focus opens on the group's first focus each time the topmost group changes; a group that
// comes back on top after one opened over it (settings over a menu) gets its focus back. Keys
// the navigator acts on are taken from the frame's input, so a game reading Escape does not act
// twice. The frame shows until a touch lands and again at the next navigation key.
//
// A service: added after the input, so it runs right after each frame's input is known, and
// before the renderer, so its frame joins that frame's drawing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/render/Draw2D.h"

namespace platform {

class Input;
class FocusGroup;
class Selectable;
class UiElement;
class Canvas;

class FocusNavigator final : public Service {
 public:
  // The control framed now, or nullptr.
  Selectable* Focused() const { return focus_.Get(); }
  // The topmost shown group, or nullptr.
  FocusGroup* Group() const { return group_.Get(); }
  // Whether the frame is drawn (a group that moves the focus, a focus, no touch since the last key).
  bool FrameShown() const;

  void BeginFrame(World& world) override;
  void Render(World& world) override;
  void OnSceneUnloading(World&) override;

 private:
  // The topmost shown group; keeps the canvases in drawing order for GatherHitOrder.
  FocusGroup* TopmostGroup(World& world);
  // Every element of those canvases, topmost first, for telling what a tap would reach.
  void GatherHitOrder();
  // The controls of the group a tap could reach, in the group's hierarchy order.
  void GatherControls(FocusGroup& group);
  // Whether `s` is among the controls GatherControls(group) would find, without gathering them.
  bool AmongControls(const Selectable& s, const FocusGroup& group) const;
  bool Reachable(const Selectable& s) const;
  Selectable* FirstFocus(FocusGroup& group) const;
  Selectable* Nearest(Vec2 direction) const;
  void SetFocus(Selectable* s);
  void SwitchGroup(FocusGroup* group);
  // This frame's group, focus and what the keys do to them.
  void FollowInput(World& world, Input& input);
  void Navigate(Input& input);

  Input* input_ = nullptr;  // this frame's
  Handle<FocusGroup> group_;
  Handle<Selectable> focus_;
  // The focus each group had when another opened over it, while it stays shown.
  std::vector<std::pair<Handle<FocusGroup>, Handle<Selectable>>> remembered_;
  bool frameWanted_ = true;
  Vec2 stickWas_{0, 0};  // the left stick the frame before
  // Kept from frame to frame so steady frames allocate nothing.
  std::vector<Canvas*> canvases_;
  std::vector<UiElement*> elements_;
  std::vector<UiElement*> topmostFirst_;
  std::vector<Selectable*> controls_;
  bool controlsGathered_ = false;   // this frame, into controls_
  std::vector<Selectable*> found_;  // the group's selectables, reachable or not
};

}  // namespace platform
