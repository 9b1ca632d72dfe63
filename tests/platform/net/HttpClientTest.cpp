// HttpClient against a real server on 127.0.0.1: what arrives, what comes back, and that nothing on the
// calling side waits for the network.
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/UrlEscape.h"
#include "support/LoopbackHttpServer.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackHttpServer;

// Each test drives an HttpClient against a loopback server owned by the fixture and compares what
// the server recorded with what the callbacks were told. Requests travel in the background, while
// their results stay pending until the test calls DeliverResults. Collect builds callbacks that
// append to a vector of answers, and DeliverUntil keeps delivering until that vector looks right.
// Tests that need a transfer held open stop the server answering, then wait for the request to
// arrive before they go on.
struct Answer {
  std::string label;
  bool ok = false;
  int status = -1;
};

// Delivers results until the condition holds; false if it still does not after ten seconds.
template <typename Condition>
bool DeliverUntil(HttpClient& http, Condition condition) {
  // A steady clock keeps the limit at ten seconds even if the system time is changed meanwhile.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    // Delivering comes before the check, so results already pending count on the first pass
    // without a sleep.
    http.DeliverResults();
    if (condition()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

HttpClient::Done Collect(std::vector<Answer>& answers, std::string label) {
  // The label is copied but the vector is held by reference, so the vector must still exist
  // whenever the callback runs.
  return [&answers, label](bool ok, int status) { answers.push_back({label, ok, status}); };
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetStderr(false); }
  void TearDown() override { log::SetStderr(true); }
  // As a fixture member the server is new for each test, so request counts start afresh, and it
  // outlives a client that is local to the test body.
  LoopbackHttpServer server;
};

TEST_F(HttpClientTest, GetArrivesWithExactPathQueryAndUserAgent) {
  HttpClient http;
  // The two UTF-8 bytes of ë become %C3%AB, and the escaped & and / can neither start another
  // parameter nor look like a path separator.
  std::string target = "/ping?game=quorvel&player=" + UrlEscape("Zoë & co/1");
  http.Get(server.Url(target));
  ASSERT_TRUE(server.WaitForRequests(1));
  testsupport::HttpRequest request = server.Requests().at(0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/ping?game=quorvel&player=Zo%C3%AB%20%26%20co%2F1");
  EXPECT_EQ(request.Header("User-Agent"), http.UserAgent());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test; the
  // next check demands something after the slash.
  EXPECT_EQ(http.UserAgent().rfind("Quorvel/", 0), 0u) << http.UserAgent();
  EXPECT_GT(http.UserAgent().size(), std::string("Quorvel/").size());
}

TEST_F(HttpClientTest, PostAnswerWaitsForDeliverResultsOnTheCallingThread) {
  HttpClient http;
  // Over 1 KiB so that curl would normally ask for "100 Continue" first.
  std::string body = "{\"blob\":\"" + std::string(4000, 'x') + "\"}";
  int calls = 0;
  bool ok = false;
  int status = 0;
  std::thread::id ranOn;
  http.Post(server.Url("/collect"), body, "application/json", [&](bool isOk, int code) {
    ++calls;
    ok = isOk;
    status = code;
    ranOn = std::this_thread::get_id();
  });

  // Polling the pending count delivers nothing, so the result can be seen to have arrived while
  // the callback has still not run.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (http.PendingResults() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(http.PendingResults(), 1u);
  EXPECT_EQ(calls, 0) << "the answer must wait for DeliverResults";

  http.DeliverResults();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // A second delivery must find nothing left, since each callback runs once.
  http.DeliverResults();
  EXPECT_EQ(calls, 1);

  testsupport::HttpRequest request = server.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/collect");
  EXPECT_EQ(request.body, body);
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(request.Header("Expect"), "");
}

TEST_F(HttpClientTest, PostReportsStatusOrNoAnswer) {
  // A socket that is bound but never listens: connecting to it is refused.
  int refusing = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so bind picks a free one and getsockname reads it back. Keeping the
  // socket open until the end of the test holds that port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(refusing, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(refusing, reinterpret_cast<sockaddr*>(&address), &length), 0);
  std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/collect";

  struct Case {
    std::string label;
    std::string url;
    bool ok;
    int status;
  };
  // Only the first request gets the 500, so "/a" has to be posted before "/b".
  server.FailFirst(1);
  const std::vector<Case> cases = {
      {"server error", server.Url("/a"), false, 500},
      {"accepted", server.Url("/b"), true, 200},
      {"refused", refusedUrl, false, 0},
      {"local file", "file:///etc/passwd", false, 0},
      {"other protocol", "ftp://127.0.0.1/file", false, 0},
      {"not an address", "::nonsense::", false, 0},
  };
  HttpClient http;
  std::vector<Answer> answers;
  // Every case is posted before anything is delivered, and the index-by-index comparison below
  // then requires answers in posting order, including those that never reached a server.
  for (const Case& c : cases) http.Post(c.url, "{}", "application/json", Collect(answers, c.label));
  ASSERT_TRUE(DeliverUntil(http, [&] { return answers.size() == cases.size(); }));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(answers[i].label, cases[i].label);
    EXPECT_EQ(answers[i].ok, cases[i].ok) << cases[i].label;
    EXPECT_EQ(answers[i].status, cases[i].status) << cases[i].label;
  }
  // Only "/a" and "/b" may arrive; the other four cases end with status 0, which means no HTTP
  // answer, unlike the 500 that fails with its status kept.
  EXPECT_EQ(server.RequestCount(), 2u);
  close(refusing);
}

TEST_F(HttpClientTest, FullQueueDropsNewestWithOneWarningAndStillAnswers) {
  server.SetAnswering(false);
  HttpOptions options;
  options.queueCapacity = 2;
  HttpClient http(options);
  http.Get(server.Url("/on-the-wire"));
  // The first request must have left the queue before the loop starts. Then q1 and q2 fill both
  // places, and q3 and q4 are dropped.
  ASSERT_TRUE(server.WaitForRequests(1));

  LogCapture log;
  std::vector<Answer> answers;
  for (std::string name : {"q1", "q2", "q3", "q4"}) {
    http.Post(server.Url("/" + name), name, "text/plain", Collect(answers, name));
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "queue full"), 1);
  // The dropped requests are answered at once, so a caller waiting for them is not stuck.
  http.DeliverResults();
  // q1 and q2 are still held up behind the unanswered request, so the two dropped ones are
  // answered first although they were posted later.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].label, "q3");
  EXPECT_EQ(answers[1].label, "q4");
  EXPECT_FALSE(answers[0].ok);
  EXPECT_EQ(answers[0].status, 0);

  server.SetAnswering(true);
  ASSERT_TRUE(DeliverUntil(http, [&] { return answers.size() == 4; }));
  EXPECT_EQ(answers[2].label, "q1");
  EXPECT_EQ(answers[3].label, "q2");
  EXPECT_TRUE(answers[2].ok && answers[3].ok);

  std::vector<std::string> targets;
  for (const auto& request : server.Requests()) targets.push_back(request.target);
  EXPECT_EQ(targets, (std::vector<std::string>{"/on-the-wire", "/q1", "/q2"}));
}

TEST_F(HttpClientTest, SilentServerTimesOutWithoutHoldingTheCaller) {
  server.SetAnswering(false);
  HttpOptions options;
  options.connectTimeout = 300ms;
  // The server accepts the connection and reads the request, so it is this overall limit, not the
  // connect limit, that has to end the wait.
  options.totalTimeout = 500ms;
  HttpClient http(options);
  LogCapture log;
  std::vector<Answer> answers;
  http.Post(server.Url("/silent"), "{}", "application/json", Collect(answers, "silent"));
  // Control is back here while the server sits on the request it has read.
  ASSERT_TRUE(server.WaitForRequests(1));
  EXPECT_TRUE(answers.empty());

  ASSERT_TRUE(DeliverUntil(http, [&] { return !answers.empty(); }));
  EXPECT_FALSE(answers[0].ok);
  EXPECT_EQ(answers[0].status, 0);
  EXPECT_TRUE(log.Has("Timeout"));
  EXPECT_TRUE(server.WaitForAbandoned(1)) << "the client should hang up after its time-out";
}

TEST_F(HttpClientTest, DestructorAbortsTheTransferOnTheWire) {
  server.SetAnswering(false);
  auto http = std::make_unique<HttpClient>();  // default 10 s time-out: far longer than shutdown may take
  http->Get(server.Url("/stuck"));
  ASSERT_TRUE(server.WaitForRequests(1));
  // These wait behind the stuck transfer, so destruction has to deal with both a running request
  // and queued ones.
  for (int i = 0; i < 3; ++i) http->Get(server.Url("/queued"));

  // A watchdog only, so a hang fails instead of stalling the suite; speed is not what is checked here.
  auto destroyed = std::async(std::launch::async, [&] { http.reset(); });
  // Five seconds is less than the default time-out of ten, so a destructor that merely waited for
  // the transfer to time out would fail here.
  ASSERT_EQ(destroyed.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(server.WaitForAbandoned(1));
  EXPECT_EQ(server.RequestCount(), 1u) << "queued requests are abandoned, not sent";
}

}  // namespace
}  // namespace platform
