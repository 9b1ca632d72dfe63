// The previous and next buttons of the classic menus, made usable or not by a state name: the name
// that marks the first item leaves previous unusable, the one for the last leaves next unusable,
// "All" makes both usable; any other name changes nothing.
#pragma once

#include <string>

#include "platform/ui/Button.h"

namespace game {

inline void SetPairUsable(platform::Button* previous, platform::Button* next, const std::string& state,
                          const char* atFirst, const char* atLast) {
  if (state != atFirst && state != atLast && state != "All") return;
  if (previous) previous->SetInteractable(state != atFirst);
  if (next) next->SetInteractable(state != atLast);
}

}  // namespace game
