/*
 * Gives the engine its display module by name, cast to the table type the module's entry point
 * hands out.
 */
#include "platform/display/Display.h"

#include "platform/core/Module.h"

namespace platform {

const DisplayModule* Display() { return modules::Load<DisplayModule>("display", "no window can be opened"); }

const DisplayModule* DisplayIfOpen() { return static_cast<const DisplayModule*>(modules::IfOpen("display")); }

}  // namespace platform
