// Inside the physics world: the Bullet objects behind each collider and body, the touches of the
// last step and the calls waiting to be delivered. Only the physics layer includes this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"

namespace platform::physics_detail {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Which Bullet objects may meet: touches need a body on one side, triggers never meet triggers.
enum : int {
  kGroupStatic = 1 << 1,
  kGroupStaticTrigger = 1 << 2,
  kGroupBody = 1 << 3,
  kGroupBodyTrigger = 1 << 4,
  kMaskStatic = kGroupBody | kGroupBodyTrigger,
  kMaskStaticTrigger = kGroupBody,
  kMaskBody = kGroupStatic | kGroupStaticTrigger | kGroupBody | kGroupBodyTrigger,
  kMaskBodyTrigger = kGroupStatic | kGroupBody,
};

// Solid pairs closer than this count as touching: Bullet keeps points a little before contact,
// and a body at rest hovers within a hair of its support.
inline constexpr float kTouchDistance = 0.01f;

struct ColliderEntry;
struct BodyEntry;
struct WorldState;

// What a Bullet object's user pointer leads to: one collider, or a body made of several.
struct ObjectTag {
  ColliderEntry* collider = nullptr;
  BodyEntry* body = nullptr;
};

enum class Role {
  None,           // not placed yet
  Inert,          // no usable shape
  Static,         // its own object; kinematic once code has moved it
  StaticTrigger,  // its own object
  BodyPart,       // a child shape of its body
  BodyTrigger,    // its own object, following its body
};

struct ColliderEntry {
  WorldState* state = nullptr;
  Collider* collider = nullptr;
  uint64_t serial = 0;
  BodyEntry* owner = nullptr;
  bool ownerKnown = false;
  uint64_t ownerTree = 0;  // the tree epoch the owner was looked up in

  bool built = false;         // shape made for builtShape and builtScale (it may still be null)
  bool builtForBody = false;  // a triangle mesh on a body is made as its hull
  ColliderShape builtShape;
  Vec3 builtScale{1, 1, 1};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;  // triangle meshes read these lists
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;

  Role role = Role::None;
  std::unique_ptr<btRigidBody> object;  // for every role but BodyPart
  bool moving = false;                  // a static collider code has moved: kinematic from then on
  int childIndex = -1;                  // BodyPart: index in the body's compound
  btTransform relative;                 // BodyPart: pose in the body object's frame
  ObjectTag tag;

  uint64_t seenVersion = 0;
  bool seen = false;
  bool warned = false;
  bool queued = false;                    // waits in the world's queue to be looked at again
  ColliderEntry* nextOnObject = nullptr;  // the next entry whose collider sits on the same object

  bool IsTrigger() const { return builtShape.isTrigger; }
};

struct BodySettings {
  float mass = 1;
  bool kinematic = false;
  bool gravity = true;
  float drag = 0;
  float angularDrag = 0;
  AxisFlags freeze;
  friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

struct BodyEntry {
  WorldState* state = nullptr;
  RigidBody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  bool inWorld = false;
  bool dirty = true;                     // shape or kind changed: rebuilt before the next use
  std::vector<ColliderEntry*> parts;     // in compound order once built
  std::vector<ColliderEntry*> triggers;  // trigger colliders that follow this body
  // One part is simulated as its own shape (Bullet sweeps only single convex shapes for fast
  // motion); several as a compound, swept by the physics world itself.
  bool single = false;
  // Where the simulated frame sits in the object's frame: on the single part, or at the middle
  // of the parts.
  btTransform offset = btTransform::getIdentity();
  float sweepRadius = 0;  // of the sphere swept along fast steps; 0: none
  btTransform preStepPose;
  BodySettings applied;
  uint64_t seenVersion = 0;
  Vec3 preStepVelocity{0, 0, 0};
  ObjectTag tag;
};

// A touching pair of colliders, `first` being the earlier made.
struct PairState {
  uint64_t firstSerial = 0;
  uint64_t secondSerial = 0;
  bool trigger = false;
  Handle<Collider> first, second;
  Handle<SceneObject> firstBodyObject, secondBodyObject;
  Handle<RigidBody> firstBody, secondBody;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};            // towards the first
  Vec3 relativeVelocity{0, 0, 0};  // first minus second
  float separation = 0;
};

struct PhysicsEvent {
  bool begin = false;
  PairState pair;
};

using PairKey = std::pair<uint64_t, uint64_t>;

// Makes the Bullet shape for a collider description at a world scale, keeping mesh lists in the
// entry. nullptr, with the reason in `problem`, when the description makes no usable shape.
std::unique_ptr<btCollisionShape> BuildShape(ColliderEntry& e, const ColliderShape& shape, Vec3 scale, bool forBody,
                                             std::string& problem);

// Bullet fills its default pools (4096 contact manifolds, 4096 collision algorithms) at once:
// megabytes cleared, and kept resident, at every start (each entry is written as it is linked
// into the free list, so every page of a pool is touched). Our scenes keep a handful of pairs in
// touch at a time (at most 4 in the play, endless and classic runs); past the pools Bullet
// allocates what it needs.
inline btDefaultCollisionConstructionInfo StartPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}

// Bullet's small blocks kept for reuse rather than given back to the C library: the broadphase
// frees a node and makes another each time an object that stood still is moved (and again as it
// settles), the world makes its list of predicted contacts anew at each step where a fast body
// is about to meet something, a collider resized gets a new shape and object. Kept, a world in
// steady motion takes nothing from the heap. Made before any Bullet object (every one of them
// comes from a world), for the whole process.
struct KeptBlocks {
  KeptBlocks();
};

struct WorldState final : PoseListener {
  WorldState();
  ~WorldState();

  KeptBlocks keptBlocks;  // first: Bullet allocates as soon as its objects are made
  btDefaultCollisionConfiguration configuration{StartPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  Vec3 gravity{0, -9.81f, 0};

  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // in the order they joined
  // Colliders whose shape or pose changed (or that just joined) since the last look: only these
  // are looked at before a step or a query, unless every one must look for its body again.
  std::vector<ColliderEntry*> queue;
  bool writingBack = false;  // poses written from the simulation are not moves by code
  uint64_t membership = 1;   // bumped as colliders join and leave
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  bool ownersDirty = false;  // a body joined or left: every collider looks for its body again
  bool adopted = false;

  // Sorted by pair; this step's pairs are gathered into the second list, then the two swap, so
  // steps reuse both.
  using PairList = std::vector<std::pair<PairKey, PairState>>;
  PairList touching;
  PairList touchingNow;
  std::vector<PhysicsEvent> events;
  std::vector<Handle<Component>> receivers;  // of the call being delivered
  // Ray hits gathered by the collector of a ray query, kept so repeated queries reuse them.
  std::vector<std::pair<RaycastHit, uint64_t>> rayScratch;
  // Colliders gathered by an overlap query, kept for the same reason.
  std::vector<ColliderEntry*> overlapScratch;
  // Bodies by depth for the write-back after a step, kept so steps reuse it.
  std::vector<std::pair<int, BodyEntry*>> writeOrder;
  bool delivering = false;

  // Joining and leaving (PhysicsWorld.cpp).
  void AddCollider(Collider& c);
  // Announced: the other sides hear the ends at once (or after the delivery under way).
  // Silent: for colliders being destroyed, whose touches just stop.
  enum class Leave { Announced, Silent };
  void RemoveCollider(Collider& c, Leave how);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void Adopt(World& world);
  void SetGravity(Vec3 g);

  // Bringing Bullet up to date with the objects (PhysicsSync.cpp). Before a step, colliders
  // destroyed this frame leave first when `dropInactive`.
  void Sync(bool dropInactive);
  // Every object moved by `offset`: the simulation moves with them, and the colliders and bodies
  // that moved only so are not taken to have been moved by code.
  void ShiftOrigin(Vec3 offset);
  void QueueCollider(ColliderEntry& e);
  void PoseChanged(Transform& t, void* data) override;
  void SweepCompounds();
  void WriteBack();
  static BodyEntry* FindOwner(const Collider& c);
  static BodySettings SettingsOf(const RigidBody& b);
  static btTransform ColliderPose(const ColliderEntry& e);
  btTransform PartPoseInWorld(const ColliderEntry& e) const;

  // Touches (PhysicsContacts.cpp).
  void GatherTouches();
  void EndPairsOf(uint64_t serial, bool announce);
  void Deliver();
  ColliderEntry* Resolve(const btCollisionObject* object, int childIndex) const;

 private:
  void DropInactive();
  void SyncCollider(ColliderEntry& e);
  void SyncBody(BodyEntry& b);
  void Reshape(ColliderEntry& e, const ColliderShape& shape, Vec3 scale);
  void AssignRole(ColliderEntry& e);
  void ClearRole(ColliderEntry& e);
  void CreateOwnObject(ColliderEntry& e);
  void PlaceOwnObject(ColliderEntry& e);
  bool SameRelative(const ColliderEntry& e) const;
  void MarkDirty(BodyEntry& b);
  void Rebuild(BodyEntry& b);
  void ApplySettings(BodyEntry& b, const BodySettings& s);
  void PlaceBody(BodyEntry& b);
  Vec3 VelocityOf(const ColliderEntry& e) const;
  void DeliverOne(const PhysicsEvent& ev);
};

}  // namespace platform::physics_detail
