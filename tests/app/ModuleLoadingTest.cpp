// The libraries only some runs need (SDL and the window system, FFmpeg, SDL_mixer, SDL_ttf,
// libcurl) sit in modules of ours
// that the real binary opens when a run first needs them: the dynamic loader's own report
// (LD_DEBUG=files names every object it maps, at start or later) shows which a run mapped. A
// module that cannot be found is said in the log once, and the run goes on without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/GameBinary.h"
#include "support/GameWorld.h"
#include "support/LoopbackHttpServer.h"

namespace {
namespace fs = std::filesystem;
using platform::Str;
using testsupport::GameRun;
using testsupport::Quorvel;

const std::vector<std::string> kOnDemandLibraries = {"libSDL2-2.0", "libX11",     "libavformat",
                                                     "libavcodec",  "libswscale", "libSDL2_mixer",
                                                     "libSDL2_ttf", "libcurl",    "libquorvel_"};

bool Mapped(const GameRun& run, const std::string& library) {
  return run.output.find("file=" + library) != std::string::npos ||
         run.output.find("/" + library) != std::string::npos;  // a module, named by its path
}

GameRun Traced(const std::string& args, const std::string& environment = "") {
  return Quorvel(args, "env LD_DEBUG=files " + environment + " " + QUORVEL_BINARY);
}

TEST(ModuleLoading, RunsThatNeedNoWindowVideoSoundTextOrNetworkMapNoneOfTheirLibraries) {
  testsupport::TempDir dir;
  const std::string data = " --data-dir " + dir.path;
  struct Case {
    const char* what;
    std::string args;
  };
  const Case cases[] = {
      {"the options", "--help"},
      {"the type description", "--describe-types"},
      {"a headless level with the autopilot",
       "--headless --fixed-dt 0.02 --frames 400 --autopilot --scene Gameplay2.0 --pref-int SelectedGalaxyIndex=0"
       " --pref-int SelectedLevelIndex=0" +
           data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run = Traced(c.args);
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 3000);
    ASSERT_TRUE(Mapped(run, "libstdc++")) << "the loader's report is missing: " << run.output.substr(0, 2000);
    for (const std::string& library : kOnDemandLibraries) EXPECT_FALSE(Mapped(run, library)) << library;
  }
}

// A headless splash needs only its clip's stated length, which the engine reads from the MP4's
// movie header itself: neither a first run (an empty data folder) nor a later one maps FFmpeg.
TEST(ModuleLoading, AHeadlessSplashNeedsNoVideoLibraries) {
  testsupport::TempDir dir;
  // The three-second clip ends on frame 150 and the next scene is there on frame 152.
  for (int frames : {151, 152}) {
    const std::string args = "--headless --fixed-dt 0.02 --frames " + std::to_string(frames) + " --data-dir " +
                             dir.path + "/" + std::to_string(frames);
    // The first run of a data folder goes on to the tutorial, the second to the menu.
    for (bool first : {true, false}) {
      SCOPED_TRACE(Str(frames, first ? " frames, first run" : " frames, second run"));
      GameRun run = Traced(args);
      ASSERT_EQ(run.status, 0) << run.output.substr(0, 3000);
      EXPECT_FALSE(Mapped(run, "libquorvel_video.so"));
      EXPECT_FALSE(Mapped(run, "libavformat"));
      const char* next = first ? "Scene loaded: Tutorial" : "Scene loaded: Menu";
      EXPECT_EQ(run.output.find(next) != std::string::npos, frames == 152);
    }
  }
}

TEST(ModuleLoading, AWindowedRunOpensTheDisplayVideoAndSoundModulesWhenItPlaysTheSplash) {
  testsupport::TempDir dir;
  GameRun run = Traced("--offscreen --frames 3 --data-dir " + dir.path, "SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(run.status, 0) << run.output.substr(0, 3000);
  for (const char* library : {"libquorvel_display.so", "libSDL2-2.0", "libquorvel_video.so", "libavcodec", "libswscale",
                              "libquorvel_mixer.so", "libSDL2_mixer"})
    EXPECT_TRUE(Mapped(run, library)) << library;
  EXPECT_FALSE(Mapped(run, "libcurl")) << "no collector is set";
}

// Without its modules the game still starts and plays: no pictures or length for the splash (it
// ends after its time-out), silent sound, no text, and analytics keeps every event on disk.
TEST(ModuleLoading, MissingModulesAreReportedAndTheGamePlaysOnWithoutThem) {
  testsupport::TempDir dir;
  const std::string nowhere = "QUORVEL_MODULE_DIR=" + dir.path + "/no-modules-here";
  testsupport::LoopbackHttpServer collector;
  const std::string settings = dir.path + "/settings.json";
  std::ofstream(settings) << R"({"analytics": {"measurementHost": "", "collector": ")" << collector.Url("/collect")
                          << R"("}, "store": {"pageAddress": ""}})";

  GameRun headless =
      Quorvel("--headless --fixed-dt 0.02 --frames 460 --settings " + settings + " --data-dir " + dir.path + "/data",
              "env " + nowhere + " " + QUORVEL_BINARY);
  ASSERT_EQ(headless.status, 0) << headless.output;
  for (const char* line :
       {"Scene loaded: Tutorial", "Modules: cannot load the http module libquorvel_http.so (not found in",
        "requests get no answer; analytics keeps its events on disk"})
    EXPECT_NE(headless.output.find(line), std::string::npos) << line << "\n" << headless.output;
  EXPECT_EQ(headless.output.find("video module"), std::string::npos) << "the splash's length comes from its header\n"
                                                                     << headless.output;
  EXPECT_EQ(headless.output.find("[error]"), std::string::npos) << headless.output;
  EXPECT_EQ(collector.RequestCount(), 0u);
  GameRun events = Quorvel("--print-events --data-dir " + dir.path + "/data");
  EXPECT_NE(events.output.find(" unsent "), std::string::npos) << events.output;
  EXPECT_EQ(events.output.find(" sent "), std::string::npos) << events.output;

  // A window run with the display module alone.
  const std::string displayOnly = dir.path + "/display-only";
  fs::create_directories(displayOnly);
  fs::create_symlink(fs::path(QUORVEL_BINARY).parent_path() / "libquorvel_display.so",
                     displayOnly + "/libquorvel_display.so");
  GameRun windowed = Quorvel("--offscreen --frames 3 --scene Menu --data-dir " + dir.path + "/data",
                             "env SDL_AUDIODRIVER=dummy QUORVEL_MODULE_DIR=" + displayOnly + " " + QUORVEL_BINARY);
  ASSERT_EQ(windowed.status, 0) << windowed.output;
  for (const char* line : {"Modules: cannot load the fonts module libquorvel_fonts.so", "); text is not drawn",
                           "Modules: cannot load the mixer module libquorvel_mixer.so", "); sound is silent",
                           "Sound: no audio device (the mixer module is missing); sound is silent"})
    EXPECT_NE(windowed.output.find(line), std::string::npos) << line << "\n" << windowed.output;
  // The splash in a window wants its pictures: without the video module it ends after its time-out.
  GameRun splash = Quorvel("--offscreen --frames 3 --data-dir " + dir.path + "/data",
                           "env SDL_AUDIODRIVER=dummy QUORVEL_MODULE_DIR=" + displayOnly + " " + QUORVEL_BINARY);
  ASSERT_EQ(splash.status, 0) << splash.output;
  for (const char* line :
       {"Modules: cannot load the video module libquorvel_video.so (not found in",
        "); video clips cannot be played and end after their time-out",
        "clip 'video/splash.mp4' cannot be played (video playback is not available (no video module))"})
    EXPECT_NE(splash.output.find(line), std::string::npos) << line << "\n" << splash.output;
}

// A run asked for a window (or an offscreen surface) cannot be one without the window system: it
// says so and ends, as it does for any other start it cannot make.
TEST(ModuleLoading, WithoutTheDisplayModuleARunWithAWindowEndsSayingWhy) {
  testsupport::TempDir dir;
  const std::string nowhere = "QUORVEL_MODULE_DIR=" + dir.path + "/no-modules-here";
  for (const char* mode : {"--offscreen", ""}) {
    SCOPED_TRACE(*mode ? mode : "a window on screen");
    GameRun run = Quorvel(Str(mode, " --frames 3 --data-dir ", dir.path), "env " + nowhere + " " + QUORVEL_BINARY);
    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* line :
         {"Modules: cannot load the display module libquorvel_display.so (not found in", "); no window can be opened",
          "The game cannot start: a run with a window needs the display module "
          "(libquorvel_display.so); --headless runs without it"})
      EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    EXPECT_EQ(run.output.find("Scene loaded"), std::string::npos) << run.output;
  }
}

// The same events reach the collector once the module is there: the run above kept them only
// because HTTP was missing.
TEST(ModuleLoading, WithTheHttpModuleAnalyticsReachesTheCollector) {
  testsupport::TempDir dir;
  testsupport::LoopbackHttpServer collector;
  const std::string settings = dir.path + "/settings.json";
  std::ofstream(settings) << R"({"analytics": {"measurementHost": "", "collector": ")" << collector.Url("/collect")
                          << R"("}, "store": {"pageAddress": ""}})";
  // Frames paced by the clock, so the run lasts long enough for the sender to open the module and
  // post: unpaced, 200 frames can end before that, and the abandoned batch waits for the next run.
  GameRun run = Traced("--headless --frames 200 --settings " + settings + " --data-dir " + dir.path);
  ASSERT_EQ(run.status, 0) << run.output.substr(0, 3000);
  EXPECT_TRUE(Mapped(run, "libquorvel_http.so"));
  EXPECT_TRUE(Mapped(run, "libcurl"));
  EXPECT_GE(collector.RequestCount(), 1u);
}

}  // namespace
