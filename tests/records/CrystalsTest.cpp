// Crystals in play: a touch collects one, once, with its chime and burst, and never ends the
// run; the HUD counts them; the run keeps how many it took and earns its medal by them. On the
// level grid each level shows its best run's crystals of its own, and the carousel the galaxy's.
#include <gtest/gtest.h>

#include "RecordsWorld.h"
#include "menus/GalaxyCarouselController.h"
#include "menus/GridMedals.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "play/Crystal.h"
#include "support/GameWorld.h"

using testsupport::RecordsWorld;
using testsupport::TempDir;

namespace {

std::string TextAt(platform::World& world, const std::string& path) {
  platform::SceneObject* o = world.Find(path);
  auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
  return text ? text->text : "<none>";
}

int Chimes(const platform::SilentAudioBackend& sound) {
  int n = 0;
  for (const auto& voice : sound.Voices()) n += voice.clipName == "pickup" ? 1 : 0;
  return n;
}

TEST(Crystals, ATouchCollectsOneOnceWithAChimeAndABurstAndTheHudCounts) {
  TempDir dir;
  RecordsWorld w(dir.path);
  auto& sound = dynamic_cast<platform::SilentAudioBackend&>(w.game->GetService<platform::AudioService>()->Backend());
  w.Play(0, 2, 5);
  w.game->Step(2);
  std::vector<game::Crystal*> crystals = w.game->FindAllActive<game::Crystal>();
  ASSERT_GE(crystals.size(), 3u);
  EXPECT_EQ(TextAt(*w.game, "Canvas/Crystals/Count"), "0/" + std::to_string(crystals.size()));

  // Put the ship straight into the second crystal: it is taken, the run goes on.
  platform::LogCapture log;
  game::Crystal& crystal = *crystals[1];
  auto* carrier = w.game->Find("ShipCarrier");
  ASSERT_TRUE(carrier);
  carrier->transform().SetPosition(crystal.transform().Position() - platform::Vec3(0, 0.25f, 0));
  w.game->Step(3);
  EXPECT_TRUE(crystal.Collected());
  EXPECT_EQ(log.Count("Crystal collected: " + crystal.object().name), 1);
  EXPECT_EQ(Chimes(sound), 1);
  EXPECT_EQ(crystal.transform().Find("Gem")->LocalScale(), platform::Vec3(0)) << "hidden";
  EXPECT_TRUE(crystal.object().GetComponentInChildren<platform::ParticleSystem>()->IsPlaying());
  EXPECT_EQ(TextAt(*w.game, "Canvas/Crystals/Count"), "1/" + std::to_string(crystals.size()));
  // Staying inside, or leaving and coming back, takes nothing more; a crystal never ends a run.
  w.game->Step(5);
  carrier->transform().SetPosition(crystal.transform().Position() - platform::Vec3(0, 3, 0));
  w.game->Step(2);
  carrier->transform().SetPosition(crystal.transform().Position() - platform::Vec3(0, 0.25f, 0));
  w.game->Step(3);
  EXPECT_EQ(log.Count("Crystal collected"), 1);
  EXPECT_EQ(Chimes(sound), 1);
  EXPECT_EQ(log.Count("Level Failed!"), 0);
}

TEST(Crystals, TheRunKeepsItsCrystalsAndItsMedalAndTheGridAndCarouselShowThem) {
  TempDir dir;
  {
    RecordsWorld w(dir.path);
    w.UseAutopilot();
    w.Play(0, 0, 3);
    w.FlyToTheEnd();
    ASSERT_TRUE(w.Run().Run().cleared);
    const game::RunRecord& run = w.Run().Run();
    EXPECT_GT(run.crystalTotal, 0);
    EXPECT_EQ(run.crystals, run.crystalTotal) << "the autopilot takes every one";
    EXPECT_EQ(w.Run().EarnedMedal(), game::Medal::Gold);
    EXPECT_EQ(TextAt(*w.game, "Canvas/LevelClearedPanel/Card/Crystals"),
              "Crystals " + std::to_string(run.crystals) + " of " + std::to_string(run.crystalTotal));
    EXPECT_EQ(TextAt(*w.game, "Canvas/LevelClearedPanel/Card/Medal"), "Gold medal");
  }
  const auto best = game::RecordsStore(dir.path + "/records").Best(0, 0);
  ASSERT_TRUE(best);

  testsupport::GameWorld menus(dir.path);
  platform::DeviceInfo::SetDataDir(dir.path);
  menus.AddPlayServices();
  menus->scenes().LoadNow("LevelSelection");
  menus->Step(2);
  auto* grid = menus->FindFirstActive<game::GridMedals>();
  ASSERT_TRUE(grid);
  grid->ShowGalaxy(0);
  ASSERT_EQ(grid->crystalTexts.size(), 10u);
  EXPECT_EQ(grid->crystalTexts[0]->text,
            std::to_string(best->best.crystals) + "/" + std::to_string(best->best.crystalTotal));
  EXPECT_EQ(grid->crystalTexts[1]->text, "0/" + std::to_string(grid->crystalTotals.at(1)));
  int galaxyTotal = 0;
  for (int l = 0; l < 10; ++l) galaxyTotal += grid->crystalTotals.at(static_cast<size_t>(l));
  auto* galaxy = menus->FindFirstActive<game::GalaxyCrystals>();
  ASSERT_TRUE(galaxy && galaxy->totalText);
  EXPECT_EQ(galaxy->totalText->text,
            "Crystals " + std::to_string(best->best.crystals) + "/" + std::to_string(galaxyTotal));
  // Another galaxy in the carousel: its own sum.
  galaxy->carousel->currentGalaxyIndex = 1;
  menus->Step(1);
  EXPECT_EQ(galaxy->totalText->text, "Crystals 0/" + std::to_string(grid->CrystalsOf(1).total));
  platform::DeviceInfo::SetDataDir("");
}

}  // namespace
