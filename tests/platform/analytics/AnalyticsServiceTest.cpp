// AnalyticsService against a real SQLite outbox in a temporary folder and a real collector on
// 127.0.0.1: batching, retry delays, delivery across restarts, and life without a collector.
#include "platform/analytics/AnalyticsService.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackHttpServer;
namespace fs = std::filesystem;

// Drives AnalyticsService frame by frame against an outbox file and a loopback HTTP server, then
// compares what the server received with what the file says. Recording an event writes a row, and
// Update posts a batch when one is due. The answer waits in HttpClient until DeliverResults hands
// it to the service, which flags the rows as sent or plans a retry. RunFramesUntil repeats those
// two calls in that order. Each test declares its HttpClient before the service, so the service is
// destroyed first.
class AnalyticsDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir =
        fs::temp_directory_path() / ("quorvel-analytics-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    db = (dir / "analytics.db").string();
    log::SetStderr(false);
  }
  void TearDown() override {
    log::SetStderr(true);
    fs::remove_all(dir);
  }

  // Runs frames (answers, then Update) until the condition holds; false after ten seconds.
  template <typename Condition>
  static bool RunFramesUntil(HttpClient& http, AnalyticsService& analytics, Condition condition) {
    // Measured on the real clock even when a test gives the service a clock of its own, so a stuck
    // test still ends.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      // Delivering first lets an answer free the service, so the Update that follows can already
      // post the next batch in the same frame.
      http.DeliverResults();
      analytics.Update();
      if (condition()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  // Requests go out one at a time in order, so once this marker has arrived every request made before
  // it has arrived too.
  void Settle(HttpClient& http) {
    // A fresh path for each call, since an earlier marker's request could otherwise satisfy the
    // wait at once.
    std::string marker = "/settled-" + std::to_string(markers++);
    http.Get(server.Url(marker));
    ASSERT_TRUE(server.WaitForTarget(marker));
  }

  // The event ids of every batch the collector received, in order.
  std::vector<std::vector<std::int64_t>> Batches() const {
    std::vector<std::vector<std::int64_t>> batches;
    for (const auto& request : server.Requests()) {
      // Settle's markers are GET requests, so they are passed over here.
      if (request.method != "POST") continue;
      std::vector<std::int64_t> ids;
      nlohmann::json body = nlohmann::json::parse(request.body);
      for (const auto& event : body.at("events")) ids.push_back(event.at("id").get<std::int64_t>());
      batches.push_back(ids);
    }
    return batches;
  }

  bool AllSent() const {
    auto events = AnalyticsOutbox::ReadAll(db);
    // all_of is true for an empty range, so without the first test a missing or empty outbox would
    // count as fully delivered.
    return !events.empty() && std::all_of(events.begin(), events.end(), [](const AnalyticsEvent& e) { return e.sent; });
  }

  fs::path dir;
  std::string db;
  // One server serves every service a test opens in turn, so Requests spans restarts and can
  // reveal an event sent twice.
  LoopbackHttpServer server;
  int markers = 0;
};

TEST_F(AnalyticsDelivery, SendsBatchesOfFiftyOneAtATime) {
  HttpClient http;
  AnalyticsService analytics(db, server.Url("/collect"), http);
  analytics.Start();
  analytics.DesignEvent("tap");
  analytics.DesignEvent("score", 0.1f);
  analytics.ProgressionEvent(ProgressionStatus::Complete, "Galaxy 0 Level 1");
  // Three events precede these 117, which gives 120 in all with ids 1 to 120.
  for (int i = 3; i < 120; ++i) analytics.DesignEvent("filler", static_cast<float>(i));

  // Holding back the answer keeps the first batch in flight, so the extra Update calls below have
  // a chance to send too much.
  server.SetAnswering(false);
  analytics.Update();
  ASSERT_TRUE(server.WaitForRequests(1));
  for (int frame = 0; frame < 5; ++frame) analytics.Update();  // one batch in flight: nothing more goes out
  server.SetAnswering(true);
  ASSERT_TRUE(RunFramesUntil(http, analytics, [&] { return AllSent(); }));
  // A surplus batch posted by mistake would have arrived before the marker, so the count below
  // would include it.
  Settle(http);

  std::vector<std::vector<std::int64_t>> batches = Batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].size(), 50u);
  EXPECT_EQ(batches[1].size(), 50u);
  EXPECT_EQ(batches[2].size(), 20u);
  std::vector<std::int64_t> all;
  for (const auto& batch : batches) all.insert(all.end(), batch.begin(), batch.end());
  std::vector<std::int64_t> expected(120);
  for (int i = 0; i < 120; ++i) expected[i] = i + 1;
  // Comparing the joined ids with 1 to 120 checks order, gaps and repeats at once.
  EXPECT_EQ(all, expected);

  testsupport::HttpRequest first = server.Requests().at(0);
  EXPECT_EQ(first.target, "/collect");
  EXPECT_EQ(first.Header("Content-Type"), "application/json");
  nlohmann::json body = nlohmann::json::parse(first.body);
  EXPECT_EQ(body.at("session"), 1) << "the session travels with the batch, not as one of the game's events";
  nlohmann::json events = body.at("events");
  EXPECT_EQ(events[0].at("kind"), "design");
  EXPECT_EQ(events[0].at("name"), "tap");
  EXPECT_TRUE(events[0].at("value").is_null());
  EXPECT_FALSE(events[0].contains("status"));
  // The event was recorded with 0.1f, which widens to about 0.10000000149 as a double. Exact
  // equality with 0.1 therefore requires the service to go by the float's short decimal form
  // rather than plain widening.
  EXPECT_EQ(events[1].at("value").get<double>(), 0.1);
  EXPECT_EQ(events[2].at("kind"), "progression");
  EXPECT_EQ(events[2].at("status"), "complete");
  EXPECT_EQ(events[2].at("name"), "Galaxy 0 Level 1");
  EXPECT_TRUE(events[2].at("value").is_null());
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  // The recorded time must lie within the last ten minutes and not in the future, which would
  // catch seconds used in place of milliseconds.
  EXPECT_GT(events[0].at("time").get<std::int64_t>(), now.count() - 600'000);
  EXPECT_LE(events[0].at("time").get<std::int64_t>(), now.count());
}

TEST_F(AnalyticsDelivery, RetriesFailedBatchWithDoublingDelayUpToAMinute) {
  auto now = std::chrono::steady_clock::time_point{} + 1h;
  HttpClient http;
  // The lambda captures now by reference, so changing the variable is what moves the service's
  // time; nothing here waits out a real delay.
  AnalyticsService analytics(db, server.Url("/collect"), http, [&] { return now; });
  for (const char* name : {"a", "b", "c"}) analytics.DesignEvent(name);

  // The delay doubles from 1 to 32 seconds; the next step would be 64 and is held at 60, and the
  // repeated 60 shows that it stays there.
  const std::vector<int> delays = {1, 2, 4, 8, 16, 32, 60, 60};
  server.FailFirst(static_cast<int>(delays.size()));
  LogCapture log;
  // Eight attempts fail and the ninth, with attempt equal to delays.size(), succeeds, so the loop
  // runs one round more than there are delays.
  for (std::size_t attempt = 0; attempt <= delays.size(); ++attempt) {
    analytics.Update();
    ASSERT_TRUE(analytics.Sending()) << "attempt " << attempt;
    // The service's clock stands still during these frames, so the delay cannot run out and no new
    // attempt starts before the condition is read.
    ASSERT_TRUE(RunFramesUntil(http, analytics, [&] { return !analytics.Sending(); }));
    if (attempt == delays.size()) break;
    EXPECT_EQ(analytics.Failures(), static_cast<int>(attempt + 1));
    EXPECT_FALSE(AllSent());
    // Stops one millisecond short of the delay. For the first failure nothing may go out at 999
    // ms, and the Update at the top of the next round must send at 1000 ms.
    now += std::chrono::seconds(delays[attempt]) - 1ms;
    analytics.Update();
    EXPECT_FALSE(analytics.Sending()) << "sent again before the " << delays[attempt] << " s delay was over";
    now += 1ms;
  }
  EXPECT_TRUE(AllSent());
  EXPECT_EQ(analytics.Failures(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Analytics: sending 3 events failed (status 500)"),
            static_cast<int>(delays.size()));

  Settle(http);
  std::vector<std::vector<std::int64_t>> batches = Batches();
  ASSERT_EQ(batches.size(), delays.size() + 1);
  // Every attempt carries the same three ids, so a failed batch is neither split nor reordered.
  for (const auto& batch : batches) EXPECT_EQ(batch, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(AnalyticsDelivery, EventsFromBeforeARestartAreDeliveredOnce) {
  {  // A: no collector
    HttpClient http;
    AnalyticsService analytics(db, "", http);
    analytics.Start();
    for (int i = 0; i < 70; ++i) analytics.DesignEvent("shot", static_cast<float>(i));
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Galaxy 1 Level 4");
    for (int frame = 0; frame < 10; ++frame) analytics.Update();
  }
  ASSERT_EQ(AnalyticsOutbox::ReadAll(db).size(), 71u) << "the session start is no event of the game's";
  ASSERT_FALSE(AllSent());
  {  // B: collector on, delivers what A left
    HttpClient http;
    AnalyticsService analytics(db, server.Url("/collect"), http);
    // This run never calls Start, so it delivers the backlog through Update alone and opens no
    // session. That is why the next run's session is the second one.
    ASSERT_TRUE(RunFramesUntil(http, analytics, [&] { return AllSent(); }));
    Settle(http);
  }
  {  // C: nothing old goes out again; only its own new event does, in its own session
    HttpClient http;
    AnalyticsService analytics(db, server.Url("/collect"), http);
    analytics.Start();
    for (int frame = 0; frame < 10; ++frame) {
      analytics.Update();
      // Checked before the new event is recorded: with the whole backlog flagged as sent, a
      // service that still posts here would be repeating old rows.
      ASSERT_FALSE(analytics.Sending());
    }
    analytics.DesignEvent("after");
    ASSERT_TRUE(RunFramesUntil(http, analytics, [&] { return AllSent(); }));
    Settle(http);
    // The very last request is Settle's marker, so the batch is the one before it.
    nlohmann::json last = nlohmann::json::parse(server.Requests().at(server.RequestCount() - 2).body);
    ASSERT_EQ(last.at("events").size(), 1u);
    EXPECT_EQ(last["events"][0].at("name"), "after");
    EXPECT_EQ(last.at("session"), 2) << "second session";
  }

  std::map<std::int64_t, int> seen;
  for (const auto& batch : Batches()) {
    for (std::int64_t id : batch) ++seen[id];
  }
  ASSERT_EQ(seen.size(), 72u);
  for (const auto& [id, times] : seen) EXPECT_EQ(times, 1) << "event " << id;
  // The map is sorted by id, so 72 distinct ids with 1 as the lowest and 72 as the highest leave
  // no gap.
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 72);
}

TEST_F(AnalyticsDelivery, WithoutCollectorEventsStayOnDisk) {
  {
    HttpClient http;
    AnalyticsService analytics(db, "", http);
    analytics.DesignEvent("_GAMEOPEN", 3);
    analytics.ProgressionEvent(ProgressionStatus::Start, "Galaxy 0 Level 1");
    for (int frame = 0; frame < 10; ++frame) {
      analytics.Update();
      EXPECT_FALSE(analytics.Sending());
    }
    // Each event is committed as it happens: another reader sees them while the service still runs.
    EXPECT_EQ(AnalyticsService::ReadEvents(db).size(), 2u);
  }
  std::vector<std::string> lines = AnalyticsService::ReadEvents(db);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("1 design _GAMEOPEN 3 unsent ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("2 progression start \"Galaxy 0 Level 1\" unsent ", 0), 0u) << lines[1];
  // The server is running but its address was given to no service, so one request here would mean
  // that events went somewhere unasked.
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(AnalyticsDelivery, DroppedPostIsRetriedLater) {
  server.SetAnswering(false);
  HttpOptions options;
  options.queueCapacity = 1;
  HttpClient http(options);
  http.Get(server.Url("/busy"));
  // Once /busy has arrived it no longer takes up the queue's single place. Without this wait
  // /waiting could be the request that is dropped, not the batch.
  ASSERT_TRUE(server.WaitForRequests(1));
  http.Get(server.Url("/waiting"));  // fills the queue

  AnalyticsService analytics(db, server.Url("/collect"), http);
  analytics.DesignEvent("tap");
  analytics.Update();
  // The client has to report the dropped request as a result like other failures, because that is
  // what ends the Sending state.
  ASSERT_TRUE(RunFramesUntil(http, analytics, [&] { return !analytics.Sending(); }))
      << "a dropped batch must not leave the service waiting forever";
  EXPECT_EQ(analytics.Failures(), 1);
  EXPECT_FALSE(AllSent());
  // Releases the requests held by the server before http is destroyed at the end of the test.
  server.SetAnswering(true);
}

TEST_F(AnalyticsDelivery, AnswerArrivingAfterShutdownIsIgnored) {
  // Declared outside the inner block so that the client outlives the service and still holds its
  // answer.
  HttpClient http;
  {
    AnalyticsService analytics(db, server.Url("/collect"), http);
    analytics.DesignEvent("tap");
    analytics.Update();
    ASSERT_TRUE(analytics.Sending());
  }
  // Only waits for the answer to arrive and delivers nothing, so the result is still pending when
  // the service is long gone.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (http.PendingResults() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(http.PendingResults(), 1u);
  http.DeliverResults();  // must not touch the destroyed service
  std::vector<std::string> lines = AnalyticsService::ReadEvents(db);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" unsent "), std::string::npos) << "only a live service may flag rows; next run resends";
}

}  // namespace
}  // namespace platform
