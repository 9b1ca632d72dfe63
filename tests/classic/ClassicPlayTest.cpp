// The classic play scene as the game runs it: the shipped scene "Gameplay" on chosen levels, the
// ship flown by scripted keys, touches and clicks, its touches with floors, walls, stars and the
// finish, the result panels and the pause panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "autopilot/Autopilot.h"
#include "classic/ClassicPlayWorld.h"
#include "classic/FloorMove.h"
#include "classic/Player.h"
#include "classic/StarCollector.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/Contact.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace {

using classictest::ClassicPlayWorld;
using game::CommonFunctions;
using game::GamePlay;
using game::PlaneMove;

// Needs no world: the speed follows from the two numbers set on the component. Galaxies 0 and 1
// gain half a unit from level 5 on, so galaxy 0 goes from 3 to 3.5, while galaxies 2 to 4 keep one
// speed throughout. A galaxy outside 0 to 4 gives 0.
TEST(ClassicSpeedTable, GivesEachGalaxyAndLevelItsSpeed) {
  struct Case {
    int galaxy, level;
    float speed;
  } cases[] = {{0, 0, 3},    {0, 4, 3},    {0, 5, 3.5f}, {0, 9, 3.5f}, {1, 4, 4}, {1, 5, 4.5f}, {2, 4, 5}, {2, 5, 5},
               {3, 0, 5.5f}, {3, 9, 5.5f}, {4, 4, 6},    {4, 5, 6},    {5, 0, 0}, {-1, 3, 0},   {7, 9, 0}};
  for (const Case& c : cases) {
    PlaneMove plane;
    plane.galaxynumber = c.galaxy;
    plane.levelnumber = c.level;
    EXPECT_FLOAT_EQ(plane.setSpeed(), c.speed) << "galaxy " << c.galaxy << " level " << c.level;
  }
}

// Adds nothing to the fixture but the suite's name. The tests use ship and play as they stand
// after Play(galaxy, level); a later load replaces the scene objects behind them.
class ClassicPlay : public ClassicPlayWorld {};

TEST_F(ClassicPlay, StartingShowsTheChosenShipLevelAndBackgroundAndFliesAtTheTablesSpeed) {
  Prefs().SetInt("SelectedShip", 2);
  // The stored number and the class-wide field are set together, as they are after a choice in the
  // menu.
  game::Menu::selectedShip = 2;
  Play(3, 6);
  EXPECT_EQ(ship, play->Ships[2].Get());
  for (size_t i = 0; i < play->Ships.size(); ++i) EXPECT_EQ(play->Ships[i]->ActiveSelf(), i == 2) << i;
  for (int g = 0; g < 5; ++g) {
    for (int l = 0; l < 10; ++l) {
      // ActiveSelf reads the object's own flag, so levels under a hidden galaxy are checked as
      // well: of the 50, only the chosen one may be switched on.
      EXPECT_EQ(play->galaxy[g]->transform().Find("level" + std::to_string(l))->Object().ActiveSelf(),
                g == 3 && l == 6);
    }
    EXPECT_EQ(play->bg[g]->ActiveSelf(), g == 3);
  }
  EXPECT_TRUE(Shown("Playtime"));
  EXPECT_FALSE(GamePlay::grounded || Shown("Pause") || Shown("LevelCleared"));
  auto* plane = ship->GetComponent<PlaneMove>();
  // Galaxy 3 flies at 5.5 on every level of the speed table.
  EXPECT_FLOAT_EQ(plane->movespeed, 5.5f);
  EXPECT_EQ(plane->objGameplay.Get(), play);
  EXPECT_FLOAT_EQ(World().GetService<platform::PhysicsWorld>()->Gravity().y, -20);
  // Every floor of the level wears one of the controller's floor materials.
  int floors = 0;
  for (auto* r : World().FindAllActive<platform::MeshRenderer>()) {
    if (!r->object().CompareTag("floor")) continue;
    ++floors;
    // Compares the material objects themselves, so a copy with the same name would not pass.
    EXPECT_NE(std::find(play->clrmaterial.begin(), play->clrmaterial.end(), r->SharedMaterial()),
              play->clrmaterial.end());
  }
  // Keeps the loop above from passing on a level where no floor was found.
  EXPECT_GT(floors, 3);
  const float z = ship->transform().Position().z;
  Seconds(1);
  // One second at 5.5 units a second should carry the ship 5.5 units forward; the tolerance leaves
  // room for the length of a step.
  EXPECT_NEAR(ship->transform().Position().z - z, 5.5f, 0.15f);
}

TEST_F(ClassicPlay, EveryShipIsDrawnInItsOwnColourInsideItsCollider) {
  for (int i = 0; i < 4; ++i) {
    game::Menu::selectedShip = i;
    Prefs().SetInt("SelectedShip", i);
    Play(0, 0);
    const auto* box = ship->GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The opposite corners of the collider in the ship's own space, half its size to either side
    // of its centre.
    const platform::Vec3 low = box->Center() - box->Size() * 0.5f, high = box->Center() + box->Size() * 0.5f;
    size_t points = 0, outside = 0;
    for (auto* r : ship->GetComponentsInChildren<platform::MeshRenderer>()) {
      const std::string& material = r->SharedMaterial()->name;
      EXPECT_TRUE(material.starts_with("ship_") && material != "ship_hull") << "ship " << i << ": " << material;
      // Takes a mesh point to the world and from there into the ship's space, where the box lies
      // along the axes and a plain comparison of coordinates is enough.
      platform::Mat4 toShip = ship->transform().WorldToLocal() * r->transform().LocalToWorld();
      for (const platform::Vec3& v : r->DrawnMesh()->data.positions) {
        platform::Vec3 p(toShip * platform::Vec4(v, 1));
        ++points;
        // The margin of a thousandth on each side keeps rounding from counting as sticking out.
        // Points are counted, not expected one by one, so a bad model gives one failure.
        outside += !glm::all(glm::greaterThanEqual(p, low - 1e-3f)) || !glm::all(glm::lessThanEqual(p, high + 1e-3f));
      }
    }
    // Without this a ship with no mesh would pass as fitting its collider.
    EXPECT_GT(points, 50u);
    EXPECT_EQ(outside, 0u) << "ship " << i << " sticks out of its collider (into the floor, say)";
  }
}

TEST_F(ClassicPlay, AStoredShipTheSceneDoesNotHaveFallsBackToTheLastOne) {
  Prefs().SetInt("SelectedShip", 9);
  game::Menu::selectedShip = 9;
  platform::LogCapture log;
  Play(0, 0);
  // The row has four ships, so 9 ends up at index 3 and is reported in the log.
  EXPECT_EQ(ship, play->Ships.back().Get());
  EXPECT_TRUE(ship->ActiveSelf());
  EXPECT_TRUE(log.Has("ship 9 from SelectedShip is not in the scene"));
}

TEST_F(ClassicPlay, JumpsOnlyFromTheFloorAndOncePerPress) {
  Play(0, 0);
  platform::AudioSource* jump = &Sound("JumpSound");
  // A jump needs the floor, so the ship first has to come down from where the scene starts it.
  ASSERT_TRUE(Until([&] { return GamePlay::grounded; }, 1)) << "the ship settles on the start floor";
  // Touch, click and space in one frame: one jump.
  input->InjectTouch(0, platform::TouchPhase::Began, {270, 700});
  input->InjectMouseButton(platform::MouseButton::Left, true);
  input->InjectKey(platform::Key::Space, true);
  World().Step(1);
  EXPECT_FLOAT_EQ(Body().Velocity().y, play->jump);
  EXPECT_TRUE(jump->IsPlaying());
  EXPECT_FALSE(GamePlay::grounded);
  // Everything is released before the second attempt, or the held key would not count as a new
  // press.
  input->InjectTouch(0, platform::TouchPhase::Ended, {270, 700});
  input->InjectMouseButton(platform::MouseButton::Left, false);
  input->InjectKey(platform::Key::Space, false);
  Seconds(0.2);
  // Stopped by hand, so that the sound can be playing further down only if another jump started
  // it.
  jump->Stop();
  const float rising = Body().Velocity().y;
  input->InjectKey(platform::Key::Space, true);
  World().Step(1);
  // Gravity alone must have acted in this step; another jump would have raised the speed again.
  EXPECT_LT(Body().Velocity().y, rising) << "no second jump in the air";
  EXPECT_FALSE(jump->IsPlaying());
  input->InjectKey(platform::Key::Space, false);
  EXPECT_TRUE(Until([&] { return GamePlay::grounded; }, 1.5)) << "landing makes it grounded again";
  EXPECT_NEAR(ship->transform().Position().y, 0.02f, 0.05f);
}

TEST_F(ClassicPlay, StaysGroundedFromOneFloorPieceOntoTheNextAndNotAfterLeavingTheLast) {
  Play(0, 0);
  ASSERT_TRUE(Until([&] { return GamePlay::grounded; }, 1));
  // Touches arrive through the relay on the ship: a second floor begins, the first ends.
  platform::SceneObject* a = World().CreateObject("A");
  platform::SceneObject* b = World().CreateObject("B");
  a->tag = b->tag = "floor";
  platform::Contact onA, onB;
  onA.otherObject = a;
  onB.otherObject = b;
  // The contacts are handed over directly and no step runs between them, so the physics world
  // cannot add touches of its own. The new floor begins before the old one ends, as when the ship
  // crosses a seam.
  play->OnContactBegin(onB);
  play->OnContactEnd(onA);
  EXPECT_TRUE(GamePlay::grounded) << "still on floor B";
  play->OnContactEnd(onB);
  // An end reported twice must leave the ship off the floor just as one does.
  play->OnContactEnd(onB);
  EXPECT_FALSE(GamePlay::grounded);
}

TEST_F(ClassicPlay, SteersByTheAxisAndByTiltBeyondItsDeadZone) {
  Play(0, 0);
  World().SetTimeScale(0.0001f);  // the ship stands still while the steering is measured
  World().Step(1);
  World().SetTimeScale(1);
  struct Case {
    float tilt, axis, moved;
  } cases[] = {{0.09f, 0, 0}, {0.5f, 0, 0.05f}, {-1, 0, -0.1f}, {0, 1, 0.1f}, {0.5f, -1, -0.05f}};
  // One step moves the ship a tenth of the input: tilt 0.5 gives 0.05 and tilt -1 gives -0.1,
  // while 0.09 lies inside the dead zone and gives nothing. Tilt and axis add up, so 0.5 with -1
  // makes 0.05 - 0.1 = -0.05.
  for (const Case& c : cases) {
    input->SetAcceleration(platform::Vec3(c.tilt, 0, 0));
    input->SetAxisOverride("Horizontal", c.axis);
    // Read again for each case, since the sideways moves add up from one to the next.
    const float x = ship->transform().Position().x;
    World().Step(1);
    EXPECT_NEAR(ship->transform().Position().x - x, c.moved, 0.002f) << "tilt " << c.tilt << " axis " << c.axis;
  }
}

TEST_F(ClassicPlay, AStarTouchedByTheShipGoesAndOneWithoutATriggerIsReported) {
  Play(0, 0);
  auto* collector = ship->GetComponent<game::StarCollector>();
  ASSERT_NE(collector, nullptr);
  // Makes a star at a given place; only the trigger flag and the position differ between the three
  // used below.
  auto star = [&](const std::string& name, platform::Vec3 at, bool trigger) {
    platform::SceneObject* s = World().CreateObject(name);
    s->tag = "Star";
    s->transform().SetPosition(at);
    auto* c = s->AddComponent<platform::SphereCollider>();
    c->SetTrigger(trigger);
    c->SetRadius(0.25f);
    return s;
  };
  const platform::Vec3 p = ship->transform().Position();
  // The ship's box is 0.8 wide: a star of radius 0.25 touches it with its centre 0.65 aside.
  platform::SceneObject* touching = star("Touching", p + platform::Vec3(0.65f, 0.25f, 0), true);
  // Half the box's width and the radius make 0.4 + 0.25 = 0.65, so at 0.7 a gap of 0.05 is left
  // and the star must stay.
  platform::SceneObject* apart = star("Apart", p + platform::Vec3(0.7f, 0.25f, 0), true);
  // Placed right inside the ship, so that distance cannot be the reason it stays; the missing
  // trigger is.
  platform::SceneObject* solid = star("Solid", p + platform::Vec3(0, 0.25f, 0), false);
  platform::LogCapture log;
  // Called by hand without a step, so nothing but this check can have taken a star.
  collector->CheckStarCollection();
  EXPECT_FALSE(touching->ActiveSelf());
  EXPECT_TRUE(apart->ActiveSelf());
  EXPECT_TRUE(solid->ActiveSelf());
  EXPECT_TRUE(log.Has("Star 'Solid' is missing a trigger collider!"));
  EXPECT_FALSE(log.Has("'Apart'"));
}

TEST_F(ClassicPlay, TheStarsOnTheLineAreCollectedInFlight) {
  Play(0, 0);
  World().AddService(std::make_unique<game::Autopilot>());
  auto stars = [&] {
    int n = 0;
    // ActiveInHierarchy leaves out stars under a switched-off parent, so levels that are not being
    // played do not swell the count.
    for (platform::SceneObject* o : World().AllObjects()) n += o->CompareTag("Star") && o->ActiveInHierarchy();
    return n;
  };
  const int before = stars();
  // With too few stars at the start, half of them would be too small a number to judge the flight
  // by.
  ASSERT_GT(before, 5);
  ASSERT_TRUE(Until([&] { return Shown("LevelCleared"); }, 60));
  EXPECT_LT(stars(), before / 2) << "the autopilot's line passes through most of the stars";
}

TEST_F(ClassicPlay, AWallBlowsTheShipUpOnceWhereItHitAndTheFailedPanelFollows) {
  Play(0, 0);
  Seconds(2);  // well away from where the level starts
  platform::SceneObject* wall = World().CreateObject("TestWall");
  wall->tag = "wall";
  // Two units ahead at galaxy 0's speed of 3 units a second: the ship arrives in under a second,
  // inside the limit of two below.
  wall->transform().SetPosition(ship->transform().Position() + platform::Vec3(0, 0.5f, 2));
  wall->transform().SetLocalScale(platform::Vec3(3, 2, 0.5f));
  wall->AddComponent<platform::BoxCollider>();
  // Set to something other than 0, so that the 0 found later can only come from the crash.
  game::FloorMove::movespeed = 2;
  platform::LogCapture log;
  ASSERT_TRUE(Until([&] { return !ship->ActiveSelf(); }, 2));
  EXPECT_EQ(log.Count("The ship hit the wall 'TestWall'"), 1);
  EXPECT_FLOAT_EQ(game::FloorMove::movespeed, 0);
  EXPECT_TRUE(Sound("ExplosionSound").IsPlaying());
  platform::SceneObject* boom = World().Find("Explosion");
  ASSERT_NE(boom, nullptr);
  // The explosion is placed at the wreck; one left where the scene keeps it would be far behind
  // after the two seconds of flight.
  EXPECT_NEAR(boom->transform().Position().z, ship->transform().Position().z, 0.01f);
  Seconds(0.1);
  // Every spark has flown at most a couple of units from the wreck in that time.
  const platform::Vec3 wreck = ship->transform().Position();
  size_t sparks = 0, astray = 0;
  for (auto* p : boom->GetComponentsInChildren<platform::ParticleSystem>()) {
    sparks += p->ParticleCount();
    // Particle positions are turned into world positions first, as the wreck's position is one and
    // the distance would otherwise mean nothing.
    for (const platform::Particle& spark : p->Particles()) astray += glm::distance(p->WorldPosition(spark), wreck) > 2;
  }
  EXPECT_GT(sparks, 50u) << "the explosion bursts";
  EXPECT_EQ(astray, 0u) << "and bursts where the ship was";
  // The explosion plays out with the game running and the in-play overlay up.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(World().TimeScale(), 1);
  EXPECT_TRUE(Shown("Playtime"));
  ASSERT_TRUE(Until([&] { return Shown("LevelFailed"); }, 1));
  EXPECT_FLOAT_EQ(World().TimeScale(), 0);
  // Another second with the panel up, to catch a hit or a failure that is reported twice.
  Seconds(1);
  EXPECT_EQ(log.Count("The ship hit the wall"), 1);
  EXPECT_EQ(log.Count("Classic level failed"), 1);
}

TEST_F(ClassicPlay, FallingFailsTheLevelOnceAtOnceWithItsSoundAndScreenView) {
  Play(0, 0);
  platform::LogCapture log;
  platform::AudioSource* failed = &Sound("LevelFailedSound");
  // Half a unit above the limit of -10 and well to the side of any floor, so the ship crosses the
  // limit by falling, not by being put there.
  ship->transform().SetPosition(platform::Vec3(30, -9.5f, 0));  // off the track
  ASSERT_TRUE(Until([&] { return ship->transform().Position().y < -10; }, 2));
  // Checked without a further step: falling has no explosion to wait for, so the panel must be up
  // in the same step.
  EXPECT_TRUE(Shown("LevelFailed"));
  EXPECT_FALSE(Shown("Playtime"));
  EXPECT_FLOAT_EQ(World().TimeScale(), 0);
  EXPECT_TRUE(failed->IsPlaying());
  Seconds(1);
  EXPECT_EQ(log.Count("Classic level failed: galaxy 0, level 0"), 1);
  EXPECT_EQ(log.Count("cd=LEVEL+FAILES+LEVELS+%3d%3d+0+SHIP+%3d+0"), 1) << "one screen view (kept on this machine)";
}

// Clearing a level opens the one after it. The next galaxy opens only once no level of this one is
// locked, which may happen at any level, and the galaxy panel shows in that case. The rows cover
// both outcomes and the two ends, level 9 and galaxy 4.
TEST_F(ClassicPlay, ClearingALevelOpensTheNextAndAGalaxysLastLockedLevelTheNextGalaxy) {
  struct Case {
    int galaxy, level;
    bool othersOpen;  // every other level of the galaxy opened before
    const char* opened;
    const char* panel;
    const char* galaxyOpened;
  } cases[] = {
      {0, 3, false, "galaxy0level4locked", "LevelCleared", nullptr},
      {0, 8, false, "galaxy0level9locked", "LevelCleared", nullptr},
      {0, 9, true, nullptr, "GalaxyCleared", "galaxy1locked"},
      {2, 4, true, "galaxy2level5locked", "GalaxyCleared", "galaxy3locked"},
      {0, 9, false, nullptr, "LevelCleared", nullptr},
      {4, 9, true, nullptr, "GalaxyCleared", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "galaxy " << c.galaxy << " level " << c.level);
    // Locks opened in one case would change the next, so each gets a run of its own.
    NewRun();
    AddPlayServices();
    if (c.othersOpen) {
      // Leaves only the level after the cleared one locked. For galaxy 2, level 4 that is level 5,
      // so clearing opens it and completes the galaxy; for level 9 it would be level 10, so every
      // level is already open.
      for (int l = 0; l < 10; ++l)
        Prefs().SetString(CommonFunctions::LevelKey(c.galaxy, l), l == c.level + 1 ? "yes" : "no");
    }
    Play(c.galaxy, c.level);
    const int pacing = CommonFunctions::PacingPosition();
    play->levelClear();
    EXPECT_FLOAT_EQ(World().TimeScale(), 0);
    EXPECT_FALSE(Shown("Playtime"));
    EXPECT_TRUE(Shown(c.panel));
    // The position runs 0, 1, 2 and starts over, so it moves on by one for each cleared level and
    // 2 is followed by 0.
    EXPECT_EQ(CommonFunctions::PacingPosition(), (pacing + 1) % 3);
    if (c.opened) {
      EXPECT_EQ(CommonFunctions::getGameDictionaryData(c.opened), "no");
      EXPECT_EQ(Prefs().GetString(c.opened), "no");
    }
    for (int g = 1; g < 5; ++g) {
      const std::string key = CommonFunctions::GalaxyKey(g);
      // The null check comes first, because comparing a string with a null pointer is undefined.
      const bool open = c.galaxyOpened && key == c.galaxyOpened;
      // All four lockable galaxies are looked at, so opening the wrong one fails as surely as
      // opening none.
      EXPECT_EQ(Prefs().GetString(key), open ? "no" : "yes") << key;
    }
    // Nothing may be written past the ends: there is no galaxy after 4 and no level after 9.
    EXPECT_FALSE(Prefs().Has("galaxy5locked"));
    EXPECT_FALSE(Prefs().Has(CommonFunctions::LevelKey(c.galaxy, 10)));
  }
}

TEST_F(ClassicPlay, AResultPanelSlidesInOnRealTimeWhileTheGameStandsStill) {
  Play(1, 2);
  EXPECT_FLOAT_EQ(PanelY("LevelCleared"), 1920);
  // From here the game's time stands still, so a slide tied to it would never leave its starting
  // height.
  play->levelClear();
  const platform::Vec3 at = ship->transform().Position();
  Seconds(0.4);
  // The slide takes 0.8 seconds from 1920 down to 0, so after 0.4 seconds it should be near 960.
  // The second wait brings the total to 0.9 and the panel to rest.
  EXPECT_NEAR(PanelY("LevelCleared"), 960, 60) << "half way after half the slide";
  Seconds(0.5);
  EXPECT_FLOAT_EQ(PanelY("LevelCleared"), 0);
  EXPECT_EQ(ship->transform().Position(), at) << "nothing moves while the panel slides";
}

TEST_F(ClassicPlay, TheFinishClearsTheLevelInFlight) {
  Play(0, 0);
  // The autopilot flies the level, so the finish is reached by a real touch and not by calling
  // levelClear().
  World().AddService(std::make_unique<game::Autopilot>());
  platform::LogCapture log;
  ASSERT_TRUE(Until([&] { return Shown("LevelCleared"); }, 60));
  EXPECT_EQ(log.Count("Classic level cleared: galaxy 0, level 0"), 1);
  EXPECT_EQ(Prefs().GetString("galaxy0level1locked"), "no");
}

TEST_F(ClassicPlay, PauseSilencesAndResumeRestoresTheSoundSwitchsVolume) {
  for (int sound : {0, 1}) {
    SCOPED_TRACE(sound);
    Prefs().SetInt("GameSound", sound);
    // No menu is loaded in this test to apply the switch, so the matching volume is set by hand.
    platform::AudioService::SetListenerVolume(static_cast<float>(sound));
    Play(0, 0);
    Click("Canvas/Playtime/PauseButton");
    EXPECT_FLOAT_EQ(World().TimeScale(), 0);
    EXPECT_FLOAT_EQ(platform::AudioService::ListenerVolume(), 0);
    EXPECT_TRUE(Shown("Pause"));
    EXPECT_FALSE(Shown("Playtime"));
    Click("Canvas/Pause/Card/Resume");
    EXPECT_FLOAT_EQ(World().TimeScale(), 1);
    // With the switch off, resuming must bring back 0, not full volume.
    EXPECT_FLOAT_EQ(platform::AudioService::ListenerVolume(), static_cast<float>(sound));
    EXPECT_TRUE(Shown("Playtime"));
  }
}

// Pause silences everything; a restart from the pause panel used to leave the next attempt silent
// until the next pause or menu.
TEST_F(ClassicPlay, RestartingFromPauseStartsWithTheSoundSwitchsVolume) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    Prefs().SetInt("GameSound", sound);
    Play(0, 2);
    Click("Canvas/Playtime/PauseButton");
    ASSERT_FLOAT_EQ(platform::AudioService::ListenerVolume(), 0);
    // The scene has the same name before and after a restart; only its id shows that a new attempt
    // has been loaded.
    const int attempt = World().scenes().ActiveSceneId();
    Click("Canvas/Pause/Card/Restart");
    UntilLoaded();
    ASSERT_NE(World().scenes().ActiveSceneId(), attempt) << "a new attempt";
    // The pause left the volume at 0, so with the switch on the new attempt itself has to raise it
    // to 1.
    EXPECT_FLOAT_EQ(platform::AudioService::ListenerVolume(), static_cast<float>(sound));
    EXPECT_FLOAT_EQ(World().TimeScale(), 1);
  }
}

// Each level's floors all wear one palette floor, the same one on every attempt.
TEST_F(ClassicPlay, FloorsKeepTheirLevelsColourFromAttemptToAttempt) {
  auto floorColours = [&] {
    // A set keeps each name once, so its size is the number of different colours on view.
    std::set<std::string> colours;
    for (auto* r : World().FindAllActive<platform::MeshRenderer>()) {
      if (r->object().CompareTag("floor")) colours.insert(r->SharedMaterial()->name);
    }
    return colours;
  };
  Play(1, 3);
  const std::set<std::string> first = floorColours();
  ASSERT_EQ(first.size(), 1u) << "one colour for the whole level";
  EXPECT_TRUE(first.begin()->ends_with("_platform")) << *first.begin() << " is not one of the palette's floors";
  for (int attempt = 2; attempt <= 3; ++attempt) {
    // A colour drawn from the world's random numbers would differ between these attempts; it has
    // to follow from the galaxy and level.
    World().random().Seed(static_cast<uint64_t>(attempt));  // as unlike the first attempt as can be
    Click("Canvas/Playtime/PauseButton");
    Click("Canvas/Pause/Card/Restart");
    UntilLoaded();
    EXPECT_EQ(floorColours(), first) << "attempt " << attempt;
  }
  Play(1, 4);
  EXPECT_NE(floorColours(), first) << "the next level has a look of its own";
}

TEST_F(ClassicPlay, TheSteeringSliderShowsAndSetsTheSidewaysSpeed) {
  Play(0, 0);
  auto* slider = play->sensitivitySlider.Get();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  // Moving the slider must reach the field the steering uses, not just the picture of the handle.
  slider->SetValue(8);
  EXPECT_FLOAT_EQ(play->moveSpeed, 8);
}

// The next level after 9 does not exist, so that button leads back to level selection and the
// level number stays 9. The other buttons leave the number alone.
TEST_F(ClassicPlay, TheButtonsLoadTheirScenesAndNextLevelAdvances) {
  struct Case {
    const char* operation;
    int level;
    const char* scene;
    int levelAfter;
  } cases[] = {{"ButtonClick_NextLevel", 2, "Gameplay", 3},
               {"ButtonClick_NextLevel", 9, "Levelselection", 9},
               {"ButtonClick_Restart", 4, "Gameplay", 4},
               {"ButtonClick_Levels", 4, "Levelselection", 4},
               {"ButtonClick_Home", 4, "Menu", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    Play(0, c.level);
    // The handlers are reached by name, and a false result ends the test before a load is waited
    // for.
    ASSERT_TRUE(play->CallMethod(c.operation));
    EXPECT_TRUE(Shown("Loading"));
    // The overlay shows at once, while the scene changes only with this step.
    World().Step(1);
    EXPECT_EQ(World().scenes().ActiveSceneName(), c.scene);
    EXPECT_EQ(game::LevelSelection::selectlevel, c.levelAfter);
    // Made a string first, as comparing two plain character pointers would compare addresses.
    if (std::string(c.scene) == "Gameplay") {
      // The controller is looked up again because play belonged to the scene that has just been
      // replaced.
      EXPECT_TRUE(World()
                      .FindFirstActive<GamePlay>()
                      ->galaxy[0]
                      ->transform()
                      .Find("level" + std::to_string(c.levelAfter))
                      ->Object()
                      .ActiveSelf());
    }
  }
}

}  // namespace
