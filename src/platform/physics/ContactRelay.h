// Hands the touches of its own object on to the components of another object, for a controller
// that lives apart from the body it listens to: solid contacts begin and end, trigger volumes
// entered and left, each call as the object's own components get it. The receiver hears nothing
// while it is inactive, and a relay never hands a touch on to its own object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace platform {

class ContactRelay : public Component {
 public:
  Handle<SceneObject> receiver;

  void OnContactBegin(const Contact& contact) override;
  void OnContactEnd(const Contact& contact) override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Describe(TypeBuilder<ContactRelay>& t);

 private:
  template <typename Call>
  void Relay(Call&& call);
};

}  // namespace platform
