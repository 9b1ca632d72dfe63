// The HTTP module: one request at a time through a libcurl multi handle. The multi interface lets
// HttpClient's destructor wake a request out of its network wait at once instead of waiting for a
// curl time-out.
#include <curl/curl.h>

#include <mutex>

#include "platform/net/HttpModule.h"

namespace platform {
namespace {

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

int AbortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

class CurlTransport : public HttpTransport {
 public:
  CurlTransport(CURLM* multi, HttpTransportOptions options) : multi_(multi), options_(std::move(options)) {}
  ~CurlTransport() override { curl_multi_cleanup(multi_); }

  void Wake() override { curl_multi_wakeup(multi_); }

  HttpAnswer Perform(const HttpRequest& request) override {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return {"could not start the request"};
    curl_slist* headers = nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // An address read from settings must not make us read local files or speak other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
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
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, options_.stopping);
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

    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    bool finished = false;
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      finished = true;
    }
    while (!finished && !options_.stopping->load()) {
      int running = 0;
      if (curl_multi_perform(multi_, &running) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        break;
      }
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
          code = message->data.result;
          finished = true;
        }
      }
      if (finished || running == 0) break;
      // Wake() ends this wait early.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    if (!finished && !options_.stopping->load() && code == CURLE_ABORTED_BY_CALLBACK) code = CURLE_FAILED_INIT;

    HttpAnswer answer;
    long status = 0;
    if (code == CURLE_OK) {
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    } else {
      answer.error = curl_easy_strerror(code);
    }
    answer.status = static_cast<int>(status);
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return answer;
  }

 private:
  CURLM* multi_;
  HttpTransportOptions options_;
};

std::unique_ptr<HttpTransport> MakeTransport(const HttpTransportOptions& options) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) return nullptr;
  return std::make_unique<CurlTransport>(multi, options);
}

}  // namespace
}  // namespace platform

extern "C" const void* quorvel_http_module() {
  static const platform::HttpModule table = {platform::MakeTransport};
  return &table;
}
