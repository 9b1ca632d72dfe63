// Marks a screen or a panel that keys and a gamepad can walk: while it is the topmost shown
// group, the arrows (d-pad) move a focus frame between its controls, Enter (A) presses the one
// framed and Escape (B) presses its back button. It names, as scene data, where the focus lands
// when it opens: the first of `firstFocus` that is shown (a control, or an object inside one,
// so "Level1/Open" stands for level 1's button while its open look shows). A group that does not
// move the focus (a play screen's header, say) only answers the back key, so arrows and Enter
// stay the game's.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiElement.h"

namespace platform {

class SceneObject;

class FocusGroup final : public UiElement {
 public:
  std::vector<Handle<SceneObject>> firstFocus;
  Handle<SceneObject> backButton;
  bool moveFocus = true;

  FocusGroup() { raycastTarget = false; }
  // Draws nothing and takes no touches: it only marks where its controls sit in drawing order.
  bool Catches(Vec2) const override { return false; }

  static void Describe(TypeBuilder<FocusGroup>& t);
};

}  // namespace platform
