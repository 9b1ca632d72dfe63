// OpenUrl: which addresses reach the system browser. A recording opener stands in for the system, so
// no test ever starts a browser or file viewer.
#include "platform/net/OpenUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Runs a table of addresses through OpenUrl with an opener that records what it is given and
// reports success. Accepted addresses must reach it once and unchanged, without a warning; refused
// ones must never reach it and must log one refusal. IsWebAddress has to give the same verdict as
// OpenUrl for every row.
TEST(OpenUrl, OnlyWebAddressesReachTheSystem) {
  struct Case {
    std::string url;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"https://quorvel.example/privacy", true},
      {"http://quorvel.example", true},
      {"HTTPS://Quorvel.Example/a?b=c#d", true},
      {"https://user@quorvel.example:8443/x", true},
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"/etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:support@quorvel.example", false},
      {"ftp://quorvel.example/file", false},
      {"steam://run/1", false},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"http:/quorvel.example", false},
      {"https://:443/", false},
      {" https://quorvel.example", false},
      {"https://quorvel.example/a b", false},
      {"https://quorvel.example/\n--flag", false},
  };
  log::SetStderr(false);
  for (const Case& c : cases) {
    std::vector<std::string> opened;
    // A new capture and a new list for each address keep the counts below from including earlier
    // rows.
    LogCapture log;
    bool result = OpenUrl(c.url, [&](const std::string& address) {
      opened.push_back(address);
      return true;
    });
    EXPECT_EQ(result, c.opens) << c.url;
    EXPECT_EQ(IsWebAddress(c.url), c.opens) << c.url;
    if (c.opens) {
      // The comparison is exact, so an upper-case scheme or host must be passed on as written, not
      // normalised.
      EXPECT_EQ(opened, std::vector<std::string>{c.url});
      EXPECT_EQ(log.Count(LogLevel::Warning, "OpenUrl"), 0) << c.url;
    } else {
      EXPECT_TRUE(opened.empty()) << c.url;
      EXPECT_EQ(log.Count(LogLevel::Warning, "refusing"), 1) << c.url;
    }
  }
  log::SetStderr(true);
}

}  // namespace
}  // namespace platform
