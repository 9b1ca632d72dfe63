// HttpClient: a libcurl multi handle driven by one worker thread. The multi interface lets the destructor
// wake the worker out of its network wait at once instead of waiting for a curl time-out.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "platform/core/Log.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "0.0.0"
#endif

namespace platform {
namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Addresses may carry keys or ids in their query; logs only show where a request went.
std::string WithoutQuery(const std::string& url) {
  std::size_t cut = url.find_first_of("?#");
  return cut == std::string::npos ? url : url.substr(0, cut);
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

int AbortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  if (options_.queueCapacity == 0) options_.queueCapacity = 1;
  userAgent_ = options_.userAgent.empty() ? std::string("Quorvel/") + QUORVEL_VERSION : options_.userAgent;
  GlobalInit();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    log::Error("HTTP: could not create a curl multi handle; requests will fail");
  }
  worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
  std::size_t abandoned = 0;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    abandoned = queue_.size();
  }
  wake_.notify_all();
  if (multi_ != nullptr) curl_multi_wakeup(Multi(multi_));
  worker_.join();
  if (multi_ != nullptr) curl_multi_cleanup(Multi(multi_));
  if (abandoned > 0) log::Info(Str("HTTP: ", abandoned, " queued request(s) abandoned at shutdown"));
}

void HttpClient::Get(std::string url) {
  Request request;
  request.url = std::move(url);
  Enqueue(std::move(request));
}

void HttpClient::Post(std::string url, std::string body, std::string contentType, Done done) {
  Request request;
  request.post = true;
  request.url = std::move(url);
  request.body = std::move(body);
  request.contentType = std::move(contentType);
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
  wake_.notify_one();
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

void HttpClient::Run() {
  while (true) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      request = std::move(queue_.front());
      queue_.pop_front();
    }
    Perform(request);
  }
}

void HttpClient::Perform(Request& request) {
  const char* method = request.post ? "POST" : "GET";
  CURL* easy = multi_ != nullptr ? curl_easy_init() : nullptr;
  if (easy == nullptr) {
    log::Warning(Str("HTTP: could not start ", method, " ", WithoutQuery(request.url)));
    PushResult(std::move(request.done), false, 0);
    return;
  }

  curl_slist* headers = nullptr;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  // An address read from settings must not make us read local files or speak other protocols.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // Shutting down during a name lookup must not wait for the resolver thread to finish its lookup.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &stopping_);
  if (request.post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    std::string type = "Content-Type: " + request.contentType;
    headers = curl_slist_append(headers, type.c_str());
    // Without this curl pauses up to a second before sending bodies over 1 KiB.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
  }

  CURLM* multi = Multi(multi_);
  CURLcode code = CURLE_ABORTED_BY_CALLBACK;
  bool finished = false;
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    code = CURLE_FAILED_INIT;
    finished = true;
  }
  while (!finished && !stopping_) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        code = message->data.result;
        finished = true;
      }
    }
    if (finished || running == 0) break;
    // curl_multi_wakeup from the destructor ends this wait early.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  if (!finished && !stopping_ && code == CURLE_ABORTED_BY_CALLBACK) code = CURLE_FAILED_INIT;

  long status = 0;
  if (code == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);

  if (stopping_) return;  // nobody will deliver results any more
  bool ok = code == CURLE_OK && status >= 200 && status < 300;
  if (code != CURLE_OK) {
    log::Warning(Str("HTTP: ", method, " ", WithoutQuery(request.url), " failed: ", curl_easy_strerror(code)));
  } else if (!ok && !request.post) {
    // A POST's caller gets the status and decides what to say; nobody else hears about a GET.
    log::Warning(Str("HTTP: ", method, " ", WithoutQuery(request.url), " answered ", status));
  }
  PushResult(std::move(request.done), ok, static_cast<int>(status));
}

}  // namespace platform
