// Runs repeat exactly: the same inputs in fixed frames give the same transforms bit for bit,
// in a fresh world and after a reload, and a recorded run replayed through the input path ends
// on the same frame, the same way, in the same time. The ghost of the best run follows its
// recorded path on a retry and touches nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "RecordsWorld.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "play/GalaxyManager.h"
#include "play/GameplayManager.h"
#include "records/GhostShip.h"
#include "records/RunReplay.h"

using testsupport::HashTransforms;
using testsupport::RecordsWorld;
using testsupport::TempDir;

namespace {

// Steering both ways and a few jumps, so the ship meets floors, gaps and obstacles.
platform::InputScript Wiggle() {
  return platform::InputScript::Parse(nlohmann::json::parse(R"([
    {"frame": 5, "type": "axis", "name": "Horizontal", "value": 0.6},
    {"frame": 40, "type": "keyPress", "key": "Space"},
    {"frame": 60, "type": "axis", "name": "Horizontal", "value": -0.8},
    {"frame": 120, "type": "keyPress", "key": "Space", "frames": 3},
    {"frame": 150, "type": "axis", "name": "Horizontal", "value": 0},
    {"frame": 200, "type": "touchBegin", "fraction": [0.5, 0.6]},
    {"frame": 202, "type": "touchEnd"}
  ])"),
                                      "wiggle");
}

uint64_t HashAfter(RecordsWorld& w, int frames) {
  auto* input = w.game->GetService<platform::Input>();
  platform::InputScript script = Wiggle();
  script.StartAtFrame(w.game->time().frameCount);
  input->LoadScript(std::move(script));
  w.Play(1, 3, 77);
  w.game->Step(frames);
  return HashTransforms(*w.game);
}

TEST(Determinism, SameInputsGiveTheSameTransformsBitForBit) {
  TempDir a, b;
  RecordsWorld first(a.path);
  const uint64_t once = HashAfter(first, 260);
  RecordsWorld second(b.path);
  EXPECT_EQ(HashAfter(second, 260), once) << "a fresh world";
  // The same level again in the same world, after frames of another level and a reload.
  first.Play(0, 5, 3);
  first.game->Step(37);
  first.game->FindFirstActive<game::GalaxyManager>()->RestartLevel();
  first.game->Step(1);
  EXPECT_EQ(HashAfter(first, 260), once) << "after a reload";
  // And it is not a hash of nothing: other inputs give another state.
  RecordsWorld third(b.path);
  third.Play(1, 3, 77);
  third.game->Step(260);
  EXPECT_NE(HashTransforms(*third.game), once);
}

TEST(Replay, ARecordedRunEndsTheSameWayOnTheSameFrame) {
  TempDir dir;
  const std::string file = dir.path + "/run.json";
  game::RunRecord recorded;
  {
    RecordsWorld w(dir.path);
    w.UseAutopilot();
    w.Play(2, 4, 11);
    w.FlyToTheEnd();
    ASSERT_TRUE(w.Run().Ended());
    recorded = w.Run().Run();
    ASSERT_TRUE(recorded.WriteFile(file));
  }
  EXPECT_TRUE(recorded.cleared);
  TempDir other;
  RecordsWorld replay(other.path);
  game::GameOptions cmd;
  cmd.replayFile = file;
  platform::LogCapture log;
  game::RunReplay::Install(*replay.game, cmd);
  int frames = 0;
  while (!replay.game->QuitRequested() && frames < 5000) {
    replay.game->Frame();
    ++frames;
  }
  const game::RunRecord& again = replay.Run().Run();
  EXPECT_TRUE(replay.Run().Ended());
  EXPECT_EQ(again.cleared, recorded.cleared);
  EXPECT_EQ(again.frames, recorded.frames);
  EXPECT_EQ(again.time, recorded.time);
  EXPECT_EQ(again.seed, recorded.seed);
  EXPECT_EQ(static_cast<uint64_t>(frames), recorded.frames + 1) << "the replay ends one frame after the run";
  EXPECT_EQ(log.Count("Run ended: cleared in"), 1);
  // The replay unlocked nothing in the player's store and kept no record of its own.
  EXPECT_FALSE(std::filesystem::exists(other.path + "/records"));
}

TEST(Replay, ABrokenReplayFileIsAClearError) {
  TempDir dir;
  RecordsWorld w(dir.path);
  for (const char* text : {"", "{}", R"({"galaxy": 0})", "[1,2]"}) {
    std::ofstream(dir.path + "/bad.json") << text;
    game::GameOptions cmd;
    cmd.replayFile = dir.path + "/bad.json";
    EXPECT_THROW(game::RunReplay::Install(*w.game, cmd), std::invalid_argument) << text;
  }
}

// Counts and times that the rest of the file cannot back are refused with our own message naming
// the file, before anything is sized from them.
TEST(Replay, CountsAndTimesTheFileCannotHoldAreAClearError) {
  TempDir dir;
  RecordsWorld w(dir.path);
  const nlohmann::json recorded = nlohmann::json::parse(R"({
    "galaxy": 0, "level": 0, "ship": 0, "colour": 0, "sensitivity": 1, "seed": 1, "cleared": true,
    "frames": 100, "time": 2, "inputs": {"frames": 100, "frameDelta": 0.02, "events": []}, "path": [[0, 0, 0]]})");
  ASSERT_NO_THROW(game::RunRecord::FromJson(recorded, "recorded")) << "the run as recorded is sound";
  const struct {
    const char* what;
    nlohmann::json patch;  // merged into the recorded run
  } cases[] = {
      {"frames below zero", {{"frames", -1}, {"inputs", {{"frames", -1}}}}},
      {"billions of frames", {{"frames", 6000000000}, {"inputs", {{"frames", 6000000000}}}}},
      {"frames not whole", {{"frames", 99.5}}},
      {"more frames than the timeline", {{"frames", 101}}},
      {"fewer deltas than frames", {{"inputs", {{"frameDelta", nullptr}, {"deltas", {0.02, 0.02}}}}}},
      {"a galaxy beyond any int", {{"galaxy", 10000000000}}},
      {"a seed below zero", {{"seed", -1}}},
      {"a time below zero", {{"time", -1}}},
  };
  for (const auto& c : cases) {
    nlohmann::json run = recorded;
    run.merge_patch(c.patch);
    std::ofstream(dir.path + "/run.json") << run.dump();
    game::GameOptions cmd;
    cmd.replayFile = dir.path + "/run.json";
    try {
      game::RunReplay::Install(*w.game, cmd);
      ADD_FAILURE() << c.what << ": replayed";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind("--replay: " + cmd.replayFile + ": ", 0), 0u) << c.what << ": " << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.what << ": not our error: " << e.what();
    }
  }
}

TEST(Ghost, FollowsTheBestRunAndTouchesNothing) {
  TempDir dir;
  RecordsWorld w(dir.path);
  w.UseAutopilot();
  w.Play(0, 2, 5);
  EXPECT_EQ(w.game->FindFirstActive<game::GhostShip>()->Model(), nullptr) << "no ghost before a first clear";
  w.FlyToTheEnd();
  ASSERT_TRUE(w.Run().Run().cleared);
  const game::RunRecord best = w.Run().Run();

  w.Play(0, 2, 6);
  w.game->Step(1);
  game::GhostShip* ghost = w.game->FindFirstActive<game::GhostShip>();
  ASSERT_NE(ghost->Model(), nullptr);
  EXPECT_TRUE(ghost->Model()->GetComponentsInChildren<platform::Collider>(true).empty());
  EXPECT_TRUE(ghost->Model()->GetComponentsInChildren<platform::RigidBody>(true).empty());
  for (int i = 0; i < 6; ++i) {
    w.game->Step(50);
    const float t = w.Run().Run().time;
    const platform::Vec3 expected = *best.PathAt(t);
    const platform::Vec3 at = ghost->transform().Position();
    EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-3f) << "at " << t << " s";
  }
  // The retry flown with the ghost ends exactly as the same run without one.
  w.FlyToTheEnd();
  const game::RunRecord withGhost = w.Run().Run();
  platform::Settings::Get().Set("play.showGhost", false);
  w.Play(0, 2, 6);
  w.game->Step(1);
  EXPECT_EQ(w.game->FindFirstActive<game::GhostShip>()->Model(), nullptr) << "the setting hides it";
  w.FlyToTheEnd();
  platform::Settings::Get().Set("play.showGhost", true);
  EXPECT_EQ(w.Run().Run().frames, withGhost.frames);
  EXPECT_EQ(w.Run().Run().cleared, withGhost.cleared);
  EXPECT_EQ(w.Run().Run().path.size(), withGhost.path.size());
}

}  // namespace
