// All fifty classic levels cleared through the real binary by the autopilot, which plays through
// the game's own inputs only. Each galaxy is played in order from a fresh data folder, one level
// per run with --classic-level, so its dictionary must show the next galaxy open at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

struct GalaxyResult {
  std::vector<std::string> problems;
  std::string prefs;
};

GalaxyResult FlyGalaxy(int galaxy) {
  GalaxyResult result;
  testsupport::TempDir dir;
  {
    std::ofstream settings(dir.path + "/no-hosts.json");
    settings << R"({"analytics": {"measurementHost": "", "collector": ""}})";
  }
  for (int level = 0; level < 10; ++level) {
    const std::string where = std::to_string(galaxy) + "," + std::to_string(level);
    // The longest classic level takes about 1,450 frames.
    testsupport::GameRun run = testsupport::Quorvel(
        "--headless --classic --autopilot --fixed-dt 0.02 --frames 2200"
        " --classic-level " +
        where + " --data-dir " + dir.path + " --settings " + dir.path + "/no-hosts.json");
    const std::string cleared =
        "Classic level cleared: galaxy " + std::to_string(galaxy) + ", level " + std::to_string(level);
    if (run.status != 0 || run.output.find(cleared) == std::string::npos ||
        run.output.find("Classic level failed") != std::string::npos ||
        run.output.find("[error]") != std::string::npos) {
      result.problems.push_back("level " + where + " not cleared:\n" + run.output.substr(0, 1500));
    }
  }
  result.prefs = testsupport::Quorvel("--print-prefs --data-dir " + dir.path).output;
  return result;
}

TEST(ClassicAutopilot, ClearsEveryLevelOfEveryGalaxyInOrderAndOpensTheNextGalaxy) {
  std::vector<std::future<GalaxyResult>> galaxies;
  for (int g = 0; g < 5; ++g) galaxies.push_back(std::async(std::launch::async, FlyGalaxy, g));
  for (int g = 0; g < 5; ++g) {
    SCOPED_TRACE("galaxy " + std::to_string(g));
    GalaxyResult r = galaxies[g].get();
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    for (int l = 0; l < 10; ++l) {
      const std::string line = "galaxy" + std::to_string(g) + "level" + std::to_string(l) + "locked = no\n";
      EXPECT_NE(r.prefs.find(line), std::string::npos) << line << r.prefs;
    }
    if (g < 4) {
      const std::string next = "galaxy" + std::to_string(g + 1) + "locked = no\n";
      EXPECT_NE(r.prefs.find(next), std::string::npos) << next << r.prefs;
    }
  }
}

TEST(ClassicAutopilot, AClassicLevelOutsideTheEditionIsRefused) {
  testsupport::GameRun run = testsupport::Quorvel("--headless --classic --classic-level 5,0 --frames 5");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("galaxies 0 to 4 with levels 0 to 9"), std::string::npos) << run.output;
}

}  // namespace
