// A scene file is compiled once and built from that on every load of it: values of plain kinds
// are read on the first build and copied into the later ones. Whatever the kind of a field, an
// object built from the compiled form must be the one reading the file builds, on every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/SceneBuilder.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "support/ScratchFolder.h"

using namespace platform;

namespace {

struct Span {
  float from = 1, to = 2;
  Handle<SceneObject> anchor;
};

class Shared : public Component {
 public:
  int inherited = 7;
};

class EveryKind : public Shared {
 public:
  bool flag = true;
  int count = 3;
  float speed = 2.5f;
  std::string note = "default";
  Vec2 size{4, 5};
  Vec3 offset{1, 1, 1};
  Vec4 box{1, 2, 3, 4};
  Quat turn{1, 0, 0, 0};
  Color tint;
  LayerMask mask = LayerMask::Of({2});
  std::vector<float> steps{9, 9, 9};
  std::vector<std::string> words{"a", "b"};
  std::optional<float> limit = 1.5f;
  std::optional<Vec3> aim;
  std::vector<std::optional<int>> gaps;
  Span span;
  std::vector<Span> spans{Span{}, Span{}};
  Handle<SceneObject> target;
  Handle<EveryKind> peer;
  TemplateRef made;
};

class CompiledScenes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Registry& r = Registry::Get();
    r.AddRecord<Span>("Span").Field("from", &Span::from).Field("to", &Span::to).Field("anchor", &Span::anchor);
    r.AddComponent<Shared>("Shared").Field("inherited", &Shared::inherited);
    r.AddComponent<EveryKind>("EveryKind")
        .FieldsOf<Shared>()
        .Field("flag", &EveryKind::flag)
        .Field("count", &EveryKind::count)
        .Field("speed", &EveryKind::speed)
        .Field("note", &EveryKind::note)
        .Field("size", &EveryKind::size)
        .Field("offset", &EveryKind::offset)
        .Field("box", &EveryKind::box)
        .Field("turn", &EveryKind::turn)
        .Field("tint", &EveryKind::tint)
        .Field("mask", &EveryKind::mask)
        .Field("steps", &EveryKind::steps)
        .Field("words", &EveryKind::words)
        .Field("limit", &EveryKind::limit)
        .Field("aim", &EveryKind::aim)
        .Field("gaps", &EveryKind::gaps)
        .Field("span", &EveryKind::span)
        .Field("spans", &EveryKind::spans)
        .Field("target", &EveryKind::target)
        .Field("peer", &EveryKind::peer)
        .Field("made", &EveryKind::made);
  }
  void SetUp() override {
    Templates::SetAssetRoot(assets.Path().string());
    std::filesystem::create_directories(assets.Path() / "templates");
    std::ofstream(assets.Path() / "templates/part.json")
        << R"({"name": "Part", "components": [{"type": "EveryKind", "note": "from the template", "steps": [1]}]})";
  }
  void TearDown() override { Templates::SetAssetRoot(QUORVEL_SOURCE_ASSETS); }

  // Every object of the scene with every field value, as copying writes them out.
  Json Built() const {
    Json all = Json::array();
    std::vector<Handle<SceneObject>> externals;
    for (SceneObject* o : world.RootObjects()) all.push_back(SceneBuilder::Describe(*o, externals));
    return all;
  }
  // The scene read as it is built: a node built once reads every value into its object. (One
  // root, so that references reach across the whole scene.)
  Json BuiltByReading(const Json& scene) {
    world.scenes().NewEmptyScene("Reading");
    SceneBuilder::BuildObject(world, scene["objects"][0], "scenes/s.json", nullptr);
    return Built();
  }
  // The scene compiled once and built `times` times; what the last build made.
  Json BuiltCompiled(const Json& scene, int times) {
    auto compiled = SceneBuilder::CompileScene(std::make_shared<const Json>(scene), "scenes/s.json");
    for (int i = 0; i < times; ++i) {
      world.scenes().NewEmptyScene("Compiled");
      SceneBuilder::BuildScene(world, *compiled);
      // What the game does to its objects does not reach the next build.
      for (EveryKind* e : world.FindAll<EveryKind>()) {
        e->note += " changed";
        e->steps.push_back(100);
        e->span.from = -1;
      }
    }
    world.scenes().NewEmptyScene("Compiled");
    SceneBuilder::BuildScene(world, *compiled);
    return Built();
  }

  testsupport::ScratchFolder assets;
  World world;
};

TEST_F(CompiledScenes, EveryKindOfFieldIsBuiltAsReadingTheFileBuildsIt) {
  // One row per way of writing a field; the fields each row leaves out keep their defaults.
  const char* rows[] = {
      R"("inherited": 11)",
      R"("flag": false, "count": -4, "speed": 0.25)",
      R"("note": "a note long enough not to fit in a short string's own storage")",
      R"("size": [0.5, 6], "offset": [7, 8, 9], "box": [0, 0, 0, 1])",
      R"("turn": [0, 90, 0])",
      R"("turn": [0, 0, 1, 1])",
      R"("tint": "#ff800040")",
      R"("tint": [0.1, 0.2, 0.3])",
      R"("mask": -1)",
      R"("mask": [0, 3, 31])",
      R"("mask": 5)",
      R"("steps": [], "words": ["x"])",
      R"("steps": [1, 2.5, 3, 4])",
      R"("limit": null, "aim": [1, 2, 3])",
      R"("gaps": [1, null, 3])",
      R"("span": {"to": 8})",
      R"("span": {"anchor": {"ref": "Other"}})",
      R"("spans": [{"from": 3}])",
      R"("target": {"ref": "Other/Kid"}, "peer": {"ref": "Other"})",
      R"("made": "templates/part.json")",
      R"("made": null, "target": null)",
  };
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    const Json scene = Json::parse(std::string(R"({"objects": [{"name": "Root", "children": [
        {"name": "Thing", "components": [{"type": "EveryKind", )") +
                                   row + R"(}]},
        {"name": "Other", "components": [{"type": "EveryKind"}], "children": [{"name": "Kid"}]}]}]})");
    const Json reading = BuiltByReading(scene);
    EXPECT_EQ(BuiltCompiled(scene, 0), reading) << "the first build of the compiled form";
    EXPECT_EQ(BuiltCompiled(scene, 2), reading) << "a later build, after the game changed the earlier ones";
  }
}

TEST_F(CompiledScenes, CopiesOfTemplatesWithOverridesAreBuiltAlikeEveryTime) {
  const Json scene = Json::parse(R"({"objects": [{"name": "Root", "children": [
      {"template": "templates/part.json", "position": [1, 2, 3], "overrides": {"EveryKind": {
           "enabled": false, "count": 12, "steps": [5, 6], "span": {"from": 4}, "target": {"ref": "Part"}}},
       "children": [{"name": "Extra", "components": [{"type": "EveryKind", "peer": {"ref": "Part"}}]}]},
      {"name": "Second", "template": "templates/part.json", "active": false}]}]})");
  const Json reading = BuiltByReading(scene);
  EXPECT_EQ(BuiltCompiled(scene, 0), reading);
  EXPECT_EQ(BuiltCompiled(scene, 2), reading);
  const Json& copy = reading[0]["children"][0];
  EXPECT_EQ(copy["name"], "Part");
  EXPECT_EQ(copy["components"][0]["enabled"], false);
  EXPECT_EQ(copy["components"][0]["note"], "from the template");
  EXPECT_EQ(copy["components"][0]["count"], 12);
}

// Reloading a scene file builds it from what its first load compiled, unless the types it was
// compiled against were registered again since (each test world of the game registers them).
TEST_F(CompiledScenes, AReloadAfterTheTypesAreRegisteredAgainCompilesAfresh) {
  std::filesystem::create_directories(assets.Path() / "scenes");
  std::ofstream(assets.Path() / "scenes/S.json") << R"({"objects": [{"name": "Thing", "components": [
      {"type": "EveryKind", "note": "from the file", "spans": [{"from": 6}], "span": {"to": 3}}]}]})";
  world.scenes().SetAssetRoot(assets.Path().string());
  world.scenes().LoadNow("S");
  const Json first = Built();
  SetUpTestSuite();
  world.scenes().LoadNow("S");
  EXPECT_EQ(Built(), first);
  EXPECT_EQ(first[0]["components"][0]["note"], "from the file");
  EXPECT_EQ(first[0]["components"][0]["spans"][0]["from"], 6);
}

TEST_F(CompiledScenes, ABrokenFileFailsEveryBuildWithTheSameError) {
  const Json scene = Json::parse(
      R"({"objects": [{"name": "Thing", "components": [{"type": "EveryKind", "target": {"ref": "Nobody"}}]}]})");
  auto compiled = SceneBuilder::CompileScene(std::make_shared<const Json>(scene), "scenes/s.json");
  for (int i = 0; i < 2; ++i) {
    world.scenes().NewEmptyScene("Compiled");
    try {
      SceneBuilder::BuildScene(world, *compiled);
      ADD_FAILURE() << "built";
    } catch (const SceneError& e) {
      EXPECT_STREQ(e.what(), "scenes/s.json: object 'Thing': field 'target': reference to unknown object id 'Nobody'");
    }
    EXPECT_TRUE(world.RootObjects().empty()) << "a failed build leaves nothing behind";
  }
}

}  // namespace
