// Opens a web page in the system browser (store page, privacy notice, support site).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// True for an absolute http or https address with a host and no spaces or control bytes.
bool IsWebAddress(std::string_view url);

// Hands a web address to the system browser. Anything else is refused with a warning: an address from
// settings must never open a local file or start some other handler. Returns true if the system
// accepted the address.
bool OpenUrl(const std::string& url);

// The same check, then the address goes to opener instead of the system (tests, other front ends).
// opener returns true on success.
bool OpenUrl(const std::string& url, const std::function<bool(const std::string&)>& opener);

}  // namespace platform
