// Which clip names scene files may use: only files under the asset root.
#include <gtest/gtest.h>

#include "platform/video/VideoBackend.h"

using namespace platform;

namespace {

// Runs pairs of asset root and clip name through ResolveClipPath and checks the joined path or the
// refusal. Accepted names are appended to the root unchanged, even a leading "./", and an empty
// root leaves the name alone. Two dots refuse a name only as a whole path part, so
// "video/..splash.mp4" passes.
struct NameCase {
  std::string root;
  std::string clip;
  const char* expected;  // nullptr: refused
};

TEST(ClipPath, OnlyNamesInsideTheAssetRootAreAccepted) {
  // The last name is built with its length, 25, so the characters after the zero byte stay in the
  // string and must be seen.
  const NameCase cases[] = {
      {"/game/assets", "video/splash.mp4", "/game/assets/video/splash.mp4"},
      {"/game/assets", "./video/splash.mp4", "/game/assets/./video/splash.mp4"},
      {"/game/assets", "video/..splash.mp4", "/game/assets/video/..splash.mp4"},
      {"/game/assets", "splash.mp4", "/game/assets/splash.mp4"},
      {"", "video/splash.mp4", "video/splash.mp4"},
      {"/game/assets", "", nullptr},
      {"/game/assets", "/etc/passwd", nullptr},
      {"/game/assets", "../secret.mp4", nullptr},
      {"/game/assets", "video/../../secret.mp4", nullptr},
      {"/game/assets", "video/..", nullptr},
      {"/game/assets", "video/../splash.mp4", nullptr},  // stays inside, but no name needs it
      {"/game/assets", std::string("video/splash.mp4\0/../../x", 25), nullptr},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE("clip '" + c.clip + "'");
    std::string error;
    auto path = ResolveClipPath(c.root, c.clip, error);
    if (c.expected) {
      ASSERT_TRUE(path.has_value()) << error;
      EXPECT_EQ(*path, c.expected);
    } else {
      // The message reads *path only when the expectation fails, and then path holds a value.
      EXPECT_FALSE(path.has_value()) << *path;
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
