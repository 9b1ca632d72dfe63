// The display module's entry points, one source file each.
#pragma once

#include "platform/display/Display.h"

namespace platform::sdl {

std::unique_ptr<GlWindow> OpenWindow(const WindowRequest& request, std::string* why);

}  // namespace platform::sdl
