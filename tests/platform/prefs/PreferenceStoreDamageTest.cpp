// The preference store facing a damaged file, or a file it cannot open at all.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestFiles.h"

namespace platform {
namespace {

using prefstest::ReadBytes;
using prefstest::ScratchFolder;
using prefstest::WriteBytes;

// Puts a broken, foreign or unopenable file where the preference store expects its own, and checks
// that the store still works and that the old content is kept. One parameterised test takes each
// kind of damage through the same path: damage the file, open it, find the copy set aside and the
// single warning, check the recovered rows, then write and reopen. Keys and values are both
// computed from a number, so a recovered row can be checked without a list of what was stored. The
// remaining tests cover companion files, repeated damage, and paths where no database can be
// opened.
constexpr int kStoredKeys = 400;

// Pads to four digits, so 7 gives "key-0007" and text order equals number order. `i` must stay
// within 0 to 9999: with five digits, 4 - digits.size() would wrap round to a huge unsigned count.
std::string Key(int i) {
  std::string digits = std::to_string(i);
  return "key-" + std::string(4 - digits.size(), '0') + digits;
}
// Long enough that the rows fill many pages.
std::string Value(int i) { return "value " + std::to_string(i) + std::string(60, '.'); }

// There is no Save here: the store's destructor commits the rows, so the file is complete once
// this returns.
void WriteHealthyStore(const std::string& path) {
  PreferenceStore store(path);
  for (int i = 0; i < kStoredKeys; ++i) store.SetString(Key(i), Value(i));
}

// The seed is fixed, so every run damages the files with the same bytes and a failure can be
// repeated.
std::string RandomBytes(size_t size) {
  std::mt19937 random(20240611);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// One row of the table below. `name` becomes the end of the test's name, `damage` has to leave a
// non-empty file at the path, and `recovered` is a minimum: further rows may come back if their
// content is right.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
  // Keys that must come back from the damaged file.
  std::vector<int> recovered;
};

// `folder` has to stay declared before `path`, whose initialiser uses it.
class InScratchFolder : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::string path = folder.File("prefs.db");
};

class PreferenceStoreDamage : public InScratchFolder, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PreferenceStoreDamage, KeepsTheFileAsideRecoversWhatItCanAndGoesOn) {
  GetParam().damage(path);
  // Read before the store opens, because opening moves this file aside.
  const std::string damagedBytes = ReadBytes(path);
  // ReadBytes gives an empty string for a missing file too, so this also catches a damage step
  // that wrote nothing.
  ASSERT_FALSE(damagedBytes.empty());

  LogCapture capture;
  size_t recovered = 0;
  {
    PreferenceStore store(path);
    // An ASSERT, since the next lines index the first entry.
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string& warning = capture.Lines()[0].text;
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);

    std::vector<std::string> aside = folder.Names(".damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(aside[0].rfind("prefs.db.damaged-", 0), 0u) << aside[0];
    std::string asidePath = folder.File(aside[0]);
    EXPECT_EQ(ReadBytes(asidePath), damagedBytes) << "the damaged copy is kept as it was";
    // The name of the copy begins with the original path, so the path alone would be found inside
    // it. The space after it makes sure that the original is named as well.
    EXPECT_NE(warning.find(path + " "), std::string::npos) << warning;
    EXPECT_NE(warning.find(asidePath), std::string::npos) << warning;

    for (int i : GetParam().recovered) EXPECT_EQ(store.GetString(Key(i)), Value(i)) << Key(i);
    // Whatever else came back must be what was stored, never garbage.
    for (const auto& [key, value] : store.Entries()) {
      // Skips "key-" and reads the number. Building the key again from it catches a misshapen one:
      // "key-12" gives 12, but Key(12) is "key-0012".
      int i = std::stoi(key.substr(4));
      EXPECT_EQ(key, Key(i));
      EXPECT_EQ(value, Value(i));
    }
    recovered = store.Entries().size();
    // "value" without an ending fits both one and several; a file that yields nothing must say
    // "recovered 0 value".
    EXPECT_NE(warning.find("recovered " + std::to_string(recovered) + " value"), std::string::npos) << warning;
    EXPECT_FALSE(store.HasPendingWrites()) << "recovered values are already in the fresh file";

    store.SetInt("after", 42);
    store.Save();
  }
  // Cleared so that the check at the end sees just the second opening, which must find a healthy
  // file.
  capture.Clear();
  PreferenceStore reopened(path);
  EXPECT_EQ(reopened.GetInt("after"), 42);
  // The recovered rows plus "after".
  EXPECT_EQ(reopened.Entries().size(), recovered + 1);
  // The streamed text is evaluated only when the check fails, so Lines()[0] is not reached on an
  // empty list.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;
}

// `to` is left out: Range(0, 20) gives 0 to 19.
std::vector<int> Range(int from, int to) {
  std::vector<int> keys;
  for (int i = from; i < to; ++i) keys.push_back(i);
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceStoreDamage,
    ::testing::Values(DamageCase{"RandomBytes", [](const std::string& p) { WriteBytes(p, RandomBytes(8192)); }, {}},
                      DamageCase{"TextFile", [](const std::string& p) { WriteBytes(p, "volume=0.5\nname=Ada\n"); }, {}},
                      DamageCase{"TruncatedHeader",
                                 [](const std::string& p) {
                                   WriteHealthyStore(p);
                                   // 40 bytes end inside SQLite's 100-byte file header, so no row
                                   // is left to recover.
                                   WriteBytes(p, ReadBytes(p).substr(0, 40));
                                 },
                                 {}},
                      DamageCase{"TruncatedToHalf",
                                 [](const std::string& p) {
                                   WriteHealthyStore(p);
                                   std::string bytes = ReadBytes(p);
                                   // The header and the first pages stay intact. Just the first 20
                                   // keys are demanded, as the exact row where the cut falls
                                   // depends on how the pages were filled.
                                   WriteBytes(p, bytes.substr(0, bytes.size() / 2));
                                 },
                                 Range(0, 20)},
                      DamageCase{"GarbledPageInTheMiddle",
                                 [](const std::string& p) {
                                   WriteHealthyStore(p);
                                   std::string bytes = ReadBytes(p);
                                   size_t page = 4096;
                                   // Whole-number division rounds down to a page boundary: 13
                                   // pages give 13 / 2 = 6, so the garbage starts at byte 24576.
                                   // It replaces exactly one page, and the file keeps its length.
                                   size_t middle = bytes.size() / page / 2 * page;
                                   bytes.replace(middle, page, RandomBytes(page));
                                   WriteBytes(p, bytes);
                                 },
                                 // Read from both ends: the first and the last rows come back.
                                 {0, 1, 2, kStoredKeys - 2, kStoredKeys - 1}},
                      DamageCase{"OtherProgramsDatabase",
                                 [](const std::string& p) {
                                   // SQLite can read this file without trouble, yet it holds no
                                   // preferences and has to be set aside like a broken one.
                                   prefstest::RunSql(p,
                                                     "CREATE TABLE scores (name TEXT, points INTEGER);"
                                                     "INSERT INTO scores VALUES ('ada', 10), ('bob', 7);");
                                 },
                                 {}},
                      DamageCase{"PreferenceTableOfAnotherLayout",
                                 [](const std::string& p) {
                                   // The table has the name `prefs` but other columns. Its row
                                   // must not be taken over: 'x' under key-0000 would differ from
                                   // Value(0) and fail the check of the entries.
                                   prefstest::RunSql(p,
                                                     "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"
                                                     "INSERT INTO prefs VALUES ('key-0000', 'x');"
                                                     "PRAGMA application_id = 1364218438;"
                                                     "PRAGMA user_version = 1;");
                                 },
                                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

using PreferenceStoreDamageFiles = InScratchFolder;

TEST_F(PreferenceStoreDamageFiles, CompanionFilesMoveWithTheDamagedFile) {
  const std::string wal = RandomBytes(3000);
  WriteBytes(path, "not a database at all, just some words");
  WriteBytes(path + "-wal", wal);
  WriteBytes(path + "-shm", RandomBytes(100));
  LogCapture capture;
  {
    PreferenceStore store(path);
    store.SetInt("a", 1);
    store.Save();
    EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 1);
    std::vector<std::string> aside = folder.Names(".damaged-");
    ASSERT_EQ(aside.size(), 3u);
    // Names come sorted: the bare name first, being a prefix of the others, then "-shm" before
    // "-wal".
    EXPECT_EQ(aside[1], aside[0] + "-shm");
    EXPECT_EQ(aside[2], aside[0] + "-wal");
    EXPECT_EQ(ReadBytes(folder.File(aside[2])), wal);
  }
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(PreferenceStoreDamageFiles, EachDamagedFileGetsItsOwnName) {
  LogCapture capture;
  for (const char* words : {"first bad file", "second bad file", "third bad file"}) {
    // Overwrites the fresh database that the previous round's store left at the path. The rounds
    // follow each other quickly, so a name already taken would cost an earlier copy.
    WriteBytes(path, words);
    PreferenceStore store(path);
  }
  EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 3);
  std::vector<std::string> kept;
  for (const std::string& name : folder.Names(".damaged-")) kept.push_back(ReadBytes(folder.File(name)));
  // Compared by content, so the test does not depend on how the names are ordered.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first bad file", "second bad file", "third bad file"}));
}

// ---- No usable file at all ----

using PreferenceStoreUnavailable = InScratchFolder;

TEST_F(PreferenceStoreUnavailable, WorksInMemoryAndWarnsAtEveryFailedSave) {
  // A plain file where the folder should be: not even root can create the database there.
  WriteBytes(folder.File("blocker"), "a file, not a folder");
  std::string blocked = folder.File("blocker/prefs.db");
  LogCapture capture;
  PreferenceStore store(blocked);
  ASSERT_EQ(capture.Count(LogLevel::Warning, ""), 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning, blocked), 1);

  store.Commit();
  EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 1) << "nothing pending, nothing to fail";
  store.SetInt("lives", 3);
  store.SetString("name", "Ada");
  EXPECT_EQ(store.GetInt("lives"), 3);
  EXPECT_EQ(store.GetString("name"), "Ada");
  store.Save();
  EXPECT_EQ(capture.Count(LogLevel::Warning, "could not save"), 1);
  EXPECT_TRUE(store.HasPendingWrites()) << "a failed save is not reported as done";
  // The write is still pending, so a second Save tries again and warns again.
  store.Save();
  EXPECT_EQ(capture.Count(LogLevel::Warning, "could not save"), 2);
  EXPECT_EQ(ReadBytes(folder.File("blocker")), "a file, not a folder");
}

TEST_F(PreferenceStoreUnavailable, AFolderInThePlaceOfTheFileIsLeftAlone) {
  prefstest::fs::create_directory(path);
  WriteBytes(path + "/inside", "keep me");
  LogCapture capture;
  {
    PreferenceStore store(path);
    EXPECT_EQ(capture.Count(LogLevel::Warning, path), 1);
    // The destructor also meets this pending write when the block ends, and it must leave the
    // folder and its content as they are.
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
  }
  EXPECT_EQ(ReadBytes(path + "/inside"), "keep me");
  EXPECT_EQ(folder.Names(".damaged"), std::vector<std::string>{});
}

}  // namespace
}  // namespace platform
