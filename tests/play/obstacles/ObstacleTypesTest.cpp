// Scene files reach every obstacle field under its own name, start from the defaults the game
// relies on, read the axis and flight-state names and the shape curve, and copy intact.
#include <cmath>

#include "ObstacleTestWorld.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"
#include "play/obstacles/BlendShapeAnimator.h"
#include "play/obstacles/RotateObject.h"
#include "play/obstacles/RotationScript.h"
#include "play/obstacles/ShapeCurve.h"
#include "play/obstacles/UFOController.h"

namespace obstacletest {
namespace {

using namespace game;

using ObstacleTypes = ObstacleTest;

// Equal as data, numbers to float precision.
bool SameData(const Json& a, const Json& b) {
  // Numbers are compared before the types, so the integer 2 in the expected text matches a float
  // field written as 2.0. The small tolerance also lets 0.2 match 0.2f, which are about 3e-9 apart
  // as doubles.
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-6;
  // Equal sizes make the one-way walk over a's keys below enough: if every key of a is in b and
  // the counts agree, b can hold no extra field.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i) {
      if (!SameData(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    // Key order does not matter here. The contains check has to run first, because indexing a
    // const object needs the key to be present.
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key()) || !SameData(it.value(), b[it.key()])) return false;
    }
    return true;
  }
  // Strings, booleans and nulls end up here and must match exactly, so "Y" and "y" count as
  // different data.
  return a == b;
}

// Each component is made from its registered type name and written straight back with nothing read
// into it, so the output is purely its defaults. Because sizes are compared too, a field that is
// added, dropped or renamed fails here until the table follows.
TEST_F(ObstacleTypes, EveryComponentStartsFromItsDefaults) {
  // The keys are spelled as scene files spell them, which is not always the member's name:
  // "rotaionAxis" fills rotationAxis. Axes, states and the default curve are written as names,
  // such as "Y", "Entering" and "easeInOut".
  const std::pair<const char*, const char*> cases[] = {
      {"StartTrigger",
       R"({"hasTriggered": false, "scriptAArray": [], "scriptBArray": [], "scriptCArray": [], "scriptDArray": [],
           "scriptEArray": [], "scriptFArray": []})"},
      {"RotateObject", R"({"rotationSpeed": 0, "rotaionAxis": "", "rotaionAxis2": ""})"},
      {"OscillatePosition",
       R"({"moveAxis": [0, 1, 0], "moveDistance": 2, "duration": 2, "useRandomDelay": false, "maxRandomDelay": 1,
           "swooshClip": null, "audioSource": null, "timeElapsed": 0, "isReversing": false, "randomDelay": 0,
           "previousDistance": 0, "startPosition": [0, 0, 0]})"},
      {"OscillateRotation",
       R"({"rotationAxis": [0, 1, 0], "rotationAngle": 45, "duration": 2, "useRandomDelay": false,
           "maxRandomDelay": 1, "swooshClip": null, "audioSource": null, "timeElapsed": 0, "isReversing": false,
           "randomDelay": 0, "previousAngle": 0, "startRotation": [0, 0, 0, 1]})"},
      {"OscillateRotationFixed",
       R"({"rotationAxis": [0, 1, 0], "rotationAngle": 45, "duration": 2, "useStartDelay": false, "startDelay": 0.5,
           "delayBetweenOscillations": 0.2, "swooshClip": null, "audioSource": null, "timeElapsed": 0,
           "isReversing": false, "delayCounter": 0, "firstOscillationCompleted": false, "previousAngle": 0,
           "startRotation": [0, 0, 0, 1]})"},
      {"OscillateScale",
       R"({"scaleAxis": [1, 1, 1], "scaleFactor": 2, "duration": 2, "useRandomDelay": false, "maxRandomDelay": 1,
           "timeElapsed": 0, "isReversing": false, "randomDelay": 0, "startScale": [1, 1, 1]})"},
      {"RotationScript",
       R"({"rotationAxis": "Y", "rotationSpeed": 50, "startDelay": 1, "enableStartDelay": false, "canRotate": false})"},
      {"BlendShapeAnimator",
       R"({"blendShapeIndex": 0, "maxBlendShapeValue": 100, "animationSpeed": 1, "animationCurve": "easeInOut"})"},
      {"Rnd_Animation", R"({"offsetAnim": 0, "titleAnim": ""})"},
      {"UFOController",
       R"({"entrySpeed": 5, "movementSpeed": 3, "exitSpeed": 5, "minimumWanderingPositions": 3,
           "entryPoint": [0, 12, 0], "exitPoint": [0, -12, 0], "centerPosition": [0, -12, 0],
           "wanderingAreaSize": [3, 6], "minZDistance": 80, "maxZDistance": 100, "tiltAmount": 15,
           "tiltSmoothness": 5, "targetPosition": [0, 0, 0], "positionsVisited": 0, "currentState": "Entering"})"},
  };
  for (const auto& [type, expected] : cases) {
    SCOPED_TRACE(type);
    const TypeInfo* info = Registry::Get().FindComponent(type);
    // A missing type stops the whole test, since info is used on the next line; the types after it
    // in the table are then not checked.
    ASSERT_NE(info, nullptr);
    auto made = info->make();
    SaveContext save;
    Json written = Registry::WriteFields(*info, made.get(), save);
    EXPECT_TRUE(SameData(Json::parse(expected), written)) << written.dump();
  }
}

TEST_F(ObstacleTypes, SceneFilesNameAxesStatesAndCurvesAndCopiesKeepThem) {
  // The node mixes the accepted spellings: an axis as a lower-case letter or a number, a state as
  // a name or a number, and curve keys as an object, a pair or four numbers. The curve keys are
  // listed at times 1, 0 and 0.5 on purpose, to show that reading sorts them.
  const Json node = Json::parse(R"({"name": "Level", "children": [
      {"name": "Spinner", "components": [{"type": "RotationScript", "rotationAxis": "z", "rotationSpeed": 20}]},
      {"name": "Spinner by number", "components": [{"type": "RotationScript", "rotationAxis": 0}]},
      {"name": "Fan", "components": [{"type": "RotateObject", "rotationSpeed": 90, "rotaionAxis": "y",
                                      "rotaionAxis2": "Z"}]},
      {"name": "UFO", "components": [{"type": "UFOController", "currentState": "Wandering",
                                      "wanderingAreaSize": [4, 2]}]},
      {"name": "UFO by number", "components": [{"type": "UFOController", "currentState": 2}]},
      {"name": "Jelly", "components": [
          {"type": "DeformableMesh", "blendShapes": [{"name": "Breathe"}]},
          {"type": "BlendShapeAnimator", "maxBlendShapeValue": 60,
           "animationCurve": [{"time": 1, "value": 0}, [0, 0], [0.5, 1, 0, 0]]}]}]})");
  SceneObject* level = SceneBuilder::BuildObject(world, node, "level.json", nullptr);
  // The copy is taken before any frame runs, so both trees should hold just what was read, and the
  // same checks can serve for both.
  SceneObject* copy = world.Instantiate(*level);
  for (SceneObject* root : {level, copy}) {
    SCOPED_TRACE(root == level ? "as read" : "copied");
    Transform& t = root->transform();
    EXPECT_EQ(t.Find("Spinner")->Object().GetComponent<RotationScript>()->rotationAxis, RotationAxis::Z);
    // Numbers count from zero, so axis 0 is X. In the same way state 2, checked further down, is
    // Exiting.
    EXPECT_EQ(t.Find("Spinner by number")->Object().GetComponent<RotationScript>()->rotationAxis, RotationAxis::X);
    auto* fan = t.Find("Fan")->Object().GetComponent<RotateObject>();
    // RotateObject keeps its axes as plain text, so the letter's case survives reading and
    // copying, whereas RotationScript turns "z" into an enum value.
    EXPECT_EQ(fan->rotationAxis, "y");
    EXPECT_EQ(fan->rotationAxis2, "Z");
    auto* ufo = t.Find("UFO")->Object().GetComponent<UFOController>();
    EXPECT_EQ(ufo->currentState, UFOState::Wandering);
    EXPECT_EQ(ufo->wanderingAreaSize, Vec2(4, 2));
    EXPECT_EQ(t.Find("UFO by number")->Object().GetComponent<UFOController>()->currentState, UFOState::Exiting);
    auto* breath = t.Find("Jelly")->Object().GetComponent<BlendShapeAnimator>();
    EXPECT_EQ(breath->maxBlendShapeValue, 60);
    // This has to be an ASSERT: front() and back() below are undefined on an empty list.
    ASSERT_EQ(breath->animationCurve.keys.size(), 3u);
    EXPECT_EQ(breath->animationCurve.keys.front().time, 0);
    EXPECT_EQ(breath->animationCurve.keys.back().time, 1) << "keys are put in time order";
    // No frame has been stepped, so the mesh must be found on request; in the copy this also shows
    // that the lookup works there.
    EXPECT_NE(breath->Mesh(), nullptr);
  }
}

// Each bad value must raise a SceneError whose text holds field 'name', which is what leads a
// scene's author to the mistake.
TEST_F(ObstacleTypes, UnknownNamesAreSceneErrorsThatSayWhere) {
  // State 3 is one past Exiting, which is 2. The curve cases are a list with no keys, a key with a
  // time but no value, and a curve name that is not known.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "RotationScript", "rotationAxis": "W"})", "rotationAxis"},
      {R"({"type": "UFOController", "currentState": 3})", "currentState"},
      {R"({"type": "UFOController", "currentState": "Landing"})", "currentState"},
      {R"({"type": "BlendShapeAnimator", "animationCurve": []})", "animationCurve"},
      {R"({"type": "BlendShapeAnimator", "animationCurve": [[0]]})", "animationCurve"},
      {R"({"type": "BlendShapeAnimator", "animationCurve": "bouncy"})", "animationCurve"},
  };
  for (const auto& [component, field] : cases) {
    SCOPED_TRACE(component);
    Json node = {{"name", "Broken"}, {"components", Json::array({Json::parse(component)})}};
    try {
      SceneBuilder::BuildObject(world, node, "level.json", nullptr);
      // Getting here means that nothing was thrown. ADD_FAILURE records it and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("field '") + field + "'"), std::string::npos) << e.what();
    }
  }
}

TEST(ShapeCurves, TheDefaultIsTheSmoothEaseAndKeysShapeTheRest) {
  // The default curve follows 3t^2 - 2t^3. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and at
  // 0.75 it is 1.6875 - 0.84375 = 0.84375.
  const ShapeCurve smooth;
  ShapeCurve hump;
  hump.keys = {{0, 0}, {0.5f, 1}, {1, 0}};
  struct Case {
    float t, smooth, linear, hump;
  };
  // Times outside the keys hold the nearest end's value: -1 gives the first key and 2 gives the
  // last, which is 1 for the two rising curves but 0 for the hump.
  const Case cases[] = {{-1, 0, 0, 0},
                        {0, 0, 0, 0},
                        {0.25f, 0.15625f, 0.25f, 0.5f},
                        {0.5f, 0.5f, 0.5f, 1},
                        {0.75f, 0.84375f, 0.75f, 0.5f},
                        {1, 1, 1, 0},
                        {2, 1, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(smooth.Evaluate(c.t), c.smooth, 1e-6f) << "t = " << c.t;
    EXPECT_NEAR(ShapeCurve::Linear().Evaluate(c.t), c.linear, 1e-6f) << "t = " << c.t;
    EXPECT_NEAR(hump.Evaluate(c.t), c.hump, 1e-6f) << "t = " << c.t;
  }
}

}  // namespace
}  // namespace obstacletest
