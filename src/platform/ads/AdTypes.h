// The records our ad network hands to the game with its notifications, each with a one-line text
// form for the log, and the few value types its requests take.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AdFormat { RewardedVideo, Interstitial, Banner };
// "rewarded_video", "interstitial", "banner".
const char* AdFormatName(AdFormat format);

// Error codes of AdError.
namespace aderror {
inline constexpr int kInvalidAppKey = 501;
inline constexpr int kStartFailed = 502;
inline constexpr int kNotStarted = 503;
inline constexpr int kInvalidAdUnit = 504;
inline constexpr int kNoFill = 509;
inline constexpr int kNotReady = 510;
inline constexpr int kAnotherAdShowing = 511;
inline constexpr int kDestroyed = 512;
}  // namespace aderror

struct AdError {
  int code = 0;
  std::string message;
  std::string adUnitId;  // empty for errors of the network as a whole
  std::string ToString() const;
};

// What one served ad was: which unit, which auction, what it earned.
struct AdInfo {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string auctionId;
  std::string adNetwork = "quorvel";
  std::string instanceName = "house";
  std::string country = "ZZ";
  double revenue = 0;  // in US dollars, an estimate
  std::string precision = "estimated";
  std::string ToString() const;
};

// What the network was started with; the application key itself is never part of it.
struct SdkConfiguration {
  std::vector<AdFormat> formats;
  std::string country = "ZZ";
  std::string ToString() const;
};

// The reward a rewarded video earns.
struct Placement {
  std::string name = "DefaultRewardedVideo";
  std::string rewardName = "Reward";
  int rewardAmount = 1;
  std::string ToString() const;
};

// Sent once for every ad put on screen.
struct ImpressionData {
  AdInfo ad;
  std::string placement;
  std::string allData;  // every field as one JSON text
  std::string ToString() const;
};

struct BannerSize {
  int width = 320;
  int height = 50;
  bool custom = false;
  static BannerSize Custom(int width, int height) { return {width, height, true}; }
};

enum class BannerPosition { TopCenter, BottomCenter };

// The shapes of our network's identifiers: an application key is 9 lower-case hexadecimal
// characters, an ad unit id 16 lower-case letters and digits.
bool IsAppKey(std::string_view text);
bool IsAdUnitId(std::string_view text);

// Shortest decimal text of a number ("0.0021", not "0.002100").
std::string NumberText(double value);

}  // namespace platform
