// Data the engine cannot trust: numbers beyond their type, files nested past the limit, templates
// that include each other, a stop request in the middle of a load or a timeline, trees torn down
// together, a particle cycle far shorter than a frame and thousands of touches at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CoreTestSupport.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/StopRequest.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/ParticleSystem.h"
#include "support/ScratchFolder.h"

using namespace platform;

namespace {

// Gives scene text one field for each kind of value the range tests push too far: an integer, a
// float, a layer mask and a rotation. Once registered, it is created by its type name and filled
// field by field from JSON, so a bad number is reported against the field that held it. The
// part-limit test also uses it as a component that does nothing.
class Gauge : public Component {
 public:
  int count = 0;
  float level = 0;
  LayerMask mask;
  Quat turn = Identity();
};

// Puts all the opening brackets before the closing ones, so Nested(3) is [[[]]]. The text is
// well-formed JSON, which leaves its depth as the only reason to refuse it.
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Each test gets a new World and its own scratch folder as the template root. The stop request,
// the template root and the type registry are shared by the whole process, so a test that changes
// them affects those after it.
class BadData : public ::testing::Test {
 protected:
  // Runs once for the suite because the registry outlives each fixture. The strings given here are
  // the names the scene texts use and the error messages quote.
  static void SetUpTestSuite() {
    Registry::Get()
        .AddComponent<Gauge>("Gauge")
        .Field("count", &Gauge::count)
        .Field("level", &Gauge::level)
        .Field("mask", &Gauge::mask)
        .Field("turn", &Gauge::turn);
  }
  void SetUp() override {
    world.scenes().NewEmptyScene("Test");
    Templates::SetAssetRoot(assets.Path().string());
  }
  // Without this, a stop request still pending would end the next test's loads, and later tests
  // would look for templates in this test's folder.
  void TearDown() override {
    ClearStopRequest();
    Templates::SetAssetRoot(QUORVEL_SOURCE_ASSETS);
  }
  void WriteAsset(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((assets.Path() / name).parent_path());
    std::ofstream(assets.Path() / name) << text;
  }
  // Returns the message of the SceneError, or an empty string when the scene was built, so a
  // success is checked by comparing with "". The path is only a label for messages; no such file
  // is written.
  std::string LoadError(const std::string& sceneText) {
    try {
      SceneBuilder::BuildScene(world, Json::parse(sceneText), "scenes/test.json");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }
  // Declared before the world, so the folder is destroyed after it.
  testsupport::ScratchFolder assets{"quorvel-bad-data"};
  World world;
};

TEST_F(BadData, NumbersBeyondTheirTypeAreLoadErrorsNamingFileObjectAndField) {
  struct Case {
    const char* fields;
    const char* error;
  };
  // Each number is valid JSON but does not fit its field. 1e39 fits a double but passes a float's
  // limit of about 3.4e38; 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits;
  // 1099511627776 is 2^40, whose low 32 bits are all zero, so a cut mask would silently select no
  // layer.
  const Case cases[] = {
      {R"("level": 1e300)", "field 'level': the number 1e+300 is out of range"},
      {R"("level": -1e39)", "field 'level': the number -1e+39 is out of range"},
      {R"("count": 4294967297)", "field 'count': the integer 4294967297 is out of range"},
      {R"("count": -3000000000)", "field 'count': the integer -3000000000 is out of range"},
      {R"("mask": 1099511627776)", "field 'mask': a layer mask number must be -1 or fit in 32 bits"},
      {R"("turn": [0, 0, 0, 0])", "field 'turn': a rotation [x, y, z, w] cannot be all zeros"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    std::string error =
        LoadError(std::string(R"({"objects": [{"name": "G", "components": [{"type": "Gauge", )") + c.fields + "}]}]}");
    EXPECT_EQ(error, std::string("scenes/test.json: object 'G': ") + c.error);
  }
  // The edges of the ranges still load: 2147483647 is the largest 32-bit int, and -1 is the one
  // negative mask allowed.
  EXPECT_EQ(
      LoadError(R"({"objects": [{"name": "G", "components": [{"type": "Gauge", "mask": -1, "count": 2147483647}]}]})"),
      "");
  EXPECT_EQ(world.Find("G")->GetComponent<Gauge>()->mask.bits, LayerMask::All().bits) << "-1 keeps meaning every layer";
  // An object's own fields are checked like those of a component.
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "P", "position": [0, 1e39, 0]}]})"),
            "scenes/test.json: object 'P': field 'position': the number 1e+39 is out of range");
}

TEST_F(BadData, FilesNestingPastTheLimitAreRefusedByName) {
  // Exactly the limit is accepted, so the check refuses only what goes beyond it.
  EXPECT_NO_THROW(ParseJson(Nested(kMaxJsonDepth), "fits.json"));
  try {
    ParseJson(Nested(100000), "deep.json");
    ADD_FAILURE() << "a file nested 100,000 deep was read";
  } catch (const JsonFileError& e) {
    EXPECT_EQ(std::string(e.what()), "deep.json: values nest deeper than 200 levels");
  }
  // The same refusal reaches callers as the error type of the loader they used: SceneError for a
  // template, InputScriptError for a timeline.
  WriteAsset("templates/deep.json", "{\"name\": \"x\", \"a\": " + Nested(100000) + "}");
  EXPECT_THROW(Templates::Load("templates/deep.json"), SceneError);
  WriteAsset("timeline.json", "{\"events\": " + Nested(100000) + "}");
  try {
    InputScript::Load((assets.Path() / "timeline.json").string());
    ADD_FAILURE() << "a deep timeline was read";
  } catch (const InputScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("timeline.json: values nest deeper than 200 levels"), std::string::npos)
        << e.what();
  }
}

TEST_F(BadData, TemplatesIncludingEachOtherAreAnErrorAndLeaveNothingBehind) {
  // "Kid" stands before the include that closes the cycle, and the scene puts "Top" before the
  // template, so there are objects to clean up when the error comes.
  WriteAsset("templates/a.json", R"({"name": "A", "children": [{"name": "Kid"}, {"template": "templates/b.json"}]})");
  WriteAsset("templates/b.json", R"({"name": "B", "children": [{"template": "templates/a.json"}]})");
  // The chain runs from the scene to the repeated file. The error is placed in b.json, which holds
  // the include that closes the cycle, and the object is '?' because that entry has no name.
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "Top"}, {"template": "templates/a.json"}]})"),
            "templates/b.json: object '?': field 'template': templates include each other: scenes/test.json -> "
            "templates/a.json -> templates/b.json -> templates/a.json");
  EXPECT_TRUE(world.AllObjects().empty()) << "objects built before the error are removed";
  try {
    // With no scene around it, the chain starts at the copied template itself.
    world.Instantiate(*Templates::Load("templates/b.json"));
    ADD_FAILURE() << "a copy of a template that includes itself was made";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("templates/b.json -> templates/a.json -> templates/b.json"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(world.AllObjects().empty());
  // One template used twice side by side is no cycle.
  WriteAsset("templates/leaf.json", R"({"name": "Leaf"})");
  EXPECT_EQ(
      LoadError(
          R"({"objects": [{"children": [{"template": "templates/leaf.json"}, {"template": "templates/leaf.json"}]}]})"),
      "");
}

TEST_F(BadData, ObjectsNestedPastTheLimitThroughTemplatesAreAnError) {
  // Each file is shallow; together they go 150 objects deep.
  for (int i = 0; i < 150; ++i) {
    // Files t0 to t148 each include the next one, and t149 has no children, so the chain ends.
    std::string next =
        i + 1 < 150 ? R"(, "children": [{"template": "templates/t)" + std::to_string(i + 1) + R"(.json"}])" : "";
    WriteAsset("templates/t" + std::to_string(i) + ".json", R"({"name": "T)" + std::to_string(i) + "\"" + next + "}");
  }
  std::string error = LoadError(R"({"objects": [{"template": "templates/t0.json"}]})");
  // t0 is level 1, so t127 is level 128, the last one allowed. Its child would be level 129, and
  // the error names the file where that child is written.
  EXPECT_NE(error.find("templates/t127.json: object '?': objects nest deeper than 128 levels"), std::string::npos)
      << error;
  EXPECT_TRUE(world.AllObjects().empty());
}

// A few megabytes of "{}", or a small template copied over and over, would otherwise build
// millions of objects, each far larger than its text.
TEST_F(BadData, ScenesBuildingPastTheLimitOfPartsAreRefusedBeforeAnythingIsBuilt) {
  auto list = [](const std::string& item, int copies) {
    std::string text;
    for (int i = 0; i < copies; ++i) text += (i ? "," : "") + item;
    return text;
  };
  // One copy is ten objects, the root and its nine children, so 10001 copies come to 100010 parts
  // although the scene lists far fewer entries.
  WriteAsset("templates/ten.json", R"({"name": "Ten", "children": [)" + list("{}", 9) + "]}");
  struct Case {
    std::string scene;
    std::string error;  // empty: it builds
  };
  // Exactly 100000 parts build and one more is refused. In "Crowd" and "Busy" the parent is what
  // tips the count: 1 + 100000 children or components.
  const Case cases[] = {
      {R"({"objects": [)" + list("{}", 100000) + "]}", ""},
      {R"({"objects": [)" + list("{}", 100001) + "]}",
       "scenes/test.json: builds more than 100000 objects and components"},
      {R"({"objects": [{"name": "Crowd", "children": [)" + list("{}", 100000) + "]}]}",
       "scenes/test.json: object 'Crowd': builds more than 100000 objects and components"},
      {R"({"objects": [{"name": "Busy", "components": [)" + list(R"({"type": "Gauge"})", 100000) + "]}]}",
       "scenes/test.json: object 'Busy': builds more than 100000 objects and components"},
      {R"({"objects": [)" + list(R"({"template": "templates/ten.json"})", 10001) + "]}",
       "scenes/test.json: builds more than 100000 objects and components"},
  };
  for (const Case& c : cases) {
    // The scene texts run to hundreds of kilobytes or more, so a failure shows only the start.
    SCOPED_TRACE(c.scene.substr(0, 60));
    // Clears what the accepted case built; otherwise the check for an empty world would fail in
    // the next case.
    world.scenes().NewEmptyScene("Test");
    EXPECT_EQ(LoadError(c.scene), c.error);
    if (!c.error.empty()) {
      EXPECT_TRUE(world.AllObjects().empty());
    }
  }
}

TEST_F(BadData, AStopRequestEndsALoadAndLeavesNoHalfBuiltScene) {
  std::string objects;
  for (int i = 0; i < 100; ++i) objects += std::string(i ? "," : "") + R"({"name": "o"})";
  WriteAsset("scenes/Big.json", "{\"objects\": [" + objects + "]}");
  world.scenes().SetAssetRoot(assets.Path().string());
  // The request stays set until it is cleared, so the parser, the scene load and the builder each
  // meet it in turn. The builder's text goes through Json::parse, so that the exception comes from
  // the builder.
  RequestStop();
  EXPECT_THROW(ParseJson(std::string("[1, 2, 3]"), "any.json"), StoppedOnRequest);
  EXPECT_THROW(world.scenes().LoadNow("Big"), StoppedOnRequest);
  EXPECT_THROW(SceneBuilder::BuildScene(world, Json::parse(R"({"objects": [{"name": "o"}]})"), "inline.json"),
               StoppedOnRequest);
  EXPECT_TRUE(world.AllObjects().empty());
  ClearStopRequest();
  // The interrupted load must not spoil the next one: the same scene now builds in full.
  world.scenes().LoadNow("Big");
  EXPECT_EQ(world.AllObjects().size(), 100u);
}

TEST_F(BadData, AStopRequestEndsATimelineBetweenTwoEvents) {
  std::string events;
  for (int i = 0; i < 10; ++i)
    events += std::string(i ? "," : "") + R"({"frame": 0, "type": "keyDown", "key": "Space"})";
  InputScript script = InputScript::Parse(Json::parse("[" + events + "]"), "inline");
  int fired = 0;
  InputScriptTarget target;
  // All ten events are due at frame 0, so a single Advance would fire them all. The third raises
  // the request, and Advance returns without throwing, with seven left.
  target.emit = [&](const InputEvent&) {
    if (++fired == 3) RequestStop();
  };
  script.Advance(0, 0, target);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(script.Remaining(), 7u);
  ClearStopRequest();
  // Events held back by the stop are kept, not dropped: those marked for frame 0 fire at frame 1.
  script.Advance(1, 0, target);
  EXPECT_EQ(fired, 10);
}

TEST_F(BadData, TreesTornDownTogetherEndEachComponentOnce) {
  // The journal is shared between tests, so old entries would upset the counts.
  coretest::Journal().clear();
  for (int i = 0; i < 3; ++i) {
    SceneObject* root = world.CreateObject("root" + std::to_string(i));
    world.CreateObject("kid" + std::to_string(i), &root->transform())->AddComponent<coretest::Recorder>();
    root->AddComponent<coretest::Recorder>();
  }
  world.Step(1);
  // A child and its parent destroyed in the same frame, the child first.
  world.Destroy(world.Find("root0/kid0"));
  // kid0 is now due to end twice, by its own Destroy and as part of root0's tree, yet it must get
  // one OnDestroy.
  world.Destroy(world.Find("root0"));
  world.Step(1);
  EXPECT_EQ(std::count(coretest::Journal().begin(), coretest::Journal().end(), "kid0:OnDestroy"), 1);
  EXPECT_EQ(std::count(coretest::Journal().begin(), coretest::Journal().end(), "root0:OnDestroy"), 1);
  // Changing the scene tears down the two remaining trees, where each callback must also come
  // once.
  world.scenes().NewEmptyScene("Next");
  for (const char* name : {"root1:OnDisable", "kid1:OnDestroy", "root2:OnDestroy", "kid2:OnDisable"}) {
    EXPECT_EQ(std::count(coretest::Journal().begin(), coretest::Journal().end(), name), 1) << name;
  }
  EXPECT_TRUE(world.AllObjects().empty());
}

TEST_F(BadData, ALoopingParticleCycleFarShorterThanAFrameStillEndsTheFrame) {
  SceneObject* o = world.CreateObject("Fx");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->looping = true;
  // A frame of 0.02 s would hold about 2e28 such cycles, so running them one by one would never
  // finish. Bursts of 2 fill the 50 places after 25 cycles, and with no steady emission the bursts
  // alone account for the count.
  ps->duration = 1e-30f;
  ps->burstCount = 2;
  ps->emissionRate = 0;
  ps->maxParticles = 50;
  ps->Play();
  world.Step(3);
  EXPECT_EQ(ps->ParticleCount(), 50u) << "every cycle bursts, up to the system's size";
}

TEST_F(BadData, ThousandsOfTouchesAtOnceEachKeepTheirOwnId) {
  Input* input = world.AddService(std::make_unique<Input>());
  constexpr int kTouches = 3000;
  std::string events;
  for (int i = 0; i < kTouches; ++i) {
    events += std::string(i ? "," : "") + R"({"frame": 1, "type": "touchBegin", "finger": )" +
              std::to_string(1000 + i) + R"(, "position": [10, 10]})";
  }
  // Ends every second touch, 1500 of them, which frees ids spread through the range, not one block
  // at its end.
  for (int i = 0; i < kTouches; i += 2) {
    events += R"(,{"frame": 2, "type": "touchEnd", "finger": )" + std::to_string(1000 + i) + "}";
  }
  events += R"(,{"frame": 4, "type": "touchBegin", "finger": 5000, "position": [10, 10]})";
  input->LoadScript(InputScript::Parse(Json::parse("[" + events + "]"), "inline"));
  // Stops after the touches have begun and before the frame 2 endings are applied.
  world.Step(2);
  ASSERT_EQ(input->TouchCount(), kTouches);
  std::vector<bool> seen(kTouches, false);
  for (const Touch& t : input->Touches()) {
    // An assertion, because the id is used as an index just below. With 3000 touches, ids within 0
    // to 2999 and no repeats, each id is in use exactly once.
    ASSERT_TRUE(t.fingerId >= 0 && t.fingerId < kTouches);
    EXPECT_FALSE(seen[static_cast<size_t>(t.fingerId)]) << "id " << t.fingerId << " given twice";
    seen[static_cast<size_t>(t.fingerId)] = true;
  }
  world.Step(3);
  // 3000 touches less 1500 ended, plus the one begun at frame 4, makes 1501.
  EXPECT_EQ(input->TouchCount(), kTouches / 2 + 1);
  EXPECT_EQ(input->Touches().back().fingerId, 0) << "the lowest id set free is used again";
}

}  // namespace
