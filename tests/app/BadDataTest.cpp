// The real binary against broken data, stop signals, a store it cannot write and a second copy of
// itself: it says what is wrong and goes on (or stops cleanly), and nothing stored is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {
namespace fs = std::filesystem;
using testsupport::GameProcess;
using testsupport::GameRun;
using testsupport::Quorvel;

// Shared start of the command lines: each frame counts as 0.02 seconds whatever the machine's
// speed. The trailing space matters, because options are appended directly.
const std::string kRun = "--headless --fixed-dt 0.02 ";

// Replaces the file if it exists and makes its folders first. The stream is a temporary, so the
// text is flushed and the file closed before the function returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Repeats `open` and `close` equally often around `inner`: depth 2 with square brackets and an
// empty `inner` gives [[]].
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// ---- broken files among the game's own assets --------------------------------------------------

struct AssetCase {
  // Also becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // under assets/
  const char* message;
};

// GoogleTest finds this overload by itself and prints the short name instead of the file texts,
// which can run to over a million characters.
void PrintTo(const AssetCase& c, std::ostream* out) { *out << c.name; }

class BrokenAssets : public ::testing::TestWithParam<AssetCase> {};

TEST_P(BrokenAssets, StopTheStartWithAnErrorNamingTheFile) {
  testsupport::TempDir dir;
  std::string game = testsupport::CopyOfTheGame(dir.folder.Path());
  for (const auto& [file, text] : GetParam().files) Write(dir.folder.Path() / "assets" / file, text);
  GameRun r = Quorvel(kRun + "--frames 3 --data-dir " + dir.path + "/data", game);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
}

// Names one scene, Broken, for the cases that damage a scene, template or level; the two cases
// about the build list write their own.
const std::string kBuildList = R"({"scenes": ["Broken"]})";
// The first two cases close a loop of templates and expect the chain of files in the message. The
// level in the third is deferred, and its error is expected to name the scene, object and field
// that refer to it. The deep cases lie far beyond the limit of 200: each of the 50000 children
// adds an object and an array, about 100000 levels. The rest are valid JSON of the wrong type, or
// a build list cut short.
INSTANTIATE_TEST_SUITE_P(
    Game, BrokenAssets,
    ::testing::Values(
        AssetCase{"TemplateIncludingItself",
                  {{"scenes/build.json", kBuildList},
                   {"scenes/Broken.json", R"({"objects": [{"name": "A", "template": "templates/loop.json"}]})"},
                   {"templates/loop.json", R"({"name": "Loop", "children": [{"template": "templates/loop.json"}]})"}},
                  "templates include each other: scenes/Broken.json -> templates/loop.json -> templates/loop.json"},
        AssetCase{"LevelNamingItselfAsItsTemplate",
                  {{"scenes/build.json", kBuildList},
                   {"scenes/Broken.json", R"({"objects": [{"template": "levels/l0.json"}]})"},
                   {"levels/l0.json", R"({"name": "Level1", "template": "levels/l0.json"})"}},
                  "levels/l0.json -> levels/l0.json"},
        AssetCase{
            "LevelBrokenWhenFirstShown",
            {{"scenes/build.json", kBuildList},
             {"scenes/Broken.json",
              R"({"objects": [{"name": "Galaxies", "components": [{"type": "GalaxyManager",
                                      "galaxies": [{"galaxyName": "G", "levels": [{"ref": "L"}]}]}]},
                                    {"name": "L", "template": "levels/l0.json", "deferred": true, "active": false}]})"},
             {"levels/l0.json", R"({"name": "Level1", "children": [)"}},
            "The game cannot go on: scenes/Broken.json: object 'L': field 'template': levels/l0.json: not valid JSON"},
        AssetCase{"ChildrenNestedFiftyThousandDeep",
                  {{"scenes/build.json", kBuildList},
                   {"scenes/Broken.json",
                    R"({"objects": [)" + Nested(50000, R"({"name": "n", "children": [)", "", "]}") + "]}"}},
                  "scenes/Broken.json: values nest deeper than 200 levels"},
        AssetCase{"MeshDescriptionNestedDeep",
                  {{"scenes/build.json", kBuildList},
                   {"scenes/Broken.json", R"({"objects": [{"components": [{"type": "MeshRenderer", "mesh": )" +
                                              Nested(100000, "[", "", "]") + "}]}]}"}},
                  "scenes/Broken.json: values nest deeper than 200 levels"},
        AssetCase{"NameThatIsNotAString",
                  {{"scenes/build.json", kBuildList}, {"scenes/Broken.json", R"({"objects": [{"name": 7}]})"}},
                  "scenes/Broken.json: object 'Object': field 'name': expected a string"},
        AssetCase{"OverridesEntryOfTheWrongType",
                  {{"scenes/build.json", kBuildList},
                   {"scenes/Broken.json", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}],
                                              "overrides": {"Camera": 5}}]})"}},
                  "scenes/Broken.json: object 'Cam': field 'overrides.Camera': expected {\"field\": value}"},
        AssetCase{"TruncatedBuildList",
                  {{"scenes/build.json", R"({"scenes": ["Start", )"}},
                  "scenes/build.json: not valid JSON"},
        AssetCase{"BuildListWithANumberForAName",
                  {{"scenes/build.json", R"({"scenes": [3]})"}},
                  "scenes/build.json: every scene in the build list is named by a string"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the player's settings -----------------------------------------------------------------------

TEST(BadSettings, TheUsersOwnFileNestedDeepIsLeftOutWithAWarning) {
  testsupport::TempDir dir;
  // Gives an object whose value `a` holds 100000 more objects, one inside the other, in the
  // settings file that the command line below does not name.
  Write(fs::path(dir.path) / "settings.json", "{\"a\": " + Nested(100000, "{\"b\": ", "1", "}") + "}");
  GameRun r = Quorvel(kRun + "--frames 3 --scene Menu --data-dir " + dir.path);
  // A damaged personal file must not stop the game, so a normal exit is expected. The output is
  // cut to keep a failure readable.
  EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("your own settings are left out: " + dir.path + "/settings.json: values nest deeper"),
            std::string::npos)
      << r.output.substr(0, 2000);
}

TEST(BadSettings, AFileNamedOnTheCommandLineNestedDeepExitsWithStatusTwo) {
  testsupport::TempDir dir;
  Write(fs::path(dir.path) / "deep.json", Nested(100000, "[", "", "]"));
  GameRun r = Quorvel(kRun + "--frames 3 --settings " + dir.path + "/deep.json --data-dir " + dir.path);
  // A file asked for by name is not skipped as the personal one is: the run ends with 2, apart
  // from the 1 expected for broken assets.
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(dir.path + "/deep.json: values nest deeper than 200 levels"), std::string::npos) << r.output;
}

TEST(BadSettings, ValuesOfTheWrongKindOrSizeAreNamedAndReplacedByDefaults) {
  testsupport::TempDir dir;
  // 4294967297 is 2 to the power 32 plus 1: cut to 32 bits it would become 1 and pass as a valid
  // height, so the check has to see the full value. Width 0 lies just below the range.
  Write(fs::path(dir.path) / "odd.json",
        R"({"display": {"width": 0, "height": 4294967297, "fullscreen": "yes"}, "ads": {"fillRate": "full"}})");
  GameRun r = Quorvel(kRun + "--frames 3 --scene Menu --settings " + dir.path + "/odd.json --data-dir " + dir.path);
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* warning : {"'display.width' should be a whole number from 1 to 16384, not 0; using 540",
                              "'display.height' should be a whole number from 1 to 16384, not 4294967297; using 960",
                              "'display.fullscreen' should be true or false, not \"yes\"",
                              "'ads.fillRate' should be a finite number, not \"full\""}) {
    EXPECT_NE(r.output.find(warning), std::string::npos) << warning << "\n" << r.output;
  }
}

// ---- stopping --------------------------------------------------------------------------------------

TEST(StopSignal, EndsAHugeTimelineOfSimultaneousTouchesAndSaves) {
  testsupport::TempDir dir;
  std::string events;
  // Finger ids 1000 to 20999 all go down in frame 0 at the same spot, so one frame has 20000
  // events to work through.
  for (int i = 0; i < 20000; ++i) {
    events +=
        R"({"frame": 0, "type": "touchBegin", "finger": )" + std::to_string(1000 + i) + R"(, "fraction": [0.5, 0.5]},)";
  }
  // At 0.02 seconds a frame this lies two million game seconds ahead, so the timeline is far from
  // done when the signal arrives. It also ends the list without the comma that follows each touch.
  events += R"({"frame": 100000000, "type": "keyDown", "key": "Space"})";
  Write(fs::path(dir.path) / "touches.json", "{\"events\": [" + events + "]}");
  GameProcess game(
      kRun + "--scene Menu --input " + dir.path + "/touches.json --pref-int Marker=7 --data-dir " + dir.path + "/data",
      dir.path + "/out.txt");
  // Signalling before the scene is loaded would test the start instead of a running game.
  ASSERT_TRUE(game.WaitForOutput("Scene loaded: Menu", 60)) << game.Output();
  game.Signal(SIGTERM);
  GameRun r = game.Wait(60);
  EXPECT_EQ(r.status, 0) << "still running long after the stop request\n" << r.output.substr(0, 2000);
  // A second run reads the store back; the line end in the pattern keeps 70 or 71 from matching.
  EXPECT_NE(Quorvel("--print-prefs --data-dir " + dir.path + "/data").output.find("Marker = 7\n"), std::string::npos);
}

// ---- the preference store ------------------------------------------------------------------------

TEST(PrintPrefs, LeavesADamagedStoreExactlyAsItIs) {
  testsupport::TempDir dir;
  Write(fs::path(dir.path) / "prefs.db", "this is not a database");
  GameRun r = Quorvel("--print-prefs --data-dir " + dir.path);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("is damaged"), std::string::npos) << r.output;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path)) names.push_back(entry.path().filename().string());
  // Nothing may be added beside the store either, such as a backup or a new database.
  EXPECT_EQ(names, std::vector<std::string>{"prefs.db"});
  std::ifstream in(dir.path + "/prefs.db");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "this is not a database");
}

TEST(ReadOnlyStore, ShowsTheProgressItHolds) {
  testsupport::TempDir dir;
  std::string data = dir.path + "/data";
  ASSERT_EQ(Quorvel(kRun + "--frames 1 --scene Menu --pref-int Galaxy0_Level3_Unlocked=1 --data-dir " + data).status,
            0);
  // A folder and file the game may read but not write; as root, the game runs as nobody for that.
  chmod(dir.path.c_str(), 0755);
  chmod((data + "/prefs.db").c_str(), 0444);
  chmod(data.c_str(), 0555);
  // Root passes over permission bits, so the modes above would stop nothing without the change of
  // user.
  std::string asReader = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  GameRun print = Quorvel("--print-prefs --data-dir " + data, asReader + QUORVEL_BINARY);
  EXPECT_NE(print.output.find("Galaxy0_Level3_Unlocked = 1\n"), std::string::npos) << print.output;
  GameRun play =
      Quorvel(kRun + "--frames 3 --scene Menu --pref-int Other=1 --data-dir " + data, asReader + QUORVEL_BINARY);
  EXPECT_EQ(play.status, 0) << play.output;
  // The one value is the unlock stored by the first run; `Other` from this command line is not
  // counted.
  EXPECT_NE(play.output.find("read 1 value from it"), std::string::npos) << play.output;
  // Removing the store afterwards needs write permission on this folder, not on the file.
  chmod(data.c_str(), 0755);
}

TEST(TwoCopies, StartingTogetherOnAFreshFolderBothKeepTheirUnlocks) {
  // Whether the two copies collide depends on timing, so the race is run three times, each on a
  // new folder.
  for (int round = 0; round < 3; ++round) {
    testsupport::TempDir dir;
    std::string data = dir.path + "/data";
    // Clearing the level at index n is expected to unlock n + 1, so the two copies write different
    // keys: 0 gives Level1 and 1 gives Level2.
    auto clear = [&](int level) {
      return kRun + "--frames 3600 --scene Gameplay2.0 --autopilot --seed 1 --pref-int SelectedGalaxyIndex=0" +
             " --pref-int SelectedLevelIndex=" + std::to_string(level) + " --data-dir " + data;
    };
    GameProcess first(clear(0), dir.path + "/first.txt");
    // Started before the first is waited for, so that the two can overlap.
    GameProcess second(clear(1), dir.path + "/second.txt");
    GameRun a = first.Wait(120), b = second.Wait(120);
    ASSERT_EQ(a.status, 0) << a.output.substr(0, 2000);
    ASSERT_EQ(b.status, 0) << b.output.substr(0, 2000);
    // Makes sure that there was an unlock to store; otherwise a level not cleared would look like
    // a lost write.
    ASSERT_NE(a.output.find("Level Cleared!"), std::string::npos);
    ASSERT_NE(b.output.find("Level Cleared!"), std::string::npos);
    std::string prefs = Quorvel("--print-prefs --data-dir " + data).output;
    // Both keys must be there: a copy that wrote the whole store back from its own view would drop
    // the other's.
    EXPECT_NE(prefs.find("Galaxy0_Level1_Unlocked = 1\n"), std::string::npos) << "round " << round << "\n" << prefs;
    EXPECT_NE(prefs.find("Galaxy0_Level2_Unlocked = 1\n"), std::string::npos) << "round " << round << "\n" << prefs;
  }
}

}  // namespace
