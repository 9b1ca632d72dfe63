// UrlEscape: written by hand rather than with curl_easy_escape so that it needs no curl handle and
// works on any thread.
#include "platform/net/UrlEscape.h"

namespace platform {

bool UrlUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

std::string UrlEscape(std::string_view text, const UrlEscapeRule& rule) {
  const char* hex = rule.lowerCaseHex ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == ' ' && rule.spaceAsPlus) {
      out += '+';
    } else if (rule.keeps(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace platform
