// A "Loading" label whose dots count one, two, three and round again, once a second of game
// time, for as long as its object lives. The label is drawn only while a scene load is under
// way: a label that ticks on while nothing loads reads as a game that is stuck.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace game {

class Loading : public platform::Component {
 public:
  platform::Handle<platform::Text> ProgressText;

  void Start() override;
  void LateUpdate() override;

  static void Describe(platform::TypeBuilder<Loading>& t);
 private:
  platform::Routine AnimateLoadingText();
  void ShowWhileLoading();
};

}  // namespace game
