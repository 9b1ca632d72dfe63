// The screen-view request of the measurement service (protocol version 1): its own way of escaping
// text and the exact query string, built from plain facts so that it can be checked byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Works on UTF-8 bytes one at a time: a space becomes '+'; bytes below 32 or above 126 and the
// characters @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] ` become '%' and two lower-case hex
// digits; every other byte stays as it is.
std::string EscapeScreenViewText(std::string_view text);

struct ScreenViewFacts {
  int width = 0;
  int height = 0;
  std::string productName;
  std::string trackingId;
  std::string buildId;
  std::string deviceId;
  std::string version;
};

// "?v=1&ul=en-us&t=appview&sr=...&qt=600&z=185". The product name, device id and title are escaped;
// the tracking id, build id and version go in as they are, unless one holds a byte that would break
// the query (then it is escaped too, with a warning).
std::string ScreenViewQuery(const std::string& title, const ScreenViewFacts& facts);

// Where screen views go: the host from the settings over https ("https://" is added when it has
// no scheme, and plain "http://" is turned into https unless the host is this machine's loopback
// address, as the tests' own server is). Nothing, with one warning, when it is not a plain
// host[:port]: a query, a fragment, a user, a path or a NUL would change where the view goes or
// what it says.
std::optional<std::string> MeasurementAddress(std::string host);
bool IsLoopbackHost(std::string_view hostAndPort);

// The measurement address + "/collect" + the query; nothing when the host is refused.
std::optional<std::string> ScreenViewUrl(std::string host, const std::string& title, const ScreenViewFacts& facts);

}  // namespace game
