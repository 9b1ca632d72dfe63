// A small HTTP/1.1 server on 127.0.0.1 for tests: records every request, answers 200 (or 500 for the
// first N requests), and can hold requests unanswered to play a server that has stopped responding.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpRequest {
  std::string method;
  std::string target;  // path and query exactly as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (any case), or "" if absent.
  std::string Header(std::string_view name) const;
};

class LoopbackHttpServer {
 public:
  // Listens on a port chosen by the system; fails the current test if it cannot.
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by pathAndQuery.
  std::string Url(std::string_view pathAndQuery = "/") const;

  // The next n requests are answered 500.
  void FailFirst(int n);
  // false: requests are read and recorded but get no answer until this is set back to true.
  void SetAnswering(bool answering);

  std::vector<HttpRequest> Requests() const;
  std::size_t RequestCount() const;
  // Waits until at least n requests have arrived; false if that did not happen within limit.
  bool WaitForRequests(std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // Waits until a request for exactly this path and query has arrived.
  bool WaitForTarget(std::string_view target, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // Requests whose client hung up while waiting for an answer.
  std::size_t AbandonedCount() const;
  bool WaitForAbandoned(std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<HttpRequest> requests_;
  std::size_t abandoned_ = 0;
  int failRemaining_ = 0;
  bool answering_ = true;

  std::mutex threadsMutex_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace testsupport
