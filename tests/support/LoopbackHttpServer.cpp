// LoopbackHttpServer: one thread accepts, one thread per connection serves a single request and closes
// (the answer says "Connection: close"). Every wait polls with a short period so shutdown is prompt.
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace testsupport {
namespace {

// Upper bound in milliseconds on one poll or held wait, and so on how late a loop notices
// stopping_.
constexpr int kPollMs = 20;
// Checked before each read, so the data can pass it by up to one buffer. A request still
// incomplete at this size is dropped unrecorded.
constexpr std::size_t kMaxRequestBytes = 16 * 1024 * 1024;

// The cast to unsigned char is needed because tolower is undefined for negative char values.
bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Strips the blank after a header's colon and trailing blanks or a carriage return; a value of
// blanks only gives an empty string.
std::string Trim(std::string_view text) {
  std::size_t begin = text.find_first_not_of(" \t");
  std::size_t end = text.find_last_not_of(" \t\r");
  return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin, end - begin + 1));
}

// Parses the head of a request; false if it is not HTTP.
bool ParseHead(std::string_view head, HttpRequest& request) {
  // The head comes without its final blank line, so a request with no headers has no line break
  // here and the whole head is the request line.
  std::size_t lineEnd = head.find("\r\n");
  std::string_view line = head.substr(0, lineEnd);
  std::size_t space1 = line.find(' ');
  // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from 4.
  // A line with fewer than two spaces is refused.
  std::size_t space2 = line.find(' ', space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos) return false;
  request.method = std::string(line.substr(0, space1));
  request.target = std::string(line.substr(space1 + 1, space2 - space1 - 1));
  std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    std::size_t end = head.find("\r\n", pos);
    if (end == std::string_view::npos) end = head.size();
    std::string_view header = head.substr(pos, end - pos);
    std::size_t colon = header.find(':');
    // A line without a colon is skipped and does not fail the request.
    if (colon != std::string_view::npos) {
      request.headers.emplace_back(std::string(header.substr(0, colon)), Trim(header.substr(colon + 1)));
    }
    pos = end + 2;
  }
  return true;
}

// send may take only part of the data, so it repeats from where it stopped. MSG_NOSIGNAL turns a
// vanished client into an error return instead of a SIGPIPE that would end the test process; the
// rest is then dropped.
void SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameNoCase(key, name)) return value;
  }
  return "";
}

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 64) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Records the failure without throwing: port_ stays 0 and no thread starts, which is why the
    // destructor tests joinable().
    ADD_FAILURE() << "loopback HTTP server could not listen";
    return;
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The order matters: the acceptor is joined first so that no connection can be added while the
// list is being joined, and the listening socket is closed only once nothing polls it.
LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  changed_.notify_all();
  if (acceptor_.joinable()) acceptor_.join();
  std::lock_guard lock(threadsMutex_);
  for (std::thread& connection : connections_) connection.join();
  if (listenFd_ >= 0) close(listenFd_);
}

std::string LoopbackHttpServer::Url(std::string_view pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

// Replaces the remaining count and does not add to it.
void LoopbackHttpServer::FailFirst(int n) {
  std::lock_guard lock(mutex_);
  failRemaining_ = n;
}

void LoopbackHttpServer::SetAnswering(bool answering) {
  {
    std::lock_guard lock(mutex_);
    answering_ = answering;
  }
  changed_.notify_all();
}

// Returns a copy made under the lock, since connection threads may append at any moment.
std::vector<HttpRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t LoopbackHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

// Returns at once if enough requests are already in. Requests are recorded before they are
// answered, so true does not mean that the client has its answer.
bool LoopbackHttpServer::WaitForRequests(std::size_t n, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return requests_.size() >= n; });
}

bool LoopbackHttpServer::WaitForTarget(std::string_view target, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] {
    return std::any_of(requests_.begin(), requests_.end(), [&](const HttpRequest& r) { return r.target == target; });
  });
}

std::size_t LoopbackHttpServer::AbandonedCount() const {
  std::lock_guard lock(mutex_);
  return abandoned_;
}

bool LoopbackHttpServer::WaitForAbandoned(std::size_t n, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return abandoned_ >= n; });
}

void LoopbackHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting{listenFd_, POLLIN, 0};
    // A timeout leads back to the stopping_ test, which a blocking accept would not reach.
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(threadsMutex_);
    // The thread owns fd and closes it here, whichever way Serve returns. Finished threads stay in
    // the list until the destructor joins them.
    connections_.emplace_back([this, fd] {
      Serve(fd);
      close(fd);
    });
  }
}

void LoopbackHttpServer::Serve(int fd) {
  // Reads until the head is complete and then until Content-Length bytes of body are in.
  std::string data;
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = std::string::npos;
  HttpRequest request;
  char buffer[16384];
  while (!stopping_ && data.size() < kMaxRequestBytes) {
    if (headEnd != std::string::npos && data.size() >= wanted) break;
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // The client closed or failed before its request was complete, so nothing is recorded.
    if (n <= 0) return;
    data.append(buffer, static_cast<std::size_t>(n));
    // Searches all the data so far, because the blank line may be split between two reads.
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      if (!ParseHead(std::string_view(data).substr(0, headEnd), request)) return;
      std::string length = request.Header("Content-Length");
      // The 4 is the blank line's "\r\n\r\n". With headEnd 60 and Content-Length 5, the body
      // starts at 64 and wanted is 69; without the header the body is empty.
      wanted = headEnd + 4 + (length.empty() ? 0 : std::strtoull(length.c_str(), nullptr, 10));
    }
  }
  if (stopping_ || headEnd == std::string::npos || data.size() < wanted) return;
  request.body = data.substr(headEnd + 4, wanted - headEnd - 4);

  int status = 200;
  {
    std::lock_guard lock(mutex_);
    // Counted down as requests are recorded, so a held request uses up its failure before it is
    // answered.
    if (failRemaining_ > 0) {
      --failRemaining_;
      status = 500;
    }
    // The request is moved away here and must not be read afterwards.
    requests_.push_back(std::move(request));
  }
  changed_.notify_all();

  // Held: wait for SetAnswering(true), shutdown, or the client giving up.
  while (true) {
    {
      std::unique_lock lock(mutex_);
      // The lock is held only for this wait, so other connections can record while this one is
      // held. When answering is on, the condition is true at once and adds no delay.
      if (changed_.wait_for(lock, std::chrono::milliseconds(kPollMs),
                            [this] { return answering_ || stopping_.load(); }))
        break;
    }
    pollfd waiting{fd, POLLIN, 0};
    // A readable socket that yields no bytes means the client hung up. Extra bytes are discarded
    // and the wait goes on.
    if (poll(&waiting, 1, 0) > 0 && recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
      {
        std::lock_guard lock(mutex_);
        ++abandoned_;
      }
      changed_.notify_all();
      return;
    }
  }
  // Shutdown also ends the wait above, and the client then gets no answer.
  if (stopping_) return;

  std::string body = status == 200 ? "ok\n" : "server error\n";
  std::string answer = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Internal Server Error") +
                       "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n\r\n" + body;
  SendAll(fd, answer);
  // Let the client read the answer before the socket goes away.
  shutdown(fd, SHUT_WR);
  pollfd waiting{fd, POLLIN, 0};
  // Waits up to a second for the client to close or send more. This wait does not watch stopping_,
  // so the destructor may be held up by it.
  if (poll(&waiting, 1, 1000) > 0) recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
}

}  // namespace testsupport
