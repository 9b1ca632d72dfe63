// AnalyticsService: batching and retry on top of the outbox. Rows are flagged sent only after a 2xx
// answer for exactly the batch that carried them, so events are delivered at least once; the ids let
// the collector drop the rare duplicate (answer lost after the collector stored the batch).
#include "platform/analytics/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace platform {
namespace {

std::int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Keeps what the game wrote: 0.1f is stored and sent as 0.1, not 0.100000001490116.
double Widen(float value) {
  std::string text = ShortestText(value);
  double wide = value;
  std::from_chars(text.data(), text.data() + text.size(), wide);
  return wide;
}

std::string BatchJson(const std::vector<AnalyticsEvent>& events, std::int64_t session) {
  nlohmann::json list = nlohmann::json::array();
  for (const AnalyticsEvent& event : events) {
    nlohmann::json item = {
        {"id", event.id}, {"time", event.timeMs}, {"kind", KindName(event.kind)}, {"name", event.name}};
    item["value"] = event.value ? nlohmann::json(*event.value) : nlohmann::json(nullptr);
    if (event.status) item["status"] = StatusName(*event.status);
    list.push_back(std::move(item));
  }
  // Names are the game's own text, but a stray invalid UTF-8 byte must not stop the whole outbox.
  nlohmann::json batch = {{"events", std::move(list)}};
  if (session > 0) batch["session"] = session;
  return batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

AnalyticsService::AnalyticsService(std::string dbPath, std::string collectorUrl, HttpClient& http, Clock now)
    : outbox_(std::make_unique<AnalyticsOutbox>(std::move(dbPath))),
      collector_(std::move(collectorUrl)),
      http_(http),
      now_(now ? std::move(now) : Clock([] { return std::chrono::steady_clock::now(); })),
      alive_(std::make_shared<char>(0)) {}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::Start() {
  if (started_) return;
  started_ = true;
  session_ = outbox_->BeginSession(WallClockMs());
}

void AnalyticsService::DesignEvent(std::string eventName) {
  AnalyticsEvent event;
  event.name = std::move(eventName);
  Record(std::move(event));
}

void AnalyticsService::DesignEvent(std::string eventName, float value) {
  AnalyticsEvent event;
  event.name = std::move(eventName);
  if (std::isfinite(value)) {
    event.value = Widen(value);
  } else {
    // JSON has no NaN or infinity; keep the event, without the value.
    log::Warning(Str("Analytics: event ", event.name, " has a value that is not a number; recorded without it"));
  }
  Record(std::move(event));
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, std::string name) {
  AnalyticsEvent event;
  event.kind = AnalyticsKind::Progression;
  event.name = std::move(name);
  event.status = status;
  Record(std::move(event));
}

void AnalyticsService::Record(AnalyticsEvent event) {
  event.timeMs = WallClockMs();
  outbox_->Append(event);
}

void AnalyticsService::DeliverNotifications(World&) {
  http_.DeliverResults();
  Update();
}

void AnalyticsService::Update() {
  if (collector_.empty() || sending_ || now_() < nextAttempt_) return;
  std::vector<AnalyticsEvent> batch = outbox_->Unsent(kBatchSize);
  if (batch.empty()) return;

  std::vector<std::int64_t> ids;
  ids.reserve(batch.size());
  for (const AnalyticsEvent& event : batch) ids.push_back(event.id);
  sending_ = true;
  std::weak_ptr<char> alive = alive_;
  http_.Post(collector_, BatchJson(batch, session_), "application/json",
             [this, alive, ids = std::move(ids)](bool ok, int status) {
               if (alive.expired()) return;
               Finish(ids, ok, status);
             });
}

void AnalyticsService::Finish(const std::vector<std::int64_t>& ids, bool ok, int status) {
  sending_ = false;
  if (ok) {
    failures_ = 0;
    nextAttempt_ = {};
    outbox_->MarkSent(ids);
    return;
  }
  ++failures_;
  auto delay = kFirstRetry * (std::int64_t{1} << std::min(failures_ - 1, 6));
  delay = std::min<std::chrono::seconds>(delay, kLongestRetry);
  nextAttempt_ = now_() + delay;
  log::Warning(Str("Analytics: sending ", ids.size(), " events failed (",
                   status == 0 ? std::string("no answer") : Str("status ", status), "); next try in ", delay.count(),
                   " s"));
}

std::vector<std::string> AnalyticsService::ReadEvents(const std::string& dbPath) {
  std::vector<std::string> lines;
  for (const AnalyticsEvent& event : AnalyticsOutbox::ReadAll(dbPath)) lines.push_back(FormatEvent(event));
  return lines;
}

}  // namespace platform
