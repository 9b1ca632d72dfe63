// A button: clicks when a finger that went down on it comes up still over it, as phone
// buttons do (sliding off cancels). On click it runs the scene file's bindings, then the
// listeners connected in code. Made without an Image, it gets a rounded one.
#pragma once

#include <vector>

#include "platform/core/Signal.h"
#include "platform/ui/MethodBinding.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
 public:
  Button();

  Signal<> onClick;
  std::vector<MethodBinding> onClickBindings;  // "onClick" in scene files

  // Clicks as a finger would, if the button is interactable.
  void Click();
  int ClickCount() const { return clicks_; }

  void PointerUp(const Touch& touch, bool over) override;
  void Awake() override;

  static void Describe(TypeBuilder<Button>& t);
 private:
  int clicks_ = 0;
};

}  // namespace platform
