// The application's frame step: a stop request that lands in the middle of a frame (a signal
// while a template is built by a start call) ends the game cleanly, and the store is saved; a
// headless run waits for the clock unless every frame's length is fixed.
#include <gtest/gtest.h>

#include "platform/app/RunningGame.h"
#include "platform/core/StopRequest.h"
#include "platform/core/Template.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/ScratchFolder.h"

using namespace platform;

namespace {

// Builds a copy of a template from its start call, as the ghost ship does at a level's start; the
// stop request arrives just before, as a signal would.
class StoppedBuilder : public Component {
 public:
  void Start() override {
    RequestStop();
    world().Instantiate(*Templates::FromJson("templates/stopped.json", Json::parse(R"({"name": "Copy"})")));
  }
};

class RunningGameStep : public ::testing::Test {
 protected:
  void TearDown() override { ClearStopRequest(); }
};

TEST_F(RunningGameStep, AStopRequestThrownInsideAFrameEndsTheGameCleanlyAndSaves) {
  testsupport::ScratchFolder data("quorvel-running-game");
  auto game = std::make_unique<RunningGame>(CommandLine{});
  game->world.AddService(std::make_unique<PreferenceStore>(data.File("prefs.db")));
  game->world.scenes().NewEmptyScene("Test");
  game->world.CreateObject("Builder")->AddComponent<StoppedBuilder>();
  Prefs(game->world).SetInt("Marker", 7);

  bool goesOn = true;
  EXPECT_NO_THROW(goesOn = game->Step());
  EXPECT_FALSE(goesOn);
  EXPECT_EQ(game->Finish(), 0);
  // Read while the game still lives: what it saved, not what its store commits when destroyed.
  EXPECT_EQ(PreferenceStore(data.File("prefs.db"), PreferenceAccess::ReadOnly).GetInt("Marker"), 7);
}

// --fixed-dt and a replay (which gives each frame its recorded length) both fix the frame's length.
TEST(RunningGamePace, AHeadlessRunIsPacedUnlessEveryFrameHasAFixedLength) {
  CommandLine headless;
  headless.headless = true;
  RunningGame run(headless);
  EXPECT_TRUE(run.PaceHeadless());
  run.world.time().fixedFrameDelta = 0.02f;
  EXPECT_FALSE(run.PaceHeadless());
  EXPECT_FALSE(RunningGame(CommandLine{}).PaceHeadless()) << "a window's swap paces it";
}

}  // namespace
