// A plain rectangle of colour behind other widgets. Transparent and see-through for touches
// unless told otherwise: a dialog's backdrop sets raycastTarget to stop taps reaching the
// widgets below it.
#pragma once

#include "platform/ui/UiElement.h"

namespace platform {

class Panel : public UiGraphic {
 public:
  Panel() {
    color = Color{0, 0, 0, 0};
    raycastTarget = false;
  }
  void Draw(UiDrawContext& ctx) override;

  static void Describe(TypeBuilder<Panel>& t);
};

}  // namespace platform
