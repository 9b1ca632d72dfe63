// Frames drawn through real GL (offscreen), read back and checked where things must show.
#include <cmath>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/Gui.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;
using rendertest::PixelAt;
using rendertest::Rgb;

namespace {

// Builds small scenes in a World, draws them offscreen with Frame and checks single pixels of the
// image it returns. Most sample points come from projecting a world position through the camera,
// so they follow the scene instead of being fixed numbers. Tests also change shared state,
// RenderSettings::Current and DrawList2D::Current, before a frame, and several draw a second frame
// with one thing changed and compare the two. The lit scene runs on two kinds of GL context and
// the edge test with three smoothing setups, each chosen by overriding DefaultOptions.
const Color kFog{0.55f, 0.25f, 0.65f, 1};

// Draws its image from the GUI callback at x 400 to 500 and y 20 to 80. The tests sample x 425 and
// 475 at y 50, one point in each half of the image.
class GuiPainter : public Component {
 public:
  ImageRef image;
  void OnGui() override { Gui::DrawTexture({400, 20, 100, 60}, image, Color{}, 0); }
};

// Desktop GL 3.3 core and GL ES 3 both draw the same scene.
class RenderLitScene : public rendertest::GlRenderWorld, public ::testing::WithParamInterface<bool> {
 protected:
  RenderOptions DefaultOptions() override {
    RenderOptions o = GlRenderWorld::DefaultOptions();
    o.preferGles = GetParam();
    return o;
  }
  void SetUp() override {
    GlRenderWorld::SetUp();
    // A skip inside the base SetUp only returns from that function, so this override has to stop
    // by itself before it uses a renderer that may not be there.
    if (IsSkipped()) return;
    camera = MakeCamera({0, 0, 0});
    SceneObject* sun = world.CreateObject("Sun");
    sun->transform().LookAt(Vec3(1, -0.3f, 0.4f));
    light = sun->AddComponent<Light>();
    light->intensity = 1.2f;
    nearBox = MakeBox("Near", {0, -1, 6}, {0.6f, 0.6f, 0.6f, 1});
    // The quarter-right turn shows the camera two side faces, and the box sits below eye level, so
    // its top shows too. Against the light set above, those three faces score about 0.89, -0.38
    // and 0.27, which gives one clearly lit and one clearly shaded.
    nearBox->transform().SetEulerAngles({0, 45, 0});
    farBox = MakeBox("Far", {2.5f, 3, 50}, {0.6f, 0.6f, 0.6f, 1});
    // Six units deep around z 50, so its front face lies at z 47. The tests subtract 3 from z to
    // aim at that face.
    farBox->transform().SetLocalScale(Vec3(6));
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = "linear";
    // Linear fog grows from 0 at 8 to full at 60. The near box at about 6 gets none, and the far
    // box's front at 47 gets (47 - 8) / (60 - 8), which is 0.75.
    rs.fogStart = 8;
    rs.fogEnd = 60;
    rs.fogColor = kFog;
    rs.ambientColor = {0.15f, 0.15f, 0.2f, 1};
  }
  // Screen points of the near box's faces that the camera sees, with how squarely each faces the light.
  struct Face {
    Vec3 screen;
    float towardsLight;
  };
  // Walks the six local face normals of the unit box and keeps those turned towards the camera. It
  // does not test whether another object hides a face, so the near box must stay unobstructed.
  std::vector<Face> VisibleFaces() {
    std::vector<Face> out;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
      Vec3 centre = nearBox->transform().TransformPoint(n * 0.5f);
      Vec3 wn = nearBox->transform().TransformDirection(n);
      // The second vector runs from the face to the camera; zero means the face is seen edge on
      // and has no pixel to sample.
      if (glm::dot(wn, camera->transform().Position() - centre) <= 0) continue;
      // The light's direction points away from the light, so it is negated: 1 means the face looks
      // straight into the light, and below 0 means it is turned away.
      out.push_back({camera->WorldToScreenPoint(centre), glm::dot(wn, -light->Direction())});
    }
    return out;
  }

  Camera* camera = nullptr;
  Light* light = nullptr;
  SceneObject* nearBox = nullptr;
  SceneObject* farBox = nullptr;
};

TEST_P(RenderLitScene, TheSideFacingTheLightIsBrighter) {
  LogCapture log;
  Image img = Frame();
  EXPECT_EQ(log.Count(LogLevel::Error, "OpenGL error"), 0);
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  auto faces = VisibleFaces();
  ASSERT_GE(faces.size(), 2u);
  // Sorted from most to least lit, so front() and back() are the two extremes compared below.
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.towardsLight > b.towardsLight; });
  Rgb lit = PixelAt(img, faces.front().screen), shaded = PixelAt(img, faces.back().screen);
  EXPECT_GT(faces.front().towardsLight, 0.5f);
  EXPECT_LT(faces.back().towardsLight, 0.0f);
  EXPECT_GT(lit.Sum(), shaded.Sum() + 0.6f) << "lit " << lit.Sum() << " shaded " << shaded.Sum();
  // The shaded side still shows the ambient light rather than going black.
  EXPECT_GT(shaded.Sum(), 0.1f);
}

// The far box must lie close to the fog colour, and the near one must differ from it by clearly
// more, so a frame filled with plain fog colour would fail.
TEST_P(RenderLitScene, FarBoxesFadeIntoTheFogColour) {
  Image img = Frame();
  Rgb fog{kFog.r, kFog.g, kFog.b};
  Rgb nearPx = PixelAt(img, camera->WorldToScreenPoint(nearBox->transform().Position()));
  Rgb farPx = PixelAt(img, camera->WorldToScreenPoint(farBox->transform().Position() - Vec3(0, 0, 3)));
  EXPECT_LT(farPx.DistanceTo(fog), 0.3f) << farPx.r << " " << farPx.g << " " << farPx.b;
  EXPECT_GT(nearPx.DistanceTo(fog), farPx.DistanceTo(fog) + 0.3f);
}

// The far box's front at 47 lies beyond the new fog end of 30, so it should take on the sky's
// colour completely. The box is then switched off to read the real sky at the same pixel, and the
// last check rules out the plain fog colour.
TEST_P(RenderLitScene, FogCanTakeTheColourOfTheSkyBehind) {
  RenderSettings& rs = RenderSettings::Current();
  rs.fogTowardsSky = true;
  rs.fogEnd = 30;  // the far box is lost in the fog entirely
  // A star is a small bright spot and could upset a comparison made at one pixel.
  rs.sky.starDensity = 0;
  rs.sky.nebulaStrength = 1.5f;
  Vec3 at = camera->WorldToScreenPoint(farBox->transform().Position() - Vec3(0, 0, 3));
  Rgb fogged = PixelAt(Frame(), at);
  farBox->SetActive(false);
  Rgb sky = PixelAt(Frame(), at);
  EXPECT_LT(fogged.DistanceTo(sky), 0.06f);
  EXPECT_GT(fogged.DistanceTo({kFog.r, kFog.g, kFog.b}), 0.2f);
}

TEST_P(RenderLitScene, TheSkyShowsAndTurnsWithItsRotation) {
  Image before = Frame();
  // The upper part of the screen holds nothing but sky.
  float brightness = 0;
  for (int y = 0; y < 300; y += 10) {
    for (int x = 0; x < 540; x += 10) brightness += PixelAt(before, x, y).Sum();
  }
  // The loops take 30 rows of 54 samples, so this is the mean sum of the three channels per
  // sample.
  EXPECT_GT(brightness / (30 * 54), 0.08f) << "the sky is black";

  RenderSettings::Current().sky.SetFloat("_Rotation", 120);
  Image after = Frame();
  float skyChange = 0, boxChange = 0;
  for (int y = 0; y < 300; y += 10) {
    for (int x = 0; x < 540; x += 10) skyChange += PixelAt(before, x, y).DistanceTo(PixelAt(after, x, y));
  }
  Vec3 box = camera->WorldToScreenPoint(nearBox->transform().Position());
  boxChange = PixelAt(before, box).DistanceTo(PixelAt(after, box));
  EXPECT_GT(skyChange / (30 * 54), 0.01f) << "turning the sky changed nothing";
  // The box's pixel must stay nearly the same, which shows that only the sky turned and not the
  // view.
  EXPECT_LT(boxChange, 0.05f);
}

// Checks both sorting rules against the order of adding. Blue goes in before red but lies on the
// overlay layer, so it wins at x 80 where they overlap, while x 40 is covered by red alone. Cyan
// and white share one rectangle, and the lower depth ends on top.
TEST_P(RenderLitScene, TwoDimensionalQuadsShowTheirColoursInLayerAndDepthOrder) {
  DrawList2D& list = DrawList2D::Current();
  Quad2D red;
  red.rect = {20, 880, 80, 50};
  red.color = {1, 0, 0, 1};
  Quad2D blue = red;
  blue.rect = {60, 880, 40, 50};
  blue.color = {0, 0, 1, 1};
  blue.layer = Layer2D::Overlay;
  // Added first but of lower depth: ends on top of the white one.
  Quad2D cyan;
  cyan.rect = {200, 880, 60, 40};
  cyan.color = {0, 1, 1, 1};
  cyan.depth = 1;
  Quad2D white = cyan;
  white.color = {1, 1, 1, 1};
  white.depth = 5;
  list.Add(blue);
  list.Add(cyan);
  list.Add(red);
  list.Add(white);
  auto image = std::make_shared<Image>();
  image->Resize(2, 1);
  // Four bytes per pixel in the order red, green, blue, alpha: the first pixel is green, the
  // second yellow.
  image->rgba = {0, 255, 0, 255, 255, 255, 0, 255};
  world.CreateObject("Painter")->AddComponent<GuiPainter>()->image = image;

  Image img = Frame();
  auto near = [](Rgb a, Rgb b) { return a.DistanceTo(b) < 0.1f; };
  EXPECT_TRUE(near(PixelAt(img, 40, 905), {1, 0, 0}));
  EXPECT_TRUE(near(PixelAt(img, 80, 905), {0, 0, 1}));
  EXPECT_TRUE(near(PixelAt(img, 230, 900), {0, 1, 1}));
  // The GUI call's image: green on its left half, yellow on its right.
  EXPECT_TRUE(near(PixelAt(img, 425, 50), {0, 1, 0}));
  EXPECT_TRUE(near(PixelAt(img, 475, 50), {1, 1, 0}));
  EXPECT_TRUE(list.Quads().empty()) << "the 2D list must be cleared after the frame";
  // The next frame no longer shows last frame's canvas quads, only the GUI call again.
  Image next = Frame();
  EXPECT_FALSE(near(PixelAt(next, 40, 905), {1, 0, 0}));
  EXPECT_TRUE(near(PixelAt(next, 425, 50), {0, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderLitScene, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "GlEs3" : "Gl33Core"; });

using RenderGlDrawing = rendertest::GlRenderWorld;

TEST_F(RenderGlDrawing, ParticlesGlowWhereTheyAre) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->clearToSky = false;
  cam->clearColor = {0, 0, 0, 1};
  SceneObject* fx = world.CreateObject("Sparks");
  fx->transform().SetPosition({1, 1, 8});
  auto* ps = fx->AddComponent<ParticleSystem>();
  // With no speed and no steady emission, the burst of one particle is the only thing to draw and
  // it does not drift, so its position on screen is known.
  ps->speed = 0;
  ps->speedRandom = 0;
  ps->emissionRate = 0;
  ps->burstCount = 1;
  ps->size = 1.5f;
  ps->colorOverLife = {{0.5f, 0.2f, 0.05f, 1}};
  ps->Play();
  Image img = Frame();
  // An assertion rather than an expectation: without a live particle the pixel checks below would
  // mean nothing.
  ASSERT_GT(ps->ParticleCount(), 0u);
  Rgb at = PixelAt(img, cam->WorldToScreenPoint(fx->transform().Position()));
  Rgb away = PixelAt(img, cam->WorldToScreenPoint({-2, -3, 8}));
  EXPECT_GT(at.r, 0.5f);
  EXPECT_GT(at.r, at.b + 0.3f);
  EXPECT_LT(away.Sum(), 0.05f);
}

TEST_F(RenderGlDrawing, GlowingSurfacesBloomIntoTheirSurroundings) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->clearToSky = false;
  cam->clearColor = {0, 0, 0, 1};
  SceneObject* lamp = MakeBox("Lamp", {0, 0, 6}, {0.1f, 0.1f, 0.1f, 1}, {0.2f, 1, 0.9f, 1});
  // The middle of the right edge of the lamp's front face. Twelve pixels further right is off the
  // box, where only bloom can bring light onto the black background.
  Vec3 edge = cam->WorldToScreenPoint(lamp->transform().Position() + Vec3(0.5f, 0, -0.5f));
  Vec3 beside = edge + Vec3(12, 0, 0);
  Image glowing = Frame();
  // The second frame differs only in having no bloom, and must be black beside the lamp. That
  // rules out the box itself reaching the sampled pixel.
  RenderSettings::Current().bloomIntensity = 0;
  Image plain = Frame();
  EXPECT_GT(PixelAt(glowing, beside).g, PixelAt(plain, beside).g + 0.05f);
  EXPECT_LT(PixelAt(plain, beside).Sum(), 0.02f);
}

// A frame without a camera (a splash) is one colour under its 2D, drawn into smaller targets; a
// camera coming back has its depth, glow and 2D again: the same picture as before.
TEST_F(RenderGlDrawing, AFrameWithoutACameraLeavesTheNextOneWithACameraAsItWas) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->clearToSky = false;
  cam->clearColor = {0, 0, 0, 1};
  SceneObject* lamp = MakeBox("Lamp", {0, 0, 6}, {0.1f, 0.1f, 0.1f, 1}, {0.2f, 1, 0.9f, 1});
  MakeBox("Behind", {0.7f, 0, 9}, {0.9f, 0.2f, 0.2f, 1});  // partly hidden by the lamp: depth
  auto image = std::make_shared<Image>();
  image->Resize(2, 1);
  image->rgba = {0, 255, 0, 255, 255, 255, 0, 255};
  world.CreateObject("Painter")->AddComponent<GuiPainter>()->image = image;
  const Vec3 centre = cam->WorldToScreenPoint(lamp->transform().Position());
  const Vec3 beside = cam->WorldToScreenPoint(lamp->transform().Position() + Vec3(0.5f, 0, -0.5f)) + Vec3(12, 0, 0);
  auto near = [](Rgb a, Rgb b) { return a.DistanceTo(b) < 0.1f; };

  const Image before = Frame();
  // Only the camera's object is switched off. The lamp, the box behind it and the painter stay
  // active, so the black centre comes from the missing camera and the GUI image must still be
  // drawn.
  cam->object().SetActive(false);
  const Image flat = Frame();
  cam->object().SetActive(true);
  const Image after = Frame();

  EXPECT_GT(PixelAt(before, beside).g, 0.05f) << "the lamp glows";
  EXPECT_LT(PixelAt(flat, centre).Sum(), 0.02f) << "no camera: black";
  EXPECT_TRUE(near(PixelAt(flat, 425, 50), {0, 1, 0})) << "the 2D over it";
  EXPECT_TRUE(near(PixelAt(flat, 475, 50), {1, 1, 0}));
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  // Compares every byte, with no tolerance. This works only while nothing in the scene moves
  // between frames, so anything animated added here would break it.
  EXPECT_TRUE(after.rgba == before.rgba) << "the frame with the camera again differs from the first";
}

TEST_F(RenderGlDrawing, ColliderWireBoxesAreDrawnForOneFrame) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->clearToSky = false;
  cam->clearColor = {0, 0, 0, 1};
  // Centred at z 10 and 4 units wide each way, so it spans y -2 to 2 and z 8 to 12. The point (0,
  // -2, 8) used below is therefore the middle of the front bottom edge.
  Bounds box{{0, 0, 10}, {4, 4, 4}};
  DrawWireBoxes({box.Corners()}, {0, 1, 0, 1});
  Image img = Frame();
  // The front bottom edge runs through the middle of its projection.
  Vec3 mid = cam->WorldToScreenPoint({0, -2, 8});
  float green = 0;
  // A thin line may land a pixel or so away from the rounded projection, so the greenest of five
  // rows counts.
  for (int dy = -2; dy <= 2; ++dy) green = std::max(green, PixelAt(img, int(mid.x), int(mid.y) + dy).g);
  EXPECT_GT(green, 0.5f);
  EXPECT_TRUE(DebugDraw::Lines().empty());
  Image next = Frame();
  float after = 0;
  for (int dy = -2; dy <= 2; ++dy) after = std::max(after, PixelAt(next, int(mid.x), int(mid.y) + dy).g);
  EXPECT_LT(after, 0.1f);
}

TEST_F(RenderGlDrawing, ImagesAreUploadedAgainWhenTheirVersionChanges) {
  MakeCamera({0, 0, 0});
  auto image = std::make_shared<Image>();
  image->Resize(4, 4);
  std::fill(image->rgba.begin(), image->rgba.end(), 255);  // white
  Quad2D q;
  q.rect = {100, 100, 50, 50};
  q.image = image;
  DrawList2D::Current().Add(q);
  EXPECT_GT(PixelAt(Frame(), 125, 125).b, 0.9f);
  // Every fourth byte starting at offset 2 is a blue channel; clearing it turns white into yellow.
  for (size_t i = 0; i < image->rgba.size(); i += 4) image->rgba[i + 2] = 0;  // now yellow
  // The image object is the same as in the first frame, so the raised version is what tells the
  // renderer that the pixels have changed.
  ++image->version;
  // The list is emptied after each frame, so the quad has to be added again.
  DrawList2D::Current().Add(q);
  Rgb after = PixelAt(Frame(), 125, 125);
  EXPECT_GT(after.r, 0.9f);
  EXPECT_LT(after.b, 0.1f);
}

TEST_F(RenderGlDrawing, TexturedAndSeeThroughMaterialsShowOnMeshes) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->clearToSky = false;
  cam->clearColor = {0, 0, 0, 1};
  // An unlit quad facing the camera, its texture red on the left and blue on the right.
  SceneObject* board = world.CreateObject("Board");
  board->transform().SetPosition({0, 0, 5});
  board->transform().SetLocalScale({4, 4, 1});
  auto* r = board->AddComponent<MeshRenderer>();
  r->mesh = Meshes::Shape("quad");
  auto tex = std::make_shared<Image>();
  tex->Resize(2, 1);
  tex->rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  r->Material().texture = tex;
  // Unlit, so that light and ambient colour do not alter the texture's colours and they can be
  // checked against fixed values.
  r->Material().unlit = true;
  // Half see-through green glass in front of the right half.
  SceneObject* glass = MakeBox("Glass", {1, 0, 3}, {0, 1, 0, 0.5f});
  glass->GetComponent<MeshRenderer>()->Material().unlit = true;
  // Bloom would add light from bright areas and shift the blend measured below.
  RenderSettings::Current().bloomIntensity = 0;
  Image img = Frame();
  Rgb left = PixelAt(img, cam->WorldToScreenPoint({-1, 0.5f, 5}));
  Rgb behindGlass = PixelAt(img, cam->WorldToScreenPoint({1.3f, 0, 5}));
  EXPECT_GT(left.r, 0.9f);
  EXPECT_LT(left.b, 0.1f);
  // Glass of alpha 0.5 keeps half its own green and lets through half of the blue behind it,
  // giving about (0, 0.5, 0.5).
  EXPECT_NEAR(behindGlass.g, 0.5f, 0.06f);
  EXPECT_NEAR(behindGlass.b, 0.5f, 0.06f);
  EXPECT_LT(behindGlass.r, 0.05f);
}

// Moves one mesh away in steps and reads the triangle count after each frame. The nearest must use
// the full mesh, and each step further out must use fewer triangles than the one before.
TEST_F(RenderGlDrawing, ShapesFarAwayAreDrawnWithFewerFaces) {
  MakeCamera({0, 0, 0});
  SceneObject* ball = MakeBox("Ball", {0, 0, 3}, {1, 1, 1, 1});
  ball->GetComponent<MeshRenderer>()->mesh = Meshes::Shape("saucer");
  std::vector<int> triangles;
  for (float z : {3.0f, 30.0f, 120.0f}) {
    ball->transform().SetPosition({0, 0, z});
    Frame();
    // With exactly one mesh drawn, the triangle count in the statistics belongs to this object
    // alone.
    ASSERT_EQ(render->Stats().meshesDrawn, 1);
    triangles.push_back(render->Stats().triangles);
  }
  EXPECT_EQ(triangles[0], static_cast<int>(Meshes::Shape("saucer")->data.TriangleCount()));
  EXPECT_LT(triangles[1], triangles[0]);
  EXPECT_LT(triangles[2], triangles[1]);
}

// Of the four boxes, the one in view is drawn and the one behind the camera is counted as culled.
// The invisible renderer and the inactive object must appear in neither count.
TEST_F(RenderGlDrawing, CulledAndHiddenRenderersAreNotDrawn) {
  MakeCamera({0, 0, 0});
  MakeBox("InView", {0, 0, 5}, {1, 1, 1, 1});
  MakeBox("Behind", {0, 0, -5}, {1, 1, 1, 1});
  SceneObject* hidden = MakeBox("Hidden", {1, 0, 5}, {1, 1, 1, 1});
  hidden->GetComponent<MeshRenderer>()->visible = false;
  SceneObject* off = MakeBox("Off", {-1, 0, 5}, {1, 1, 1, 1});
  off->SetActive(false);
  Frame();
  EXPECT_EQ(render->Stats().meshesDrawn, 1);
  EXPECT_EQ(render->Stats().meshesCulled, 1);
}

}  // namespace

namespace {

// With multisampling or the edge filter, the edges of solids blend into what is behind them;
// with neither, they are hard.
struct EdgeCase {
  // Values above 1 ask for multisampling; 0 leaves it off.
  int samples;
  bool edgeSmoothing;
};

class RenderEdges : public rendertest::GlRenderWorld, public ::testing::WithParamInterface<EdgeCase> {
 protected:
  RenderOptions DefaultOptions() override {
    RenderOptions o = GlRenderWorld::DefaultOptions();
    o.width = 200;
    o.height = 200;
    o.msaaSamples = GetParam().samples;
    o.edgeSmoothing = GetParam().edgeSmoothing;
    return o;
  }
};

TEST_P(RenderEdges, AreSmoothedOnlyWhenAskedFor) {
  MakeSlantedBoxScene();
  Image img = Frame();
  int between = 0, lit = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      float v = PixelAt(img, x, y).r;
      // Counts pixels that are neither background nor box. A blended edge leaves such values,
      // while a hard edge jumps straight from dark to bright.
      between += v > 0.15f && v < 0.85f;
      lit += v >= 0.85f;
    }
  }
  // Without this an empty frame would pass the hard case, since it has no in-between pixels
  // either.
  EXPECT_GT(lit, 1000) << "the box itself stays solid";
  if (GetParam().samples > 1 || GetParam().edgeSmoothing) {
    EXPECT_GT(between, 40);
  } else {
    EXPECT_EQ(between, 0);
  }
}

// Three setups: no smoothing, multisampling alone and the edge filter alone. The two methods are
// never combined, so each has to smooth the edges by itself.
INSTANTIATE_TEST_SUITE_P(Samples, RenderEdges,
                         ::testing::Values(EdgeCase{0, false}, EdgeCase{4, false}, EdgeCase{0, true}),
                         [](const auto& info) {
                           return info.param.samples > 1     ? "Multisampled"
                                  : info.param.edgeSmoothing ? "Filtered"
                                                             : "Hard";
                         });

}  // namespace
