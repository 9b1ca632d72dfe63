// The screen views the classic scenes send when they start, received by a real HTTP server on
// 127.0.0.1 standing in for the measurement host.
#include <gtest/gtest.h>

#include "ClassicWorld.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace game {
namespace {

// Loads classic scenes in a world whose analytics service sends to a local HTTP server, then
// compares each request line whole with an expected one. SetUp fixes the screen size, host and
// tracking id before it adds the service, and Expected builds the same values into its query
// string.
class ClassicScreenViews : public classictest::ClassicWorld {
 protected:
  void SetUp() override {
    ClassicWorld::SetUp();
    platform::DeviceInfo::SetDataDir(dir.path);
    platform::Screen::Set(1080, 1920);
    platform::Settings::Get().Set("analytics.measurementHost", server.Url(""));
    platform::Settings::Get().Set("analytics.trackingId", "UA-123456789-1");
    World().AddService(std::make_unique<platform::AnalyticsService>(dir.path + "/analytics.db", "", http));
  }
  void TearDown() override {
    // The world goes first, and its analytics service with it, while the data directory, server
    // and HTTP client are still alive; as fixture members they are destroyed only after TearDown.
    ClassicWorld::TearDown();
    platform::DeviceInfo::SetDataDir("");
  }
  std::string Expected(const std::string& escapedTitle) {
    return "/collect?v=1&ul=en-us&t=appview&sr=1080x1920&an=Quorvel&a=854908999&tid=UA-123456789-1&aid=" +
           platform::DeviceInfo::BuildId() + "&cid=" + platform::DeviceInfo::DeviceId() +
           "&_u=.sB&av=" + platform::DeviceInfo::Version() + "&_v=ma1b3&cd=" + escapedTitle + "&qt=600&z=185";
  }
  testsupport::TempDir dir;
  testsupport::LoopbackHttpServer server;
  platform::HttpClient http;
};

TEST_F(ClassicScreenViews, EachClassicSceneReportsItsViewOnceWithEveryField) {
  Load("Menu");
  // The assertion ends the test here if nothing arrives, so at(0) below does not index an empty
  // list.
  ASSERT_TRUE(server.WaitForRequests(1));
  EXPECT_EQ(server.Requests().at(0).method, "GET");
  EXPECT_EQ(server.Requests().at(0).target, Expected("START+GAME+QUORVEL"));
  World().scenes().LoadScene("Levelselection");
  UntilLoaded();
  ASSERT_TRUE(server.WaitForRequests(2));
  EXPECT_EQ(server.Requests().at(1).target, Expected("LEVELSELECTION+SCENE"));
  // An exact count catches a scene that reports its view twice.
  EXPECT_EQ(server.RequestCount(), 2u);
}

}  // namespace
}  // namespace game
