// Registers the menu scenes' components and records.
#pragma once

namespace game {
void RegisterMenuTypes();
}
