// Rectangles keep their layout between frames: every kind of change must still reach the next
// ScreenRect and the next touch, whatever was worked out before it.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"

using namespace platform;

namespace {

class UiLayoutChange : public uitest::UiWorld {};

// A canvas (1080 x 1920, scale 1) holding a 400 x 400 panel in the middle and a spare 200 x 200
// rectangle to its left; the panel holds a 100 x 100 button in its middle: {490, 910, 100, 100}.
struct Layout {
  Canvas* canvas;
  UiRect* panel;
  UiRect* spare;
  Button* button;
  UiRect* rect;
};

struct Case {
  const char* what;
  std::function<void(Layout&)> change;
  Rect want;
  int startHeight = 1920;  // of the window before the change
};

// The scale of an expanding canvas on a 1080 x 1000 window: the reference height must fit.
constexpr float kExpanded = 1000.0f / 1920;

TEST_F(UiLayoutChange, EveryChangeIsSeenByTheNextRectangleAndTouch) {
  const Case cases[] = {
      {"anchored position",
       [](Layout& l) {
         l.rect->SetAnchoredPosition({100, 0});
       },
       {590, 910, 100, 100}},
      {"size delta",
       [](Layout& l) {
         l.rect->SetSizeDelta({200, 100});
       },
       {440, 910, 200, 100}},
      {"anchors",
       [](Layout& l) {
         l.rect->SetAnchors({0, 0}, {0, 0});
       },
       {290, 1110, 100, 100}},
      {"pivot",
       [](Layout& l) {
         l.rect->SetPivot({0, 0});
       },
       {540, 860, 100, 100}},
      {"parent moved",
       [](Layout& l) {
         l.panel->SetAnchoredPosition({0, 200});
       },
       {490, 710, 100, 100}},
      {"parent scaled",
       [](Layout& l) {
         l.panel->transform().SetLocalScale({2, 2, 1});
       },
       {440, 860, 200, 200}},
      {"re-parented",
       [](Layout& l) { l.rect->transform().SetParent(&l.spare->transform(), false); },
       {190, 910, 100, 100}},
      {"canvas reference",
       [](Layout& l) {
         l.canvas->SetReferenceResolution({540, 960});
       },
       {440, 860, 200, 200}},
      {"canvas follows the height",
       [](Layout& l) { l.canvas->SetMatchWidthOrHeight(1); },
       {477.5f, 1137.5f, 125, 125},
       2400},
      {"canvas expands",
       [](Layout& l) { l.canvas->SetFit(true); },
       {540 - 50 * kExpanded, 500 - 50 * kExpanded, 100 * kExpanded, 100 * kExpanded},
       1000},
      {"window size", [](Layout&) { Screen::Set(540, 960); }, {245, 455, 50, 50}},
      {"tween",
       [](Layout& l) {
         tween::MoveTo(l.rect->object(), {.x = 100}, {.time = 0.1f, .ease = Ease::Linear, .realTime = true});
       },
       {590, 910, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::Set(1080, c.startHeight);
    Layout l;
    l.canvas = ui::MakeCanvas(world, "Canvas");
    l.panel = ui::MakeRect(world, "Panel", &l.canvas->transform(), {0, 0}, {400, 400});
    l.spare = ui::MakeRect(world, "Spare", &l.canvas->transform(), {-300, 0}, {200, 200});
    l.button = ui::MakeButton(world, "Button", &l.panel->transform(), {0, 0}, {100, 100}, "B");
    l.rect = l.button->GetRect();
    world.Step(1);  // laid out and drawn once before the change
    const Rect before = l.rect->ScreenRect();
    const int width = Screen::Width(), height = Screen::Height();

    c.change(l);
    world.Step(10);
    const Rect got = l.rect->ScreenRect();
    EXPECT_NEAR(got.x, c.want.x, 0.01f);
    EXPECT_NEAR(got.y, c.want.y, 0.01f);
    EXPECT_NEAR(got.width, c.want.width, 0.01f);
    EXPECT_NEAR(got.height, c.want.height, 0.01f);

    // A touch finds the button where it is now, and no longer where it was.
    Tap(uitest::Centre(c.want));
    EXPECT_EQ(l.button->ClickCount(), 1);
    if (Screen::Width() == width && Screen::Height() == height && !c.want.Contains(uitest::Centre(before))) {
      Tap(uitest::Centre(before));
      EXPECT_EQ(l.button->ClickCount(), 1) << "the old place is empty";
    }
    world.Destroy(&l.canvas->object());
    world.Step(1);
  }
}

}  // namespace
