/*
 * Builds the address of a screen view in two halves: MeasurementAddress checks the host and
 * settles the scheme, and ScreenViewQuery puts the facts into a query of fixed order.
 * ScreenViewUrl joins them, and builds no query when the host is refused. Nothing here sends a
 * request or keeps state between calls.
 */
#include "monetisation/ScreenView.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/net/UrlEscape.h"

namespace game {
namespace {

// strchr also finds the terminating NUL of its list, so without the first test a zero byte would
// count as one of these characters.
bool Reserved(unsigned char c) { return c != 0 && std::strchr("@&;:<>=?\"'/\\!#%+$,{}|^[]`", c) != nullptr; }
bool KeptInScreenView(unsigned char c) { return c > ' ' && c <= 126 && !Reserved(c); }
constexpr platform::UrlEscapeRule kScreenViewRule{.keeps = KeptInScreenView, .spaceAsPlus = true, .lowerCaseHex = true};

// Build values are trusted to be plain, but one with a '&' or '#' must not rewrite the query.
std::string AsIs(const std::string& value, const char* field) {
  // Escaping leaves plain text unchanged, so a difference means some byte needed it: "1.2.0" goes
  // in as it is, while "1.2 b" goes in as "1.2+b" with a warning.
  std::string escaped = EscapeScreenViewText(value);
  if (escaped == value) return value;
  platform::log::Warning(
      platform::Str("LogScreen: the ", field, " holds characters a query cannot carry; sent escaped"));
  return escaped;
}

}  // namespace

std::string EscapeScreenViewText(std::string_view text) { return platform::UrlEscape(text, kScreenViewRule); }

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

bool IsLoopbackHost(std::string_view hostAndPort) {
  std::string_view host = hostAndPort.substr(0, hostAndPort.find('/'));
  // Has to come before the cut at ':', since an IPv6 address has colons of its own.
  if (host.starts_with("[")) return host.starts_with("[::1]");
  host = host.substr(0, host.find(':'));
  if (host == "localhost") return true;
  // 127.x.y.z written as an address, not a name that merely begins like one.
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3 && host.starts_with("127.");
}

namespace {

bool Digits(std::string_view s) {
  return !s.empty() && s.size() <= 5 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name or an IPv4 address, or an IPv6 one in brackets, then perhaps ":port".
bool PlainHostAndPort(std::string_view s) {
  size_t end = 0;
  if (s.starts_with("[")) {
    end = s.find(']');
    if (end == std::string_view::npos || end == 1) return false;
    for (char c : s.substr(1, end - 1))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    ++end;
  } else {
    // Without a port find gives npos, which min turns into the full length, so the host then runs
    // to the end.
    end = std::min(s.find(':'), s.size());
    if (end == 0) return false;
    for (char c : s.substr(0, end))
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  }
  // After the host may come nothing, or ':' and one to five digits: "host:8080" passes, "host:"
  // and "host:80/x" do not.
  return end == s.size() || (s[end] == ':' && Digits(s.substr(end + 1)));
}

}  // namespace

// Trailing slashes come off first, since the host check refuses any '/'. That check also has to
// see the text without its scheme, whose own ':' would be taken for the start of a port.
std::optional<std::string> MeasurementAddress(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  constexpr std::string_view kPlain = "http://", kSecure = "https://";
  std::string_view bare = host;
  const bool plain = bare.starts_with(kPlain), secure = bare.starts_with(kSecure);
  // Schemes are matched in lower case only: an upper-case one stays in place and the check below
  // refuses it, because what follows its ':' is not a port.
  bare.remove_prefix(plain ? kPlain.size() : secure ? kSecure.size() : 0);
  if (!PlainHostAndPort(bare)) {
    platform::log::Warning("LogScreen: the measurement host '" + host +
                           "' is not a plain host[:port]; no screen view sent");
    return std::nullopt;
  }
  if (!plain && !secure) return "https://" + host;
  if (plain && !IsLoopbackHost(bare)) {
    platform::log::Warning("LogScreen: the measurement host is plain http; the screen view goes over https");
    return "https://" + std::string(bare);
  }
  return host;
}

std::optional<std::string> ScreenViewUrl(std::string host, const std::string& title, const ScreenViewFacts& facts) {
  std::optional<std::string> address = MeasurementAddress(std::move(host));
  if (!address) return std::nullopt;
  return *address + "/collect" + ScreenViewQuery(title, facts);
}

}  // namespace game
