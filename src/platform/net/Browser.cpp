/*
 * Sends each address through OpenUrl with a callback that either opens it or only logs it, and
 * remembers the accepted ones.
 */
#include "platform/net/Browser.h"

#include "platform/core/Log.h"
#include "platform/net/OpenUrl.h"

namespace platform {

bool Browser::Open(const std::string& url) {
  bool accepted = OpenUrl(url, [this](const std::string& address) {
    if (toSystem_) return OpenUrl(address);
    log::Info("Browser: a headless run does not open " + address);
    return true;
  });
  if (accepted) opened_.push_back(url);
  return accepted;
}

}  // namespace platform
