// Objects made from templates marked "deferred": the template is built into the object the first
// time the object becomes active, once; what refers to the object then finds what was built, and
// its start calls come with those of the frame that showed it. A broken template file fails that
// activation, naming the files, and leaves the object waiting as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Template.h"
#include "platform/ui/MethodBinding.h"
#include "support/ScratchFolder.h"

using namespace platform;
using coretest::Journal;

namespace {

// Adds a reference to the recorder's journaling, so one component shows both which calls reached
// an object and which object its scene or template reference resolved to.
class Tracer : public coretest::Recorder {
 public:
  Handle<SceneObject> other;
};

// Shows its target from its start call, as the galaxy manager shows the level to be played.
class Opener : public Component {
 public:
  Handle<SceneObject> target;
  void Start() override {
    // Noted before the activation, so the entry precedes the Awake and OnEnable calls that
    // SetActive makes while it runs.
    Journal().push_back("Opener:Start");
    if (target) target->SetActive(true);
  }
};

// Matches whole entries, so "L:Awake" does not count "LevelA:Awake"; an object that kept its
// template's name would show as zero.
long Count(const std::string& entry) { return std::count(Journal().begin(), Journal().end(), entry); }

// Gives each test a fresh world and its own asset folder holding one template. The journal and the
// asset root are shared by the whole process, so SetUp clears the one and TearDown restores the
// other.
class DeferredTemplates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The JSON finds component types and their fields by these registered names, so this must run
    // before any load. Once per suite is enough because the registry outlives the single test.
    Registry::Get().AddComponent<Tracer>("Tracer").Field("other", &Tracer::other);
    Registry::Get().AddComponent<Opener>("Opener").Field("target", &Opener::target);
  }
  void SetUp() override {
    Journal().clear();
    world.scenes().NewEmptyScene("Test");
    Templates::SetAssetRoot(assets.Path().string());
    // A level: its root refers to its finish line, the finish line to the root.
    WriteAsset("levels/a.json",
               R"({"name": "LevelA", "components": [{"type": "Tracer", "other": {"ref": "LevelA/Finish"}}],
                                   "children": [{"name": "Finish", "components": [{"type": "Tracer", "other": {"ref": "LevelA"}}]}]})");
  }
  // The root is static state: left alone, later tests in this process would look for their
  // templates in this test's scratch folder.
  void TearDown() override { Templates::SetAssetRoot(QUORVEL_SOURCE_ASSETS); }
  void WriteAsset(const std::string& name, const std::string& text) {
    // An output stream does not create missing folders, so "levels" has to exist before the file
    // is opened.
    std::filesystem::create_directories((assets.Path() / name).parent_path());
    // The temporary stream closes at the end of the statement, so the text is complete on disk
    // before a load reads it.
    std::ofstream(assets.Path() / name) << text;
  }
  // Takes the scene's objects as comma-separated JSON without the enclosing array. No
  // scenes/s.json is written; the path serves as the scene's name, which the expected error texts
  // begin with.
  void Load(const std::string& objects) {
    SceneBuilder::BuildScene(world, Json::parse(R"({"objects": [)" + objects + "]}"), "scenes/s.json");
  }
  // Walks all objects, inactive ones included, which the waiting objects need because World::Find
  // passes over inactive ones. The first match wins; no match gives null.
  SceneObject* Named(const std::string& name) const {
    for (SceneObject* o : world.AllObjects()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  // Turns the outcome of a load into text. A load that wrongly succeeds gives "(loaded)", which
  // contains none of the expected messages and shows up in the failure output.
  std::string LoadError(const std::string& objects) {
    try {
      Load(objects);
    } catch (const SceneError& e) {
      return e.what();
    }
    return "(loaded)";
  }

  testsupport::ScratchFolder assets;
  World world;
};

TEST_F(DeferredTemplates, AreBuiltWhenFirstActiveAndOnlyOnce) {
  Load(
      R"({"name": "Levels", "active": false, "children": [{"name": "L", "template": "levels/a.json", "deferred": true}]},
          {"name": "Idle", "template": "levels/a.json", "deferred": true, "active": false, "position": [0, 0, 5]},
          {"name": "Shown", "template": "levels/a.json", "deferred": true})");
  SceneObject* level = Named("L");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->TemplatePending());
  EXPECT_TRUE(level->Components().empty());
  EXPECT_TRUE(level->transform().Children().empty());
  EXPECT_FALSE(Named("Shown")->TemplatePending()) << "one active at load is built at load";
  // The five are Levels, L, Idle, Shown and the Finish built under Shown.
  EXPECT_EQ(world.AllObjects().size(), 5u) << "the objects not shown are only themselves";
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Shown:Awake", "Shown:OnEnable", "Finish:Awake", "Finish:OnEnable"}));

  Journal().clear();
  // L itself was never switched off; it becomes active through its parent, and that has to trigger
  // the build as well.
  Named("Levels")->SetActive(true);
  EXPECT_FALSE(level->TemplatePending());
  EXPECT_EQ(level->name, "L") << "the object keeps its own name over the template's";
  ASSERT_NE(level->transform().Find("Finish"), nullptr);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"L:Awake", "L:OnEnable", "Finish:Awake", "Finish:OnEnable"}));

  // A second activation must not build again: a repeat would show as a second Finish, a second
  // Tracer or another Awake.
  level->SetActive(false);
  level->SetActive(true);
  EXPECT_EQ(level->transform().Children().size(), 1u) << "built once";
  EXPECT_EQ(level->GetComponents<Tracer>().size(), 1u);
  EXPECT_EQ(Count("L:Awake"), 1);

  SceneObject* idle = Named("Idle");
  EXPECT_TRUE(idle->TemplatePending()) << "the one never shown stays unbuilt";
  SceneObject* copy = world.Instantiate(*idle);
  EXPECT_TRUE(copy->TemplatePending()) << "a copy of it waits too";
  // The copy was taken from an inactive object, so it has to be activated itself before it is
  // built.
  copy->SetActive(true);
  ASSERT_NE(copy->transform().Find("Finish"), nullptr);
  // Finish has no position of its own in the template, so it lies where its parent does, at the
  // (0, 0, 5) that the copy took over from Idle.
  EXPECT_EQ(copy->transform().Find("Finish")->Position(), Vec3(0, 0, 5)) << "built where the copy stands";
  EXPECT_TRUE(idle->TemplatePending());
}

TEST_F(DeferredTemplates, WhatRefersToTheObjectFindsWhatWasBuilt) {
  // Manager comes before L in the scene, so its reference points forward to an object that is
  // listed later.
  Load(R"({"name": "Manager", "components": [{"type": "Tracer", "other": {"ref": "L"}}]},
          {"name": "L", "template": "levels/a.json", "deferred": true, "active": false})");
  auto* manager = Named("Manager")->GetComponent<Tracer>();
  ASSERT_EQ(manager->other.Get(), Named("L")) << "a handle to the object resolves at load";
  // Activates L through a call bound by name instead of a direct one, to show that the build also
  // happens on that path.
  MethodBinding show{manager->other, "SceneObject", "SetActive", 0, true, 0};
  ASSERT_TRUE(CallBinding(show, "a button"));

  SceneObject* level = manager->other.Get();
  auto* root = level->GetComponent<Tracer>();
  ASSERT_NE(root, nullptr);
  Transform* finish = level->transform().Find("Finish");
  ASSERT_NE(finish, nullptr);
  // The template's references are written with its own root name, "LevelA/Finish" and "LevelA",
  // yet they must resolve although the object is called L.
  EXPECT_EQ(root->other.Get(), &finish->Object()) << "references inside the template resolve inside the copy";
  EXPECT_EQ(finish->Object().GetComponent<Tracer>()->other.Get(), level) << "the template's root is the object";
  // The three are the tracers on Manager, L and Finish.
  EXPECT_EQ(world.FindAllActive<Tracer>().size(), 3u);
  EXPECT_EQ(world.Find("L/Finish"), &finish->Object());
}

TEST_F(DeferredTemplates, StartInTheFrameOfTheStartCallThatShowedThem) {
  Load(R"({"name": "Manager", "components": [{"type": "Opener", "target": {"ref": "L"}}]},
          {"name": "L", "template": "levels/a.json", "deferred": true, "active": false})");
  world.Step(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Opener:Start", "L:Awake", "L:OnEnable", "Finish:Awake",
                                                 "Finish:OnEnable", "L:Start", "Finish:Start"}))
      << "as if they had been built at load";
  // One update in the same step shows that the Start calls came early enough for the new
  // components to join that frame's update pass.
  EXPECT_EQ(Named("L")->GetComponent<Tracer>()->updates, 1);
}

// Each case must fail with a message containing the expected text and leave no objects in the
// world, which also gives the next case an empty start. In the fifth case L is active, so it would
// be built during the load, but a reference into it is still refused. The last case has no
// deferred object and gets the ordinary unknown path message.
TEST_F(DeferredTemplates, NodesThatCannotBeDeferredAndReferencesIntoThemFailTheLoad) {
  struct Case {
    const char* objects;
    const char* expected;
  } cases[] = {
      {R"({"name": "L", "template": "levels/a.json", "deferred": true, "components": [{"type": "Tracer"}]})",
       "scenes/s.json: object 'L': field 'components': a deferred object has nothing but its own keys"},
      {R"({"name": "L", "template": "levels/a.json", "deferred": true, "children": [{"name": "Kid"}]})",
       "scenes/s.json: object 'L': field 'children': a deferred object has nothing but its own keys"},
      {R"({"name": "L", "deferred": true})",
       "scenes/s.json: object 'L': field 'deferred': only an object made from a template can be deferred"},
      {R"({"name": "L", "template": "levels/a.json", "deferred": "yes"})",
       "scenes/s.json: object 'L': field 'deferred'"},
      {R"({"name": "M", "components": [{"type": "Tracer", "other": {"ref": "L/Finish"}}]},
          {"name": "L", "template": "levels/a.json", "deferred": true})",
       "scenes/s.json: object 'M': field 'other': reference 'L/Finish' reaches inside 'L', which is built from its "
       "template only when first activated"},
      {R"({"name": "M", "components": [{"type": "Tracer", "other": {"ref": "G/L/Finish"}}]},
          {"name": "G", "children": [{"name": "L", "template": "levels/a.json", "deferred": true, "active": false}]})",
       "reference 'G/L/Finish' reaches inside 'L'"},
      {R"({"name": "M", "components": [{"type": "Tracer", "other": {"ref": "G/Nothing"}}]}, {"name": "G"})",
       "reference to unknown child path 'G/Nothing'"},
  };
  for (const Case& c : cases) {
    std::string error = LoadError(c.objects);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.objects << "\n" << error;
    EXPECT_TRUE(world.AllObjects().empty()) << c.objects;
  }
}

TEST_F(DeferredTemplates, ABrokenTemplateFailsTheActivationNamingTheFilesAndLeavesTheObjectWaiting) {
  WriteAsset("levels/cut.json", R"({"name": "Cut", "children": [)");
  // Valid JSON whose fault sits in the last child, after a root component and a sound child, so
  // the checks below would notice anything left over from a partial build.
  WriteAsset("levels/odd.json", R"({"name": "Odd", "components": [{"type": "Tracer"}],
                                    "children": [{"name": "Kid"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      {"levels/missing.json",
       "scenes/s.json: object 'L': field 'template': levels/missing.json: template file not found under "},
      {"levels/cut.json", "scenes/s.json: object 'L': field 'template': levels/cut.json: not valid JSON"},
      {"levels/odd.json", "levels/odd.json: object 'Bad': field 'type': unknown component type 'Nope'"},
  };
  for (const Case& c : cases) {
    // The waiting object of the previous case is still in the world; a new scene removes it, so
    // that Named finds the right L and the count of one holds.
    world.scenes().NewEmptyScene("Test");
    Journal().clear();
    Load(std::string(R"({"name": "L", "active": false, "deferred": true, "template": ")") + c.file + "\"}");
    SceneObject* level = Named("L");
    // The second attempt shows that a failure uses nothing up: the same error comes again and the
    // object still waits.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Makes the next SetActive(true) a real change, whatever state the failed attempt left the
      // object in.
      level->SetActive(false);
      try {
        level->SetActive(true);
        ADD_FAILURE() << c.file << " built";
      } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      }
      EXPECT_TRUE(level->TemplatePending()) << c.file << ": tried again on the next activation";
      EXPECT_TRUE(level->transform().Children().empty()) << c.file;
      EXPECT_EQ(level->GetComponent<Tracer>(), nullptr) << c.file;
      EXPECT_EQ(world.AllObjects().size(), 1u) << c.file;
    }
    // Read after both attempts: the root of odd.json has a Tracer, whose Awake would appear here
    // if it had been called before the bad child was reached.
    EXPECT_TRUE(Journal().empty()) << c.file << ": nothing of it was called";
  }
}

}  // namespace
