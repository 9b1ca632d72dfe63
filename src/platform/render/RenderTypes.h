// Registers the render module's components and records so scene files and templates can use them.
#pragma once

namespace platform {

void RegisterRenderTypes();

}  // namespace platform
