// Showing and hiding the level selection's panels and the ship anchor, each only when it is set.
#pragma once

#include "platform/core/SceneObject.h"

namespace game {

inline void SetShown(platform::Handle<platform::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace game
