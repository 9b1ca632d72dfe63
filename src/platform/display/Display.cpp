/*
 * Picks entries out of the display module's table as the module loader hands it over, so a module
 * that cannot be opened reaches callers as a null result, not a crash.
 */
#include "platform/display/Display.h"

#include "platform/core/Module.h"

namespace platform {

const DisplayModule* Display() { return modules::Load<DisplayModule>("display", "no window can be opened"); }

const DisplayModule* DisplayIfOpen() { return static_cast<const DisplayModule*>(modules::IfOpen("display")); }

OpenGlWindow WindowMaker() {
  const DisplayModule* display = Display();
  return display ? display->openWindow : nullptr;
}

std::unique_ptr<EventSource> WindowEvents() {
  const DisplayModule* display = Display();
  return display ? display->openEvents() : nullptr;
}

}  // namespace platform
