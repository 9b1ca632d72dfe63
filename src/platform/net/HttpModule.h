// The table the HTTP module (libquorvel_http.so: libcurl) hands the engine. HttpClient opens it
// on its worker thread with the first request, so neither start-up nor the main thread pays
// for mapping libcurl and its TLS, Kerberos and LDAP libraries.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace platform {

struct HttpRequest {
  bool post = false;
  std::string url;
  std::string body;
  std::string contentType;
};

struct HttpAnswer {
  std::string error;  // empty when an answer came
  int status = 0;     // the HTTP status of that answer
};

// Sends one request at a time on the calling (worker) thread.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Sends and waits for the answer; gives up early, with any error, once `stopping` is set.
  virtual HttpAnswer Perform(const HttpRequest& request) = 0;
  // From any thread: ends the wait of a Perform under way, so it can see `stopping`.
  virtual void Wake() = 0;
};

struct HttpTransportOptions {
  std::string userAgent;
  std::chrono::milliseconds connectTimeout;
  std::chrono::milliseconds totalTimeout;
  const std::atomic<bool>* stopping = nullptr;
};

struct HttpModule {
  // nullptr when the library cannot start.
  std::unique_ptr<HttpTransport> (*makeTransport)(const HttpTransportOptions& options);
};

}  // namespace platform
