// Screen views of the classic scenes: the measurement service's escaping byte by byte, and the exact
// request LogScreen sends, received by a real HTTP server on 127.0.0.1.
#include "monetisation/ScreenView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monetisation/CommonFunctions.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Screen.h"
#include "support/GameWorld.h"
#include "support/LoopbackHttpServer.h"

namespace game {
namespace {

// Checks how a screen view becomes a web request, first in parts and then as a whole. Tables cover
// the escaping of text, the building of the query and the choice of address, each called directly.
// The LogScreen tests then go through settings, device facts and the network client to a local
// HTTP server, and compare what arrives there. Settings, screen size and data folder are shared by
// the whole process, so that fixture changes them before each test and puts them back after it.
TEST(ScreenViewEscape, FollowsTheMeasurementServiceRulesByteByByte) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Escapes use lower-case hex digits. A space becomes '+', so a real '+' has to become %2b to
  // stay distinct. The zero byte is built with an explicit length because a plain literal would
  // end at it. The bytes from \x80 up guard against sign extension where char is signed.
  const std::vector<Case> cases = {
      {"START GAME QUORVEL", "START+GAME+QUORVEL"},
      {" ", "+"},
      {"@", "%40"},
      {"&", "%26"},
      {";", "%3b"},
      {":", "%3a"},
      {"<", "%3c"},
      {">", "%3e"},
      {"=", "%3d"},
      {"?", "%3f"},
      {"\"", "%22"},
      {"'", "%27"},
      {"/", "%2f"},
      {"\\", "%5c"},
      {"!", "%21"},
      {"#", "%23"},
      {"%", "%25"},
      {"+", "%2b"},
      {"$", "%24"},
      {",", "%2c"},
      {"{", "%7b"},
      {"}", "%7d"},
      {"|", "%7c"},
      {"^", "%5e"},
      {"[", "%5b"},
      {"]", "%5d"},
      {"`", "%60"},
      {std::string(1, '\0'), "%00"},
      {"\x01", "%01"},
      {"\t", "%09"},
      {"\n", "%0a"},
      {"\x1f", "%1f"},
      {"\x7f", "%7f"},
      {"\x80", "%80"},
      {"\xff", "%ff"},
      {"caf\xc3\xa9", "caf%c3%a9"},  // UTF-8: one escape per byte
      // Every other printable byte stays as it is.
      {"()*-._~", "()*-._~"},
      {"0123456789", "0123456789"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
      {"LEVEL CLEARED LEVELS == 3 SHIP = 1", "LEVEL+CLEARED+LEVELS+%3d%3d+3+SHIP+%3d+1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeScreenViewText(c.in), c.out) << "input bytes: " << c.in;
}

TEST(ScreenViewQueryText, BuildValuesThatWouldBreakTheQueryAreEscapedWithAWarning) {
  // The fields are, in order, width, height, app name, tracking id, build id, device id and
  // version, as their places in the query below show.
  ScreenViewFacts facts{1080, 1920, "Quorvel", "UA-123456789-1", "0.1.0-dev", "d3v1ce", "0.1.0"};
  // Compares the whole string, so the order of the parameters is fixed as well as their values.
  EXPECT_EQ(ScreenViewQuery("T", facts),
            "?v=1&ul=en-us&t=appview&sr=1080x1920&an=Quorvel&a=854908999&tid=UA-123456789-1&aid=0.1.0-dev"
            "&cid=d3v1ce&_u=.sB&av=0.1.0&_v=ma1b3&cd=T&qt=600&z=185");
  // Unescaped, this version would end the av parameter at '&' and add a second cd before the real
  // one. Escaped, '&' becomes %26 and '=' becomes %3d, and the whole text stays inside av.
  facts.version = "1.0&cd=HIJACK";
  platform::LogCapture log;
  std::string query = ScreenViewQuery("T", facts);
  EXPECT_NE(query.find("&av=1.0%26cd%3dHIJACK&_v=ma1b3&cd=T&"), std::string::npos) << query;
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "the version holds characters a query cannot carry"), 1);
}

TEST(ScreenViewAddress, GoesOverHttpsAndPlainHttpOnlyToThisMachine) {
  struct Case {
    std::string host;
    std::optional<std::string> address;  // nothing: refused
    const char* warning;                 // the one warning it gives, if any
  };
  const char* kPlainHttp = "the measurement host is plain http";
  const char* kNotAHost = "is not a plain host[:port]; no screen view sent";
  const Case cases[] = {
      {"www.google-analytics.com", "https://www.google-analytics.com", nullptr},
      {"www.google-analytics.com/", "https://www.google-analytics.com", nullptr},
      {"https://www.google-analytics.com", "https://www.google-analytics.com", nullptr},
      {"http://www.google-analytics.com", "https://www.google-analytics.com", kPlainHttp},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080", nullptr},
      {"http://localhost:9", "http://localhost:9", nullptr},
      {"http://[::1]:80/", "http://[::1]:80", nullptr},
      {"http://127.0.0.1.example.com", "https://127.0.0.1.example.com", kPlainHttp},
      {"http://localhost.example.com", "https://localhost.example.com", kPlainHttp},
      // What would change the address's meaning: a query, a fragment, a NUL, a user, a path.
      {"example.com/collect?v=2", std::nullopt, kNotAHost},
      {"example.com#", std::nullopt, kNotAHost},
      {std::string("example.com\0.evil.org", 21), std::nullopt, kNotAHost},
      {"user@example.com", std::nullopt, kNotAHost},
      {"example.com/elsewhere", std::nullopt, kNotAHost},
      {"example.com\r\nHost: evil.org", std::nullopt, kNotAHost},
      {"exa mple.com", std::nullopt, kNotAHost},
      {"example.com:80x", std::nullopt, kNotAHost},
      {"example.com:", std::nullopt, kNotAHost},
      {"[::1", std::nullopt, kNotAHost},
      {"ftp://example.com", std::nullopt, kNotAHost},
      {"https://", std::nullopt, kNotAHost},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a warning from one cannot count for the next.
    platform::LogCapture log;
    EXPECT_EQ(MeasurementAddress(c.host), c.address) << c.host;
    // Counts every line logged, so an extra message fails the case as well as a missing one.
    EXPECT_EQ(log.Lines().size(), c.warning ? 1u : 0u) << c.host;
    if (c.warning) {
      EXPECT_EQ(log.Count(platform::LogLevel::Warning, c.warning), 1) << c.host;
    }
  }
}

class LogScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderr(false);
    platform::DeviceInfo::SetDataDir(dir.path);
    platform::Screen::Set(1080, 1920);
    auto& settings = platform::Settings::Get();
    // The server listens on this machine, the one place where plain http is not turned into https.
    settings.Set("analytics.measurementHost", server.Url(""));
    settings.Set("analytics.trackingId", "UA-123456789-1");
    world.scenes().NewEmptyScene("ClassicMenu");
  }
  // These values are static and would leak into later tests, so the screen size and data folder
  // are reset and the shipped settings are merged over the changed ones.
  void TearDown() override {
    platform::Screen::Set(540, 960);
    platform::Settings::Get().MergeFile(std::string(QUORVEL_SOURCE_ASSETS) + "/settings.json");
    platform::DeviceInfo::SetDataDir("");
    platform::log::SetStderr(true);
  }
  testsupport::TempDir dir;
  testsupport::LoopbackHttpServer server;
  // Members are destroyed in reverse order: the World and the service in it go first, then the
  // client they use, then the server.
  platform::HttpClient http;
  platform::World world;
};

TEST_F(LogScreenTest, SendsTheExactScreenViewRequestAndLogsIt) {
  // LogScreen gets its network client through this service; without it, it only warns, as the next
  // test shows.
  world.AddService(std::make_unique<platform::AnalyticsService>(dir.path + "/analytics.db", "", http));
  const std::string deviceId = platform::DeviceInfo::DeviceId();
  ASSERT_EQ(deviceId.size(), 32u);
  // The build id, device id and version are asked of DeviceInfo, since they vary by build and
  // machine. Everything else is spelled out, so a changed parameter fails the test.
  const std::string expected =
      "/collect?v=1&ul=en-us&t=appview&sr=1080x1920&an=Quorvel&a=854908999&tid=UA-123456789-1&aid=" +
      platform::DeviceInfo::BuildId() + "&cid=" + deviceId + "&_u=.sB&av=" + platform::DeviceInfo::Version() +
      "&_v=ma1b3&cd=START+GAME+QUORVEL&qt=600&z=185";
  platform::LogCapture log;
  CommonFunctions::LogScreen(world, "START GAME QUORVEL");
  // The request arrives on its own time, so the test waits for it before reading the list.
  ASSERT_TRUE(server.WaitForRequests(1));
  testsupport::HttpRequest request = server.Requests().at(0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, expected);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Info);
  // rfind with position 0 tests for a prefix: the log line must begin with the full address, and
  // what follows " and " is left open.
  EXPECT_EQ(log.Lines()[0].text.rfind(server.Url(expected) + " and ", 0), 0u) << log.Lines()[0].text;
}

TEST_F(LogScreenTest, WithoutHostOrClientNothingIsSent) {
  platform::LogCapture log;
  CommonFunctions::LogScreen(world, "LEVELSELECTION SCENE");  // no client in this World
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "LogScreen: there is no network client"), 1);
  world.AddService(std::make_unique<platform::AnalyticsService>(dir.path + "/analytics.db", "", http));
  // Only the host is cleared. The tracking id is still set, so one missing value is enough to stop
  // the request.
  platform::Settings::Get().Set("analytics.measurementHost", "");
  CommonFunctions::LogScreen(world, "LEVELSELECTION SCENE");
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "analytics.measurementHost or analytics.trackingId is not set"), 1);
  // The path and '?' make this host invalid. It still points at the test server, so a request sent
  // by mistake would be counted below.
  platform::Settings::Get().Set("analytics.measurementHost", server.Url("") + "/elsewhere?");
  CommonFunctions::LogScreen(world, "LEVELSELECTION SCENE");
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "is not a plain host[:port]"), 1);
  // The client sends in order, so once this marker is in nothing was sent before it.
  http.Get(server.Url("/marker"));
  ASSERT_TRUE(server.WaitForTarget("/marker"));
  // The marker is the only request, so none of the three LogScreen calls sent anything.
  EXPECT_EQ(server.RequestCount(), 1u);
}

}  // namespace
}  // namespace game
