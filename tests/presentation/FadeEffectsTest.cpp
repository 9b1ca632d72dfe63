// The full-screen fade over the immediate-mode GUI, its end event, and the two easing helpers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Screen.h"
#include "presentation/FadeEffects.h"
#include "presentation/Interpolations.h"
#include "support/GameWorld.h"

namespace {

using game::FadeEffects;

struct FadeWorld : ::testing::Test {
  // With speed 1 and frames of 0.125 s, each frame changes the overlay's alpha by 0.125, a value
  // floats hold exactly.
  void SetUp() override {
    platform::Screen::Set(400, 800);
    game->scenes().NewEmptyScene("Fade");
    fade = game->CreateObject("Fade")->AddComponent<FadeEffects>();
    fade->FadeSpeed = 1;
    fade->EffectFinished += game::Bound<&FadeWorld::OnFinished>(this);
  }
  // The screen size is static and outlives the fixture, so it is set back for the tests that
  // follow.
  void TearDown() override { platform::Screen::Set(540, 960); }
  void OnFinished(const game::EventArgs& args) {
    ++finished;
    from = args.Get<FadeEffects*>(0);
  }
  // Runs one frame of 0.125 s and returns the overlay drawn in it, if any.
  const platform::Quad2D* Frame() {
    // Clearing first means that a quad found afterwards was drawn in this frame. It also ends the
    // use of the pointer returned by the previous call, so callers read what they need before the
    // next one.
    platform::DrawList2D::Current().Clear();
    game->Step(1, 0.125f);
    const auto& quads = platform::DrawList2D::Current().Quads();
    return quads.empty() ? nullptr : &quads.back();
  }
  testsupport::GameWorld game;
  FadeEffects* fade = nullptr;
  int finished = 0;
  FadeEffects* from = nullptr;
};

TEST_F(FadeWorld, TheSceneStartClearsAtTheFirstDrawAndAFadeOutDarkensInSteps) {
  // The fade at scene start ends within its first drawn frame: that frame still has an overlay,
  // the event fires once, and the component switches itself off.
  ASSERT_NE(Frame(), nullptr);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(from, fade);
  EXPECT_FALSE(fade->enabled());
  EXPECT_EQ(Frame(), nullptr);

  fade->FadeOut();
  std::vector<float> alphas;
  for (int i = 0; i < 4; ++i) {
    const platform::Quad2D* q = Frame();
    ASSERT_NE(q, nullptr);
    alphas.push_back(q->color.a);
    if (i == 0) {
      // Black, in front of other GUI, from one screen width left of the screen to its right edge.
      EXPECT_EQ(q->color.r, 0);
      EXPECT_EQ(q->depth, -1000);
      EXPECT_EQ(q->rect.x, -400);
      EXPECT_EQ(q->rect.width, 800);
      EXPECT_EQ(q->rect.height, 800);
    }
  }
  // The fade-out starts from 0.5, not from 0, so it takes four frames to reach 1. The values can
  // be compared exactly because they are all sums of eighths.
  EXPECT_EQ(alphas, (std::vector<float>{0.625f, 0.75f, 0.875f, 1}));
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(fade->enabled());
  EXPECT_EQ(Frame(), nullptr);  // gone at the next draw
}

TEST_F(FadeWorld, AFadeInEndsAtOnceAndStoppedTimeHoldsAFadeOut) {
  Frame();
  // Even at a hundredth of the speed the fade-in is over after one frame. The count of 2 includes
  // the one from the scene start.
  fade->FadeSpeed = 0.01f;
  fade->FadeIn();
  Frame();
  EXPECT_EQ(finished, 2);
  game->SetTimeScale(0);
  fade->FadeSpeed = 1;
  fade->FadeOut();
  // With time stopped the overlay is still drawn, but it stays at its starting 0.5 and no end
  // event comes.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Frame()->color.a, 0.5f);
  EXPECT_EQ(finished, 2);
}

TEST_F(FadeWorld, WithoutAFadeInTheSceneInstanceSaysSoAndGivesNothing) {
  game->Destroy(&fade->object());
  game->Step(1);
  platform::LogCapture log;
  EXPECT_EQ(FadeEffects::Instance(*game), nullptr);
  EXPECT_TRUE(
      log.Has("Could not locate an FadeEffects object. You have to have exactly one FadeEffects in the scene."));
}

TEST(Interpolations, EaseOutQuartRisesToItsEndAndHoldsThere) {
  struct Case {
    float elapsed, expected;
  };
  // The values start at 10 and change by 5 over 2 s. Halfway, 1 - 0.5^4 = 0.9375 of the change is
  // done, giving 14.6875; past the end it stays at 15.
  for (Case k : {Case{0, 10}, Case{1, 14.6875f}, Case{2, 15}, Case{3, 15}}) {
    EXPECT_FLOAT_EQ(game::Interpolations::EaseOutQuart(10, 5, k.elapsed, 2), k.expected) << k.elapsed;
  }
}

TEST(Interpolations, EaseOutCurveLeavesAtTwiceTheAverageSlopeAndArrivesFlat) {
  game::ShapeCurve c = game::Interpolations::EaseOutCurve(0, 0, 2, 10);
  ASSERT_EQ(c.keys.size(), 2u);
  EXPECT_EQ(c.keys[0].time, 0);
  // From (0, 0) to (2, 10) the average slope is 5, so the curve leaves at 10.
  EXPECT_EQ(c.keys[0].outTangent, 10);
  EXPECT_EQ(c.keys[0].inTangent, 0);
  EXPECT_EQ(c.keys[1].value, 10);
  EXPECT_EQ(c.keys[1].outTangent, 0);
  EXPECT_NEAR(c.Evaluate(1), 10 * (2 * 0.5f - 0.25f), 1e-4);  // 2s - s^2 at s = 0.5
}

}  // namespace
