// Runs the real game binary as a player or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/GameWorld.h"

namespace {

struct GameRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

GameRun Quorvel(const std::string& args) {
  GameRun r;
  std::string command = std::string(QUORVEL_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
  int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(GameBinary, FirstStartShowsTheTutorialAndLaterStartsTheMenu) {
  testsupport::TempDir dir;
  const std::string common = "--headless --fixed-dt 0.02 --frames 600 --data-dir " + dir.path;
  GameRun first = Quorvel(common);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Scene loaded: Tutorial"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("Scene loaded: Menu"), std::string::npos);

  GameRun second = Quorvel(common);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("Scene loaded: Menu"), std::string::npos) << second.output;

  GameRun prefs = Quorvel("--print-prefs --data-dir " + dir.path);
  EXPECT_EQ(prefs.status, 0);
  EXPECT_NE(prefs.output.find("Tutorial = false\n"), std::string::npos) << prefs.output;
}

TEST(GameBinary, StoredValuesFromTheCommandLineArePrintedSorted) {
  testsupport::TempDir dir;
  GameRun set = Quorvel("--headless --fixed-dt 0.02 --frames 1 --scene Menu --data-dir " + dir.path +
                    " --pref-int SelectedLevelIndex=4 --pref-float GyroSensitivity=1.5 --pref-string Name=Ann");
  ASSERT_EQ(set.status, 0) << set.output;
  GameRun prefs = Quorvel("--print-prefs --data-dir " + dir.path);
  EXPECT_EQ(prefs.output, "GyroSensitivity = 1.5\nName = Ann\nSelectedLevelIndex = 4\n");
}

TEST(GameBinary, AWrongOptionExitsWithStatusTwoAndSaysWhy) {
  GameRun r = Quorvel("--frames lots");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("--frames: 'lots' is not a valid number"), std::string::npos) << r.output;
  EXPECT_EQ(Quorvel("--help").status, 0);
}

TEST(GameBinary, AnUnknownStartSceneIsAClearError) {
  testsupport::TempDir dir;
  GameRun r = Quorvel("--headless --fixed-dt 0.02 --frames 5 --scene Nowhere --data-dir " + dir.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("scenes/Nowhere.json: scene file not found"), std::string::npos) << r.output;
}

}  // namespace
