// How a result panel comes on screen: it waits, unseen, while what earned it plays out (the
// finish's bursts, the explosion), then fades in with its card rising into place. The panel is
// active from the moment the game shows it; only its look and its buttons wait.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiRect.h"

namespace platform {
class Selectable;
class UiGraphic;
}  // namespace platform

namespace game {

class PanelEntrance : public platform::Component {
 public:
  float hold = 0;          // real seconds the panel waits, unseen, after it is shown
  float duration = 0.35f;  // real seconds it takes to come in
  float rise = 160;        // canvas units the card rises as it comes in
  platform::Handle<platform::UiRect> card;

  void OnEnable() override;
  void Update() override;
  // The panel is fully in and its buttons answer.
  bool Arrived() const { return arrived_; }

  static void Describe(platform::TypeBuilder<PanelEntrance>& t);
 private:
  void Apply(float progress);

  float elapsed_ = 0;
  bool arrived_ = false;
  bool homeKnown_ = false;
  platform::Vec2 cardHome_{0, 0};
  // Filled afresh each frame of the entrance, kept so those frames allocate nothing.
  std::vector<platform::UiGraphic*> graphics_;
  std::vector<platform::Selectable*> buttons_;
};

}  // namespace game
