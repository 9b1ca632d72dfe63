// A canvas draws its widgets when frames are really drawn, and with a renderer that draws
// nothing still brings their looks up to date without filling the 2D list.
#include "platform/render/RenderTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTypes.h"

using namespace platform;

namespace {

// A dimmed button on a canvas over a black view.
void MakeMenu(World& world, Canvas*& canvas, Button*& button) {
  RegisterUiTypes();
  Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->clearToSky = false;
  cam->clearColor = {0, 0, 0, 1};
  canvas = ui::MakeCanvas(world, "Canvas");
  button = ui::MakeButton(world, "Play", &canvas->transform(), {0, 0}, {600, 300});
  button->disabledColor = {1, 0, 0, 1};
  button->SetInteractable(false);
}

using CanvasDrawing = rendertest::GlRenderWorld;

TEST_F(CanvasDrawing, AWidgetShowsInTheFrame) {
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  MakeMenu(world, canvas, button);
  Image shot = Frame(2);
  ASSERT_FALSE(shot.rgba.empty());
  const Rect r = button->GetRect()->ScreenRect();
  rendertest::Rgb centre =
      rendertest::PixelAt(shot, static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
  EXPECT_GT(centre.r, 0.5f) << "the dimmed button is drawn in its tint";
  rendertest::Rgb corner = rendertest::PixelAt(shot, 2, 2);
  EXPECT_LT(corner.Sum(), 0.1f);
}

using CanvasWithoutDrawing = rendertest::RenderWorld;

TEST_F(CanvasWithoutDrawing, LooksStayCurrentButNoQuadsAreMadeForARendererThatDrawsNothing) {
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  MakeMenu(world, canvas, button);
  auto* image = button->object().GetComponent<UiImage>();
  // Without any renderer (tests, tools) the quads are made as before.
  world.Step(1);
  DrawList2D::Current().Clear();
  canvas->LateUpdate();
  EXPECT_FALSE(DrawList2D::Current().Quads().empty());
  DrawList2D::Current().Clear();

  world.AddService(MakeRenderService(RenderOptions{}));
  button->disabledColor = {0, 1, 0, 1};
  world.Step(1);
  EXPECT_EQ(image->Tint().g, 1) << "the button's look follows its state";
  canvas->LateUpdate();
  EXPECT_TRUE(DrawList2D::Current().Quads().empty());
}

}  // namespace
