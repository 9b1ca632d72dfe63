// The endless run: its track is the same for a seed and another for another seed, every floor
// of it follows on from the one before within the ship's reach; the autopilot flies it for
// 20,000 frames in the real binary with each seed of a table, in each galaxy's speed; what lies
// behind the ship is laid again ahead, so the scene holds as many objects after a long flight as
// after a short one; and a lost run keeps the best distance and crystals, per galaxy and for the
// day's track apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <tuple>
#include <utility>

#include "autopilot/Autopilot.h"
#include "endless/EndlessCourse.h"
#include "endless/EndlessTrack.h"
#include "platform/app/DeviceInfo.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/StringTable.h"
#include "play/GameplayManager.h"
#include "play/ShipReach.h"
#include "state/PrefKeys.h"
#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

using game::EndlessCourse;
using game::EndlessFloor;

std::vector<EndlessFloor> Floors(uint64_t seed, int count, float speed = 3) {
  EndlessCourse course(seed, speed, 8, 20);
  std::vector<EndlessFloor> out{course.First()};
  for (int i = 0; i < count; ++i) {
    // Its own numbers are taken back now and then: here, as distances from the start.
    EndlessFloor f = course.Next();
    const float back = EndlessCourse::kRebase * static_cast<float>(course.Rebases());
    f.z0 += back;
    f.z1 += back;
    out.push_back(f);
  }
  return out;
}

TEST(EndlessCourse, ASeedGivesOneTrackAndEachFloorFollowsWithinReach) {
  const auto a = Floors(20270104, 300), b = Floors(20270104, 300), c = Floors(20270105, 300);
  bool differs = false;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].z1, b[i].z1);
    differs = differs || a[i].x != c[i].x;
  }
  EXPECT_TRUE(differs) << "another day, another track";
  const float reach = 3 * 0.8f;  // forward speed times a jump's airtime back to its own height
  for (size_t i = 1; i < a.size(); ++i) {
    const EndlessFloor &prev = a[i - 1], &f = a[i];
    const float shared =
        std::min(prev.x + prev.width / 2, f.x + f.width / 2) - std::max(prev.x - prev.width / 2, f.x - f.width / 2);
    EXPECT_GE(shared, 1.2f - 1e-4f) << i;
    EXPECT_LE(f.z0 - prev.z1, 0.75f * reach) << i;
    EXPECT_LE(f.top - prev.top, 1.0f) << i;
    EXPECT_GT(f.top, -10 + 2) << "far above the height the ship is lost at, " << i;
  }
  EXPECT_GT(a.back().z1, 1500) << "far enough to be at its hardest";
  // Every kind of piece comes up, and more of the hard ones further on.
  int gaps = 0, walls = 0, sweepers = 0, crystals = 0, earlyHazards = 0, lateHazards = 0;
  for (size_t i = 1; i < a.size(); ++i) {
    gaps += a[i].z0 - a[i - 1].z1 > 1.0f;
    walls += a[i].wall.has_value();
    sweepers += a[i].sweeper.has_value();
    crystals += a[i].crystal.has_value();
    const int hazard = a[i].wall.has_value() || a[i].sweeper.has_value();
    (a[i].z0 < 500 ? earlyHazards : lateHazards) += hazard;
  }
  EXPECT_GT(gaps, 10);
  EXPECT_GT(walls, 10);
  EXPECT_GT(sweepers, 10);
  EXPECT_GT(crystals, 10);
  EXPECT_GT(lateHazards, 2 * earlyHazards);
}

// Today's track is titled with the date as each language writes it.
TEST(EndlessTitle, TheDailyTrackShowsTheDateInTheLanguagesOwnForm) {
  platform::StringTable strings(std::string(QUORVEL_SOURCE_ASSETS) + "/strings");
  const struct {
    const char* language;
    int date;
    const char* title;
  } cases[] = {{"en", 20270104, "Daily 1/4/2027"},
               {"de", 20270104, "Tagesstrecke 04.01.2027"},
               {"es", 20271231, "Pista del 31/12/2027"},
               {"pt-BR", 20270315, "Pista de 15/03/2027"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(strings.SetLanguage(c.language));
    EXPECT_EQ(game::EndlessTrack::DailyTitle(c.date, &strings), c.title);
  }
  EXPECT_EQ(game::EndlessTrack::DailyTitle(20271115, nullptr), "Daily 11/15/2027");
}

// The main menu's two buttons, pressed by keys as a player without a touch screen would.
TEST(EndlessFromTheMenu, EachButtonStartsItsRun) {
  const struct {
    std::vector<std::string> keys;
    const char* line;
  } runs[] = {{{"Up", "Enter"}, "Endless run, seed"}, {{"Up", "Right", "Enter"}, "Daily track "}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.line);
    testsupport::TempDir dir;
    std::string events;
    int frame = 50;
    for (const std::string& key : r.keys) {
      events += (events.empty() ? "" : ",") + std::string("{\"frame\": ") + std::to_string(frame) +
                ", \"type\": \"keyPress\", \"key\": \"" + key + "\"}";
      frame += 10;
    }
    auto run = testsupport::Quorvel("--headless --fixed-dt 0.02 --frames 150 --scene Menu --data-dir " + dir.path +
                                    " --input " + testsupport::WriteInputScript(dir.path, events));
    EXPECT_EQ(run.status, 0);
    testsupport::ExpectInOrder(run.output, {"Scene loaded: Endless", r.line});
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  }
}

// "Endless run ended: 42 m, 1 crystals; best 42 m, 1 crystals": the metres of this run and of the best.
std::pair<int, int> Ended(const std::string& output, const std::string& run) {
  std::smatch m;
  if (!std::regex_search(output, m, std::regex(run + " run ended: (\\d+) m, \\d+ crystals; best (\\d+) m")))
    return {-1, -1};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

// A player's journey through the real binary, one data folder for both runs: from the main menu
// to the endless run and to today's track, steered off the track until lost, the failed panel
// up with the run's distance; then a shorter run of each, straight from the command line, shows
// the best of its own kind kept from before, the ghost of that run flying beside it.
TEST(EndlessInTheGame, ALostRunShowsItsResultAndTheNextRunFliesAgainstItsBest) {
  testsupport::TempDir dir;
  const struct {
    std::vector<std::string> keys;
    const char* flag;
    const char* run;
  } runs[] = {{{"Up", "Enter"}, "--endless", "Endless"}, {{"Up", "Right", "Enter"}, "--daily", "Daily"}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.run);
    std::string events;
    int frame = 50;
    for (const std::string& key : r.keys) {
      events +=
          std::string("{\"frame\": ") + std::to_string(frame) + ", \"type\": \"keyPress\", \"key\": \"" + key + "\"}, ";
      frame += 10;
    }
    // Well into the run, the ship steered off the side of the track for good.
    events += R"({"frame": 300, "type": "keyDown", "key": "Left"})";
    auto first = testsupport::Quorvel("--headless --fixed-dt 0.02 --frames 700 --seed 4 --scene Menu --data-dir " +
                                      dir.path + " --input " + testsupport::WriteInputScript(dir.path, events));
    EXPECT_EQ(first.status, 0);
    testsupport::ExpectInOrder(first.output,
                               {"Scene loaded: Endless", "Level Failed!",
                                std::string(r.run) + " run ended: ", "Focus: Canvas/LevelFailedPanel/Card/Retry"});
    const auto [far, bestBefore] = Ended(first.output, r.run);
    EXPECT_GT(far, 5);
    EXPECT_EQ(bestBefore, far) << "the first run of its kind is the best";
    EXPECT_EQ(first.output.find("Ghost of the best run"), std::string::npos);

    auto second = testsupport::Quorvel(
        std::string("--headless --fixed-dt 0.02 --frames 300 --seed 4 ") + r.flag + " --data-dir " + dir.path +
        " --input " + testsupport::WriteInputScript(dir.path, R"({"frame": 5, "type": "keyDown", "key": "Left"})"));
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.output.find("Ghost of the best run flies along: " + std::to_string(far) + " m"), std::string::npos)
        << second.output.substr(0, 3000);
    const auto [near, best] = Ended(second.output, r.run);
    EXPECT_GE(near, 0);
    EXPECT_LT(near, far);
    EXPECT_EQ(best, far);
    EXPECT_EQ(second.output.find("[error]"), std::string::npos);
  }
}

class EndlessFlight : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EndlessFlight, TheAutopilotFliesTwentyThousandFramesWithoutFailing) {
  auto [galaxy, seed] = GetParam();
  testsupport::TempDir dir;
  auto run = testsupport::Quorvel("--headless --fixed-dt 0.02 --frames 20000 --endless --autopilot --seed " +
                                  std::to_string(seed) + " --pref-int SelectedGalaxyIndex=" + std::to_string(galaxy) +
                                  " --data-dir " + dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Endless run, seed"), std::string::npos) << run.output.substr(0, 2000);
  EXPECT_EQ(run.output.find("Level Failed!"), std::string::npos) << run.output.substr(run.output.size() - 2000);
  EXPECT_EQ(run.output.find("[error]"), std::string::npos);
  EXPECT_EQ(run.output.find("[warning] Requested"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EndlessFlight,
                         ::testing::Values(std::tuple{0, 1}, std::tuple{0, 2}, std::tuple{0, 3}, std::tuple{0, 4},
                                           std::tuple{1, 5}, std::tuple{2, 6}),
                         [](const auto& info) {
                           return "Galaxy" + std::to_string(std::get<0>(info.param)) + "Seed" +
                                  std::to_string(std::get<1>(info.param));
                         });

class EndlessWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::DeviceInfo::SetDataDir(dir.path);
    game.AddPlayServices();
  }
  void TearDown() override { platform::DeviceInfo::SetDataDir(""); }
  game::EndlessTrack& Fly(bool daily, int galaxy) {
    game::EndlessTrack::Choose(*game, daily);
    platform::Prefs(*game).SetInt(game::keys::kSelectedGalaxyIndex, galaxy);
    game->scenes().LoadNow(game::EndlessTrack::kScene);
    game->Step(1);
    return *game->FindFirstActive<game::EndlessTrack>();
  }
  // Frames until the run ends, at most `limit`.
  void FlyToTheEnd(game::EndlessTrack& track, int limit = 3000) {
    for (int i = 0; i < limit && !lost(track); ++i) game->Step(1);
  }
  static bool lost(game::EndlessTrack& track) { return track.resultText && !track.resultText->text.empty(); }
  void Lose() {
    auto* carrier = game->Find("ShipCarrier");
    carrier->transform().SetPosition(carrier->transform().Position() - platform::Vec3(0, 30, 0));
  }

  testsupport::TempDir dir;
  testsupport::GameWorld game{dir.path};
};

TEST_F(EndlessWorld, WhatIsBehindIsLaidAgainAheadSoTheSceneDoesNotGrow) {
  game->AddService(std::make_unique<game::Autopilot>());
  game::EndlessTrack& track = Fly(false, 0);
  game->Step(500);
  const size_t early = game->AllObjects().size();
  game->Step(4000);
  EXPECT_GT(track.Distance(), 200);
  EXPECT_EQ(game->AllObjects().size(), early);
  EXPECT_GT(track.Crystals(), 0);
}

// Far down the track the world is moved back toward the origin, the ship, the camera and the
// track with it, so nothing jumps: the camera keeps its place behind the ship from frame to frame,
// the distance runs on, and the planet and the rocks stay with the ship as in a level.
TEST_F(EndlessWorld, FarDownTheTrackTheWorldComesBackAndTheBackdropStaysWithTheShip) {
  game->AddService(std::make_unique<game::Autopilot>());
  game::EndlessTrack& track = Fly(false, 2);
  platform::SceneObject* ship = game->Find("ShipCarrier");
  platform::SceneObject* camera = game->Find("MainCamera");
  platform::SceneObject* planet = game->Find("Galaxy2/Surroundings/Planet");
  ASSERT_TRUE(ship && camera && planet);
  const float planetAhead = planet->transform().Position().z - ship->transform().Position().z;
  float behind = camera->transform().Position().z - ship->transform().Position().z, lastDistance = track.Distance();
  float farthest = 0;
  int frames = 0;
  while (track.Distance() < game::EndlessTrack::kRecentreAt + 100 && frames < 20000) {
    game->Step(1);
    ++frames;
    const float z = ship->transform().Position().z;
    farthest = std::max(farthest, z);
    const float nowBehind = camera->transform().Position().z - z;
    ASSERT_NEAR(nowBehind, behind, 0.05f) << "frame " << frames;
    behind = nowBehind;
    ASSERT_GE(track.Distance(), lastDistance);
    ASSERT_LT(track.Distance() - lastDistance, 0.1f) << "frame " << frames;
    lastDistance = track.Distance();
  }
  const float z = ship->transform().Position().z;
  EXPECT_LT(farthest, game::EndlessTrack::kRecentreAt + 1) << "the ship never got far from the origin";
  EXPECT_GE(track.Distance(), game::EndlessTrack::kRecentreAt + 100);
  EXPECT_NEAR(planet->transform().Position().z - z, planetAhead, 0.5f);
  int rocksAhead = 0;
  for (platform::Transform* rock : game->Find("Galaxy2/Surroundings")->transform().Children())
    rocksAhead +=
        rock->Object().name.starts_with("Rock") && rock->Position().z > z - 25 && rock->Position().z < z + 200;
  EXPECT_GT(rocksAhead, 20);
  EXPECT_FALSE(game->FindFirstActive<game::GameplayManager>()->FailureStarted());
}

// The spinning bars turn as the levels' spinners do, and each is where the course's planner flew
// past it: as the ship comes level with a bar, the bar stands at the angle the course gave it for
// that moment. Today's track in the fastest galaxy, up to where its bars are many.
TEST_F(EndlessWorld, EachSpinningBarMeetsTheShipAtTheAngleThePlannerFlewItWith) {
  game->AddService(std::make_unique<game::Autopilot>());
  const game::ShipReach& reach = game::ShipReach::Read(QUORVEL_SOURCE_ASSETS);
  const float speed = reach.galaxySpeeds.at(2);
  EndlessCourse course(static_cast<uint64_t>(game::EndlessTrack::Today()), speed, reach.jumpSpeed, reach.gravity);
  // Each bar with its z as the distance from the start.
  std::vector<EndlessFloor::Sweeper> planned;
  constexpr float kFarthest = 1500;
  for (float z = 0; z < kFarthest + 100;) {
    const EndlessFloor& f = course.Next();
    const float back = EndlessCourse::kRebase * static_cast<float>(course.Rebases());
    if (f.sweeper) {
      planned.push_back(*f.sweeper);
      planned.back().z += back;
    }
    z = f.z1 + back;
  }
  ASSERT_GT(planned.size(), 10u);

  game::EndlessTrack& track = Fly(true, 2);
  platform::SceneObject* ship = game->Find("ShipCarrier");
  std::vector<platform::SceneObject*> bars;
  for (platform::Transform* child : game->Find("Track")->transform().Children())
    if (child->Object().name.starts_with("Sweeper")) bars.push_back(&child->Object());
  ASSERT_FALSE(bars.empty());
  auto yaw = [](const platform::SceneObject* o) {
    const platform::Quat q = o->transform().Rotation();
    return glm::degrees(2 * std::atan2(q.y, q.w));
  };
  // The same angle for a bar: it looks the same half a turn on.
  auto apart = [](float a, float b) { return std::abs(std::remainder(a - b, 180.0f)); };
  int met = 0;
  std::vector<float> lastYaw(bars.size(), 0);
  while (track.Distance() < kFarthest && !game->FindFirstActive<game::GameplayManager>()->FailureStarted()) {
    const float before = ship->transform().Position().z;
    for (size_t i = 0; i < bars.size(); ++i) lastYaw[i] = yaw(bars[i]);
    game->Step(1);
    const float shipZ = ship->transform().Position().z;
    for (size_t i = 0; i < bars.size(); ++i) {
      const float z = bars[i]->transform().Position().z;
      // Passed this frame (not moved back with the world as it was).
      if (!(before < z && z <= shipZ)) continue;
      const float fromStart = track.Distance() - (shipZ - z);
      SCOPED_TRACE(fromStart);
      const auto plan = std::find_if(planned.begin(), planned.end(), [fromStart](const EndlessFloor::Sweeper& s) {
        return std::abs(s.z - fromStart) < 0.02f;
      });
      ASSERT_NE(plan, planned.end()) << "a bar the course did not lay";
      EXPECT_LT(apart(yaw(bars[i]), plan->phase + plan->speed * (shipZ - z) / speed), 1.0f);
      // And it turns by its speed from frame to frame, as a level's spinner.
      EXPECT_LT(apart(yaw(bars[i]) - lastYaw[i], plan->speed * 0.02f), 0.1f);
      ++met;
    }
  }
  EXPECT_GE(track.Distance(), kFarthest) << "the autopilot lost the ship";
  EXPECT_GT(met, 5);
}

TEST_F(EndlessWorld, ALostRunKeepsTheBestPerGalaxyAndTheDaysTrackApart) {
  game->AddService(std::make_unique<game::Autopilot>());
  game::EndlessTrack* track = &Fly(false, 0);
  game->Step(1500);
  const float far = track->Distance();
  Lose();
  FlyToTheEnd(*track);
  ASSERT_TRUE(lost(*track));
  EXPECT_EQ(track->resultText->text, std::to_string(static_cast<int>(far)) + " m, new best!");

  // A shorter run of the same galaxy shows the best, and the best run's ghost flies beside the
  // ship where that run was; another galaxy and the day's track have their own.
  platform::LogCapture log;
  track = &Fly(false, 0);
  game->Step(200);
  EXPECT_EQ(log.Count("Ghost of the best run flies along: " + std::to_string(static_cast<int>(far)) + " m"), 1);
  platform::SceneObject* ghost = game->Find("Track/Ghost");
  ASSERT_TRUE(ghost && ghost->ActiveInHierarchy());
  EXPECT_NEAR(ghost->transform().Position().z, game->Find("ShipCarrier")->transform().Position().z, 0.1f);
  EXPECT_TRUE(ghost->GetComponentsInChildren<platform::Collider>(true).empty()) << "it touches nothing";
  Lose();
  FlyToTheEnd(*track);
  EXPECT_EQ(track->resultText->text.substr(track->resultText->text.find(", ")),
            ", best " + std::to_string(static_cast<int>(far)) + " m");
  for (auto [daily, galaxy] : {std::pair{false, 2}, std::pair{true, 0}}) {
    track = &Fly(daily, galaxy);
    game->Step(200);
    Lose();
    FlyToTheEnd(*track);
    EXPECT_NE(track->resultText->text.find("new best!"), std::string::npos) << daily << " " << galaxy;
  }
}

}  // namespace
