// Materials from the shared library, inline and adjusted; per-renderer copies on change.
#include "RenderTestSupport.h"
#include "platform/core/SceneBuilder.h"

using namespace platform;

namespace {

// The material library is static and outlives a test, so it is emptied before loading and again
// afterwards to keep tests independent of each other.
class RenderMaterials : public rendertest::RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    Materials::Clear();
    // The entry hot takes its colour from hull through base and replaces only emission and glow.
    // The fourth component of glass is an alpha of 0.4, which makes it transparent.
    Materials::LoadLibrary(Json::parse(R"({
      "hull": {"color": "#336699", "emission": "#000000"},
      "hot":  {"base": "hull", "emission": "#ff8800", "glow": 2},
      "glass": {"color": [0.5, 0.8, 1, 0.4]}
    })"));
  }
  void TearDown() override {
    Materials::Clear();
    RenderWorld::TearDown();
  }
};

TEST_F(RenderMaterials, LibraryNamesInlineObjectsAndAdjustmentsAreRead) {
  struct Case {
    const char* json;
    Color color, emission;
    float glow;
    // True when the result must be the library's own material and not a separate one.
    bool shared;
  };
  // Hex pairs are divided by 255 with no further conversion: 0x33 is 51, and 51 / 255 = 0.2.
  const Color hull{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1};
  // The last row inherits in two steps: the colour comes from hull by way of hot, the emission
  // from hot, and the inline glow of 0.5 replaces hot's 2. A glow that is not given is 1.
  const Case cases[] = {
      {R"("hull")", hull, {0, 0, 0, 1}, 1, true},
      {R"("hot")", hull, {1, 0x88 / 255.0f, 0, 1}, 2, true},
      {R"({"color": "#ff0000", "unlit": true})", {1, 0, 0, 1}, {0, 0, 0, 1}, 1, false},
      {R"({"base": "hot", "glow": 0.5})", hull, {1, 0x88 / 255.0f, 0, 1}, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    MaterialRef m = Materials::FromJson(Json::parse(c.json));
    EXPECT_EQ(m->color, c.color);
    EXPECT_EQ(m->emission, c.emission);
    EXPECT_FLOAT_EQ(m->glow, c.glow);
    EXPECT_EQ(m == Materials::Find(Json::parse(c.json).is_string() ? Json::parse(c.json).get<std::string>() : ""),
              c.shared);
  }
  EXPECT_TRUE(Materials::Find("glass")->Transparent());
}

TEST_F(RenderMaterials, SceneFilesNameMaterialsAndMeshesAndReportUnknownOnes) {
  Json scene = Json::parse(R"({"objects": [
    {"name": "Ship", "components": [{"type": "MeshRenderer", "mesh": {"shape": "saucer", "segments": 12},
      "material": "hull", "materials": [null, {"base": "glass"}]}]}]})");
  SceneBuilder::BuildScene(world, scene, "ship.json");
  auto* r = world.Find("Ship")->GetComponent<MeshRenderer>();
  // The single material also fills slot 0, because the null at that place in the materials list
  // leaves the slot as it was. Slot 1 gets the inline material based on glass.
  EXPECT_EQ(r->SharedMaterial(), Materials::Find("hull"));
  EXPECT_EQ(r->MaterialFor(0), Materials::Find("hull"));
  EXPECT_TRUE(r->MaterialFor(1)->Transparent());
  // A saucer has two parts, which is why two material slots are of use here.
  EXPECT_EQ(r->mesh->data.SubMeshes().size(), 2u);

  Json bad =
      Json::parse(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "material": "nope"}]}]})");
  // A plain EXPECT_THROW could not look at the text. The message has to name both the scene file
  // and the material, so that the mistake can be found.
  try {
    SceneBuilder::BuildScene(world, bad, "bad.json");
    ADD_FAILURE() << "an unknown material was accepted";
  } catch (const SceneError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("bad.json"), std::string::npos);
    EXPECT_NE(what.find("nope"), std::string::npos);
  }
}

TEST_F(RenderMaterials, ChangingARenderersMaterialLeavesTheSharedOneAloneAndSurvivesCopies) {
  SceneObject* a = world.CreateObject("A");
  auto* ra = a->AddComponent<MeshRenderer>();
  ra->mesh = Meshes::Shape("box");
  ra->SetMaterial(Materials::Find("hull"));
  // Material() gives the renderer a copy of its own to change. The library entry keeps its black
  // emission, and the second call below returns the same changed copy.
  ra->Material().emission = {0, 1, 0, 1};
  EXPECT_EQ(Materials::Find("hull")->emission, (Color{0, 0, 0, 1}));
  EXPECT_EQ(ra->Material().emission, (Color{0, 1, 0, 1}));

  SceneObject* copy = world.Instantiate(*a);
  auto* rc = copy->GetComponent<MeshRenderer>();
  // A copied object takes over the changed material, including the colour that was never touched,
  // while the mesh stays shared between the two.
  EXPECT_EQ(rc->MaterialFor(0)->emission, (Color{0, 1, 0, 1}));
  EXPECT_EQ(rc->MaterialFor(0)->color, Materials::Find("hull")->color);
  EXPECT_EQ(rc->mesh, ra->mesh);

  // An unchanged library material stays shared in the copy.
  auto* rb = world.CreateObject("B")->AddComponent<MeshRenderer>();
  rb->SetMaterial(Materials::Find("hot"));
  SceneObject* copyB = world.Instantiate(rb->object());
  EXPECT_EQ(copyB->GetComponent<MeshRenderer>()->SharedMaterial(), Materials::Find("hot"));
}

TEST_F(RenderMaterials, ABrokenLibraryIsRefused) {
  // A material based on itself can never be resolved. Misspelt keys and missing bases are refused
  // as well, instead of being passed over.
  EXPECT_THROW(Materials::LoadLibrary(Json::parse(R"({"a": {"base": "a"}})")), std::invalid_argument);
  EXPECT_THROW(Materials::LoadLibrary(Json::parse(R"({"a": {"colour": "#fff"}})")), std::invalid_argument);
  EXPECT_THROW(Materials::LoadLibrary(Json::parse(R"({"a": {"base": "missing"}})")), std::invalid_argument);
}

}  // namespace
