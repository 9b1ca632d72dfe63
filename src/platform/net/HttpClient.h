// Fire-and-forget HTTP(S) requests for the game: pings, analytics batches. All network work happens on
// one worker thread; the calling thread only queues requests and, once per frame, collects results.
// The worker opens the HTTP module (libcurl) with the first request; without it every request
// ends with no answer (status 0), so senders keep what they meant to send. In the browser the
// page's own fetch sends them, one at a time, and the calling thread is the only one.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpModule.h"

namespace platform {

struct HttpOptions {
  // Requests waiting to be sent (the one on the wire is not counted). When full, new requests are dropped.
  std::size_t queueCapacity = 64;
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{10000};
  // Empty: "Quorvel/<version of this build>".
  std::string userAgent;
};

class HttpClient {
 public:
  // ok is true for a 2xx answer; status is the HTTP status, or 0 when no answer came (refused, timed out,
  // dropped because the queue was full, unsupported address).
  using Done = std::function<void(bool ok, int status)>;

  explicit HttpClient(HttpOptions options = {});
  // Abandons queued requests and aborts the one on the wire; returns within a fraction of a second.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Requests go out one at a time in the order they were made. Only http and https addresses are fetched.
  void Get(std::string url);
  // done runs later on the thread that calls DeliverResults, never on the worker.
  void Post(std::string url, std::string body, std::string contentType, Done done);

  // Runs the callbacks of finished requests. Called once per frame by the main loop.
  void DeliverResults();
  // Finished requests whose callbacks wait for DeliverResults.
  std::size_t PendingResults() const;

  const std::string& UserAgent() const { return userAgent_; }

 private:
  struct Request {
    HttpRequest wire;
    Done done;
  };
  struct Result {
    Done done;
    bool ok = false;
    int status = 0;
  };

  void Enqueue(Request request);
  // Starts whatever sends the queue; tells it that a request is waiting.
  void StartSending();
  void Dispatch();
  // Logs how a request went and hands its result to DeliverResults.
  void Answered(Request& request, const HttpAnswer& answer);
  void Run();
  void Perform(Request& request);
  // The worker's transport, made with the first request; nullptr without the module.
  HttpTransport* Transport();
  void PushResult(Done done, bool ok, int status);

  HttpOptions options_;
  std::string userAgent_;
  std::unique_ptr<HttpTransport> transport_;  // written by the worker under mutex_
  bool transportTried_ = false;               // worker only

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  std::atomic<bool> stopping_{false};
  bool warnedFull_ = false;

  mutable std::mutex resultsMutex_;
  std::vector<Result> results_;

  std::thread worker_;

#ifdef __EMSCRIPTEN__
  // The request the browser is fetching, and its fetch; nullptr when none is under way.
  static void Fetched(struct emscripten_fetch_t* fetch);
  void SendNext();
  Request sending_;
  struct emscripten_fetch_t* fetch_ = nullptr;
#endif
};

}  // namespace platform
