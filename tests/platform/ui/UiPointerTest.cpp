// Touches reaching widgets: the topmost one only, release over the same button, blocking,
// interactable, scene-file bindings and the pressed look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPointer.h"

using namespace platform;

namespace {

// Sends touches, mouse input and code clicks to buttons and checks which of them respond. The
// fixture registers MenuLogic and makes a canvas before each test; buttons are placed on it, and
// Tap or injected input followed by a world step carries a touch to the topmost element and its
// owner. Results show up in ClickCount, in handlers connected to onClick, or in the play counter
// that scene-file bindings raise. Scene nodes are built from JSON, where components and operations
// are found by their registered names, so registration has to come before the build.
class MenuLogic : public Component {
 public:
  int plays = 0;
  void Play() { ++plays; }
};

class UiPointer : public uitest::UiWorld {
 protected:
  void SetUp() override {
    // The base fixture is set up first, before the canvas is built in its world.
    UiWorld::SetUp();
    // These two strings are the names the JSON below uses under "type", "component" and "method";
    // renaming one here breaks the bindings.
    Registry::Get().AddComponent<MenuLogic>("MenuLogic").Method("Play", &MenuLogic::Play);
    canvas = ui::MakeCanvas(world, "Canvas");
  }
  // A null parent means the fixture's canvas. The position is measured from the parent's centre,
  // and the name doubles as the caption.
  Button* MakeButtonAt(const char* name, Vec2 position, Transform* parent = nullptr) {
    return ui::MakeButton(world, name, parent ? parent : &canvas->transform(), position, {300, 150}, name);
  }
  Canvas* canvas = nullptr;
};

TEST_F(UiPointer, OnlyTheTopmostOfOverlappingButtonsClicks) {
  Button* under = MakeButtonAt("Under", {0, 0});
  Button* over = MakeButtonAt("Over", {100, 0});  // later sibling: drawn on top where they overlap
  // Relative to the canvas centre, Under covers x -150 to 150 and Over -50 to 250. An offset of
  // +100 is inside both, while -100 below is inside Under alone.
  Vec2 overlap = uitest::Centre(under->GetRect()->ScreenRect()) + Vec2(100, 0);

  Tap(overlap);
  EXPECT_EQ(over->ClickCount(), 1);
  EXPECT_EQ(under->ClickCount(), 0);

  Tap(uitest::Centre(under->GetRect()->ScreenRect()) - Vec2(100, 0));  // only the lower one is there
  EXPECT_EQ(under->ClickCount(), 1);
  EXPECT_EQ(over->ClickCount(), 1);
}

TEST_F(UiPointer, AHigherSortOrderCanvasTakesTheTouchWhateverTheCreationOrder) {
  Canvas* popup = ui::MakeCanvas(world, "Popup", 10);
  Button* onPopup = MakeButtonAt("OnPopup", {0, 0}, &popup->transform());
  Canvas* later = ui::MakeCanvas(world, "Later", 0);
  Button* onLater = MakeButtonAt("OnLater", {0, 0}, &later->transform());

  // Both buttons share one place, so tapping the rectangle of the lower one must reach the popup's
  // button, though its canvas was made earlier.
  Tap(*onLater->GetRect());
  EXPECT_EQ(onPopup->ClickCount(), 1);
  EXPECT_EQ(onLater->ClickCount(), 0);

  // An inactive canvas no longer takes part, so the same tap now reaches the button beneath.
  popup->object().SetActive(false);
  Tap(*onLater->GetRect());
  EXPECT_EQ(onLater->ClickCount(), 1);
}

TEST_F(UiPointer, AClickNeedsTheReleaseOverTheSameButton) {
  Button* a = MakeButtonAt("A", {0, 300});
  Button* b = MakeButtonAt("B", {0, -300});
  int signalled = 0;
  a->onClick.Connect([&] { ++signalled; });

  // Presses at the first point and lifts at the second; the buttons lie 600 units apart, so the
  // release is clearly over the other one.
  Tap(uitest::Centre(a->GetRect()->ScreenRect()), uitest::Centre(b->GetRect()->ScreenRect()));
  EXPECT_EQ(a->ClickCount(), 0) << "slid off before lifting";
  EXPECT_EQ(b->ClickCount(), 0) << "was not pressed";

  // The touch is injected in two halves, instead of by Tap, so the state between press and release
  // can be read.
  input->InjectTouch(0, TouchPhase::Began, uitest::Centre(a->GetRect()->ScreenRect()));
  world.Step(3);
  EXPECT_EQ(a->ClickCount(), 0) << "a button clicks on release, not on press";
  EXPECT_TRUE(a->IsPressed());
  input->InjectTouch(0, TouchPhase::Ended, uitest::Centre(a->GetRect()->ScreenRect()));
  world.Step(1);
  EXPECT_EQ(a->ClickCount(), 1);
  EXPECT_EQ(signalled, 1);
  EXPECT_FALSE(a->IsPressed());
}

TEST_F(UiPointer, ANonInteractableButtonIgnoresTouchesButStillCoversWhatIsBelow) {
  Button* below = MakeButtonAt("Below", {0, 0});
  // Same place and later sibling, so it lies on top of Below; the zero count on Below shows that
  // the tap was stopped here.
  Button* disabled = MakeButtonAt("Disabled", {0, 0});
  disabled->interactable = false;
  int signalled = 0;
  disabled->onClick.Connect([&] { ++signalled; });

  Tap(*disabled->GetRect());
  disabled->Click();  // code clicks obey the same rule
  EXPECT_EQ(disabled->ClickCount(), 0);
  EXPECT_EQ(signalled, 0);
  EXPECT_EQ(below->ClickCount(), 0);
  // The dimmed colour follows from the interactable field, even though it was set directly.
  EXPECT_EQ(disabled->CurrentTint(), disabled->disabledColor);

  disabled->SetInteractable(true);
  Tap(*disabled->GetRect());
  EXPECT_EQ(disabled->ClickCount(), 1);
  EXPECT_EQ(signalled, 1);
}

TEST_F(UiPointer, OnlyPanelsMarkedAsTargetsStopTouches) {
  Button* button = MakeButtonAt("Button", {0, 0});
  UiRect* backdrop = ui::MakeRect(world, "Backdrop", &canvas->transform(), {0, 0}, {0, 0});
  // Without a margin it fills the whole canvas, and as a later sibling it lies over the button.
  backdrop->Stretch();
  Panel* panel = backdrop->object().AddComponent<Panel>();
  panel->color = Color{0, 0, 0, 0.5f};

  Tap(*button->GetRect());
  EXPECT_EQ(button->ClickCount(), 1) << "a panel lets touches through by default";

  // The flag alone changes the outcome; the panel is neither rebuilt nor moved.
  panel->raycastTarget = true;
  Tap(*button->GetRect());
  EXPECT_EQ(button->ClickCount(), 1) << "a dialog's backdrop stops them";
  // The topmost element is now the panel, which belongs to no button, so the tap clicks nothing.
  EXPECT_EQ(ui::ElementAt(world, uitest::Centre(button->GetRect()->ScreenRect())), panel);
}

TEST_F(UiPointer, TheLabelAndImageOfAButtonLeadToTheButton) {
  Button* button = MakeButtonAt("Button", {0, 0});
  // The caption is the button's first child, made by MakeButton.
  Text* label = button->object().transform().Child(0)->Object().GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  label->raycastTarget = true;  // now the label is the topmost element under the finger
  Vec2 c = uitest::Centre(button->GetRect()->ScreenRect());
  EXPECT_EQ(ui::ElementAt(world, c), label);
  // The element hit and the widget that reacts are different things: OwnerOf leads from the label
  // to the button that counts the click.
  EXPECT_EQ(ui::OwnerOf(ui::ElementAt(world, c)), button);
  Tap(c);
  EXPECT_EQ(button->ClickCount(), 1);
}

TEST_F(UiPointer, PressedAndHoverLooksTintTheButtonsImage) {
  Button* button = MakeButtonAt("Button", {0, 0});
  UiImage* image = button->object().GetComponent<UiImage>();
  Vec2 c = uitest::Centre(button->GetRect()->ScreenRect());

  world.Step(1);
  EXPECT_EQ(image->Tint(), button->normalColor);
  input->InjectMousePosition(c);
  // Hover and press are taken up during a step, so every change of input is followed by one before
  // the tint is read.
  world.Step(1);
  EXPECT_TRUE(button->IsHovered());
  EXPECT_EQ(image->Tint(), button->highlightedColor);
  input->InjectMouseButton(MouseButton::Left, true);  // the mouse is touch 0
  world.Step(1);
  // The pointer is still over the button, so the pressed colour has to win over the highlighted
  // one.
  EXPECT_EQ(image->Tint(), button->pressedColor);
  input->InjectMouseButton(MouseButton::Left, false);
  world.Step(1);
  EXPECT_EQ(button->ClickCount(), 1);
  // After the release the pointer still rests on the button; moving it to the screen corner ends
  // the hover and brings back the normal colour.
  input->InjectMousePosition({0, 0});
  world.Step(1);
  EXPECT_FALSE(button->IsHovered());
  EXPECT_EQ(image->Tint(), button->normalColor);
}

TEST_F(UiPointer, SceneFileBindingsCallRegisteredOperations) {
  // One click runs two bindings: a registered operation of MenuLogic, and SetActive on a
  // SceneObject, which gets its argument from "boolValue". Targets are paths that start at the top
  // object, as in "Menu/Ui/Settings".
  Json node = Json::parse(R"({
    "name": "Menu", "components": [{"type": "MenuLogic"}],
    "children": [
      {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Settings", "active": false, "components": [{"type": "UiRect"}]},
        {"name": "Play", "components": [
          {"type": "UiRect", "sizeDelta": [400, 200]},
          {"type": "Image", "sprite": "roundedRect"},
          {"type": "Button", "onClick": [
            {"target": {"ref": "Menu"}, "component": "MenuLogic", "method": "Play"},
            {"target": {"ref": "Menu/Ui/Settings"}, "component": "SceneObject", "method": "SetActive", "boolValue": true}
          ]}]}]}]})");
  SceneObject* menu = SceneBuilder::BuildObject(world, node, "menu.json", nullptr);
  auto* logic = menu->GetComponent<MenuLogic>();
  SceneObject* settings = &menu->transform().Find("Ui/Settings")->Object();
  // Settings has to start inactive, or finding it active after the tap would prove nothing about
  // the binding.
  ASSERT_FALSE(settings->ActiveSelf());

  Tap(*world.Find("Play")->GetComponent<UiRect>());
  EXPECT_EQ(logic->plays, 1);
  EXPECT_TRUE(settings->ActiveSelf());
}

TEST_F(UiPointer, BrokenBindingsFailTheLoadNamingFileObjectAndField) {
  struct Case {
    const char* binding;
    const char* message;
  };
  // Each row breaks one part of a binding: operation, component type, field name, a target lacking
  // the component, no target, or a SceneObject operation other than SetActive. The message names
  // the file, the object and the field.
  const std::vector<Case> cases = {
      {R"({"target": {"ref": "Menu"}, "component": "MenuLogic", "method": "Pley"})",
       "menu.json: object 'Play': field 'onClick.method': MenuLogic has no operation named 'Pley'"},
      {R"({"target": {"ref": "Menu"}, "component": "MenuLogik", "method": "Play"})",
       "menu.json: object 'Play': field 'onClick.component': unknown component type 'MenuLogik'"},
      {R"({"target": {"ref": "Menu"}, "component": "MenuLogic", "methd": "Play"})",
       "menu.json: object 'Play': field 'onClick.methd': unknown field of MethodBinding"},
      {R"({"target": {"ref": "Play"}, "component": "MenuLogic", "method": "Play"})",
       "menu.json: object 'Play': field 'onClick.component': 'Play' has no component MenuLogic"},
      {R"({"component": "MenuLogic", "method": "Play"})",
       "menu.json: object 'Play': field 'onClick.target': its target object is missing"},
      {R"({"target": {"ref": "Menu"}, "component": "SceneObject", "method": "SetVisible", "boolValue": true})",
       "menu.json: object 'Play': field 'onClick.method': a SceneObject's only operation is SetActive"},
  };
  for (const Case& c : cases) {
    // The button comes before the object it names: bindings are checked once the whole file is read.
    Json node = Json::parse(std::string(R"({"name": "Root", "children": [
      {"name": "Play", "components": [{"type": "UiRect"}, {"type": "Button", "onClick": [)") +
                            c.binding + R"(]}]},
      {"name": "Menu", "components": [{"type": "MenuLogic"}]}]})");
    try {
      SceneBuilder::BuildObject(world, node, "menu.json", &canvas->transform());
      // Reached only if the build did not throw, which would mean the broken binding was accepted.
      ADD_FAILURE() << "loaded: " << c.binding;
    } catch (const SceneError& e) {
      // Looks for the message inside the error text, so extra words around it do not fail the
      // test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The world is shared by all rows, so a half-built Root left by one would also disturb the
    // next.
    EXPECT_EQ(world.Find("Root"), nullptr) << "a failed load leaves nothing behind";
  }
}

TEST_F(UiPointer, ABindingWhoseComponentWentSinceTheLoadIsReportedOnClick) {
  Json node = Json::parse(R"({"name": "Root", "children": [
    {"name": "Menu", "components": [{"type": "MenuLogic"}]},
    {"name": "Play", "components": [
      {"type": "UiRect", "sizeDelta": [400, 200]},
      {"type": "Button", "onClick": [{"target": {"ref": "Menu"}, "component": "MenuLogic", "method": "Play"}]}]}]})");
  SceneObject* root = SceneBuilder::BuildObject(world, node, "menu.json", &canvas->transform());
  world.Step(1);
  // Only the component is destroyed. Its object stays, so the target is still found and the
  // failure is about the missing component.
  world.Destroy(world.Find("Root/Menu")->GetComponent<MenuLogic>());
  world.Step(1);
  // Capturing begins after the load and the removal, leaving only what the click itself reports.
  LogCapture log;
  // By now the scene is loaded, so the broken binding must end in a logged error naming the button
  // and the operation, not in an exception.
  root->transform().Find("Play")->Object().GetComponent<Button>()->Click();
  EXPECT_EQ(log.Count(LogLevel::Error, "Button 'Play': cannot call MenuLogic.Play: 'Menu' has no component MenuLogic"),
            1);
}

TEST_F(UiPointer, UnknownSpritesAndAlignmentsAreSceneErrors) {
  // Both texts are well-formed JSON with one bad value, so parsing succeeds and the error has to
  // come from building the component.
  for (const char* component :
       {R"({"type": "Image", "sprite": "nope"})", R"({"type": "Text", "alignment": "Middle"})"}) {
    Json node = {{"name", "Broken"}, {"components", Json::array({Json::parse(component)})}};
    EXPECT_THROW(SceneBuilder::BuildObject(world, node, "broken.json", &canvas->transform()), SceneError) << component;
  }
}

}  // namespace
