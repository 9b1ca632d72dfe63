/*
 * Each touch callback wraps the same call in a lambda, and Relay makes that call on the receiver's
 * enabled components in their listed order. Arguments pass through unchanged, so contact.collider
 * still names the relay's side, not the receiver's.
 */
#include "platform/physics/ContactRelay.h"

#include <vector>

#include "platform/physics/Contact.h"

namespace platform {

template <typename Call>
void ContactRelay::Relay(Call&& call) {
  SceneObject* to = receiver.Get();
  // Relaying to its own object would reach this relay again and recurse without end.
  if (!to || to == &object() || !to->ActiveInHierarchy()) return;
  // Taken first: a call may add or remove components of the receiver.
  std::vector<Handle<Component>> listeners;
  for (const auto& c : to->Components()) listeners.emplace_back(c.get());
  for (const Handle<Component>& h : listeners) {
    // Checked just before each call, because an earlier listener may have destroyed or disabled
    // this one.
    if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) call(*c);
  }
}

void ContactRelay::OnContactBegin(const Contact& contact) {
  Relay([&](Component& c) { c.OnContactBegin(contact); });
}
void ContactRelay::OnContactEnd(const Contact& contact) {
  Relay([&](Component& c) { c.OnContactEnd(contact); });
}
void ContactRelay::OnTriggerEnter(Collider& other) {
  Relay([&](Component& c) { c.OnTriggerEnter(other); });
}
void ContactRelay::OnTriggerExit(Collider& other) {
  Relay([&](Component& c) { c.OnTriggerExit(other); });
}

void ContactRelay::Describe(TypeBuilder<ContactRelay>& t) { QUORVEL_FIELDS(t, receiver); }

}  // namespace platform
