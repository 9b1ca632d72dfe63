// The ship's reach file: the shipped one is what the ship flies with, a broken one fails naming
// the file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/core/Registry.h"
#include "play/ShipReach.h"
#include "support/ScratchFolder.h"

namespace {

// Reads the reach file through ShipReach::Read, first from the shipped assets and then from
// scratch folders that each hold one faulty text. A good file is judged by its values, a bad one
// by the message of the SceneError it raises. Both tests register the game's types before they
// read.
TEST(ShipReach, TheShippedReachHasAJumpAGravityAndASpeedForEachGalaxy) {
  game::RegisterGameTypes();
  const game::ShipReach& reach = game::ShipReach::Read(QUORVEL_SOURCE_ASSETS);
  EXPECT_GT(reach.jumpSpeed, 0);
  EXPECT_GT(reach.gravity, 0);
  EXPECT_EQ(reach.galaxySpeeds.size(), 3u);
}

TEST(ShipReach, ABrokenReachFailsNamingFileAndField) {
  game::RegisterGameTypes();
  struct Case {
    const char* text;  // nullptr: no file at all
    const char* message;
  };
  // Messages are matched as substrings, so a row may give just the telling part, as the missing
  // galaxySpeeds row does.
  const std::vector<Case> cases = {
      {nullptr, "ship_reach.json: the ship's reach is missing"},
      {R"({"jumpSpeed": 8, "gravity": "strong", "galaxySpeeds": [3]})",
       "ship_reach.json: field 'gravity': expected a number"},
      {R"({"jumpSped": 8, "gravity": 20, "galaxySpeeds": [3]})", "ship_reach.json: field 'jumpSped': unknown field"},
      {R"({"jumpSpeed": 8, "gravity": 0, "galaxySpeeds": [3]})",
       "ship_reach.json: needs a jumpSpeed and a gravity above 0"},
      {R"({"jumpSpeed": 8, "gravity": 20})", "a speed for each galaxy"},
      {"{", "ship_reach.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's file out of the next.
    testsupport::ScratchFolder root;
    // The temporary stream closes at the end of this statement, so the text is on disk before Read
    // opens it.
    if (c.text) std::ofstream(root.File("ship_reach.json")) << c.text;
    try {
      game::ShipReach::Read(root.Path().string());
      ADD_FAILURE() << "read: " << (c.text ? c.text : "no file");
    } catch (const platform::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
