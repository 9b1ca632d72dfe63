// What headless runs read from the system without the window system (SDL) must be what SDL
// itself reads in a run with a window: the binary's folder, the user's data folder, the preferred
// locales. Compared here with SDL's own answers under the same environment.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/core/SystemPaths.h"
#include "platform/ui/StringTable.h"
#include "support/GameWorld.h"

namespace platform {
namespace {

// Sets (or, with nullopt, unsets) environment variables for one scope.
class ScopedEnvironment {
 public:
  // The first Set of a name saves what was there before, and later ones leave that alone. With
  // LANG at "x", setting "a" and then "b" still restores "x". An unset variable is saved as
  // nullopt, which keeps it apart from one set to an empty string.
  void Set(const char* name, const std::optional<std::string>& value) {
    if (!saved_.contains(name)) {
      // The pointer from getenv may stop being valid once the variable is changed, so the text is
      // copied into the map before setenv runs.
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// SDL's answer in the form the string table gives: "de_AT" with a country, "de" without. A null
// list, SDL's way of saying it knows none, becomes an empty vector.
std::vector<std::string> SdlLocales() {
  std::vector<std::string> locales;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    // The array has no count; an entry with a null language ends it. It is freed with one call, so
    // the strings are copied out first.
    for (SDL_Locale* l = list; l->language; ++l)
      locales.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    SDL_free(list);
  }
  return locales;
}

TEST(SystemReadings, TheEnvironmentsLocalesAreReadAsTheWindowSystemReadsThem) {
  // The expected list starts with LANG, cut at the encoding or the '@' part, and goes on with the
  // entries of LANGUAGE split at colons. Repeats are kept, so pt_BR comes twice in the second
  // case; empty entries are skipped, so "::en" adds only "en".
  struct Case {
    std::optional<std::string> lang, language;
    std::vector<std::string> expected;
  } cases[] = {
      {"de_AT.UTF-8", std::nullopt, {"de_AT"}},
      {"pt_BR.UTF-8", "pt_BR:pt:en", {"pt_BR", "pt_BR", "pt", "en"}},
      {"C.UTF-8", std::nullopt, {}},  // says nothing about a language: English
      {"C", "es", {"es"}},
      {std::nullopt, "fr_CA:fr", {"fr_CA", "fr"}},
      {"sr_RS@latin", std::nullopt, {"sr_RS"}},
      {"", "", {}},
      {std::nullopt, std::nullopt, {}},
      {"ja_JP.eucJP", "::en", {"ja_JP", "en"}},
  };
  ScopedEnvironment environment;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang.value_or("(unset)") + " / " + c.language.value_or("(unset)"));
    environment.Set("LANG", c.lang);
    environment.Set("LANGUAGE", c.language);
    // getenv gives null for an unset variable, so the cases with nullopt also cover null arguments
    // here.
    EXPECT_EQ(StringTable::EnvironmentLocales(std::getenv("LANG"), std::getenv("LANGUAGE")), c.expected);
    EXPECT_EQ(StringTable::SystemLocales(), c.expected) << "a run without the display module reads the environment";
    EXPECT_EQ(SdlLocales(), c.expected);
  }
}

TEST(SystemReadings, TheUsersDataFolderIsTheOneTheWindowSystemNames) {
  testsupport::TempDir dir;
  ScopedEnvironment environment;
  // XDG_DATA_HOME wins when both are set; otherwise ".local/share" is added below HOME. A slash at
  // the end of either must not double up in the result. The last case lies in /proc, where no
  // folder can be created.
  struct Case {
    const char* what;
    std::optional<std::string> xdg, home;
    std::string expected;  // "" when there is none
  } cases[] = {
      {"the data home", dir.path + "/xdg", dir.path + "/home", dir.path + "/xdg/Quorvel/quorvel"},
      {"the data home, with a slash", dir.path + "/xdg2/", std::nullopt, dir.path + "/xdg2/Quorvel/quorvel"},
      {"the home folder", std::nullopt, dir.path + "/home", dir.path + "/home/.local/share/Quorvel/quorvel"},
      {"the home folder, with a slash", std::nullopt, dir.path + "/home2/",
       dir.path + "/home2/.local/share/Quorvel/quorvel"},
      {"neither", std::nullopt, std::nullopt, ""},
      {"one that cannot be made", "/proc/no-such-place", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    environment.Set("XDG_DATA_HOME", c.xdg);
    environment.Set("HOME", c.home);
    // Ours is asked before SDL because SDL_GetPrefPath creates the folder as well: the other way
    // round, the permissions checked below would be those of SDL's folder.
    const std::string ours = UserDataFolder("Quorvel", "quorvel");
    EXPECT_EQ(ours, c.expected);
    char* sdl = SDL_GetPrefPath("Quorvel", "quorvel");
    // SDL ends its path with a slash and gives null on failure; ours has no slash and gives an
    // empty string. Both differences are evened out here.
    EXPECT_EQ(sdl ? std::string(sdl) : std::string(), c.expected.empty() ? "" : c.expected + "/");
    SDL_free(sdl);
    if (!ours.empty()) {
      struct stat info {};
      ASSERT_EQ(stat(ours.c_str(), &info), 0);
      // The mask drops the file type bits of st_mode and leaves the permissions.
      EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder is the user's alone";
    }
  }
}

TEST(SystemReadings, TheBinarysFolderIsTheOneTheWindowSystemNames) {
  // The string belongs to the caller, hence the SDL_free at the end, and it ends with a slash that
  // BinaryFolder leaves out.
  char* sdl = SDL_GetBasePath();
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(BinaryFolder() + "/", sdl);
  SDL_free(sdl);
}

}  // namespace
}  // namespace platform
