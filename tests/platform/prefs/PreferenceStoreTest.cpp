// The preference store's values, what reaches the file and when, and what survives a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestFiles.h"

namespace platform {
namespace {

using prefstest::ScratchFolder;
using Entries = std::vector<std::pair<std::string, std::string>>;

// These tests drive a PreferenceStore on a database file that sits in a scratch folder of its own.
// The first group checks values held in memory and when a change counts as pending. The file group
// usually writes in an inner scope, so that the destructor closes the store, and then opens the
// same path again to see what arrived. The durability group does its writing in a forked child
// that kills itself, and the parent reads what is left. A LogCapture placed around a step shows
// whether the store warned or stayed silent during it.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
  // Initialised from `folder`, so it has to stay declared after it; members are built in
  // declaration order.
  std::string path = folder.File("prefs.db");
};

// ---- Values in memory ----

using PreferenceStoreValues = PreferenceStoreTest;

// A read never converts between types: the stored int 3 read as a float gives the default -1.0,
// not 3.0. Neither a missing key nor a mismatch may write a log line, which the empty capture at
// the end proves.
TEST_F(PreferenceStoreValues, ReadsOfMissingKeysOrOtherTypesGiveTheDefaultSilently) {
  LogCapture capture;
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing", "none"), "none");
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetString("missing"), "");

  store.SetInt("lives", 3);
  store.SetFloat("volume", 0.75f);
  store.SetString("name", "Ada");
  EXPECT_EQ(store.GetInt("lives", -1), 3);
  EXPECT_EQ(store.GetFloat("volume", -1.0f), 0.75f);
  EXPECT_EQ(store.GetString("name", "?"), "Ada");
  EXPECT_EQ(store.GetFloat("lives", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("lives", "?"), "?");
  EXPECT_EQ(store.GetInt("volume", -1), -1);
  EXPECT_EQ(store.GetInt("name", -1), -1);
  EXPECT_TRUE(capture.Lines().empty());
}

// A key holds one value of one type. After the string replaces the int, GetInt falls back to its
// default, and Entries shows a single "slot" row rather than one row per type.
TEST_F(PreferenceStoreValues, SettingAnotherTypeReplacesTheValue) {
  PreferenceStore store(path);
  store.SetInt("slot", 5);
  store.SetString("slot", "five");
  EXPECT_EQ(store.GetInt("slot", -1), -1);
  EXPECT_EQ(store.GetString("slot"), "five");
  store.SetFloat("slot", 5.5f);
  EXPECT_EQ(store.GetString("slot", "gone"), "gone");
  EXPECT_EQ(store.Entries(), (Entries{{"slot", "5.5"}}));
}

// Keys come back in byte order, so "Z" (0x5A) stands before "a" (0x61). Floats are written with
// just enough digits to read back as the same float: 0.1f gives "0.1" rather than a long
// expansion, while a third needs "0.33333334".
TEST_F(PreferenceStoreValues, EntriesAreSortedAndWrittenAsText) {
  PreferenceStore store(path);
  store.SetFloat("f1", 1.5f);
  store.SetFloat("f2", 1.0f);
  store.SetFloat("f3", 0.1f);
  store.SetFloat("f4", -2.25f);
  store.SetFloat("f5", 1e-7f);
  store.SetFloat("f6", std::numeric_limits<float>::max());
  store.SetFloat("f7", 1.0f / 3.0f);
  store.SetInt("i1", INT_MIN);
  store.SetInt("i2", INT_MAX);
  store.SetInt("Z", -7);
  store.SetString("s", "as it is; 'quoted'");
  store.SetString("a", "");
  EXPECT_EQ(store.Entries(), (Entries{{"Z", "-7"},
                                      {"a", ""},
                                      {"f1", "1.5"},
                                      {"f2", "1"},
                                      {"f3", "0.1"},
                                      {"f4", "-2.25"},
                                      {"f5", "1e-07"},
                                      {"f6", "3.4028235e+38"},
                                      {"f7", "0.33333334"},
                                      {"i1", "-2147483648"},
                                      {"i2", "2147483647"},
                                      {"s", "as it is; 'quoted'"}}));
}

// Pending means that memory differs from what was last written, not that a setter was called.
// Deleting what does not exist or setting an equal value leaves the store with nothing to write.
TEST_F(PreferenceStoreValues, OnlyRealChangesArePending) {
  PreferenceStore store(path);
  EXPECT_FALSE(store.HasPendingWrites());
  store.Delete("missing");
  store.DeleteAll();
  EXPECT_FALSE(store.HasPendingWrites()) << "nothing existed to delete";

  store.SetInt("a", 1);
  store.SetFloat("zero", 0.0f);
  EXPECT_TRUE(store.HasPendingWrites());
  store.Save();
  EXPECT_FALSE(store.HasPendingWrites());

  store.SetInt("a", 1);
  store.SetFloat("zero", 0.0f);
  EXPECT_FALSE(store.HasPendingWrites()) << "same values again";
  // -0.0f == 0.0f is true in C++, so a plain comparison in the store would drop this change; the
  // sign has to count too.
  store.SetFloat("zero", -0.0f);
  EXPECT_TRUE(store.HasPendingWrites()) << "-0 is not the same float as 0";
  store.Commit();
  EXPECT_FALSE(store.HasPendingWrites());

  store.Delete("a");
  EXPECT_FALSE(store.Has("a"));
  EXPECT_TRUE(store.HasPendingWrites());
  store.Save();
  // Save has just written the removal of "a", but "zero" is still stored, so DeleteAll has
  // something to remove and becomes pending.
  store.DeleteAll();
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_TRUE(store.Entries().empty());
}

// ---- What reaches the file ----

using PreferenceStoreFile = PreferenceStoreTest;

// Runs the extremes of each type through the file: both int limits, the smallest denormal,
// infinity, NaN, negative zero, empty text and a 100000 character string.
TEST_F(PreferenceStoreFile, SavedValuesSurviveCloseAndReopen) {
  const std::string longText(100000, 'x');
  {
    PreferenceStore store(path);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetFloat("third", 1.0f / 3.0f);
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("negzero", -0.0f);
    store.SetString("empty", "");
    store.SetString("digits", "0012");
    store.SetString("long", longText);
    store.Save();
  }
  // Starts after the first store has closed, so the final check covers only the reopening and the
  // reads.
  LogCapture capture;
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this value.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  // An EXPECT_EQ with -0.0f would also accept 0.0f, so the sign bit is tested. The default 1.0f
  // has a clear sign bit, which makes a lost entry fail as well.
  EXPECT_TRUE(std::signbit(store.GetFloat("negzero", 1.0f)));
  EXPECT_TRUE(store.Has("empty"));
  EXPECT_EQ(store.GetString("empty", "?"), "");
  EXPECT_EQ(store.GetString("digits"), "0012") << "text that looks like a number stays text";
  EXPECT_EQ(store.GetInt("digits", -1), -1);
  EXPECT_EQ(store.GetString("long"), longText);
  EXPECT_EQ(store.Entries().size(), 10u);
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_TRUE(capture.Lines().empty());
}

// After the last Save there is one overwrite, one new key and one delete, so each kind of change
// has to be carried to the file by the destructor alone.
TEST_F(PreferenceStoreFile, TheDestructorCommitsWhatWasNotSaved) {
  {
    PreferenceStore store(path);
    store.SetInt("kept", 1);
    store.SetInt("dropped", 2);
    store.Save();
    store.SetInt("kept", 10);
    store.SetString("added", "late");
    store.Delete("dropped");
  }
  PreferenceStore store(path);
  EXPECT_EQ(store.Entries(), (Entries{{"added", "late"}, {"kept", "10"}}));
}

// The store is a service of the World here, and pausing the application is what triggers the
// commit; no Save or Commit is called. Both rounds use the same file, so the second store opens
// what the first one left.
TEST_F(PreferenceStoreFile, AnInterruptionCommitsAtOnce) {
  for (World::PauseReason reason : {World::PauseReason::Background, World::PauseReason::FocusLost}) {
    World world;
    auto* store = world.AddService(std::make_unique<PreferenceStore>(path));
    store->SetInt("tilt", static_cast<int>(reason));
    world.SetApplicationPaused(true, reason);
    EXPECT_FALSE(store->HasPendingWrites());
    // A second store reads the file while the first is still open, so it can see only what was
    // really committed, not the first one's memory.
    EXPECT_EQ(PreferenceStore(path, PreferenceAccess::ReadOnly).GetInt("tilt"), static_cast<int>(reason));
    world.SetApplicationPaused(false, reason);
  }
}

// Covers deleting a single row that was already saved, then DeleteAll followed by new values
// before one Save. The old "a" has to go while "c", set again after the clearing, must stay with
// its new value 30.
TEST_F(PreferenceStoreFile, DeletesReachTheFile) {
  {
    PreferenceStore store(path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    store.Save();
    store.Delete("b");
    store.Commit();
  }
  {
    PreferenceStore store(path);
    EXPECT_EQ(store.Entries(), (Entries{{"a", "1"}, {"c", "3"}}));
    store.DeleteAll();
    store.SetInt("c", 30);
    store.SetString("d", "new");
    store.Save();
  }
  PreferenceStore store(path);
  EXPECT_EQ(store.Entries(), (Entries{{"c", "30"}, {"d", "new"}}));
}

// Keys and values holding quotes, statement ends, parameter markers and wildcards must come back
// byte for byte. The two strings with a nul inside are built with an explicit length, since a
// plain literal would stop at the nul and leave just "nul" and "a".
TEST_F(PreferenceStoreFile, KeysAndValuesAreDataNeverSql) {
  const Entries awkward = {
      {"", "empty key"},
      {"it's", "a 'quoted' value"},
      {"a\"b\"", "\"double\""},
      {"x'); DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
      {"k; PRAGMA user_version = 9;", ";;;"},
      {"?1 ?2 :name @x $y", "?"},
      {"100% _wild_ \\back\\", "%_"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"Ключ", "значение"},
      {"日本語 🎮", "🎮🎮"},
      {"line\nbreak\ttab", "\r\n"},
  };
  {
    PreferenceStore store(path);
    for (const auto& [key, value] : awkward) store.SetString(key, value);
    store.Save();
  }
  LogCapture capture;
  PreferenceStore store(path);
  Entries sorted = awkward;
  // Entries returns rows sorted by key, so the expected list is put in std::string order, which
  // compares bytes; the keys are all different, so values never decide the order.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(store.Entries(), sorted);
  EXPECT_TRUE(capture.Lines().empty()) << "the file's table and header are untouched";
}

// None of the folders a, b and c exists beforehand. The inner scope has no Save, so the value also
// relies on the commit in the destructor.
TEST_F(PreferenceStoreFile, CreatesMissingFolders) {
  std::string nested = folder.File("a/b/c/prefs.db");
  {
    PreferenceStore store(nested);
    EXPECT_EQ(store.Path(), nested);
    store.SetInt("level", 4);
  }
  EXPECT_TRUE(prefstest::fs::is_regular_file(nested));
  PreferenceStore store(nested);
  EXPECT_EQ(store.GetInt("level"), 4);
}

// A file of zero bytes must be accepted quietly: no log line, and no file with ".damaged" in its
// name may turn up in the folder.
TEST_F(PreferenceStoreFile, AnEmptyFileIsAFreshStore) {
  prefstest::WriteBytes(path, "");
  LogCapture capture;
  {
    PreferenceStore store(path);
    store.SetInt("a", 1);
  }
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(folder.Names(".damaged"), std::vector<std::string>{});
}

// A new store's file is made without waiting for the disk at each step, then folded at once: the
// file alone, without the log beside it, already holds the store's table (so a commit written to
// the log later never depends on a file header that was not yet on the disk).
TEST_F(PreferenceStoreFile, ANewFileHoldsItsTableBeforeAnyCommit) {
  PreferenceStore store(path);
  const std::string copy = folder.File("copy.db");
  // Copies only the main file while the store is still open. Whatever sits only in the log beside
  // it is missing from the copy.
  prefstest::WriteBytes(copy, prefstest::ReadBytes(path));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  // SQLite looks up table names while preparing a statement, so this already fails if the copy has
  // no prefs table.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &query, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  EXPECT_EQ(sqlite3_step(query), SQLITE_ROW);
  sqlite3_finalize(query);
  sqlite3_close(db);
  store.SetInt("a", 1);
  store.Commit();
  EXPECT_EQ(PreferenceStore(folder.File("prefs.db")).GetInt("a"), 1);
}

// Saves one value, blocks the next write from a second connection, and then lifts the block. A
// failed attempt must log one warning that names the file and keep the change in memory for a
// later attempt.
TEST_F(PreferenceStoreFile, AFailedSaveSaysSoAndKeepsTheWritesPending) {
  LogCapture capture;
  PreferenceStore store(path);
  store.SetInt("score", 1);
  store.Save();

  // Another program holds the write lock for the whole attempt.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Holds the write lock until the ROLLBACK below, so both the Save and the Commit in between
  // fail.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("score", 2);
  store.Save();
  EXPECT_EQ(capture.Count(LogLevel::Warning, "could not save"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning, path), 1);
  EXPECT_TRUE(store.HasPendingWrites());
  store.Commit();
  EXPECT_EQ(capture.Count(LogLevel::Warning, "could not save"), 2) << "one warning per failure";

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No setter is called again: the 2 that was left pending is what gets written now, and the
  // reopened store confirms it.
  store.Save();
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 2);
  PreferenceStore reopened(path);
  EXPECT_EQ(reopened.GetInt("score"), 2);
}

// ---- Durability against a kill ----

struct KillCase {
  // Becomes the last part of the test's name through the generator at the end, so it must be
  // unique and made of letters, digits or underscores.
  const char* name;
  void (PreferenceStore::*commit)();
};

class PreferenceStoreDurability : public PreferenceStoreTest, public ::testing::WithParamInterface<KillCase> {};

// The child commits twice through the method under test, sets one more value and kills itself. The
// parent then opens the file and must find everything up to the second commit and nothing after
// it.
TEST_P(PreferenceStoreDurability, NothingCommittedIsLostWhenTheProcessIsKilled) {
  auto commit = GetParam().commit;
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    try {
      PreferenceStore store(path);
      // Writes n0 to n49. The child deletes n0 before the second commit, which is why the parent's
      // loop starts at 1.
      for (int i = 0; i < 50; ++i) store.SetInt("n" + std::to_string(i), i);
      store.SetString("name", "first");
      (store.*commit)();
      store.SetString("name", "second");
      store.SetFloat("speed", 2.5f);
      store.Delete("n0");
      (store.*commit)();
      store.SetInt("unsaved", 1);
      // SIGKILL cannot be caught, so neither the store's destructor nor any exit handler runs, and
      // "unsaved" never gets the destructor's commit.
      raise(SIGKILL);
    } catch (...) {}
    // Reached only if the store threw. _exit keeps the child from returning into the test runner
    // and from running the parent's cleanup a second time; the parent then sees a normal exit
    // instead of a signal and fails.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  LogCapture capture;
  PreferenceStore store(path);
  EXPECT_FALSE(store.Has("n0"));
  for (int i = 1; i < 50; ++i) EXPECT_EQ(store.GetInt("n" + std::to_string(i), -1), i) << i;
  EXPECT_EQ(store.GetString("name"), "second");
  EXPECT_EQ(store.GetFloat("speed"), 2.5f);
  EXPECT_FALSE(store.Has("unsaved")) << "the kill came before any destructor ran";
  EXPECT_TRUE(capture.Lines().empty());
}

// Save and Commit have to give the same guarantee against a kill, so the whole test runs once with
// each.
INSTANTIATE_TEST_SUITE_P(Commits, PreferenceStoreDurability,
                         ::testing::Values(KillCase{"Save", &PreferenceStore::Save},
                                           KillCase{"Commit", &PreferenceStore::Commit}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
