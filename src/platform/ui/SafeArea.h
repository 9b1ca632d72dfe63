// Keeps a user-interface rectangle on the part of the screen that is safe from notches and
// rounded corners: each frame its anchors are set to the screen's safe area, as fractions of
// its parent's rectangle (a parent already inside the safe area is filled). Put it on a child
// of the canvas and the screen's widgets inside it. A canvas that fits its design frame keeps
// the frame inside the safe area itself.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class SafeArea : public Component {
 public:
  void Awake() override;
  void Update() override;

  static void Describe(TypeBuilder<SafeArea>& t);
};

}  // namespace platform
