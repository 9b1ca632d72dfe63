// The previous and next buttons of the classic menus, made usable or not by a state name: the name
// that marks the first item leaves previous unusable, the one for the last leaves next unusable,
// "All" makes both usable; any other name changes nothing.
#pragma once

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/UiElement.h"

namespace game {

// An unusable arrow must read as one at a glance: the button's disabled tint dims its own disc, and
// the icon on it is dimmed the same way.
inline void SetUsable(platform::Button* button, bool usable) {
  if (!button) return;
  button->SetInteractable(usable);
  const platform::Color tint = usable ? platform::Color{1, 1, 1, 1} : button->disabledColor;
  for (platform::UiGraphic* g : button->object().GetComponentsInChildren<platform::UiGraphic>(true)) {
    if (&g->object() != &button->object()) g->SetTint(tint);
  }
}

inline void SetPairUsable(platform::Button* previous, platform::Button* next, const std::string& state,
                          const char* atFirst, const char* atLast) {
  if (state != atFirst && state != atLast && state != "All") return;
  SetUsable(previous, state != atFirst);
  SetUsable(next, state != atLast);
}

}  // namespace game
