// Sending in the browser: the page's own fetch, one request at a time in the order they were
// made, finished between frames by the browser's event loop. The browser sets the user agent and
// does not let a page wait for an answer, so there is no worker and no transport.
#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace platform {

void HttpClient::StartSending() {}

void HttpClient::Dispatch() { SendNext(); }

HttpClient::~HttpClient() {
  stopping_ = true;
  if (fetch_) {
    fetch_->userData = nullptr;  // its answer, if one still comes, has nobody to go to
    emscripten_fetch_close(fetch_);
  }
  if (!queue_.empty()) log::Info(Str("HTTP: ", queue_.size(), " queued request(s) abandoned at shutdown"));
}

void HttpClient::SendNext() {
  while (!fetch_ && !stopping_ && !queue_.empty()) {
    sending_ = std::move(queue_.front());
    queue_.pop_front();
    const std::string& url = sending_.wire.url;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
      Answered(sending_, HttpAnswer{"only http and https addresses are fetched", 0});
      continue;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, sending_.wire.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(options_.totalTimeout.count());
    attr.onsuccess = Fetched;
    attr.onerror = Fetched;
    attr.userData = this;
    const char* headers[] = {"Content-Type", sending_.wire.contentType.c_str(), nullptr};
    if (sending_.wire.post) {
      attr.requestData = sending_.wire.body.data();
      attr.requestDataSize = sending_.wire.body.size();
      if (!sending_.wire.contentType.empty()) attr.requestHeaders = headers;
    }
    fetch_ = emscripten_fetch(&attr, url.c_str());
    if (!fetch_) Answered(sending_, HttpAnswer{"the browser refused the request", 0});
  }
}

void HttpClient::Fetched(emscripten_fetch_t* fetch) {
  auto* client = static_cast<HttpClient*>(fetch->userData);
  if (!client) return;  // closed by the destructor, which frees it
  // 0: no answer came (refused, timed out, blocked by the browser).
  const int status = fetch->status < 600 ? fetch->status : 0;
  emscripten_fetch_close(fetch);
  client->fetch_ = nullptr;
  client->Answered(client->sending_, HttpAnswer{status == 0 ? "no answer" : "", status});
  client->SendNext();
}

}  // namespace platform
