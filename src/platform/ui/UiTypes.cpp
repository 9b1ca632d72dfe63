// Registry entries of the user-interface types.
#include "platform/ui/UiTypes.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRect.h"

namespace platform {

void RegisterUiTypes() {
  QUORVEL_REGISTER(MethodBinding, UiRect, Canvas, Panel, Text, Button, Slider, SafeArea, FocusGroup);
  // Registered apart from the list above because its scene name, "Image", differs from its class
  // name.
  RegisterType<UiImage>("Image");

  // Input reaches the widgets through these two functions instead of calling the ui code by name.
  // The lambdas capture nothing, taking the World on each call, so they hold no pointer that could
  // go stale.
  InputUiHooks hooks;
  hooks.locateWidget = [](World& world, const std::string& name) { return ui::LocateWidget(world, name); };
  hooks.routePointers = [](World& world, Input& input) { ui::RoutePointers(world, input); };
  Input::SetUiHooks(std::move(hooks));
}

}  // namespace platform
