// The render service's frame duties: screenshots of listed frames, the Screen size, the 2D list.
#include <unistd.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"

using namespace platform;
using rendertest::PixelAt;

namespace {

// Exercises the render service in two settings: the fixtures built on GlRenderWorld draw through a
// real offscreen renderer and adjust it by overriding DefaultOptions, while the RenderNullMode
// tests make their own service on a plain RenderWorld. A drawing test fills the shared 2D list or
// the world, steps the world, then judges the files, pixels or pass times that come out. Screen,
// RenderSettings and the 2D list are shared between tests, so the base SetUp resets them first.
// TempDir only names a folder, unique by process id and counter, and deletes it at both ends of
// its life.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("quorvel_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    // Process ids are reused, so a run that died before its destructor may have left a folder of
    // this name, and old frames in it would spoil an exact file listing.
    std::filesystem::remove_all(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  static inline int counter_ = 0;
};

class RenderScreenshots : public rendertest::GlRenderWorld {
 protected:
  // The base SetUp calls this override once the fixture is fully built, so `dir` is ready to be
  // used here.
  RenderOptions DefaultOptions() override {
    RenderOptions o = GlRenderWorld::DefaultOptions();
    o.width = 270;
    o.height = 480;
    // Nothing in the test creates this subfolder, so listing it later works only if the service
    // has made it.
    o.screenshotDir = (dir.Path() / "shots").string();
    o.screenshotFrames = {2, 4};
    return o;
  }
  TempDir dir;
};

TEST_F(RenderScreenshots, OnlyListedFramesAreWrittenTheRightWayUp) {
  MakeCamera({0, 0, 0});
  // Six steps run past both listed frames, so a file written for an unlisted frame before, between
  // or after them would turn up as an extra name.
  for (int i = 0; i < 6; ++i) {
    // A red mark in the top left corner of every frame.
    Quad2D q;
    q.rect = {0, 0, 30, 20};
    q.color = {1, 0, 0, 1};
    DrawList2D::Current().Add(q);
    world.Step(1);
  }
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir.Path() / "shots"))
    names.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no set order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_2.png", "frame_4.png"}));

  LogCapture quiet;
  ImageRef shot = ReadImageFile((dir.Path() / "shots" / "frame_2.png").string());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width, 270);
  EXPECT_EQ(shot->height, 480);
  // Row 474 mirrors row 5 in a 480 row image (479 - 5). The mark covers rows 0 to 19, so a flipped
  // picture would have it at rows 460 to 479 and the lower sample would be red.
  auto top = PixelAt(*shot, 5, 5), bottom = PixelAt(*shot, 5, 474);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(top.g, 0.1f);
  EXPECT_LT(bottom.r, 0.5f) << "the screenshot is upside down";
  // Byte 3 is the alpha of the first pixel: the file must be opaque.
  EXPECT_EQ(shot->rgba[3], 255);
}

TEST_F(RenderScreenshots, ScreenFollowsTheDrawableSize) {
  // The base SetUp left Screen at 540 x 960, so 270 x 480 can only have come from the service.
  world.Step(1);
  EXPECT_EQ(Screen::Width(), 270);
  EXPECT_EQ(Screen::Height(), 480);
  EXPECT_NE(render->Describe().find("OpenGL"), std::string::npos);
}

using RenderNullMode = rendertest::RenderWorld;

TEST_F(RenderNullMode, KeepsTheScreenSizeAndEmptiesTheListEveryFrame) {
  RenderOptions o;
  o.mode = RenderOptions::Mode::Null;
  o.width = 720;
  o.height = 1280;
  RenderService* r = world.AddService(MakeRenderService(o));
  EXPECT_FALSE(r->Drawing());
  EXPECT_EQ(Screen::Width(), 720);
  // A wrong size is set on purpose, so the check after the step proves that the frame restores the
  // size and that it wasn't merely left over from the service's creation.
  Screen::Set(10, 10);
  Quad2D q;
  q.layer = Layer2D::Gui;
  DrawList2D::Current().Add(q);
  DrawWireBoxes({Bounds{{0, 0, 0}, {1, 1, 1}}.Corners()});
  world.Step(1);
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_EQ(Screen::Height(), 1280);
  EXPECT_TRUE(DrawList2D::Current().Quads().empty());
  EXPECT_TRUE(DebugDraw::Lines().empty());
  EXPECT_TRUE(r->Capture().rgba.empty());
}

// The render layer opens no window system of its own: a drawing mode without a window maker
// says so and draws nothing, as it would without the display module.
TEST_F(RenderNullMode, ADrawingModeWithoutAWindowMakerDrawsNothing) {
  // The options leave openWindow unset, unlike those of GlRenderWorld. Each mode gets a fresh log,
  // so both messages must appear for each of them, and already while the service is being made.
  for (RenderOptions::Mode mode : {RenderOptions::Mode::Window, RenderOptions::Mode::Offscreen}) {
    RenderOptions o;
    o.mode = mode;
    LogCapture log;
    std::unique_ptr<RenderService> r = MakeRenderService(o);
    EXPECT_FALSE(r->Drawing());
    EXPECT_TRUE(log.Has("render: no window without the display module"));
    EXPECT_TRUE(log.Has("render: drawing nothing from now on"));
  }
}

TEST_F(RenderNullMode, ASceneUnloadPutsTheDefaultLooksBack) {
  RenderOptions o;
  world.AddService(MakeRenderService(o));
  // The new scene's builder is empty, so nothing in it can switch the fog off; the reset has to
  // come from leaving the old scene.
  world.scenes().AddSceneBuilder("Plain", [](World&) {});
  auto* lighting = world.CreateObject("Looks")->AddComponent<SceneLighting>();
  (void)lighting;
  RenderSettings::Current().fog = true;
  world.scenes().LoadScene("Plain");
  world.Step(2);
  EXPECT_FALSE(RenderSettings::Current().fog);
}

// Timing the passes (for the benchmarks) books every pass a frame draws, and the frame still shows
// what it draws; without it nothing is booked.
class RenderPassTiming : public rendertest::GlRenderWorld, public ::testing::WithParamInterface<bool> {
 protected:
  RenderOptions DefaultOptions() override {
    RenderOptions o = GlRenderWorld::DefaultOptions();
    o.width = 270;
    o.height = 480;
    o.timePasses = GetParam();
    return o;
  }
};

TEST_P(RenderPassTiming, BooksEveryDrawnPassOnlyWhenAsked) {
  MakeCamera({0, 0, 0});
  // The box glows to give the bloom pass something to work on, and the quad does the same for the
  // 2D pass.
  MakeBox("Glowing", {0, 0, 4}, {1, 0, 0, 1}, {1, 0.5f, 0, 1});
  Quad2D q;
  q.rect = {10, 10, 40, 40};
  q.color = {0, 1, 0, 1};
  DrawList2D::Current().Add(q);
  const Image img = Frame();
  const RenderStats& stats = render->Stats();
  for (RenderPass pass :
       {RenderPass::Meshes, RenderPass::Sky, RenderPass::Bloom, RenderPass::Finish, RenderPass::Quads2D}) {
    const float ms = stats.passMs[static_cast<int>(pass)];
    if (GetParam()) {
      EXPECT_GT(ms, 0) << "pass " << static_cast<int>(pass);
    } else {
      EXPECT_EQ(ms, 0) << "pass " << static_cast<int>(pass);
    }
  }
  // Either way the box and the quad show.
  EXPECT_GT(PixelAt(img, 135, 240).r, 0.8f);
  // The first sample is the centre of the 270 x 480 view, where the box stands straight ahead;
  // this one lies inside the quad, which spans 10 to 50 both ways.
  EXPECT_GT(PixelAt(img, 30, 30).g, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Timing, RenderPassTiming, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Timed" : "Untimed"; });

}  // namespace
