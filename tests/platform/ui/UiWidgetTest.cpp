// Sliders (value rules, notification only on change, dragging), alpha fades and text labels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "platform/core/SceneBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRaster.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {

// Checks how sliders, fading images and text labels respond to calls in code, to touches and to
// passing frames. VolumeSetting records what it is told, so a test can read back which values a
// slider sent through its bindings, and in what order. The fixture makes a fresh canvas for each
// test; widgets go on it, world.Step moves time on by 0.02 seconds a frame, and results are read
// from the widget, the draw list or the text counters. Drawn text images outlive their labels, so
// the tests that count drawings use strings of their own.
class VolumeSetting : public Component {
 public:
  std::vector<float> heard;
  void SetVolume(float v) { heard.push_back(v); }
};

class UiWidgets : public uitest::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    // These names are how the JSON nodes and the bindings in the tests find the component and its
    // method.
    Registry::Get().AddComponent<VolumeSetting>("VolumeSetting").Method("SetVolume", &VolumeSetting::SetVolume);
    canvas = ui::MakeCanvas(world, "Canvas");
  }
  Canvas* canvas = nullptr;
};

// SetValue clamps first and compares afterwards, so 2 is told as 1 and 1.5 is not told at all. The
// silent 0.75 is still stored, which is why setting it again tells nobody.
TEST_F(UiWidgets, SliderTellsListenersOnlyWhenTheValueChanges) {
  Slider* slider = ui::MakeSlider(world, "Volume", &canvas->transform(), {0, 0}, {800, 60});
  std::vector<float> heard;
  slider->onValueChanged.Connect([&](float v) { heard.push_back(v); });

  slider->SetValue(0.5f);
  slider->SetValue(0.5f);                // the same value: nothing to tell
  slider->SetValueWithoutNotify(0.75f);  // silent by request
  slider->SetValue(0.75f);               // already there
  slider->SetValue(2.0f);                // clamps to 1
  slider->SetValue(1.5f);                // clamps to 1 again: no change
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

TEST_F(UiWidgets, SliderValuesKeepToTheRangeAndToWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  } cases[] = {
      {0, 10, true, 3.4f, 3},     {0, 10, true, 3.6f, 4}, {1, 10, true, -2, 1},  {0, 10, true, 12, 10},
      {0, 10, false, 3.4f, 3.4f}, {-1, 1, false, -5, -1}, {2, 5, true, 4.5f, 5},
  };
  for (const Case& c : cases) {
    Slider* s = ui::MakeSlider(world, "S", &canvas->transform(), {0, 0}, {800, 60});
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    int calls = 0;
    s->onValueChanged.Connect([&](float) { ++calls; });
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->Value(), c.expected) << c.min << ".." << c.max << " whole " << c.whole << " set " << c.set;
    s->SetValue(c.set);
    // Each expected value differs from the starting 0, so the first call tells once and the repeat
    // adds nothing. A row ending at 0 would count no calls.
    EXPECT_EQ(calls, 1) << "setting " << c.set << " twice";
  }
}

TEST_F(UiWidgets, WholeNumberSliderReportsOnlyNewSteps) {
  Slider* s = ui::MakeSlider(world, "Level", &canvas->transform(), {0, 0}, {800, 60});
  s->maxValue = 10;
  s->wholeNumbers = true;
  std::vector<float> heard;
  s->onValueChanged.Connect([&](float v) { heard.push_back(v); });
  // Rounded to 3, 3, 3, 3 and 8 before the comparison, so only the first and the last are told.
  for (float v : {3.2f, 3.4f, 2.6f, 3.0f, 7.9f}) s->SetValue(v);
  EXPECT_EQ(heard, (std::vector<float>{3, 8}));
}

TEST_F(UiWidgets, TheSceneFilesBindingsHearBeforeListenersConnectedInCode) {
  Json node = Json::parse(R"({"name": "Settings", "components": [{"type": "VolumeSetting"}]})");
  SceneObject* settings = SceneBuilder::BuildObject(world, node, "settings.json", nullptr);
  auto* setting = settings->GetComponent<VolumeSetting>();
  Slider* slider = ui::MakeSlider(world, "Volume", &canvas->transform(), {0, 0}, {800, 60});
  // Adds the negated value to the same list, so the signs show who was called first: the binding's
  // 0.5, then this listener's -0.5.
  slider->onValueChanged.Connect([&](float v) { setting->heard.push_back(-v); });
  slider->onValueChangedBindings.push_back({settings, "VolumeSetting", "SetVolume"});  // after the listener
  slider->SetValue(0.5f);
  EXPECT_EQ(setting->heard, (std::vector<float>{0.5f, -0.5f}));

  Button* button = ui::MakeButton(world, "Open", &canvas->transform(), {0, 200}, {400, 120});
  SceneObject* panel = world.CreateObject("Panel");
  panel->SetActive(false);
  bool openWhenHeard = false;
  // Reads the panel's state while the listener runs; looking after Click would not show which of
  // the two came first.
  button->onClick.Connect([&] { openWhenHeard = panel->ActiveSelf(); });
  button->onClickBindings.push_back({panel, "SceneObject", "SetActive", 0, true});
  button->Click();
  EXPECT_TRUE(openWhenHeard);
}

TEST_F(UiWidgets, DraggingTheHandleMovesTheValueAndCallsTheBinding) {
  Json node = Json::parse(R"({"name": "Settings", "components": [{"type": "VolumeSetting"}]})");
  SceneObject* settings = SceneBuilder::BuildObject(world, node, "settings.json", nullptr);
  Slider* slider = ui::MakeSlider(world, "Volume", &canvas->transform(), {0, 0}, {800, 60});
  slider->onValueChangedBindings.push_back({settings, "VolumeSetting", "SetVolume"});
  world.Step(1);

  // The handle's parent is the strip its centre travels along: a value v between 0 and 1 puts the
  // centre at track.x + track.width * v.
  Rect track = slider->handleRect->object().Parent()->GetComponent<UiRect>()->ScreenRect();
  Vec2 handle = uitest::Centre(slider->handleRect->ScreenRect());
  EXPECT_NEAR(handle.x, track.x, 0.5f) << "value 0 puts the handle at the track's start";

  input->InjectTouch(0, TouchPhase::Began, handle + Vec2(5, 0));  // grabbed a little off centre
  world.Step(1);
  EXPECT_FLOAT_EQ(slider->Value(), 0) << "grabbing the handle does not move it";
  // The 5 pixels between finger and handle centre are kept during the drag, so the finger goes 5
  // past the 0.75 mark to set 0.75. Moving 80 down leaves the 60-high slider, yet the drag goes on
  // and only x counts.
  input->InjectTouch(0, TouchPhase::Moved, {track.x + track.width * 0.75f + 5, handle.y + 80});
  world.Step(1);
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  input->InjectTouch(0, TouchPhase::Ended, {track.x + track.width * 0.75f + 5, handle.y + 80});
  world.Step(1);
  EXPECT_NEAR(uitest::Centre(slider->handleRect->ScreenRect()).x, track.x + track.width * 0.75f, 0.5f);

  auto& heard = settings->GetComponent<VolumeSetting>()->heard;
  // One call for the whole drag: the press changed nothing, and the release came where the move
  // had ended.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0], 0.75f, 1e-4f);

  Tap({track.x + track.width * 0.25f, handle.y});  // a tap on the track jumps there
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiWidgets, FadeInRealTimeRunsWhileTheGameIsPausedAndANewFadeReplacesTheOld) {
  UiImage* image =
      ui::MakeRect(world, "Flash", &canvas->transform(), {0, 0}, {100, 100})->object().AddComponent<UiImage>();
  world.SetTimeScale(0);

  image->CrossFadeAlpha(0, 0.5f, true);
  // The fade runs from 1 to 0 in 0.5 seconds, so 0.2 seconds take off 0.4 and leave 0.6. With the
  // time scale at 0, only the real-time flag lets it move.
  world.Step(10);  // 0.2 s
  EXPECT_NEAR(image->FadeAlpha(), 0.6f, 1e-3f);
  world.Step(15);  // 0.5 s in all
  EXPECT_FLOAT_EQ(image->FadeAlpha(), 0);

  image->CrossFadeAlpha(1, 1.0f, true);
  world.Step(25);  // half way
  EXPECT_NEAR(image->FadeAlpha(), 0.5f, 1e-3f);
  image->CrossFadeAlpha(0.2f, 0.2f, true);  // from 0.5 to 0.2 in 0.2 s; the fade to 1 is over
  world.Step(5);
  EXPECT_NEAR(image->FadeAlpha(), 0.35f, 1e-3f);
  // These 1.2 seconds run well past the end of the replaced fade, which would have brought the
  // alpha to 1 had it survived.
  world.Step(60);
  EXPECT_FLOAT_EQ(image->FadeAlpha(), 0.2f);

  DrawList2D::Current().Clear();
  world.Step(1);
  ASSERT_EQ(DrawList2D::Current().Quads().size(), 1u);
  EXPECT_FLOAT_EQ(DrawList2D::Current().Quads()[0].color.a, 0.2f);
}

TEST_F(UiWidgets, FadeInScaledTimeWaitsWhileTheGameIsPaused) {
  UiImage* image =
      ui::MakeRect(world, "Flash", &canvas->transform(), {0, 0}, {100, 100})->object().AddComponent<UiImage>();
  world.SetTimeScale(0);
  image->CrossFadeAlpha(0, 0.5f, false);
  // A full second of frames, twice the fade's length, must change nothing, because scaled time
  // stands still.
  world.Step(50);
  EXPECT_FLOAT_EQ(image->FadeAlpha(), 1);
  world.SetTimeScale(1);
  world.Step(25);
  EXPECT_FLOAT_EQ(image->FadeAlpha(), 0);
}

// Counts pixels with any alpha above zero, so partly transparent ones are included.
int CoveredPixels(const Image& img) {
  int n = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 0;
  return n;
}

TEST_F(UiWidgets, TextRendersGlyphsAndOnlyRendersAgainWhenItChanges) {
  Text* label = ui::MakeText(world, "Score", &canvas->transform(), {0, 0}, {800, 200}, "Score 120", 60);
  // Rasterize draws at once, without a frame, and counts as the first render; later frames must
  // reuse that image.
  const ImageRef& first = label->Rasterize();
  ASSERT_TRUE(first);
  EXPECT_GT(first->width, first->height);
  EXPECT_GT(CoveredPixels(*first), 100);
  const int wide = first->width;
  EXPECT_EQ(label->RenderCount(), 1);

  label->color = Color{1, 0, 0, 1};
  label->CrossFadeAlpha(0.5f, 0, true);
  world.Step(3);
  EXPECT_EQ(label->RenderCount(), 1) << "colour and fade need no new image";

  // A plain assignment with no call to announce it: the label has to notice the new text by itself
  // in the next frame.
  label->text = "Score 1200000";
  world.Step(1);
  EXPECT_EQ(label->RenderCount(), 2);
  EXPECT_GT(label->RenderedImage()->width, wide);

  label->bold = true;
  world.Step(1);
  EXPECT_EQ(label->RenderCount(), 3);

  // Half the window: half the pixels, so the text stays the same size on the canvas.
  int tall = label->RenderedImage()->height;
  Screen::Set(540, 960);
  world.Step(1);
  EXPECT_EQ(label->RenderCount(), 4);
  EXPECT_NEAR(label->RenderedImage()->height, tall / 2, 3);

  label->text.clear();
  DrawList2D::Current().Clear();
  world.Step(1);
  // An empty string leaves no image and adds no quad, so readers of RenderedImage must handle
  // null.
  EXPECT_EQ(label->RenderedImage(), nullptr);
  EXPECT_TRUE(DrawList2D::Current().Quads().empty());
}

TEST_F(UiWidgets, TextSitsInItsRectangleAsAligned) {
  Text* label = ui::MakeText(world, "Title", &canvas->transform(), {0, 0}, {800, 400}, "Quorvel", 60);
  Rect r = label->GetRect()->ScreenRect();
  struct Case {
    TextAnchor anchor;
    float fx, fy;  // where the block's corner lies, as a fraction of the free room
  } cases[] = {{TextAnchor::TopLeft, 0, 0},
               {TextAnchor::Center, 0.5f, 0.5f},
               {TextAnchor::BottomRight, 1, 1},
               {TextAnchor::Left, 0, 0.5f}};
  for (const Case& c : cases) {
    label->alignment = c.anchor;
    DrawList2D::Current().Clear();
    world.Step(1);
    ASSERT_EQ(DrawList2D::Current().Quads().size(), 1u);
    const Quad2D& q = DrawList2D::Current().Quads()[0];
    // The free room is the rectangle less the text block. The rectangle starts at x = 140 and is
    // 800 wide, so a centred block 300 wide would start at 140 + 500 * 0.5 = 390.
    EXPECT_NEAR(q.rect.x, r.x + (r.width - q.rect.width) * c.fx, 1.0f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(q.rect.y, r.y + (r.height - q.rect.height) * c.fy, 1.0f) << static_cast<int>(c.anchor);
  }
}

TEST_F(UiWidgets, LongTextWrapsToTheRectangleWidth) {
  Text* label = ui::MakeText(world, "Help", &canvas->transform(), {0, 0}, {400, 600},
                             "Tilt your phone to steer between the rings", 48);
  const ImageRef& wrapped = label->Rasterize();
  ASSERT_TRUE(wrapped);
  EXPECT_LE(wrapped->width, 400);
  int wrappedHeight = wrapped->height;
  label->wrap = false;
  const ImageRef& single = label->Rasterize();
  // Without wrapping the text stays on one line that runs past the rectangle, wider than 400 but
  // lower than the wrapped block.
  EXPECT_GT(single->width, 400);
  EXPECT_LT(single->height, wrappedHeight);
}

// Drawn strings are kept (across labels and scene reloads), so only a change of what the pixels
// depend on costs a drawing; the colour only tints.
TEST_F(UiWidgets, TextImagesAreKeptAndDrawnAgainOnlyForANewStringOrSize) {
  // The rows depend on their order: "Kept 2" at 60 and "Kept 1" at 30 are each new, while the last
  // row finds "Kept 1" at 60 kept from the first. Moving a row can change the expected counts.
  struct Step {
    const char* what;
    std::function<void(Text&)> change;
    int newDrawings;
  } steps[] = {
      {"first shown", [](Text&) {}, 1},
      {"same label again", [](Text&) {}, 0},
      {"colour",
       [](Text& t) {
         t.color = Color{1, 0, 0, 1};
       },
       0},
      {"string", [](Text& t) { t.text = "Kept 2"; }, 1},
      {"size", [](Text& t) { t.fontSize = 30; }, 1},
      {"back to an earlier string and size",
       [](Text& t) {
         t.text = "Kept 1";
         t.fontSize = 60;
       },
       0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // A fresh label each time, as after a scene reload.
    Text* label = ui::MakeText(world, "Kept", &canvas->transform(), {0, 0}, {800, 200}, "Kept 1", 60);
    const int64_t before = TextRaster::RasterCount();
    step.change(*label);
    ASSERT_TRUE(label->Rasterize());
    EXPECT_EQ(TextRaster::RasterCount() - before, step.newDrawings);
    // The label goes before the next row starts, so a row with no new drawing must have found its
    // image outside any label.
    world.Destroy(&label->object());
    world.Step(1);
  }
}

TEST_F(UiWidgets, KeptTextImagesAreBounded) {
  Text* label = ui::MakeText(world, "Counter", &canvas->transform(), {0, 0}, {800, 200}, "", 40);
  const int64_t before = TextRaster::RasterCount();
  // Twenty more strings than may be kept, so the earliest must be dropped: a limit of 100 would
  // mean 120 drawings, with "Bounded 0" gone by the end.
  const int shown = static_cast<int>(TextRaster::kKeptImages) + 20;
  for (int i = 0; i < shown; ++i) {
    label->text = "Bounded " + std::to_string(i);
    ASSERT_TRUE(label->Rasterize());
  }
  EXPECT_EQ(TextRaster::RasterCount() - before, shown);
  EXPECT_LE(TextRaster::KeptImages(), TextRaster::kKeptImages);
  label->text = "Bounded " + std::to_string(shown - 1);  // the latest is kept
  label->Rasterize();
  EXPECT_EQ(TextRaster::RasterCount() - before, shown);
  label->text = "Bounded 0";  // the oldest was let go
  label->Rasterize();
  EXPECT_EQ(TextRaster::RasterCount() - before, shown + 1);
}

}  // namespace
