// Writes never go through something planted beside the file: a symlink at a name a write might
// use for its new text leaves the file it points to alone, and --record refuses a target that is
// there and is not a regular file (a folder, a FIFO, a device) instead of replacing it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/prefs/JsonRecordFile.h"
#include "records/RecordsWorld.h"
#include "records/RunReplay.h"
#include "state/GameOptions.h"

namespace {
namespace fs = std::filesystem;

// Gives an empty string when the file can't be opened, so a write that produced nothing fails the
// text check. It follows symlinks, hence the separate is_symlink check in the test.
std::string Read(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Writer {
  const char* name;
  const char* file;
  std::function<bool(const std::string& path)> write;
  // A fragment to search for, spaced as the writer spaces it: the run record has no space after
  // the colon, the options file has one.
  const char* written;  // what the file holds afterwards
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in failures
// instead of the parameter's raw bytes.
void PrintTo(const Writer& w, std::ostream* out) { *out << w.name; }

class PlantedName : public ::testing::TestWithParam<Writer> {};

TEST_P(PlantedName, IsNeverWrittenThrough) {
  testsupport::TempDir dir;
  const std::string file = dir.path + "/" + GetParam().file;
  const std::string victim = dir.path + "/victim.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // write under test starts.
  std::ofstream(victim) << "the player's own file";
  // Names beside the file that a write could pick for its new text.
  for (const char* suffix : {".writing", ".new"}) fs::create_symlink(victim, file + suffix);

  EXPECT_TRUE(GetParam().write(file));
  EXPECT_EQ(Read(victim), "the player's own file");
  EXPECT_NE(Read(file).find(GetParam().written), std::string::npos) << Read(file);
  EXPECT_FALSE(fs::is_symlink(file));
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    (void)entry;
    ++entries;
  }
  // For the options row: options.json, victim.txt, options.json.writing and options.json.new.
  // Links are listed as themselves, so a leftover temporary would make five and a removed link
  // three.
  EXPECT_EQ(entries, 4u) << "the file, the victim and the planted names: no new text left behind";
}

INSTANTIATE_TEST_SUITE_P(Writes, PlantedName,
                         ::testing::Values(Writer{"run record", "g0_l0.json",
                                                  [](const std::string& path) {
                                                    game::RunRecord run;
                                                    run.frames = 1;
                                                    return run.WriteFile(path);
                                                  },
                                                  "\"frames\":1"},
                                           Writer{"options", "options.json",
                                                  [](const std::string& path) {
                                                    return platform::JsonRecordFile(path).Set("music", false);
                                                  },
                                                  "\"music\": false"}));

struct RecordTarget {
  const char* name;
  // Must return void, because ASSERT_EQ in the FIFO row leaves the lambda with a bare return.
  std::function<void(const std::string& path)> make;
  bool refused;
};

void PrintTo(const RecordTarget& t, std::ostream* out) { *out << t.name; }

class RecordTargetTest : public ::testing::TestWithParam<RecordTarget> {};

TEST_P(RecordTargetTest, IsRefusedUnlessItIsARegularFileOrNothing) {
  testsupport::TempDir dir;
  const std::string target = dir.path + "/out.json";
  GetParam().make(target);
  // Links are not followed here, so the device row records a symlink, and a missing target gives
  // not_found instead of an exception.
  const fs::file_type before = fs::symlink_status(target).type();
  testsupport::RecordsWorld w(dir.path);
  game::GameOptions cmd;
  cmd.recordFile = target;
  if (GetParam().refused) {
    try {
      game::RunReplay::Install(*w.game, cmd);
      // Reached only if Install returns normally. The failure is recorded without a throw, so the
      // type check at the end still runs.
      ADD_FAILURE() << "taken as the place to write the run";
    } catch (const std::invalid_argument& e) {
      // The trailing space pins the end of the path, so a message naming a longer path such as
      // out.json.new would not match.
      EXPECT_NE(std::string(e.what()).find("--record: " + target + " "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
  } else {
    EXPECT_NO_THROW(game::RunReplay::Install(*w.game, cmd));
  }
  // In the row with nothing there, the type must still be not_found: Install alone may not create
  // the file.
  EXPECT_EQ(fs::symlink_status(target).type(), before) << "left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RecordTargetTest,
    ::testing::Values(
        RecordTarget{"nothing", [](const std::string&) {}, false},
        RecordTarget{"a regular file", [](const std::string& p) { std::ofstream(p) << "{}"; }, false},
        RecordTarget{"a folder", [](const std::string& p) { fs::create_directory(p); }, true},
        RecordTarget{"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
        RecordTarget{"a symlink to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, true}));

}  // namespace
