// Registers the ad manager and the analytics component so scenes can hold them.
#pragma once

namespace game {
void RegisterMonetisationTypes();
}
