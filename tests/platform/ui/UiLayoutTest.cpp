// Anchored layout on different screens, the canvas scale and the drawing order of widgets.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {

// Checks where widget rectangles land in window pixels for different window sizes, canvas scales,
// safe areas and object scales, then the drawing order and the shapes of sprites. Tests build a
// canvas in the fixture's World, place rectangles on it and compare ScreenRect, or the quads in
// DrawList2D, with numbers worked out by hand. Screen and DrawList2D are reached through static
// calls and not through the world, so the fixture resets the window size and empties the list
// around its tests.
struct Screenful {
  int width, height;
  // Window pixels, with y counted down from the top, while anchored positions count upwards: a box
  // 25 high standing 10 above the bottom of a 960-high window has y = 960 - 10 - 25 = 925.
  Rect centred, bottomLeft, topBar, insideBottomLeft;
};

class UiLayout : public uitest::UiWorld, public ::testing::WithParamInterface<Screenful> {};
class UiCanvas : public uitest::UiWorld {};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

TEST_P(UiLayout, AnchoredRectanglesLandWhereTheirAnchorsSay) {
  const Screenful& s = GetParam();
  Screen::Set(s.width, s.height);
  Canvas* canvas = ui::MakeCanvas(world, "Canvas");  // 1080 x 1920 reference, follows the width
  Transform* root = &canvas->transform();

  UiRect* centred = ui::MakeRect(world, "Centred", root, {0, 0}, {200, 100});

  UiRect* bottomLeft = ui::MakeRect(world, "BottomLeft", root, {10, 20}, {100, 50}, {0, 0});
  // The anchored position places the pivot, so the bottom-left corner lands at (10, 20). With the
  // centre pivot the left edge would be at 10 - 50 = -40.
  bottomLeft->SetPivot({0, 0});

  UiRect* topBar = ui::MakeRect(world, "TopBar", root, {0, -40}, {-100, 200});
  // Between anchors spread over the parent's width the size delta is added to that width: 1080 -
  // 100 = 980, which leaves 50 on either side.
  topBar->SetAnchors({0, 1}, {1, 1});
  topBar->SetPivot({0.5f, 1});

  UiRect* inside = ui::MakeRect(world, "Inside", &bottomLeft->transform(), {0, 0}, {0, 0});
  inside->Stretch(10);

  // No frame has been stepped, so ScreenRect has to work out the layout when asked.
  ExpectRect(centred->ScreenRect(), s.centred, "centred");
  ExpectRect(bottomLeft->ScreenRect(), s.bottomLeft, "bottom left");
  ExpectRect(topBar->ScreenRect(), s.topBar, "top bar");
  ExpectRect(inside->ScreenRect(), s.insideBottomLeft, "inside the bottom-left one");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiLayout,
    ::testing::Values(
        // Half the reference: everything at half size and position.
        Screenful{540, 960, {220, 455, 100, 50}, {5, 925, 50, 25}, {25, 20, 490, 100}, {10, 930, 40, 15}},
        // A taller phone: same width, so the same scale; the extra height goes between top and bottom.
        Screenful{1080, 2400, {440, 1150, 200, 100}, {10, 2330, 100, 50}, {50, 40, 980, 200}, {20, 2340, 80, 30}}));

// The width ratio is 1 and the height ratio 2400 / 1920 = 1.25. The blend is geometric: a match of
// 0.5 gives the square root of 1.25, about 1.118, not the average 1.125.
TEST_F(UiCanvas, CanvasScaleFollowsWidthHeightOrTheirBlend) {
  Screen::Set(1080, 2400);
  Canvas* canvas = ui::MakeCanvas(world, "Canvas");
  struct Case {
    float match, scale;
  } cases[] = {{0, 1.0f}, {1, 1.25f}, {0.5f, std::sqrt(1.25f)}};
  for (const Case& c : cases) {
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f) << "match " << c.match;
    EXPECT_NEAR(canvas->Size().y, 2400 / c.scale, 1e-2f) << "match " << c.match;
  }
}

// The smaller ratio wins: 1920 x 1080 offers 1.78 by width and 0.5625 by height, and 1.78 would
// push part of the reference height off the window.
TEST_F(UiCanvas, AnExpandingCanvasKeepsTheWholeReferenceAreaOnAnyScreen) {
  Canvas* canvas = ui::MakeCanvas(world, "Canvas");
  canvas->SetFit(true);
  struct Case {
    int width, height;
    float scale;
  } cases[] = {{540, 960, 0.5f}, {1080, 2400, 1.0f}, {1920, 1080, 0.5625f}, {1000, 1000, 1000.0f / 1920}};
  for (const Case& c : cases) {
    Screen::Set(c.width, c.height);
    EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f) << c.width << "x" << c.height;
    EXPECT_GE(canvas->Size().x, 1080 - 0.01f);
    EXPECT_GE(canvas->Size().y, 1920 - 0.01f);
  }
}

// A fitting canvas lays its children out in the design frame: the reference width centred,
// the window's (safe) height; a bleeding rectangle covers the whole window.
TEST_F(UiCanvas, AFittingCanvasLetterboxesItsFrameAndLetsBackdropsBleed) {
  Canvas* canvas = ui::MakeCanvas(world, "Canvas");
  canvas->SetFit(true);
  // Half the 120 size is 60, so with the centre pivot this offset puts the button's top-left
  // corner exactly on the frame's corner. The expected x and y are therefore the frame's own.
  UiRect* corner = ui::MakeRect(world, "TopLeftButton", &canvas->transform(), {60, -60}, {120, 120});
  corner->SetAnchors({0, 1}, {0, 1});
  UiRect* backdrop = ui::MakeRect(world, "Backdrop", &canvas->transform(), {0, 0}, {0, 0});
  backdrop->Stretch();
  backdrop->SetBleed(true);
  // In the last row the safe area is 2240 x 1030: the scale is 1030 / 1920 = 0.536, the frame
  // about 579 wide, and its left edge at 80 + (2240 - 579) / 2, about 910.
  struct Case {
    int width, height;
    Rect safe;
    Rect corner;  // where the 120 x 120 button lands
  } cases[] = {
      // Wide: the 1080 x 1920 frame at 0.5625, centred, bands either side.
      {2560, 1080, {0, 0, 2560, 1080}, {976.25f, 0, 67.5f, 67.5f}},
      {1280, 720, {0, 0, 1280, 720}, {437.5f, 0, 45, 45}},
      // Tall: the full width, and the top row at the top of the window.
      {1080, 2400, {0, 0, 1080, 2400}, {0, 0, 120, 120}},
      // A notch and a home bar: the frame sits inside the safe area, smaller to keep it whole.
      {1080, 2400, {0, 120, 1080, 2220}, {0, 120, 120, 120}},
      {2400,
       1080,
       {80, 0, 2240, 1030},
       {80 + (2240 - 1080 * 1030.0f / 1920) / 2, 0, 120 * 1030.0f / 1920, 120 * 1030.0f / 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " safe top " << c.safe.y);
    Screen::Set(c.width, c.height);
    Screen::SetSafeArea(c.safe);
    world.Step(1);
    ExpectRect(corner->ScreenRect(), c.corner, "the top-left button");
    ExpectRect(backdrop->ScreenRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)},
               "the backdrop");
  }
  // The safe area is kept by Screen, not by the world, and TearDown has no call for it, so it is
  // cleared here before another test runs.
  Screen::SetSafeArea({});
}

TEST_F(UiCanvas, ASafeAreaRectangleFollowsTheScreensSafeArea) {
  Screen::Set(1080, 2400);
  Canvas* canvas = ui::MakeCanvas(world, "Canvas");
  UiRect* safe = ui::MakeRect(world, "Safe", &canvas->transform(), {0, 0}, {100, 100});
  // The component replaces the 100 x 100 size given above; each check steps a frame first to let
  // it act.
  safe->object().AddComponent<SafeArea>();
  UiRect* button = ui::MakeRect(world, "TopButton", &safe->transform(), {0, 0}, {200, 100}, {0.5f, 1});
  button->SetPivot({0.5f, 1});
  world.Step(1);
  ExpectRect(safe->ScreenRect(), {0, 0, 1080, 2400}, "the whole screen without a notch");
  Screen::SetSafeArea({0, 120, 1080, 2400 - 120 - 60});  // a notch at the top, a home bar below
  world.Step(1);
  ExpectRect(safe->ScreenRect(), {0, 120, 1080, 2220}, "inside the notch and the home bar");
  EXPECT_NEAR(button->ScreenRect().y, 120, 0.01f) << "a widget pinned to the top stays below the notch";
  Screen::SetSafeArea({0, 0, 1080, 2400});
}

TEST_F(UiCanvas, ObjectScaleGrowsARectangleAndItsChildrenAboutThePivot) {
  Canvas* canvas = ui::MakeCanvas(world, "Canvas");
  UiRect* box = ui::MakeRect(world, "Box", &canvas->transform(), {0, 0}, {200, 100});
  UiRect* corner = ui::MakeRect(world, "Corner", &box->transform(), {0, 0}, {20, 20}, {1, 1});
  corner->SetPivot({1, 1});
  box->transform().SetLocalScale({2, 2, 1});
  // The box keeps its centre (540, 960) and doubles; its child stays in its top-right corner.
  EXPECT_FLOAT_EQ(box->ScreenRect().x, 340);
  EXPECT_FLOAT_EQ(box->ScreenRect().width, 400);
  // The box now spans x 340 to 740 and y 860 to 1060. The child's 20 units become 40, and its
  // right edge stays pinned at 740.
  EXPECT_FLOAT_EQ(corner->ScreenRect().x, 740 - 40);
  EXPECT_FLOAT_EQ(corner->ScreenRect().y, 860);
  EXPECT_FLOAT_EQ(corner->ScreenRect().width, 40);
}

TEST_F(UiCanvas, CanvasDrawsInHierarchyOrderAndHigherSortOrdersOnTop) {
  Canvas* back = ui::MakeCanvas(world, "Back", 0);
  Canvas* front = ui::MakeCanvas(world, "Front", 5);
  auto panel = [&](const char* name, Transform* parent, Color c) {
    UiRect* r = ui::MakeRect(world, name, parent, {0, 0}, {100, 100});
    r->object().AddComponent<Panel>()->color = c;
    return r;
  };
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  UiRect* parent = panel("Parent", &front->transform(), red);
  panel("Child", &parent->transform(), green);
  panel("Sibling", &front->transform(), blue);
  panel("Hidden", &front->transform(), white)->object().SetActive(false);
  panel("BackPanel", &back->transform(), grey);
  world.Step(1);

  std::vector<Quad2D> drawn = DrawList2D::Current().Sorted();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].color, grey);  // the back canvas first, whatever the order it was made in
  // Within a canvas a child comes straight after its parent and before the parent's next sibling,
  // so it covers the one and is covered by the other.
  EXPECT_EQ(drawn[1].color, red);
  EXPECT_EQ(drawn[2].color, green);
  EXPECT_EQ(drawn[3].color, blue);
  for (const Quad2D& q : drawn) EXPECT_EQ(q.layer, Layer2D::Canvas);
}

TEST_F(UiCanvas, SlicedSpritesKeepTheirCornersAtAnySize) {
  Canvas* canvas = ui::MakeCanvas(world, "Canvas");
  UiRect* r = ui::MakeRect(world, "Box", &canvas->transform(), {0, 0}, {600, 200});
  UiImage* image = r->object().AddComponent<UiImage>();
  image->sprite = Sprites::Get("roundedRect");
  ASSERT_TRUE(image->sprite && image->sprite->Sliced());
  const float corner = image->sprite->border.x;  // texels, drawn 1:1 at scale 1

  for (float width : {600.0f, 900.0f}) {
    DrawList2D::Current().Clear();
    r->SetSizeDelta({width, r->SizeDelta().y});
    world.Step(1);
    const auto& quads = DrawList2D::Current().Quads();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[0].rect.width, corner) << "top-left corner at width " << width;
    EXPECT_FLOAT_EQ(quads[0].rect.height, corner);
    EXPECT_FLOAT_EQ(quads[1].rect.width, width - 2 * corner) << "top edge stretches";
    // The box grows about its centre, from x = 240 at width 600 to x = 90 at width 900, so the
    // right edge is measured from the current ScreenRect.
    EXPECT_FLOAT_EQ(quads[8].rect.x + quads[8].rect.width, r->ScreenRect().x + width);
  }
}

TEST(UiSprites, EveryBuiltInSpriteHasAShape) {
  for (const std::string& name : Sprites::Names()) {
    SpriteRef s = Sprites::Get(name);
    ASSERT_TRUE(s && s->image) << name;
    int opaque = 0, clear = 0;
    // Pixels are four bytes in RGBA order, so alpha sits at 3, 7, 11 and so on. Partly transparent
    // pixels count as neither.
    for (size_t i = 3; i < s->image->rgba.size(); i += 4) {
      opaque += s->image->rgba[i] == 255;
      clear += s->image->rgba[i] == 0;
    }
    EXPECT_GT(opaque, 0) << name;
    if (name != "white") {
      EXPECT_GT(clear, 0) << name << " should not fill its whole square";
    }
  }
  SpriteRef circle = Sprites::Get("circle");
  const Image& img = *circle->image;
  auto alpha = [&](int x, int y) { return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(img.width / 2, img.height / 2), 255);
  EXPECT_EQ(alpha(0, 0), 0);
  // An unknown name gives null, not a substitute sprite, so callers must test the result.
  EXPECT_EQ(Sprites::Get("no such sprite"), nullptr);
}

}  // namespace
