// The end of a level: unlock rules, the failure sequence and the finish, on the shipped play scene.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "play/GameplayManager.h"
#include "play/PlayerMovement.h"
#include "state/LevelUnlockManager.h"
#include "state/MusicManager.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"
#include "support/RecordedEvents.h"

using namespace platform;
using game::GameplayManager;
using game::LevelUnlockManager;

namespace {

// Ends levels on the shipped play scene, by calling the manager or by moving the ship, and checks
// what follows: unlocks, panels, music, log lines, analytics events and particles. Start stores
// the selection, loads a scene and fetches its manager, so it comes before anything that uses the
// manager. Events are counted in a database inside a temporary directory, and log lines through a
// LogCapture that each test opens at the point from which it wants to count.
class LevelOutcome : public ::testing::Test {
 protected:
  void SetUp() override {
    game->AddService(std::make_unique<Input>());
    game->AddService(std::make_unique<PhysicsWorld>());
    game->AddService(std::make_unique<AudioService>(std::make_unique<SilentAudioBackend>()));
    analytics = game->AddService(std::make_unique<AnalyticsService>(dir.path + "/analytics.db", "", http));
  }
  void Start(int galaxy, int level, const std::string& scene = "Gameplay2.0") {
    platform::Prefs(*game).SetInt(game::keys::kSelectedGalaxyIndex, galaxy);
    platform::Prefs(*game).SetInt(game::keys::kSelectedLevelIndex, level);
    game->scenes().LoadNow(scene);
    game->Step(1);
    manager = game->FindFirstActive<GameplayManager>();
  }
  // Searches by name through all objects, hidden ones included, so a panel can be fetched before
  // it is shown. The first match wins, which makes it unfit for names that several levels share,
  // such as Finish.
  SceneObject* Find(const std::string& name) {
    for (SceneObject* o : game->AllObjects()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  int EventsWith(const std::string& text) { return testsupport::CountEventsWith(dir.path + "/analytics.db", text); }

  // The directory and the HTTP client are declared before the game because members are destroyed
  // in reverse order: the game owns the analytics service, which uses both, and so has to go
  // first.
  testsupport::TempDir dir;
  HttpClient http;
  testsupport::GameWorld game;
  AnalyticsService* analytics = nullptr;
  GameplayManager* manager = nullptr;
};

TEST_F(LevelOutcome, ClearingALevelUnlocksAsTheRulesSay) {
  struct Case {
    int galaxy, level;
    // The complete list of levels that may be open afterwards. Clearing the ninth level, index 8,
    // also opens the next galaxy if there is one; clearing the last, index 9, opens nothing and
    // shows the other panel.
    std::vector<std::pair<int, int>> opened;
    const char* panel;
  } cases[] = {
      {0, 8, {{0, 9}, {1, 0}}, "LevelClearedPanel"},
      {1, 8, {{1, 9}, {2, 0}}, "LevelClearedPanel"},
      {2, 8, {{2, 9}}, "LevelClearedPanel"},
      {0, 3, {{0, 4}}, "LevelClearedPanel"},
      {1, 9, {}, "GalaxyClearedPanel"},
  };
  for (const Case& c : cases) {
    // Wipes the unlocks of the case before. It has to come before Start, which writes the
    // selection into the same preferences.
    platform::Prefs(*game).DeleteAll();
    LogCapture log;
    Start(c.galaxy, c.level);
    manager->HandleLevelCleared();
    // All 30 levels are checked, so an unlock too many fails as well as a missing one. With empty
    // preferences even galaxy 0, level 0 is expected to read as locked.
    for (int g = 0; g < 3; ++g) {
      for (int l = 0; l < 10; ++l) {
        bool expected = std::find(c.opened.begin(), c.opened.end(), std::make_pair(g, l)) != c.opened.end();
        EXPECT_EQ(LevelUnlockManager::IsLevelUnlocked(*game, g, l), expected)
            << c.galaxy << "," << c.level << " -> " << g << "," << l;
      }
    }
    EXPECT_TRUE(Find(c.panel)->ActiveSelf()) << c.panel;
    EXPECT_EQ(log.Count("Level Cleared!"), 1);
    EXPECT_FALSE(game::MusicManager::Instance(*game)->bgMusicSource->IsPlaying()) << "clearing a level stops the music";
  }
}

TEST_F(LevelOutcome, TheLevelsOwnAnswersComeFirstInTheirOrderThenOtherListeners) {
  Start(0, 8);
  // Opened after Start, so that the lines logged while loading stay out of the exact comparison at
  // the end.
  LogCapture log;
  std::vector<std::string> seen;
  manager->LevelCleared.Connect([&] {
    seen.push_back("listener");
    EXPECT_TRUE(LevelUnlockManager::IsLevelUnlocked(*game, 1, 0)) << "the unlocks are written before";
    EXPECT_TRUE(Find("LevelClearedPanel")->ActiveSelf()) << "the panel is shown before";
    EXPECT_FALSE(game::MusicManager::Instance(*game)->bgMusicSource->IsPlaying()) << "the music stopped before";
    EXPECT_EQ(EventsWith("progression complete \"Galaxy 0 Level 8\""), 1) << "the event is sent before";
  });
  manager->LevelCleared.Connect([&] { seen.push_back("second listener"); });
  manager->HandleLevelCleared();
  // The second call must have no effect: neither listener runs again, and the log below still
  // holds just the three lines of the first.
  manager->HandleLevelCleared();
  EXPECT_EQ(seen, (std::vector<std::string>{"listener", "second listener"})) << "raised once";
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Level Cleared!", "Unlocked next level: Galaxy 0, Level 9",
                                             "Unlocked first level of next galaxy: Galaxy 1, Level 0"}));
}

TEST_F(LevelOutcome, AnOpenLevelIsNotWrittenAgain) {
  Start(0, 2);
  // Opens the very level that clearing level 2 would unlock, and does so before the capture, so
  // that only the clearing itself is judged.
  LevelUnlockManager::SetLevelUnlocked(*game, 0, 3, true);
  LogCapture log;
  manager->HandleLevelCleared();
  EXPECT_EQ(log.Count("Unlocked next level"), 0);
  EXPECT_FALSE(platform::Prefs(*game).HasPendingWrites());
}

TEST_F(LevelOutcome, TheTutorialUnlocksNothingAndKeepsTheMusic) {
  // The tutorial is told apart by its scene name alone: the shipped layout under that name.
  std::ifstream file(std::string(QUORVEL_SOURCE_ASSETS) + "/scenes/Gameplay2.0.json");
  Json layout = Json::parse(file);
  // The builder is kept by the game, so it holds its own copy of the layout. It must be registered
  // before Start asks for the scene by this name.
  game->scenes().AddSceneBuilder("Tutorial", [layout](World& w) { SceneBuilder::BuildScene(w, layout, "tutorial"); });
  // The same level as the {0, 3} case above, which opens level 4 in the normal play scene; here
  // only the scene name differs.
  Start(0, 3, "Tutorial");
  manager->HandleLevelCleared();
  EXPECT_FALSE(LevelUnlockManager::IsLevelUnlocked(*game, 0, 4));
  EXPECT_TRUE(Find("LevelClearedPanel")->ActiveSelf());
  EXPECT_TRUE(game::MusicManager::Instance(*game)->bgMusicSource->IsPlaying());
  EXPECT_EQ(EventsWith("progression complete \"Galaxy 0 Level 3\""), 1);
}

TEST_F(LevelOutcome, FallingPlaysTheFailureSequenceOnRealTime) {
  Start(0, 0);
  SceneObject* carrier = Find("ShipCarrier");
  LogCapture log;
  // Puts the ship below the height at which a fall counts as a failure, so the next step has to
  // notice it.
  carrier->transform().SetPosition(Vec3(0, -10.5f, 5));
  game->Step(1);
  EXPECT_EQ(log.Count("Level Failed!"), 1);
  EXPECT_FALSE(carrier->ActiveSelf()) << "the ship disappears at once";
  // The explosion bursts where the ship was lost, not where its copy was first made.
  Vec3 lost = carrier->transform().Position();
  SceneObject* explosion = Find("Explosion");
  ASSERT_NE(explosion, nullptr);
  EXPECT_LT(glm::distance(explosion->transform().Position(), lost), 1e-4f);
  size_t particles = 0;
  for (auto* system : explosion->GetComponentsInChildren<ParticleSystem>()) {
    for (const Particle& p : system->Particles()) {
      EXPECT_LT(glm::distance(system->WorldPosition(p), lost), 0.5f) << system->object().name;
      ++particles;
    }
  }
  EXPECT_GT(particles, 50u) << "the burst is out on the frame of the failure";
  SceneObject* panel = Find("LevelFailedPanel");
  // A step is 0.02 seconds, so 24 of them make 0.48 seconds after the failure and the panel must
  // still be hidden. The one after reaches 0.5, when it opens and time freezes.
  game->Step(24);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
  game->Step(1);
  EXPECT_TRUE(panel->ActiveSelf()) << "half a second of real time later";
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f);
  // One more second with the lost ship still below the limit; a test for the fall that kept firing
  // would add to the log and the events.
  game->Step(50);
  EXPECT_EQ(log.Count("Level Failed!"), 1) << "the fall test fires once";
  EXPECT_EQ(EventsWith("progression fail \"Galaxy 0 Level 0\""), 1);
}

TEST_F(LevelOutcome, StayingInTheFinishCountsOnce) {
  Start(0, 1);
  SceneObject* finish = nullptr;
  for (SceneObject* o : game->AllObjects()) {
    // More than one level has an object of this name, and only that of the selected level is
    // active up through its parents. The fixture's Find could return another level's.
    if (o->name == "Finish" && o->ActiveInHierarchy()) finish = o;
  }
  ASSERT_NE(finish, nullptr);
  LogCapture log;
  auto* movement = game->FindFirstActive<game::PlayerMovement>();
  // Without forward speed the ship stays inside the finish for all 100 steps, where a finish that
  // counted on each step would clear the level over and over.
  movement->moveSpeed = 0;
  Find("ShipCarrier")->transform().SetPosition(finish->transform().Position() + Vec3(0, 0.05f, 0));
  game->Step(100);
  EXPECT_EQ(log.Count("Level Cleared!"), 1);
  EXPECT_EQ(log.Count("Unlocked next level: Galaxy 0, Level 2"), 1);
  EXPECT_EQ(EventsWith("progression complete \"Galaxy 0 Level 1\""), 1);
  int playing = 0;
  // Passing true also collects effects on inactive objects. Each is then counted only if its own
  // object has been switched on and it is playing.
  for (auto* p : finish->GetComponentsInChildren<ParticleSystem>(true))
    playing += p->object().ActiveSelf() && p->IsPlaying();
  EXPECT_EQ(playing, 3) << "the finish's particle effects start, inactive ones included";
}

}  // namespace
