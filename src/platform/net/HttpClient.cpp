// HttpClient: the queue and the results, on every platform. Sending is the worker thread's
// (HttpWorker.cpp) on the desktop and the browser's own fetch (HttpClientWeb.cpp) in the page.
#include "platform/net/HttpClient.h"

#include <mutex>
#include <utility>

#include "platform/core/Log.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "0.0.0"
#endif

namespace platform {
namespace {

// Addresses may carry keys or ids in their query; logs only show where a request went.
std::string WithoutQuery(const std::string& url) {
  std::size_t cut = url.find_first_of("?#");
  return cut == std::string::npos ? url : url.substr(0, cut);
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  if (options_.queueCapacity == 0) options_.queueCapacity = 1;
  userAgent_ = options_.userAgent.empty() ? std::string("Quorvel/") + QUORVEL_VERSION : options_.userAgent;
  StartSending();
}

void HttpClient::Get(std::string url) {
  Request request;
  request.wire.url = std::move(url);
  Enqueue(std::move(request));
}

void HttpClient::Post(std::string url, std::string body, std::string contentType, Done done) {
  Request request;
  request.wire.post = true;
  request.wire.url = std::move(url);
  request.wire.body = std::move(body);
  request.wire.contentType = std::move(contentType);
  request.done = std::move(done);
  Enqueue(std::move(request));
}

void HttpClient::Enqueue(Request request) {
  std::unique_lock lock(mutex_);
  if (queue_.size() >= options_.queueCapacity) {
    // One warning per run of drops, so a stalled network does not flood the log.
    bool warn = !warnedFull_;
    warnedFull_ = true;
    lock.unlock();
    if (warn) log::Warning(Str("HTTP: request queue full (", options_.queueCapacity, "), dropping new requests"));
    // The caller still hears about it, or it would wait for an answer forever.
    PushResult(std::move(request.done), false, 0);
    return;
  }
  warnedFull_ = false;
  queue_.push_back(std::move(request));
  lock.unlock();
  Dispatch();
}

void HttpClient::DeliverResults() {
  std::vector<Result> ready;
  {
    std::lock_guard lock(resultsMutex_);
    ready.swap(results_);
  }
  // Callbacks run unlocked: they may make new requests.
  for (Result& result : ready) {
    if (result.done) result.done(result.ok, result.status);
  }
}

std::size_t HttpClient::PendingResults() const {
  std::lock_guard lock(resultsMutex_);
  return results_.size();
}

void HttpClient::PushResult(Done done, bool ok, int status) {
  if (!done) return;
  std::lock_guard lock(resultsMutex_);
  results_.push_back(Result{std::move(done), ok, status});
}

void HttpClient::Answered(Request& request, const HttpAnswer& answer) {
  const char* method = request.wire.post ? "POST" : "GET";
  bool ok = answer.error.empty() && answer.status >= 200 && answer.status < 300;
  if (!answer.error.empty()) {
    log::Warning(Str("HTTP: ", method, " ", WithoutQuery(request.wire.url), " failed: ", answer.error));
  } else if (!ok && !request.wire.post) {
    // A POST's caller gets the status and decides what to say; nobody else hears about a GET.
    log::Warning(Str("HTTP: ", method, " ", WithoutQuery(request.wire.url), " answered ", answer.status));
  }
  PushResult(std::move(request.done), ok, answer.status);
}

}  // namespace platform
