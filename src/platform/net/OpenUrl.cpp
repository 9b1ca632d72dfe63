// OpenUrl: the address check lives here, before the window system, which passes anything it is given
// to the desktop's handler (file viewers, mail programs, custom schemes).
#include "platform/net/OpenUrl.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/display/Display.h"

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// What to show in the warning: the scheme is enough to see what went wrong without echoing the address.
std::string_view SchemeOf(std::string_view url) {
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon > 16) return "(none)";
  return url.substr(0, colon);
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  // A host must follow; "https:///etc/passwd" and "http://?x" have none.
  std::size_t hostEnd = url.find_first_of("/?#", rest);
  if (hostEnd == std::string_view::npos) hostEnd = url.size();
  std::string_view authority = url.substr(rest, hostEnd - rest);
  std::size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host[0] != ':';
}

bool OpenUrl(const std::string& url, const std::function<bool(const std::string&)>& opener) {
  if (!IsWebAddress(url)) {
    log::Warning(Str("OpenUrl: refusing an address that is not a web page (scheme ", SchemeOf(url), ")"));
    return false;
  }
  return opener(url);
}

bool OpenUrl(const std::string& url) {
  return OpenUrl(url, [](const std::string& address) {
    const DisplayModule* display = Display();
    std::string why = "no display module";
    if (display && display->openUrl(address, &why)) return true;
    log::Warning(Str("OpenUrl: the system could not open the address: ", why));
    return false;
  });
}

}  // namespace platform
