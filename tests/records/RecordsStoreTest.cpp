// The records kept beside the preference store: medals from times at their borders, the best
// run kept and read back after a restart and after the process was killed, and a damaged
// file set aside with a warning while play goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "RecordsWorld.h"
#include "platform/core/Log.h"
#include "records/RecordsStore.h"
#include "support/GameBinary.h"

using game::Medal;
using game::RecordsStore;
using game::RunRecord;
using testsupport::TempDir;

namespace {

// Builds a cleared run whose parts agree: 100 frames in both the record and its inputs, and one
// frameDelta for all of them. Crystal counts stay at the record's defaults, so two runs from here
// on the same level differ by time alone.
RunRecord Cleared(int galaxy, int level, float time) {
  RunRecord r;
  r.galaxy = galaxy;
  r.level = level;
  r.cleared = true;
  r.frames = 100;
  r.time = time;
  r.inputs = {{"frames", 100}, {"frameDelta", 0.02}, {"events", nlohmann::json::array()}};
  r.path = {{0, 0, 0}, {0, 0, 1}};
  return r;
}

TEST(Medals, AClearIsBronzeHalfTheCrystalsSilverAllOfThemGold) {
  // Silver begins at exactly half, without rounding down: 2 of 4 earns it, while 2 of 5 stays
  // bronze and 3 of 5 is silver. A level without crystals gives gold for any clear, and a failed
  // run earns nothing even with all 5.
  const struct {
    bool cleared;
    int crystals, total;
    Medal medal;
  } cases[] = {{false, 5, 5, Medal::None},  {true, 0, 5, Medal::Bronze}, {true, 2, 5, Medal::Bronze},
               {true, 3, 5, Medal::Silver}, {true, 2, 4, Medal::Silver}, {true, 4, 5, Medal::Silver},
               {true, 5, 5, Medal::Gold},   {true, 0, 0, Medal::Gold}};
  for (const auto& c : cases)
    EXPECT_EQ(game::MedalFor(c.cleared, c.crystals, c.total), c.medal) << c.crystals << " of " << c.total;
  // Each name must lead back to its own medal, or a medal written by name would read back as
  // another.
  for (Medal m : {Medal::None, Medal::Bronze, Medal::Silver, Medal::Gold})
    EXPECT_EQ(game::MedalNamed(game::MedalName(m)), m);
}

TEST(Records, ARunIsWrittenAsTheLibraryWritesItsDocument) {
  // The large parts are written straight out: the text must be the library's own for the same
  // document, so files written before and after read and compare the same.
  for (const bool asText : {false, true}) {
    RunRecord r = Cleared(1, 2, 12.345f);
    r.sensitivity = 0.7f;
    // These values strain the number format: tiny ones, a negative zero and a large one with a
    // fraction.
    r.path = {{0.1234f, -0.0004f, 1e-7f}, {-1.5f, 2.0005f, 123456.789f}, {0, -0.0f, 3}};
    if (asText) {
      // The keys stand in alphabetical order without spaces because that is how the library dumps
      // an object; any other layout would fail the text comparison below.
      r.inputsText = R"({"events":[{"frame":3,"key":"Space","type":"keyDown"}],"frameDelta":0.02,"frames":100})";
      // With the parsed inputs emptied, the event counted below can come only from inputsText.
      r.inputs = nlohmann::json::object();
    }
    // The quotes inside the medal must be escaped, or the text would not parse on the next line.
    const std::string text = r.Text({{"medal", "Gold \"best\""}});
    const nlohmann::json doc = nlohmann::json::parse(text);
    EXPECT_EQ(text, doc.dump()) << asText;
    EXPECT_EQ(doc["medal"], "Gold \"best\"");
    // The nearest float is 123456.7890625, so reading exactly 123456.789 shows that path numbers
    // are rounded to thousandths, not widened digit for digit.
    EXPECT_EQ(doc["path"][1][2].get<double>(), 123456.789);
    EXPECT_EQ(doc["inputs"]["frames"], 100);
    EXPECT_EQ(doc["inputs"]["events"].size(), asText ? 1u : 0u);
  }
}

TEST(Records, KeepOnlyTheBestClearedRunAndReadItBackAfterARestart) {
  TempDir dir;
  const std::string folder = dir.path + "/records";
  {
    // The inner scope destroys this store before the next one opens the folder, so what is read
    // back can come only from disk.
    RecordsStore store(folder);
    EXPECT_FALSE(store.Best(0, 3));
    RunRecord failed = Cleared(0, 3, 5);
    failed.cleared = false;
    EXPECT_FALSE(store.Offer(failed, Medal::None)) << "a failed run is never a best";
    EXPECT_TRUE(store.Offer(Cleared(0, 3, 20), Medal::Silver)) << "the first clear";
    EXPECT_FALSE(store.Offer(Cleared(0, 3, 20), Medal::Silver)) << "as fast is not better";
    EXPECT_FALSE(store.Offer(Cleared(0, 3, 21), Medal::Bronze));
    EXPECT_TRUE(store.Offer(Cleared(0, 3, 18.5f), Medal::Gold));
    EXPECT_TRUE(store.Offer(Cleared(1, 3, 30), Medal::None)) << "each level keeps its own";
  }
  RecordsStore again(folder);
  auto best = again.Best(0, 3);
  ASSERT_TRUE(best);
  // Exact equality is fair here, since 18.5 has an exact binary form and loses nothing on its way
  // through the file.
  EXPECT_EQ(best->best.time, 18.5f);
  EXPECT_EQ(best->medal, Medal::Gold);
  EXPECT_EQ(best->best.path.size(), 2u);
  EXPECT_EQ(again.Best(1, 3)->best.time, 30);
  EXPECT_FALSE(again.Best(2, 3));
  EXPECT_FALSE(RecordsStore("").Offer(Cleared(0, 0, 1), Medal::Gold)) << "no data folder, nothing kept";
}

TEST(Records, MoreCrystalsBeatAFasterRunAndTimeBreaksATie) {
  TempDir dir;
  RecordsStore store(dir.path + "/records");
  // The total is fixed at 4, so the offers below differ only in time and crystals.
  auto run = [](float time, int crystals) {
    RunRecord r = Cleared(0, 2, time);
    r.crystals = crystals;
    r.crystalTotal = 4;
    return r;
  };
  EXPECT_TRUE(store.Offer(run(20, 1), Medal::Bronze));
  EXPECT_FALSE(store.Offer(run(15, 0), Medal::Bronze)) << "faster, with fewer crystals";
  EXPECT_TRUE(store.Offer(run(25, 3), Medal::Silver)) << "slower, with more crystals";
  EXPECT_FALSE(store.Offer(run(25, 3), Medal::Silver)) << "the same crystals, no faster";
  EXPECT_TRUE(store.Offer(run(24, 3), Medal::Silver));
  // The kept run went from 20 s with 1 crystal to 25 s with 3, then to 24 s with 3; the offer at
  // 15 s with none never replaced it.
  auto best = store.Best(0, 2);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->best.crystals, 3);
  EXPECT_EQ(best->best.crystalTotal, 4);
  EXPECT_EQ(best->best.time, 24);
}

TEST(Records, AFileKeptBeforeCrystalsLoadsWithNoneAndImpossibleCountsAreDamage) {
  TempDir dir;
  std::filesystem::create_directories(dir.path + "/records");
  // The path must match the store's own naming, galaxy then level, or the store would find no file
  // and the damage checks would see no warning.
  const std::string file = dir.path + "/records/g0_l4.json";
  nlohmann::json old = Cleared(0, 4, 12).ToJson();
  old.erase("crystals");
  old.erase("crystalTotal");
  // The unnamed stream closes at the end of this statement, so the whole text is on disk before
  // the store reads it.
  std::ofstream(file) << old.dump();
  auto best = RecordsStore(dir.path + "/records").Best(0, 4);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->best.crystals, 0);
  EXPECT_EQ(best->best.crystalTotal, 0);
  // One pair has more crystals than the level holds, the other a count below zero.
  for (auto [crystals, total] : {std::pair{3, 2}, std::pair{-1, 2}}) {
    nlohmann::json bad = Cleared(0, 4, 12).ToJson();
    bad["crystals"] = crystals;
    bad["crystalTotal"] = total;
    std::ofstream(file) << bad.dump();
    // A fresh capture in each pass keeps the expected count at 1 instead of adding up over the
    // cases.
    platform::LogCapture log;
    EXPECT_FALSE(RecordsStore(dir.path + "/records").Best(0, 4)) << crystals << " of " << total;
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "set it aside"), 1);
  }
}

TEST(Records, ADamagedFileIsSetAsideWithAWarningAndPlayGoesOn) {
  TempDir dir;
  std::filesystem::create_directories(dir.path + "/records");
  const std::string file = dir.path + "/records/g0_l1.json";
  // A best of 0 or below would stand unbeaten for ever: no cleared run takes no time.
  const std::string noTime = Cleared(0, 1, 0).ToJson().dump(), timeBelowZero = Cleared(0, 1, -2).ToJson().dump();
  // The cases go from text that does not parse, through valid JSON with missing fields or the
  // wrong outer type, to complete records with an impossible time.
  for (const std::string& damage : {std::string("{\"galaxy\": 0, \"lev"), std::string("not json at all"),
                                    std::string("{\"galaxy\": 0}"), std::string("[]"), noTime, timeBelowZero}) {
    std::ofstream(file) << damage;
    platform::LogCapture log;
    EXPECT_FALSE(RecordsStore(dir.path + "/records").Best(0, 1)) << damage;
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "set it aside"), 1) << damage;
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // Six files were set aside under one name: the first took the plain suffix and the sixth ended
  // in -6, so none overwrote another.
  EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
  EXPECT_TRUE(std::filesystem::exists(file + ".damaged-6")) << "earlier damaged files are kept";

  // A seventh damaged file now lies where the world below looks for its best run on galaxy 0,
  // level 1, so the level has to start and finish despite it.
  std::ofstream(file) << "garbage";
  testsupport::RecordsWorld w(dir.path);
  w.UseAutopilot();
  w.Play(0, 1, 9);
  w.FlyToTheEnd();
  ASSERT_TRUE(w.Run().Run().cleared);
  // A new store reads the folder afresh, which shows that the run itself wrote its record.
  EXPECT_TRUE(RecordsStore(dir.path + "/records").Best(0, 1)) << "the next clear is kept again";
}

TEST(Records, SurviveAKilledProcess) {
  TempDir dir;
  testsupport::GameProcess game(
      "--headless --fixed-dt 0.02 --scene Gameplay2.0 --autopilot --seed 4"
      " --pref-int SelectedLevelIndex=0 --data-dir " +
          dir.path,
      dir.path + "/out.txt");
  // The kill follows as soon as this line is seen, so the record has to reach the disk without
  // help from an orderly shutdown.
  ASSERT_TRUE(game.WaitForOutput("Run ended: cleared", 60)) << game.Output();
  game.Signal(SIGKILL);
  // Waits for the process to be gone before its folder is read.
  game.Wait(10);
  // Only the level was given on the command line; the galaxy is not stored and reads as 0.
  auto best = RecordsStore(dir.path + "/records").Best(0, 0);
  ASSERT_TRUE(best);
  EXPECT_TRUE(best->best.cleared);
  EXPECT_GT(best->best.time, 0);
}

}  // namespace
