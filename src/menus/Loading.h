// A "Loading" label whose dots count one, two, three and round again, once a second of game
// time, for as long as its object lives.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace game {

class Loading : public platform::Component {
 public:
  platform::Handle<platform::Text> ProgressText;

  void Start() override;

  static void Describe(platform::TypeBuilder<Loading>& t);
 private:
  platform::Routine AnimateLoadingText();
};

}  // namespace game
