// The analytics component and the progression facade against the real analytics service: a SQLite
// outbox in a temporary folder, a real preference store file and a collector on 127.0.0.1.
#include "monetisation/AnalyticsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "monetisation/Analytics.h"
#include "monetisation/MonetisationTypes.h"
#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"
#include "support/LoopbackHttpServer.h"

namespace game {
namespace {

using platform::AnalyticsEvent;
using platform::AnalyticsKind;
using platform::ProgressionStatus;

// Steps the analytics component through simulated frames, then reads the SQLite outbox back from
// disk to see which events were written. Each test builds one or more Run objects over the same
// folder, which lives as long as the fixture. Ending one Run and starting another therefore acts
// as a restart that keeps the preferences and unsent events. Scene time moves only through
// World::Step, so the two-second wait before an open is counted can be checked to within a few
// frames.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderr(false);
    RegisterMonetisationTypes();
    db = dir.path + "/analytics.db";
  }
  void TearDown() override { platform::log::SetStderr(true); }

  // One run of the game: its own World, preference store file, HTTP client and analytics service.
  struct Run {
    Run(const std::string& dataDir, const std::string& db, const std::string& collector) {
      world.AddService(std::make_unique<platform::PreferenceStore>(dataDir + "/prefs.db"));
      analytics = world.AddService(std::make_unique<platform::AnalyticsService>(db, collector, http));
      world.scenes().NewEmptyScene("Start");
    }
    // The body runs before the members are destroyed, so the preference store is still there to
    // commit. The next Run on the same folder reads the open count from it.
    ~Run() { platform::Prefs(world).Commit(); }
    // Declared before the World so that it is destroyed after it: the World owns the analytics
    // service, which was built with this client.
    platform::HttpClient http;
    platform::World world;
    platform::AnalyticsService* analytics = nullptr;
  };

  // Reads the file again on each call, even while a Run has it open. Both kind and name must
  // match, and the order of the outbox is kept, so back() is the latest match.
  std::vector<AnalyticsEvent> Events(AnalyticsKind kind, const std::string& name) const {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : platform::AnalyticsOutbox::ReadAll(db)) {
      if (e.kind == kind && e.name == name) out.push_back(e);
    }
    return out;
  }

  testsupport::TempDir dir;
  std::string db;
};

TEST_F(AnalyticsManagerTest, EachRunCountsOneOpenTwoSecondsOfSceneTimeAfterItsSceneStarts) {
  // The second pass finds the first one's files, so every expected count below depends on the run
  // number.
  for (int run = 1; run <= 2; ++run) {
    Run r(dir.path, db, "");
    r.world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    // 95 frames of 0.02 s stop just short of the two-second mark, so only earlier runs may have
    // counted.
    r.world.Step(95, 0.02f);  // 1.9 s
    EXPECT_TRUE(Events(AnalyticsKind::Design, "GameStart").size() == static_cast<size_t>(run - 1));
    EXPECT_EQ(platform::Prefs(r.world).GetInt(game::keys::kGameOpen, 0), run - 1);
    // Ten more frames make 105, or 2.1 s, which passes the mark.
    r.world.Step(10, 0.02f);
    EXPECT_EQ(platform::Prefs(r.world).GetInt(game::keys::kGameOpen, 0), run);
    std::vector<AnalyticsEvent> opens = Events(AnalyticsKind::Design, "GameStart");
    ASSERT_EQ(opens.size(), static_cast<size_t>(run));
    // The event carries the open count as its value: 1 in the first run, 2 in the second.
    EXPECT_EQ(opens.back().value, static_cast<double>(run));
    // Four more seconds would show an open that repeats.
    r.world.Step(200, 0.02f);
    EXPECT_EQ(Events(AnalyticsKind::Design, "GameStart").size(), static_cast<size_t>(run)) << "once per scene start";
  }
  EXPECT_EQ(Events(AnalyticsKind::Design, platform::AnalyticsOutbox::kLegacySessionEvent).size(), 0u)
      << "one design event per open: the layer's session count is no event of the game's";
  // A new outbox on the same file still counts both runs, so sessions are kept in the file and not
  // in the service object.
  EXPECT_EQ(platform::AnalyticsOutbox(db).CountSessions(), 2);
}

TEST_F(AnalyticsManagerTest, OpenWaitsForSceneTimeAndNeedsTheSceneToLastTwoSeconds) {
  Run r(dir.path, db, "");
  r.world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  r.world.SetTimeScale(0);
  // 300 frames would be 6 s, but a time scale of 0 adds no scene time.
  r.world.Step(300, 0.02f);
  EXPECT_TRUE(Events(AnalyticsKind::Design, "GameStart").empty()) << "scene time stood still";
  r.world.SetTimeScale(1);
  r.world.Step(50, 0.02f);
  r.world.scenes().NewEmptyScene("Menu");  // left after 1 s
  r.world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  // 110 frames are 2.2 s, enough for the second component. Had the first one's wait survived the
  // scene change, it would have ended here too and given two events and a count of 2.
  r.world.Step(110, 0.02f);
  EXPECT_EQ(Events(AnalyticsKind::Design, "GameStart").size(), 1u);
  EXPECT_EQ(platform::Prefs(r.world).GetInt(game::keys::kGameOpen, 0), 1);
  EXPECT_EQ(platform::AnalyticsOutbox(db).CountSessions(), 1)
      << "the analytics service starts once a run, however often its scene starts";
}

TEST_F(AnalyticsManagerTest, ProgressionEventsNameTheSelectedGalaxyAndLevel) {
  Run r(dir.path, db, "");
  // The stored indexes go into the name unchanged: 1 and 4 give "Galaxy 1 Level 4", with nothing
  // added for display.
  platform::Prefs(r.world).SetInt(game::keys::kSelectedGalaxyIndex, 1);
  platform::Prefs(r.world).SetInt(game::keys::kSelectedLevelIndex, 4);
  Analytics::SelectedLevel(r.world, ProgressionStatus::Start);
  // An explicit name is used as given, whatever level the preferences select.
  Analytics::Progression(r.world, ProgressionStatus::Fail, Analytics::LevelName(0, 0));
  AnalyticsManager::EventProgression(r.world, ProgressionStatus::Complete, Analytics::LevelName(2, 9));
  AnalyticsManager::EventDesign(r.world, "Tapped");
  AnalyticsManager::EventDesign(r.world, "Score", 2.5f);
  std::vector<std::string> lines;
  for (const AnalyticsEvent& e : platform::AnalyticsOutbox::ReadAll(db)) {
    // Cuts each line before its sent state and time, because the time differs on every run. No
    // frame has been stepped, so the events must be in the file as soon as the calls return.
    lines.push_back(platform::FormatEvent(e).substr(0, platform::FormatEvent(e).find(" unsent")));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "1 progression start \"Galaxy 1 Level 4\"", "2 progression fail \"Galaxy 0 Level 0\"",
                       "3 progression complete \"Galaxy 2 Level 9\"", "4 design Tapped", "5 design Score 2.5"}));
}

TEST_F(AnalyticsManagerTest, WithoutAnAnalyticsServiceEverythingIsSkippedQuietly) {
  platform::World world;
  world.scenes().NewEmptyScene("Start");
  world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  // Capture starts after the setup, so it holds only what the skipped calls and the frames log.
  platform::LogCapture log;
  Analytics::SelectedLevel(world, ProgressionStatus::Start);
  Analytics::Progression(world, ProgressionStatus::Start, "Galaxy 0 Level 0");
  AnalyticsManager::EventDesign(world, "Tapped");
  // 150 frames are 3 s, past the two-second mark, so the open is counted although there is no
  // service to send it to.
  world.Step(150, 0.02f);
  EXPECT_EQ(platform::Prefs(world).GetInt(game::keys::kGameOpen, 0), 1)
      << "the count is the game's own and still rises";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsManagerTest, EventsOfARunWithoutNetworkReachTheCollectorOnceAfterARestart) {
  {  // A: no collector configured (or reachable)
    Run r(dir.path, db, "");
    platform::Prefs(r.world).SetInt(game::keys::kSelectedGalaxyIndex, 1);
    platform::Prefs(r.world).SetInt(game::keys::kSelectedLevelIndex, 4);
    r.world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    // 2.2 s of scene time writes GameStart first, so it gets id 1 and the two progression events
    // get 2 and 3.
    r.world.Step(110, 0.02f);
    Analytics::SelectedLevel(r.world, ProgressionStatus::Start);
    Analytics::SelectedLevel(r.world, ProgressionStatus::Fail);
    r.world.Step(10, 0.02f);
  }
  ASSERT_EQ(platform::AnalyticsOutbox::ReadAll(db).size(), 3u);
  testsupport::LoopbackHttpServer server;
  {  // B: the collector is there; frames deliver what A left, then B's own events
    Run r(dir.path, db, server.Url("/collect"));
    r.world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The size check matters: A's three events can all be sent before B has written its own
    // GameStart, and all_of alone would end the wait too early.
    auto allSent = [&] {
      auto events = platform::AnalyticsOutbox::ReadAll(db);
      return events.size() == 4 &&
             std::all_of(events.begin(), events.end(), [](const AnalyticsEvent& e) { return e.sent; });
    };
    // Each pass adds 0.02 s of scene time but sleeps only 2 ms, so B reaches its open after about
    // 100 passes, while the sleep gives the requests real time to finish. The deadline keeps a
    // failed delivery from hanging the test.
    while (!allSent() && std::chrono::steady_clock::now() < deadline) {
      r.world.Step(1, 0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(allSent());
  }
  // Counts deliveries by event id over all requests, so an event sent again in a later batch would
  // show as 2.
  std::map<int64_t, int> times;
  std::map<int64_t, std::string> names;
  for (const auto& request : server.Requests()) {
    const nlohmann::json body = nlohmann::json::parse(request.body);
    for (const auto& e : body.at("events")) {
      ++times[e.at("id").get<int64_t>()];
      names[e.at("id").get<int64_t>()] = e.at("name").get<std::string>();
    }
  }
  ASSERT_EQ(times.size(), 4u);
  for (const auto& [id, n] : times) EXPECT_EQ(n, 1) << "event " << id;
  EXPECT_EQ(names[1], "GameStart");
  EXPECT_EQ(names[2], "Galaxy 1 Level 4");
  EXPECT_EQ(names[3], "Galaxy 1 Level 4");
  // Ids go on across the restart: A wrote 1 to 3 and B's open is 4.
  EXPECT_EQ(names[4], "GameStart");
}

}  // namespace
}  // namespace game
