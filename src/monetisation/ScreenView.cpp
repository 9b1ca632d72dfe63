#include "monetisation/ScreenView.h"

#include <cstring>

#include "platform/core/Log.h"

namespace game {
namespace {

bool Reserved(unsigned char c) {
  return c != 0 && std::strchr("@&;:<>=?\"'/\\!#%+$,{}|^[]`", c) != nullptr;
}

// Build values are trusted to be plain, but one with a '&' or '#' must not rewrite the query.
std::string AsIs(const std::string& value, const char* field) {
  std::string escaped = EscapeScreenViewText(value);
  if (escaped == value) return value;
  platform::log::Warning(platform::Str("LogScreen: the ", field, " holds characters a query cannot carry; sent escaped"));
  return escaped;
}

}  // namespace

std::string EscapeScreenViewText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '+';
    } else if (c < 32 || c > 126 || Reserved(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string ScreenViewQuery(const std::string& title, const ScreenViewFacts& f) {
  std::string q = "?v=1&ul=en-us&t=appview&sr=";
  q += platform::Str(f.width, "x", f.height);
  q += "&an=" + EscapeScreenViewText(f.productName);
  q += "&a=854908999&tid=" + AsIs(f.trackingId, "tracking id");
  q += "&aid=" + AsIs(f.buildId, "build id");
  q += "&cid=" + EscapeScreenViewText(f.deviceId);
  q += "&_u=.sB&av=" + AsIs(f.version, "version");
  q += "&_v=ma1b3&cd=" + EscapeScreenViewText(title);
  q += "&qt=600&z=185";
  return q;
}

std::string ScreenViewUrl(std::string host, const std::string& title, const ScreenViewFacts& facts) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/collect" + ScreenViewQuery(title, facts);
}

}  // namespace game
