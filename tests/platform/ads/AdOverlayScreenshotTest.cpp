// Real pixels: an interstitial and a rewarded video drawn by the GL renderer (offscreen) over a lit
// scene, checked where the scene, the card, the close button and the countdown must show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderTestSupport.h"

namespace platform {
namespace {

using rendertest::PixelAt;
using rendertest::Rgb;

// Renders ads over a small scene and judges them by the colour of single pixels. SetUp builds the
// scene and starts a network with very short delays; a test then shows an ad, renders frames at
// chosen moments and samples points taken from the overlay's own layout function. Brightness is
// the sum of three channels, so white is near 3 and black near 0. The base fixture must be set up
// first, since it provides the World and the rendering, and may skip the test.
class AdOverlayScreenshot : public rendertest::GlRenderWorld {
 protected:
  void SetUp() override {
    log::SetStderr(false);
    GlRenderWorld::SetUp();
    // A skip inside the base SetUp returns from that function alone, so without this check the
    // code below would go on with a setup that was cut short.
    if (IsSkipped()) return;
    AdNetworkOptions o;
    o.startSeconds = 0.02;
    o.loadSeconds = 0.02;
    o.closeButtonSeconds = 1;
    o.videoSeconds = 2;
    network = world.AddService(std::make_unique<AdNetwork>(o));
    network->Init("0a1b2c3d4", "", {AdFormat::RewardedVideo});
    // The scene: a bright white box filling the middle of the view.
    MakeCamera({0, 0, -4});
    MakeBox("Box", {0, 0, 0}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
    world.Step(5);
  }
  void TearDown() override {
    GlRenderWorld::TearDown();
    log::SetStderr(true);
  }
  // Kept in the temporary folder for a look by eye.
  void Keep(const Image& shot, const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvel-ad-screenshots";
    std::filesystem::create_directories(dir);
    WritePng((dir / name).string(), shot);
  }
  // The size must be that of the rendered image, or the sampled points would miss the parts they
  // are meant for.
  adoverlay::FullScreenLayout Layout() const { return adoverlay::LayOut(540, 960, Screen::SafeArea()); }

  // Owned by the World, and null until SetUp has added it.
  AdNetwork* network = nullptr;
};

TEST_F(AdOverlayScreenshot, InterstitialCoversTheSceneAndShowsItsCloseButtonLater) {
  // Kept as the reference for the last check, where the scene must look the same again.
  Image before = Frame();
  ASSERT_GT(PixelAt(before, 270, 480).Sum(), 2.5f) << "the scene's box is not in view";
  auto ad = network->CreateInterstitial("abcdefgh12345678");
  ad->Load();
  world.Step(3);
  ASSERT_TRUE(ad->IsReady());
  ad->Show();

  Image shot = Frame();
  Keep(shot, "interstitial.png");
  adoverlay::FullScreenLayout l = Layout();
  // Low on the card and 10 pixels in from its left edge, to read the plain card colour away from
  // the close button.
  Rgb card = PixelAt(shot, static_cast<int>(l.card.x + 10), static_cast<int>(l.card.y + l.card.height * 0.9f));
  EXPECT_LT(card.DistanceTo({0.1f, 0.45f, 0.55f}), 0.1f);
  // x = 3 lies in the strip beside the card, where just the backdrop covers the scene.
  Rgb margin = PixelAt(shot, 3, 480);
  EXPECT_LT(margin.Sum(), 0.2f) << "the scene shows through the backdrop";
  // 3 pixels in from the corner is inside the button but clear of the cross, so it shows the
  // button's own colour once there is one.
  Rgb closeCorner = PixelAt(shot, static_cast<int>(l.closeButton.x + 3), static_cast<int>(l.closeButton.y + 3));
  EXPECT_LT(closeCorner.DistanceTo(card), 0.1f) << "no close button yet";

  // 55 frames of 0.02 s are 1.1 s, just past the 1 s wait for the button.
  Image later = Frame(55);
  Keep(later, "interstitial-close.png");
  closeCorner = PixelAt(later, static_cast<int>(l.closeButton.x + 3), static_cast<int>(l.closeButton.y + 3));
  EXPECT_LT(closeCorner.Sum(), 0.4f) << "the close button is dark";
  Rgb cross = PixelAt(later, static_cast<int>(l.closeButton.x + l.closeButton.width / 2),
                      static_cast<int>(l.closeButton.y + l.closeButton.height / 2));
  EXPECT_GT(cross.Sum(), 2.7f) << "the white cross sits in its middle";

  network->TapAt({l.closeButton.x + l.closeButton.width / 2, l.closeButton.y + l.closeButton.height / 2});
  Image after = Frame();
  EXPECT_LT(PixelAt(after, 270, 480).DistanceTo(PixelAt(before, 270, 480)), 0.05f) << "the scene is back";
}

TEST_F(AdOverlayScreenshot, RewardedVideoCountsDownAlongTheCardsBottom) {
  // Ends after 10 frames at the latest, so a video that fails to load is caught by the assertion
  // instead of looping for ever.
  for (int i = 0; i < 10 && !network->IsRewardedVideoAvailable(); ++i) world.Step(1);
  ASSERT_TRUE(network->IsRewardedVideoAvailable());
  network->ShowRewardedVideo();
  Image start = Frame();
  world.Step(50);  // one second of two
  Image half = Frame();
  Keep(half, "rewarded-video.png");
  adoverlay::FullScreenLayout l = Layout();
  int barY = static_cast<int>(l.countdownTrack.y + l.countdownTrack.height / 2);
  // With half the video gone the bar ends near the middle of its track. Points at 20% and 80% lie
  // well to either side, so a few frames more or less do not matter, and together they show that
  // it shrinks from the right.
  int leftX = static_cast<int>(l.countdownTrack.x + l.countdownTrack.width * 0.2f);
  int rightX = static_cast<int>(l.countdownTrack.x + l.countdownTrack.width * 0.8f);
  EXPECT_GT(PixelAt(start, rightX, barY).Sum(), 2.7f) << "a full bar at the start";
  EXPECT_GT(PixelAt(half, leftX, barY).Sum(), 2.7f);
  EXPECT_LT(PixelAt(half, rightX, barY).Sum(), 1.0f) << "half of it gone after half the video";
  Rgb card = PixelAt(half, static_cast<int>(l.card.x + 10), static_cast<int>(l.card.y + l.card.height * 0.9f));
  // A rewarded video has a violet card, unlike the interstitial's blue-green one, so this also
  // shows that the right kind of ad was drawn.
  EXPECT_LT(card.DistanceTo({0.35f, 0.2f, 0.6f}), 0.1f);
  Rgb close = PixelAt(half, static_cast<int>(l.closeButton.x + 3), static_cast<int>(l.closeButton.y + 3));
  EXPECT_LT(close.Sum(), 0.4f) << "a video can be left at any time";
}

}  // namespace
}  // namespace platform
