// Touches: this step's touching pairs against the last step's, and the calls that follow.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsState.h"

namespace platform::physics_detail {
namespace {

// Collider and body handles of one side, read when the pair is first seen.
void FillSide(ColliderEntry& e, Handle<Collider>& collider, Handle<RigidBody>& body, Handle<SceneObject>& bodyObject) {
  collider = e.collider;
  if (e.owner) {
    body = e.owner->body;
    if (&e.owner->body->object() != &e.collider->object()) bodyObject = &e.owner->body->object();
  }
}

// Every live component of the object, taken before any is called: calls may add or remove some.
void TakeReceivers(SceneObject* o, std::vector<Handle<Component>>& out) {
  out.clear();
  if (!o || !o->ActiveInHierarchy()) return;
  for (auto& c : o->Components()) out.emplace_back(c.get());
}

}  // namespace

ColliderEntry* WorldState::Resolve(const btCollisionObject* object, int childIndex) const {
  auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (tag->body && tag->body->single && tag->body->parts.size() == 1) return tag->body->parts[0];
  if (tag->body && childIndex >= 0 && static_cast<size_t>(childIndex) < tag->body->parts.size()) {
    return tag->body->parts[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

Vec3 WorldState::VelocityOf(const ColliderEntry& e) const {
  if (e.owner && e.owner->rb) {
    return e.owner->applied.kinematic ? FromBt(e.owner->rb->getLinearVelocity()) : e.owner->preStepVelocity;
  }
  if (e.moving && e.object) return FromBt(e.object->getLinearVelocity());
  return Vec3(0);
}

namespace {

// Where the pair is, or would go, in a list sorted by pair.
WorldState::PairList::iterator PlaceOf(WorldState::PairList& pairs, const PairKey& key) {
  return std::lower_bound(pairs.begin(), pairs.end(), key, [](const auto& p, const PairKey& k) { return p.first < k; });
}

WorldState::PairList::iterator FindPair(WorldState::PairList& pairs, const PairKey& key) {
  auto it = PlaceOf(pairs, key);
  return it != pairs.end() && it->first == key ? it : pairs.end();
}

}  // namespace

void WorldState::GatherTouches() {
  PairList& now = touchingNow;
  now.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      ColliderEntry* a = Resolve(manifold->getBody0(), pt.m_index0);
      ColliderEntry* b = Resolve(manifold->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      if (a->owner && a->owner == b->owner) continue;  // a body's trigger inside its own shape
      bool trigger = a->IsTrigger() || b->IsTrigger();
      if (a->IsTrigger() && b->IsTrigger()) continue;
      float distance = pt.getDistance();
      if (distance > (trigger ? 0.0f : kTouchDistance)) continue;
      if (!a->collider->IsActiveAndEnabled() || !b->collider->IsActiveAndEnabled()) continue;

      bool aFirst = a->serial < b->serial;
      ColliderEntry& first = aFirst ? *a : *b;
      ColliderEntry& second = aFirst ? *b : *a;
      PairKey key{first.serial, second.serial};
      auto it = PlaceOf(now, key);
      bool fresh = it == now.end() || it->first != key;
      if (fresh) it = now.insert(it, {key, PairState{}});
      PairState& s = it->second;
      if (fresh) {
        s.firstSerial = first.serial;
        s.secondSerial = second.serial;
        s.trigger = trigger;
        FillSide(first, s.first, s.firstBody, s.firstBodyObject);
        FillSide(second, s.second, s.secondBody, s.secondBodyObject);
        s.relativeVelocity = VelocityOf(first) - VelocityOf(second);
      } else if (distance >= s.separation) {
        continue;  // keep the deepest point
      }
      s.separation = distance;
      s.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
      // Bullet's normal points from body 1 towards body 0.
      Vec3 towardsA = FromBt(pt.m_normalWorldOnB);
      s.normal = aFirst ? towardsA : -towardsA;
    }
  }

  // Ends first, then beginnings, each in collider order: the lists are sorted by the pair.
  for (auto& [key, was] : touching) {
    auto it = FindPair(now, key);
    if (it == now.end() || it->second.trigger != was.trigger) events.push_back({false, was});
  }
  for (auto& [key, is] : now) {
    auto it = FindPair(touching, key);
    if (it == touching.end() || it->second.trigger != is.trigger) events.push_back({true, is});
  }
  touching.swap(now);
}

void WorldState::EndPairsOf(uint64_t serial, bool announce) {
  auto involves = [serial](const auto& p) { return p.first.first == serial || p.first.second == serial; };
  if (announce) {
    for (const auto& p : touching) {
      if (involves(p)) events.push_back({false, p.second});
    }
  }
  std::erase_if(touching, involves);
}

void WorldState::Deliver() {
  // A call that makes more (deactivating something it touches) queues them behind this loop.
  if (delivering) return;
  delivering = true;
  struct Done {
    WorldState& s;
    ~Done() {
      s.events.clear();
      s.delivering = false;
    }
  } done{*this};
  for (size_t i = 0; i < events.size(); ++i) {
    PhysicsEvent ev = events[i];  // the list may grow during the calls
    DeliverOne(ev);
  }
}

void WorldState::DeliverOne(const PhysicsEvent& ev) {
  const PairState& s = ev.pair;
  for (int side = 0; side < 2; ++side) {
    Collider* self = (side == 0 ? s.first : s.second).Get();
    Collider* other = (side == 0 ? s.second : s.first).Get();
    if (!self || !other) continue;
    Contact contact;
    contact.other = other;
    contact.otherObject = &other->object();
    contact.otherBody = (side == 0 ? s.secondBody : s.firstBody).Get();
    contact.collider = self;
    contact.point = s.point;
    contact.normal = side == 0 ? s.normal : -s.normal;
    contact.relativeVelocity = side == 0 ? s.relativeVelocity : -s.relativeVelocity;
    contact.separation = s.separation;
    SceneObject* objects[2] = {&self->object(), (side == 0 ? s.firstBodyObject : s.secondBodyObject).Get()};
    for (SceneObject* o : objects) {
      // Deliveries do not nest (see Deliver), so one list serves them all.
      TakeReceivers(o, receivers);
      for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        // Earlier calls may have destroyed or switched off this one, the other side or both.
        if (!c || !c->IsActiveAndEnabled()) continue;
        Collider* otherNow = (side == 0 ? s.second : s.first).Get();
        if (!otherNow) break;
        if (s.trigger) {
          if (ev.begin) {
            c->OnTriggerEnter(*otherNow);
          } else {
            c->OnTriggerExit(*otherNow);
          }
        } else if (ev.begin) {
          c->OnContactBegin(contact);
        } else {
          c->OnContactEnd(contact);
        }
      }
    }
  }
}

}  // namespace platform::physics_detail
