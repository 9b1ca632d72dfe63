// `cmake --install` into a temporary prefix gives a game that a desktop lists and starts: the
// binary plays a level from there on the installed assets and opens its modules from there, and
// the desktop entry, the icons and the software-centre description pass the freedesktop and
// AppStream validators.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {
namespace fs = std::filesystem;
using testsupport::GameRun;
using testsupport::Quorvel;

// Width and height from a PNG file's header, or (0, 0).
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  auto word = [&](int at) {
    return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 | header[at + 3];
  };
  return {word(16), word(20)};
}

TEST(Install, TheInstalledGameIsListedAndPlaysALevelFromItsPrefix) {
  testsupport::TempDir dir;
  const fs::path prefix = fs::path(dir.path) / "prefix";
  GameRun install =
      Quorvel(std::string("--install '") + QUORVEL_BUILD_DIR + "' --prefix '" + prefix.string() + "'", QUORVEL_CMAKE);
  ASSERT_EQ(install.status, 0) << install.output;

  const fs::path share = prefix / "share";
  const fs::path desktop = share / "applications/com.quorvel.game.desktop";
  const fs::path metainfo = share / "metainfo/com.quorvel.game.metainfo.xml";
  ASSERT_TRUE(fs::exists(desktop));
  ASSERT_TRUE(fs::exists(metainfo));
  for (uint32_t size : {16u, 24u, 32u, 48u, 64u, 128u, 256u, 512u}) {
    const fs::path icon =
        share / "icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps/com.quorvel.game.png";
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
  }
  GameRun entry = Quorvel("'" + desktop.string() + "'", "desktop-file-validate");
  EXPECT_EQ(entry.status, 0) << entry.output;
  EXPECT_EQ(entry.output, "") << "warnings count as faults";
  GameRun description = Quorvel("validate --no-net '" + metainfo.string() + "'", "appstreamcli");
  EXPECT_EQ(description.status, 0) << description.output;

  const fs::path game = prefix / "bin/quorvel";
  ASSERT_TRUE(fs::exists(game));
  GameRun play = Quorvel(
      "--headless --fixed-dt 0.02 --frames 3600 --scene Gameplay2.0 --autopilot --seed 1"
      " --pref-int SelectedGalaxyIndex=0 --pref-int SelectedLevelIndex=0 --data-dir '" +
          (fs::path(dir.path) / "data").string() + "'",
      game.string());
  EXPECT_EQ(play.status, 0);
  const std::string assets = fs::canonical(share / "quorvel/assets").string();
  EXPECT_NE(play.output.find("Assets: " + assets + "\n"), std::string::npos) << play.output.substr(0, 2000);
  EXPECT_NE(play.output.find("Level Cleared!"), std::string::npos) << play.output.substr(0, 2000);
  EXPECT_EQ(play.output.find("[error]"), std::string::npos) << play.output.substr(0, 2000);

  // The modules come along, and the installed binary opens them from its own prefix.
  for (const char* module : {"video", "http", "mixer", "fonts", "display"})
    EXPECT_TRUE(fs::exists(prefix / "lib/quorvel" / (std::string("libquorvel_") + module + ".so"))) << module;
  // The dynamic loader names each object it maps (LD_DEBUG=files). The splash's pictures need the
  // video module (a headless run reads only the clip's header).
  GameRun splash =
      Quorvel("--offscreen --fixed-dt 0.02 --frames 3 --data-dir '" + (fs::path(dir.path) / "data2").string() + "'",
              "env LD_DEBUG=files SDL_AUDIODRIVER=dummy " + game.string());
  EXPECT_EQ(splash.status, 0);
  const std::string video = (fs::canonical(prefix) / "lib/quorvel/libquorvel_video.so").string();
  EXPECT_NE(splash.output.find("file=" + video + " "), std::string::npos) << splash.output.substr(0, 2000);
  // A window (here offscreen) opens the display module from the prefix too.
  GameRun windowed =
      Quorvel("--offscreen --frames 2 --scene Menu --data-dir '" + (fs::path(dir.path) / "data2").string() + "'",
              "env LD_DEBUG=files SDL_AUDIODRIVER=dummy " + game.string());
  EXPECT_EQ(windowed.status, 0) << windowed.output.substr(0, 2000);
  const std::string display = (fs::canonical(prefix) / "lib/quorvel/libquorvel_display.so").string();
  EXPECT_NE(windowed.output.find("file=" + display + " "), std::string::npos) << windowed.output.substr(0, 2000);
}

}  // namespace
