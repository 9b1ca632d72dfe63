// The World's way to the system browser. In a run with a display the address goes to the system
// (through OpenUrl's check); a headless run, and a test, keeps it in a list and logs it instead,
// so no browser ever opens on a build machine.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace platform {

class Browser : public Service {
 public:
  explicit Browser(bool toSystem) : toSystem_(toSystem) {}

  // Opens a web page (http or https only: anything else is refused with a warning). True when
  // the address was accepted.
  bool Open(const std::string& url);
  // The addresses accepted so far, in order.
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  bool toSystem_;
  std::vector<std::string> opened_;
};

}  // namespace platform
