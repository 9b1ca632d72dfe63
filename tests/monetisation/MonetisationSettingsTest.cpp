// The shipped settings carry every ad and measurement value in the form its service expects, so no
// key or id needs to live in code.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/app/Settings.h"
#include "platform/net/OpenUrl.h"

namespace game {
namespace {

TEST(MonetisationSettings, ShippedValuesHaveTheirForms) {
  // A Settings object of its own, so the result depends on the shipped file alone and not on what
  // other tests merged into the shared one.
  platform::Settings settings;
  ASSERT_TRUE(settings.MergeFile(std::string(QUORVEL_SOURCE_ASSETS) + "/settings.json"));
  EXPECT_TRUE(platform::IsAppKey(settings.GetString("ads.appKey")));
  for (const char* key : {"ads.androidBannerUnitId", "ads.androidInterstitialUnitId", "ads.iosBannerUnitId",
                          "ads.iosInterstitialUnitId"}) {
    EXPECT_TRUE(platform::IsAdUnitId(settings.GetString(key))) << key;
  }
  EXPECT_TRUE(std::regex_match(settings.GetString("analytics.trackingId"), std::regex("UA-[0-9]{9}-[0-9]")));
  EXPECT_TRUE(platform::IsWebAddress(settings.GetString("analytics.measurementHost")));
  // rfind from position 0 can only match at the very start, so 0 means the address begins with
  // https.
  EXPECT_EQ(settings.GetString("analytics.measurementHost").rfind("https://", 0), 0u);
  EXPECT_TRUE(platform::IsWebAddress(settings.GetString("store.pageAddress")));
  // The fallback of -1 lies outside the range, so a missing fill rate fails instead of passing as
  // a real value.
  double fill = settings.GetDouble("ads.fillRate", -1);
  EXPECT_GE(fill, 0);
  EXPECT_LE(fill, 1);
}

// An app key is nine lowercase hexadecimal digits, and a unit id is sixteen lowercase letters or
// digits. Most rejected texts break one rule only: length, case or a character outside the set.
TEST(MonetisationSettings, IdentifierFormsAreExact) {
  struct Case {
    const char* text;
    bool key;
    bool unit;
  };
  const Case cases[] = {
      {"1c7e5b3a9", true, false},
      {"1C7E5B3A9", false, false},
      {"1c7e5b3a", false, false},
      {"1c7e5b3a9f", false, false},
      {"1c7e5b3ag", false, false},
      {"q4vr0and9bnr7k2m", false, true},
      {"q4vr0and9bnr7k2", false, false},
      {"q4vr0and9bnr7k2mm", false, false},
      {"q4vr0and9bnr7k2M", false, false},
      {"q4vr0and-bnr7k2m", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::IsAppKey(c.text), c.key) << c.text;
    EXPECT_EQ(platform::IsAdUnitId(c.text), c.unit) << c.text;
  }
}

}  // namespace
}  // namespace game
