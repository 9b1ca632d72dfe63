// UrlEscape: the exact encoding of the bytes that matter in a query, and a round trip of every byte.
#include "platform/net/UrlEscape.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(UrlEscape, EncodesEachByteAsExpected) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {" ", "%20"},
      {"&", "%26"},
      {"=", "%3D"},
      {"/", "%2F"},
      {"+", "%2B"},
      {"~", "~"},
      {"%", "%25"},
      {std::string(1, '\0'), "%00"},
      {"\xFF", "%FF"},
      {"\xC3\xA9", "%C3%A9"},  // é in UTF-8
      {"a=b&c d", "a%3Db%26c%20d"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlEscape(c.in), c.out) << "input of " << c.in.size() << " bytes";
}

TEST(UrlEscape, EveryByteRoundTripsThroughCurl) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string escaped = UrlEscape(all);
  for (char c : escaped) {
    bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                   c == '.' || c == '~' || c == '%';
    ASSERT_TRUE(allowed) << "unexpected character " << static_cast<int>(static_cast<unsigned char>(c));
  }
  // 66 unreserved bytes stay as they are, the other 190 take three characters.
  EXPECT_EQ(escaped.size(), 66u + 190u * 3u);

  CURL* curl = curl_easy_init();
  ASSERT_NE(curl, nullptr);
  int length = 0;
  char* back = curl_easy_unescape(curl, escaped.c_str(), static_cast<int>(escaped.size()), &length);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(back, static_cast<std::size_t>(length)), all);
  curl_free(back);
  curl_easy_cleanup(curl);
}

}  // namespace
}  // namespace platform
