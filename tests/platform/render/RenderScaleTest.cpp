// The 3D scene drawn at a share of the window's size and stretched to it, with 2D quads at the
// window's own resolution; and odd window sizes through every target the frame passes (the
// bloom's quarter and eighth sizes, the stretched scene, the smoothed last pass).
#include <algorithm>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"

using namespace platform;
using rendertest::PixelAt;

namespace {

struct Region {
  int x0, y0, x1, y1;  // pixels, x1 and y1 excluded
};

// Pixels of the region that are neither dark nor bright: what a stretched or smoothed edge leaves.
int InBetween(const Image& img, Region r) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      float v = PixelAt(img, x, y).r;
      n += v > 0.15f && v < 0.85f;
    }
  }
  return n;
}

void AddQuad(Rect rect, Color color) {
  Quad2D q;
  q.rect = rect;
  q.color = color;
  q.layer = Layer2D::Gui;
  DrawList2D::Current().Add(q);
}

class RenderScale : public rendertest::GlRenderWorld {
 protected:
  RenderOptions DefaultOptions() override {
    RenderOptions o = GlRenderWorld::DefaultOptions();
    o.width = 200;
    o.height = 200;
    o.edgeSmoothing = false;
    return o;
  }
};

TEST_F(RenderScale, TheSceneIsDrawnSmallerWhileQuadsStaySharp) {
  MakeSlantedBoxScene();
  const Region boxArea{50, 50, 150, 150}, quadArea{0, 0, 60, 60};
  // Odd position and size: a quad stretched from a smaller image would blur at every edge.
  const Rect quad{11, 13, 37, 29};

  AddQuad(quad, {1, 1, 1, 1});
  Image full = Frame();
  EXPECT_EQ(InBetween(full, boxArea), 0) << "without smoothing the box's edges are hard";
  EXPECT_EQ(InBetween(full, quadArea), 0);

  render->SetRenderScale(0.5f);
  AddQuad(quad, {1, 1, 1, 1});
  Image half = Frame();
  ASSERT_EQ(half.width, 200);
  ASSERT_EQ(half.height, 200);
  EXPECT_GT(InBetween(half, boxArea), 40) << "the box is drawn at half size and stretched";
  EXPECT_EQ(InBetween(half, quadArea), 0) << "the quad is drawn at the window's resolution";
  EXPECT_GT(PixelAt(half, 100, 100).r, 0.85f) << "the box is where it was";
  EXPECT_GT(PixelAt(half, 20, 20).r, 0.85f);
  EXPECT_LT(PixelAt(half, 20, 100).r, 0.15f);

  // Below a quarter the scene keeps to a quarter; the box still shows where it was.
  render->SetRenderScale(0.01f);
  Image least = Frame();
  EXPECT_GT(PixelAt(least, 100, 100).r, 0.85f);
  EXPECT_LT(PixelAt(least, 5, 100).r, 0.15f);
}

struct SizeCase {
  int width, height;
  float scale;
  bool edgeSmoothing;
};

class RenderOddSizes : public rendertest::GlRenderWorld, public ::testing::WithParamInterface<SizeCase> {
 protected:
  RenderOptions DefaultOptions() override {
    RenderOptions o = GlRenderWorld::DefaultOptions();
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.renderScale = GetParam().scale;
    o.edgeSmoothing = GetParam().edgeSmoothing;
    return o;
  }
};

TEST_P(RenderOddSizes, DrawTheSceneTheBloomAndTheQuads) {
  LogCapture log;
  Camera* cam = MakeCamera({0, 0, 0});
  cam->clearToSky = false;
  cam->clearColor = {0, 0, 0, 1};
  // A glowing red wall filling the view, and a green quad over the top left pixel.
  SceneObject* wall = MakeBox("Wall", {0, 0, 3}, {0.8f, 0, 0, 1}, {0.6f, 0, 0, 1});
  wall->transform().SetLocalScale({20, 20, 1});
  AddQuad({0, 0, 1, 1}, {0, 1, 0, 1});
  Image img = Frame();
  ASSERT_EQ(img.width, GetParam().width);
  ASSERT_EQ(img.height, GetParam().height);
  rendertest::Rgb centre = PixelAt(img, img.width / 2, img.height / 2);
  rendertest::Rgb corner = PixelAt(img, 0, 0);
  if (img.width > 1 || img.height > 1) {
    EXPECT_GT(centre.r, 0.6f);
    EXPECT_LT(centre.g, 0.2f);
  }
  EXPECT_GT(corner.g, 0.9f);
  EXPECT_LT(corner.r, 0.1f);
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << "no incomplete target, no GL error";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderOddSizes,
                         ::testing::Values(SizeCase{1, 1, 1, false}, SizeCase{1, 1, 0.5f, true},
                                           SizeCase{3, 5, 0.5f, false}, SizeCase{7, 3, 0.25f, true},
                                           SizeCase{101, 57, 1, true}, SizeCase{541, 961, 0.5f, true}),
                         [](const auto& info) {
                           const SizeCase& c = info.param;
                           return std::to_string(c.width) + "x" + std::to_string(c.height) + "_at" +
                                  std::to_string(static_cast<int>(c.scale * 100)) +
                                  (c.edgeSmoothing ? "_smoothed" : "_hard");
                         });

}  // namespace
