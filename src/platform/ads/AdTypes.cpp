// Text forms of the ad records. They go to the log only, so they favour being readable at a glance.
#include "platform/ads/AdTypes.h"

#include <charconv>

#include "platform/core/Log.h"

namespace platform {

// Turns ad records into one-line text and checks the shape of identifiers, without keeping any
// state. The ToString methods join their fields with Str, taking format names from AdFormatName
// and revenue from NumberText. The two identifier checks look at length and characters alone, so a
// well-formed id passes whether or not anything is registered under it.
const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::RewardedVideo: return "rewarded_video";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Banner: return "banner";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer; it keeps
  // the result a valid string.
  return "interstitial";
}

bool IsAppKey(std::string_view text) {
  if (text.size() != 9) return false;
  for (char c : text) {
    // Upper-case digits fail too: "ABCDEF123" is refused.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsAdUnitId(std::string_view text) {
  if (text.size() != 16) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

std::string NumberText(double value) {
  char text[32];
  // to_chars ignores the locale and writes no terminating zero, so the string is built from the
  // range up to end. The shortest form may use an exponent: 0.0001 becomes "1e-04".
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

std::string AdError::ToString() const {
  std::string text = Str("AdError{code=", code, ", message=", message);
  if (!adUnitId.empty()) text += Str(", adUnitId=", adUnitId);
  return text + "}";
}

std::string AdInfo::ToString() const {
  return Str("AdInfo{format=", AdFormatName(format), ", adUnitId=", adUnitId, ", auctionId=", auctionId,
             ", adNetwork=", adNetwork, ", instanceName=", instanceName, ", country=", country,
             ", revenue=", NumberText(revenue), ", precision=", precision, "}");
}

std::string SdkConfiguration::ToString() const {
  std::string list;
  // The first name gets no comma, and no formats at all gives "[]".
  for (AdFormat f : formats) list += (list.empty() ? "" : ",") + std::string(AdFormatName(f));
  return Str("SdkConfiguration{formats=[", list, "], country=", country, "}");
}

std::string Placement::ToString() const {
  return Str("Placement{name=", name, ", reward=", rewardName, ", amount=", rewardAmount, "}");
}

std::string ImpressionData::ToString() const {
  // allData is not printed here.
  return Str("ImpressionData{auctionId=", ad.auctionId, ", format=", AdFormatName(ad.format),
             ", adUnitId=", ad.adUnitId, ", adNetwork=", ad.adNetwork, ", instanceName=", ad.instanceName,
             ", country=", ad.country, ", placement=", placement.empty() ? "none" : placement,
             ", revenue=", NumberText(ad.revenue), ", precision=", ad.precision, "}");
}

}  // namespace platform
