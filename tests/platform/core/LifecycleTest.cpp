#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "CoreTestSupport.h"

using namespace platform;
using coretest::Journal;
using coretest::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    world.scenes().NewEmptyScene("Test");
  }
  Recorder* Make(const std::string& label, Transform* parent = nullptr) {
    SceneObject* o = world.CreateObject(label, parent);
    return o->AddComponent<Recorder>();
  }
  World world;
};

TEST_F(Lifecycle, CallsRunInFrameOrder) {
  Recorder* r = Make("a");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  world.Step(1);
  EXPECT_EQ(Journal().back(), "a:Start");
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(r->fixedUpdates, 1);
  world.Step(2);
  EXPECT_EQ(r->updates, 3);
  world.Destroy(&r->object());
  EXPECT_EQ(Journal().back(), "a:Start") << "destruction waits for the end of the frame";
  int updatesBefore = Recorder::allUpdates;
  world.Step(1);
  EXPECT_EQ(Recorder::allUpdates, updatesBefore) << "an object being destroyed gets no more per-frame calls";
  EXPECT_EQ((std::vector<std::string>(Journal().end() - 2, Journal().end())),
            (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Lifecycle, ParentActivationReachesChildren) {
  Recorder* parent = Make("p");
  Recorder* child = Make("c", &parent->transform());
  Recorder* hidden = Make("h", &parent->transform());
  hidden->object().SetActive(false);
  world.Step(1);
  Journal().clear();

  parent->object().SetActive(false);
  EXPECT_FALSE(child->object().ActiveInHierarchy());
  EXPECT_TRUE(child->object().ActiveSelf());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
  world.Step(1);
  EXPECT_EQ(child->updates, 1);

  Journal().clear();
  parent->object().SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}))
      << "a child inactive on its own stays inactive";
  EXPECT_FALSE(hidden->object().ActiveInHierarchy());
}

TEST_F(Lifecycle, AnInactiveObjectIsAwokenOnFirstActivation) {
  SceneObject* o = world.CreateObject("late");
  o->SetActive(false);
  o->AddComponent<Recorder>();
  world.Step(2);
  EXPECT_TRUE(Journal().empty());
  o->SetActive(true);
  world.Step(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameCallsAndNoStart) {
  Recorder* r = Make("d");
  r->SetEnabled(false);
  world.Step(3);
  EXPECT_EQ(r->updates, 0);
  EXPECT_FALSE(r->HasStarted());
  r->SetEnabled(true);
  world.Step(1);
  EXPECT_TRUE(r->HasStarted());
  EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, HandlesReadEmptyAfterDestruction) {
  Recorder* r = Make("x");
  Handle<SceneObject> object(&r->object());
  Handle<Recorder> component(r);
  world.Destroy(&r->object());
  EXPECT_TRUE(object) << "still there until the frame ends";
  world.Step(1);
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(component.Get(), nullptr);
  // A new object in the freed slot must not revive the old handle.
  Recorder* again = Make("y");
  EXPECT_FALSE(component);
  EXPECT_TRUE(Handle<Recorder>(again));
}

TEST_F(Lifecycle, DestroyingAComponentAloneKeepsItsObject) {
  Recorder* r = Make("solo");
  SceneObject& o = r->object();
  world.Destroy(r);
  world.Step(1);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Handle<SceneObject>(&o));
}

// The finds by type remember what they found per type; every change to the set of components
// must show in the next find, and no find may hand out a component that has gone.
TEST_F(Lifecycle, FindsByTypeFollowEveryChangeToTheComponents) {
  struct Special : Recorder {};
  Recorder* a = Make("a");
  EXPECT_EQ(world.FindAll<Recorder>(), (std::vector<Recorder*>{a}));
  EXPECT_TRUE(world.FindAll<Special>().empty());

  auto* special = world.CreateObject("s")->AddComponent<Special>();
  EXPECT_EQ(world.FindAll<Recorder>(), (std::vector<Recorder*>{a, special})) << "a derived type is found by its base";
  EXPECT_EQ(world.FindAll<Special>(), (std::vector<Special*>{special}));

  special->object().SetActive(false);
  EXPECT_EQ(world.FindAllActive<Recorder>(), (std::vector<Recorder*>{a}));
  EXPECT_EQ(world.FindAll<Recorder>().size(), 2u);
  special->object().SetActive(true);

  world.Destroy(a);
  world.Step(1);
  EXPECT_EQ(world.FindAll<Recorder>(), (std::vector<Recorder*>{special}));
  EXPECT_EQ(world.FindFirstActive<Recorder>(), special);

  world.Destroy(&special->object());
  world.Step(1);
  EXPECT_TRUE(world.FindAll<Recorder>().empty());
  EXPECT_EQ(world.FindFirstActive<Special>(), nullptr);

  Recorder* b = Make("b");
  world.scenes().NewEmptyScene("Other");
  world.Step(1);
  EXPECT_TRUE(world.FindAll<Recorder>().empty()) << "the old scene's component " << b << " went with it";
}

TEST_F(Lifecycle, LookupsFindActiveObjectsByNameAndPath) {
  SceneObject* button = world.CreateObject("ButtonSound");
  SceneObject* image = world.CreateObject("Image", &button->transform());
  SceneObject* other = world.CreateObject("Other");
  EXPECT_EQ(world.Find("ButtonSound/Image"), image);
  EXPECT_EQ(button->transform().Find("Image"), &image->transform());
  EXPECT_EQ(button->transform().Child(0), &image->transform());
  EXPECT_EQ(button->transform().Child(1), nullptr);
  image->AddComponent<Recorder>();
  EXPECT_EQ(button->GetComponentInChildren<Recorder>(), image->GetComponent<Recorder>());
  EXPECT_EQ(world.FindFirstActive<Recorder>(), image->GetComponent<Recorder>());
  button->SetActive(false);
  EXPECT_EQ(world.Find("ButtonSound/Image"), nullptr);
  EXPECT_EQ(world.FindFirstActive<Recorder>(), nullptr);
  EXPECT_EQ(button->GetComponentInChildren<Recorder>(true), image->GetComponent<Recorder>());
  EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
  EXPECT_EQ(world.Find("Other"), other);
}

TEST_F(Lifecycle, NoPhysicsStepWhileTimeIsFrozen) {
  Recorder* r = Make("f");
  world.Step(1);
  world.SetTimeScale(0);
  world.Step(10);
  EXPECT_EQ(r->fixedUpdates, 1);
  EXPECT_EQ(r->updates, 11) << "per-frame calls still run";
  EXPECT_FLOAT_EQ(world.DeltaTime(), 0.0f);
  world.SetTimeScale(0.5f);
  world.Step(4);
  EXPECT_EQ(r->fixedUpdates, 3) << "half speed: one step every other frame";
}

// The passes walk only started components that are enabled on active objects; what changes
// during a pass takes effect in it as a walk in joining order would see it.
TEST_F(Lifecycle, ChangesDuringAPassTakeEffectInJoiningOrder) {
  struct Acting : Recorder {
    std::function<void()> act;
    int* seenUpdates = nullptr;  // outlives the component, for one that is destroyed
    void Update() override {
      Recorder::Update();
      if (seenUpdates) *seenUpdates = updates;
      if (act) std::exchange(act, nullptr)();
    }
  };
  auto make = [&](const std::string& label, Transform* parent = nullptr) {
    return world.CreateObject(label, parent)->AddComponent<Acting>();
  };
  Acting* earlier = make("earlier");
  Acting* actor = make("actor");
  Acting* later = make("later");
  Acting* laterChild = make("laterChild", &later->transform());
  Acting* gone = make("gone");
  int goneUpdates = 0;
  gone->seenUpdates = &goneUpdates;
  world.Step(1);
  earlier->SetEnabled(false);
  later->object().SetActive(false);
  world.Step(1);
  ASSERT_EQ(later->updates, 1);
  ASSERT_EQ(laterChild->updates, 1);

  actor->act = [&] {
    earlier->SetEnabled(true);        // already passed: next frame
    later->object().SetActive(true);  // still ahead, with its child: this frame
    world.Destroy(&gone->object());   // ahead, but gone at once
    actor->SetEnabled(false);         // leaving while being called
  };
  world.Step(1);
  EXPECT_EQ(earlier->updates, 1);
  EXPECT_EQ(later->updates, 2);
  EXPECT_EQ(laterChild->updates, 2);
  EXPECT_EQ(goneUpdates, 2) << "destroyed while still ahead in the pass: not called again";
  EXPECT_EQ(actor->updates, 3);

  world.Step(1);
  EXPECT_EQ(earlier->updates, 2);
  EXPECT_EQ(actor->updates, 3) << "disabled";
  EXPECT_EQ(later->updates, 3);

  // Reparenting under an inactive object stops the calls, moving back restarts them.
  SceneObject* hidden = world.CreateObject("hidden");
  hidden->SetActive(false);
  later->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(laterChild->object().ActiveInHierarchy());
  world.Step(1);
  EXPECT_EQ(laterChild->updates, 3);
  later->transform().SetParent(nullptr);
  EXPECT_TRUE(laterChild->object().ActiveInHierarchy());
  world.Step(1);
  EXPECT_EQ(laterChild->updates, 4);
}

}  // namespace

namespace {

// Components with some of the per-frame hooks each, writing "name:Hook" as they are called.
struct Hooked : Component {
  std::string name;
  std::function<void(const std::string& hook)> act;  // after the note, once per hook call
  void Note(const std::string& hook) {
    Journal().push_back(name + ":" + hook);
    if (auto call = act) call(hook);  // a copy: the call may replace `act`
  }
};
struct UpdateOnly : Hooked {
  void Update() override { Note("Update"); }
};
struct LateOnly : Hooked {
  void LateUpdate() override { Note("LateUpdate"); }
};
struct Both : Hooked {
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};

template <typename T>
T* MakeHooked(World& world, const std::string& name) {
  T* c = world.CreateObject(name)->AddComponent<T>();
  c->name = name;
  return c;
}

std::vector<std::string> FrameCalls(World& world) {
  Journal().clear();
  world.Step(1);
  return Journal();
}

}  // namespace

// Each pass calls the components that have its hook, in joining order, whatever the others
// lack; re-enabling, joining and leaving during a pass keep that order.
TEST_F(Lifecycle, EachHookRunsInJoiningOrderAmongTheComponentsThatHaveIt) {
  auto* a = MakeHooked<UpdateOnly>(world, "a");
  auto* b = MakeHooked<LateOnly>(world, "b");
  auto* c = MakeHooked<Both>(world, "c");
  auto* d = MakeHooked<UpdateOnly>(world, "d");
  using V = std::vector<std::string>;
  EXPECT_EQ(FrameCalls(world), (V{"a:Update", "c:Update", "d:Update", "b:LateUpdate", "c:LateUpdate"}));
  EXPECT_EQ(FrameCalls(world), (V{"a:Update", "c:Update", "d:Update", "b:LateUpdate", "c:LateUpdate"}))
      << "the same once the lacking hooks are known";

  b->SetEnabled(false);
  c->SetEnabled(false);
  EXPECT_EQ(FrameCalls(world), (V{"a:Update", "d:Update"}));
  c->SetEnabled(true);
  b->SetEnabled(true);
  EXPECT_EQ(FrameCalls(world), (V{"a:Update", "c:Update", "d:Update", "b:LateUpdate", "c:LateUpdate"}))
      << "back in their joining places";

  // From inside the update pass: c leaves and comes back, still ahead of the pass (so called in
  // it), d leaves for good, and a new component joins at the end (started, so called, next frame).
  Both* e = nullptr;
  a->act = [&](const std::string&) {
    a->act = nullptr;
    c->SetEnabled(false);
    c->SetEnabled(true);
    world.Destroy(d);
    e = MakeHooked<Both>(world, "e");
  };
  EXPECT_EQ(FrameCalls(world), (V{"a:Update", "c:Update", "b:LateUpdate", "c:LateUpdate"}));
  EXPECT_EQ(FrameCalls(world), (V{"a:Update", "c:Update", "e:Update", "b:LateUpdate", "c:LateUpdate", "e:LateUpdate"}));

  // Leaving while being called, in the late pass: the pass goes on with the next one.
  c->act = [&](const std::string& hook) {
    if (hook == "LateUpdate") c->object().SetActive(false);
  };
  EXPECT_EQ(FrameCalls(world), (V{"a:Update", "c:Update", "e:Update", "b:LateUpdate", "c:LateUpdate", "e:LateUpdate"}));
  EXPECT_EQ(FrameCalls(world), (V{"a:Update", "e:Update", "b:LateUpdate", "e:LateUpdate"}));
}
