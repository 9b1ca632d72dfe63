// Sending on the desktop: one worker thread takes requests off the queue and hands them to the
// HTTP module's transport (libcurl). The destructor wakes the transport out of its network wait
// at once.
#include <mutex>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/net/HttpClient.h"

namespace platform {

void HttpClient::StartSending() {
  worker_ = std::thread([this] { Run(); });
}

void HttpClient::Dispatch() { wake_.notify_one(); }

HttpClient::~HttpClient() {
  std::size_t abandoned = 0;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    abandoned = queue_.size();
    if (transport_) transport_->Wake();
  }
  wake_.notify_all();
  worker_.join();
  if (abandoned > 0) log::Info(Str("HTTP: ", abandoned, " queued request(s) abandoned at shutdown"));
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

HttpTransport* HttpClient::Transport() {
  if (transportTried_) return transport_.get();
  transportTried_ = true;
  auto* http = modules::Load<HttpModule>("http", "requests get no answer; analytics keeps its events on disk");
  if (!http) return nullptr;
  std::unique_ptr<HttpTransport> made =
      http->makeTransport({userAgent_, options_.connectTimeout, options_.totalTimeout, &stopping_});
  if (!made) log::Error("HTTP: libcurl did not start; requests will fail");
  std::lock_guard lock(mutex_);
  transport_ = std::move(made);
  return transport_.get();
}

void HttpClient::Perform(Request& request) {
  HttpTransport* transport = Transport();
  if (transport == nullptr) {
    PushResult(std::move(request.done), false, 0);
    return;
  }
  HttpAnswer answer = transport->Perform(request.wire);
  if (stopping_) return;  // nobody will deliver results any more
  Answered(request, answer);
}

}  // namespace platform
