// The game's analytics: events are written to a durable outbox the moment they happen and sent to our
// collector in batches from the main loop, one batch at a time, each event until the collector accepts it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/core/Service.h"

namespace platform {

class AnalyticsOutbox;
class HttpClient;

class AnalyticsService : public Service {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr int kBatchSize = 50;
  static constexpr std::chrono::seconds kFirstRetry{1};
  static constexpr std::chrono::seconds kLongestRetry{60};

  // dbPath: the outbox file, e.g. "<data>/analytics.db". collectorUrl: where batches are posted; empty
  // keeps events on disk only. http must outlive this service. now: the clock for retry delays
  // (tests pass their own; empty means the steady clock).
  AnalyticsService(std::string dbPath, std::string collectorUrl, HttpClient& http, Clock now = {});
  ~AnalyticsService() override;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Starts a session: the outbox counts it (1, 2, ...) in its own records, not among the game's
  // events, and batches sent from now on name it. Only the first call of a run counts; later ones
  // (a scene started again) do nothing.
  void Start();
  // This run's session number; 0 before Start.
  std::int64_t Session() const { return session_; }
  void DesignEvent(std::string eventName);
  void DesignEvent(std::string eventName, float value);
  void ProgressionEvent(ProgressionStatus status, std::string name);

  // Once per frame from the main loop. Posts the next batch when one is due; never waits for it.
  void Update();
  // As a World service: hands out finished requests of the HTTP client, then Update.
  void DeliverNotifications(World& world) override;
  // The client this service sends with; other senders of the game share it (one connection, in order).
  HttpClient& Http() const { return http_; }
  // A batch has been posted and its answer has not been delivered yet.
  bool Sending() const { return sending_; }
  // Consecutive failed batches since the last success.
  int Failures() const { return failures_; }

  // Every recorded event, one readable line each in id order (see FormatEvent), for --print-events.
  static std::vector<std::string> ReadEvents(const std::string& dbPath);

 private:
  void Record(AnalyticsEvent event);
  void Finish(const std::vector<std::int64_t>& ids, bool ok, int status);

  std::unique_ptr<AnalyticsOutbox> outbox_;
  std::string collector_;
  HttpClient& http_;
  Clock now_;
  // Answers can arrive after this service is gone; they hold a weak reference to this token.
  std::shared_ptr<char> alive_;
  bool sending_ = false;
  bool started_ = false;
  std::int64_t session_ = 0;
  int failures_ = 0;
  std::chrono::steady_clock::time_point nextAttempt_{};
};

}  // namespace platform
