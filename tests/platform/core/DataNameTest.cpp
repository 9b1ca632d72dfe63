// Types, fields and operations registered under the names data files give them, apart from
// their C++ names: files read and write the data names, the schema lists them, and the C++
// names are nowhere in what a file sees.
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// Registers a component whose type, one field and one operation have data names that differ from
// the C++ ones, then builds scenes against it from inline JSON. The suite registers the type once
// in the shared Registry, and each test gets its own World with an empty scene to build into. One
// test follows the data names through reading, calling, writing and the schema; the other expects
// the build to fail on the C++ field name.
class SpinningSign : public Component {
 public:
  std::string rotationAxis = "y";
  float speed = 1;
  int reversals = 0;
  void Reverse() { ++reversals; }
  static void Describe(TypeBuilder<SpinningSign>& t) {
    // This key must match the tests' JSON letter for letter; respelling it here alone would turn
    // the key in the first test's scene into an unknown field.
    QUORVEL_FIELD_AS(t, "rotaionAxis", rotationAxis);
    QUORVEL_FIELDS(t, speed);
    QUORVEL_OPERATION_AS(t, "reverseit", Reverse);
  }
};

class DataNames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { QUORVEL_REGISTER_AS("Spining_Sign", SpinningSign); }
  void SetUp() override { world.scenes().NewEmptyScene("Test"); }
  World world;
};

TEST_F(DataNames, FilesReadWriteAndDescribeTheDataNames) {
  SceneBuilder::BuildScene(world, Json::parse(R"({"objects": [{"name": "Sign", "components": [
    {"type": "Spining_Sign", "rotaionAxis": "z", "speed": 3}]}]})"),
                           "inline.json");
  auto* sign = world.Find("Sign")->GetComponent<SpinningSign>();
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->rotationAxis, "z");
  EXPECT_FLOAT_EQ(sign->speed, 3);
  EXPECT_TRUE(sign->CallMethod("reverseit"));
  EXPECT_FALSE(sign->CallMethod("Reverse"));
  // One reversal, from the first call: the refused C++ name ran nothing.
  EXPECT_EQ(sign->reversals, 1);

  const TypeInfo* info = Registry::Get().FindComponent("Spining_Sign");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Registry::Get().FindComponent("SpinningSign"), nullptr);
  SaveContext save;
  // `reversals` is 1 by now but is not described as a field, so it is not written.
  EXPECT_EQ(Registry::WriteFields(*info, sign, save), Json::parse(R"({"rotaionAxis": "z", "speed": 3.0})"));

  Json schema = Registry::Get().Describe()["components"]["Spining_Sign"];
  EXPECT_TRUE(schema["fields"].contains("rotaionAxis")) << schema.dump();
  EXPECT_FALSE(schema["fields"].contains("rotationAxis")) << schema.dump();
  EXPECT_NE(schema.dump().find("reverseit"), std::string::npos) << schema.dump();
}

TEST_F(DataNames, TheCppNameIsAnUnknownFieldInAFile) {
  try {
    SceneBuilder::BuildScene(world, Json::parse(R"({"objects": [{"name": "Sign", "components": [
      {"type": "Spining_Sign", "rotationAxis": "z"}]}]})"),
                             "broken.json");
    // Reached only if the build throws nothing; without it the test would then pass unnoticed.
    ADD_FAILURE() << "the C++ name was read from a file";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("field 'rotationAxis': unknown field"), std::string::npos) << e.what();
  }
}

}  // namespace
