/*
 * Feeds scene and template JSON, and object trees built in code, through loading and copying, then
 * checks the objects that come out. A small component with handles, a list and plain values is
 * registered once under the names the JSON uses, and the tests share that registration while each
 * gets its own World with an empty scene. References are the main concern: they must land on the
 * right object after a load, a copy or an instantiation. The last test loads a scene by name and
 * needs a step of the World before the change shows.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Template.h"

using namespace platform;

namespace {

struct Waypoint {
  std::string label;
  Handle<SceneObject> target;
};

class Linker : public Component {
 public:
  Handle<SceneObject> other;
  Handle<Linker> peer;
  std::vector<Waypoint> waypoints;
  float speed = 2.5f;
  int count = 3;
  std::string note = "default";
  Color tint;
};

class SceneFiles : public ::testing::Test {
 protected:
  // The registry is reached through a static call and not through a World, so one registration
  // serves the whole suite. The strings are the keys the JSON below must use; renaming one here
  // without the other gives an unknown field error.
  static void SetUpTestSuite() {
    Registry::Get().AddRecord<Waypoint>("Waypoint").Field("label", &Waypoint::label).Field("target", &Waypoint::target);
    Registry::Get()
        .AddComponent<Linker>("Linker")
        .Field("other", &Linker::other)
        .Field("peer", &Linker::peer)
        .Field("waypoints", &Linker::waypoints)
        .Field("speed", &Linker::speed)
        .Field("count", &Linker::count)
        .Field("note", &Linker::note)
        .Field("tint", &Linker::tint);
  }
  void SetUp() override { world.scenes().NewEmptyScene("Test"); }
  World world;
};

TEST_F(SceneFiles, FieldsAndReferencesAreRead) {
  // A refers to B and to B's child before either appears in the text, so references can only be
  // resolved once the later objects exist. "B/Kid" is a path through the tree. "peer" names an
  // object too, but its handle is for a Linker, so it ends on the component B carries.
  Json scene = Json::parse(R"({"objects": [
    {"name": "A", "tag": "floor", "layer": 3, "position": [1, 2, 3],
     "components": [{"type": "Linker", "speed": 7, "other": {"ref": "B/Kid"}, "peer": {"ref": "B"},
                     "tint": "#ff8000", "waypoints": [{"label": "w", "target": {"ref": "A"}}]}]},
    {"name": "B", "active": false, "components": [{"type": "Linker"}], "children": [{"name": "Kid"}]}
  ]})");
  SceneBuilder::BuildScene(world, scene, "inline.json");
  SceneObject* a = world.Find("A");
  ASSERT_NE(a, nullptr);
  auto* l = a->GetComponent<Linker>();
  EXPECT_EQ(a->tag, "floor");
  EXPECT_EQ(a->Layer(), 3);
  EXPECT_EQ(a->transform().Position(), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(l->speed, 7);
  EXPECT_EQ(l->count, 3) << "fields a file leaves out keep their defaults";
  EXPECT_EQ(l->other->name, "Kid");
  ASSERT_TRUE(l->peer);
  EXPECT_EQ(l->peer->object().name, "B");
  // "#ff8000" has 80 hex as its green part, which is 128 of 255.
  EXPECT_FLOAT_EQ(l->tint.g, 128.0f / 255.0f);
  ASSERT_EQ(l->waypoints.size(), 1u);
  EXPECT_EQ(l->waypoints[0].target.Get(), a);
}

TEST_F(SceneFiles, BrokenFilesNameTheFileTheObjectAndTheField) {
  // Each text is valid JSON with one mistake in it, and expected is only a fragment of the
  // message. A field inside a list of records is named by a dotted path without an index, as in
  // 'waypoints.label'.
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "Ship", "components": [{"type": "Nope"}]}]})",
       "object 'Ship': field 'type': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "Ship", "components": [{"type": "Linker", "sped": 1}]}]})",
       "object 'Ship': field 'sped': unknown field"},
      {R"({"objects": [{"name": "Ship", "components": [{"type": "Linker", "speed": "fast"}]}]})",
       "object 'Ship': field 'speed': expected a number"},
      {R"({"objects": [{"name": "Ship", "components": [{"type": "Linker", "other": {"ref": "ghost"}}]}]})",
       "field 'other': reference to unknown object id 'ghost'"},
      {R"({"objects": [{"name": "Ship", "components": [{"type": "Linker", "waypoints": [{"label": 5}]}]}]})",
       "field 'waypoints.label': expected a string"},
      {R"({"objects": [{"name": "Ship", "positon": [0, 0, 0]}]})", "object 'Ship': field 'positon': unknown key"},
  };
  for (const Case& c : cases) {
    try {
      SceneBuilder::BuildScene(world, Json::parse(c.json), "broken.json");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      // rfind with start position 0 can match only at the very beginning, so this checks that the
      // message starts with the file name.
      EXPECT_EQ(std::string(e.what()).rfind("broken.json", 0), 0u) << e.what();
    }
    // The cases share one World, so an object left by a failed load would still be there for the
    // next case.
    EXPECT_TRUE(world.AllObjects().empty()) << "a failed load leaves nothing half-built";
  }
}

TEST_F(SceneFiles, CopiesRemapReferencesInsideTheTree) {
  SceneObject* outside = world.CreateObject("Outside");
  SceneObject* root = world.CreateObject("Root");
  SceneObject* child = world.CreateObject("Child", &root->transform());
  auto* rl = root->AddComponent<Linker>();
  auto* cl = child->AddComponent<Linker>();
  // Two references stay inside the copied tree, one to an object and one to a component, and one
  // leaves it. The copy must treat the two kinds differently.
  rl->other = child;
  rl->peer = cl;
  cl->other = outside;
  rl->speed = 9;
  child->transform().SetLocalPosition({0, 1, 0});

  SceneObject* copy = world.Instantiate(*root);
  auto* copyRoot = copy->GetComponent<Linker>();
  SceneObject* copyChild = &copy->transform().Child(0)->Object();
  EXPECT_NE(copy, root);
  EXPECT_EQ(copyRoot->other.Get(), copyChild) << "an inside reference points into the copy";
  EXPECT_EQ(copyRoot->peer.Get(), copyChild->GetComponent<Linker>());
  EXPECT_EQ(copyChild->GetComponent<Linker>()->other.Get(), outside) << "an outside reference stays";
  EXPECT_FLOAT_EQ(copyRoot->speed, 9);
  EXPECT_EQ(copyChild->transform().LocalPosition(), Vec3(0, 1, 0));
}

TEST_F(SceneFiles, TemplatesAreCopiedWithOverrides) {
  TemplateRef t = Templates::FromJson("templates/t.json", Json::parse(R"(
    {"name": "Tpl", "components": [{"type": "Linker", "other": {"ref": "Inner"}}], "children": [{"name": "Inner"}]})"));
  SceneObject* a = world.Instantiate(*t);
  SceneObject* b = world.Instantiate(*t);
  // Inner's parent tells which copy the reference points into: with handles left on the template's
  // own Inner, or shared by both copies, one of these would fail.
  EXPECT_EQ(a->GetComponent<Linker>()->other->Parent(), a);
  EXPECT_EQ(b->GetComponent<Linker>()->other->Parent(), b);
}

TEST_F(SceneFiles, LoadByNameTakesEffectAfterTheFrame) {
  int built = 0;
  // The builder runs inside Step below and not here, so the counter it captures by reference must
  // outlive that call.
  world.scenes().AddSceneBuilder("Next", [&](World& w) {
    ++built;
    w.CreateObject("InNext");
  });
  SceneObject* old = world.CreateObject("Old");
  SceneObject* kept = world.CreateObject("Kept");
  world.KeepAcrossLoads(kept);
  // The raw pointer cannot be tested once the object is destroyed; the handle can, and turns
  // false.
  Handle<SceneObject> oldHandle(old);
  LogCapture log;
  // LoadScene only asks for the change: the old scene's name and objects are still there until the
  // frame has run.
  world.scenes().LoadScene("Next");
  EXPECT_EQ(world.scenes().ActiveSceneName(), "Test");
  EXPECT_TRUE(oldHandle);
  world.Step(1);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(world.scenes().ActiveSceneName(), "Next");
  EXPECT_FALSE(oldHandle);
  EXPECT_NE(world.Find("Kept"), nullptr);
  EXPECT_NE(world.Find("InNext"), nullptr);
  EXPECT_EQ(log.Count("Scene loaded: Next"), 1);
}

}  // namespace
