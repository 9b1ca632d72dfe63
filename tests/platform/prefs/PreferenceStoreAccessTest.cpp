// The store shared with other processes and in places it may not write: several first starts at
// once on one fresh file, a file that can be read but not written, and a look that changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestFiles.h"

namespace platform {
namespace {

using prefstest::ReadBytes;
using prefstest::ScratchFolder;
using prefstest::WriteBytes;

// Opens preference stores from several processes at once, and in places where writing is refused
// or not wanted, then judges them by the file's bytes, the folder's listing and the captured log.
// Work that must not affect the test process runs in a forked child, which reports through its
// exit status. The parent waits for its children before it looks at the file.
class PreferenceStoreAccess : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::string path = folder.File("prefs.db");
};

// Runs `body` in a child process; its exit status is 0 when the body returned true.
int InChild(const std::function<bool()>& body) {
  // The child works on a copy of the test's memory, so what `body` changes there is not seen here.
  // An exception counts as false, and a child ended by a signal gives -1, so neither passes for
  // success.
  pid_t child = fork();
  if (child == 0) {
    bool ok = false;
    try {
      ok = body();
    } catch (...) {}
    // _exit runs no destructors or exit handlers, so the child does not tear down its copy of the
    // fixture.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PreferenceStoreAccess, ManyFirstStartsAtOnceOnAFreshFileKeepEveryWrite) {
  constexpr int kCopies = 8;
  for (int round = 0; round < 4; ++round) {
    std::string file = folder.File("round" + std::to_string(round) + ".db");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
      pid_t child = fork();
      if (child == 0) {
        // The read ends once no process holds the write end, so a copy that kept its own would
        // wait for ever.
        close(go[1]);
        char c;
        (void)!read(go[0], &c, 1);  // every copy starts the moment the pipe closes
        log::SetStderr(false);
        LogCapture capture;
        PreferenceStore store(file);
        store.SetInt("copy" + std::to_string(i), i);
        store.Save();
        // _exit also skips the store's destructor: the value has to reach the file through Save
        // alone.
        _exit(capture.Lines().empty() && !store.HasPendingWrites() ? 0 : 1);
      }
      children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": a copy failed or warned";
    }
    PreferenceStore store(file);
    // The default -1 is none of the stored numbers 0 to 7, so a lost write shows, even that of
    // copy 0.
    for (int i = 0; i < kCopies; ++i) EXPECT_EQ(store.GetInt("copy" + std::to_string(i), -1), i) << "round " << round;
  }
}

TEST_F(PreferenceStoreAccess, AStoreThatCannotBeWrittenIsStillRead) {
  {
    PreferenceStore store(path);
    store.SetInt("lives", 3);
    store.SetString("name", "Ada");
  }
  std::string before = ReadBytes(path);
  // Without write permission on the folder, no file can be created or renamed beside the store
  // either.
  chmod(folder.Path().c_str(), 0555);
  chmod(path.c_str(), 0444);
  // Giving up root cannot be undone within a process, hence the child.
  int status = InChild([&] {
    // Root may write anywhere: the child gives that up first.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
    log::SetStderr(false);
    LogCapture capture;
    PreferenceStore store(path);
    bool read = store.GetInt("lives") == 3 && store.GetString("name") == "Ada";
    bool warnedOnce = capture.Count(LogLevel::Warning, "") == 1 && capture.Count("cannot write") == 1;
    store.SetInt("lives", 2);
    store.Save();
    bool kept = store.GetInt("lives") == 2 && store.HasPendingWrites() && capture.Count("could not save") == 1;
    return read && warnedOnce && kept;
  });
  chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ(status, 0) << "values not read, or warnings not as expected";
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(folder.Names(".damaged"), std::vector<std::string>{});
}

TEST_F(PreferenceStoreAccess, ALookOnlyChangesNothingEvenInADamagedOrMissingFile) {
  {
    LogCapture capture;
    PreferenceStore store(path, PreferenceAccess::ReadOnly);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(capture.Lines().empty());
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{}) << "a look creates no file";
  {
    PreferenceStore store(path);
    store.SetInt("lives", 3);
  }
  {
    PreferenceStore look(path, PreferenceAccess::ReadOnly);
    EXPECT_EQ(look.GetInt("lives"), 3);
  }
  // These are the first 15 characters of SQLite's 16-byte signature, with \x01 where its closing
  // zero byte belongs; 215 bytes in all.
  WriteBytes(path, "SQLite format 3" + std::string(200, '\x01'));
  LogCapture capture;
  {
    PreferenceStore look(path, PreferenceAccess::ReadOnly);
    // The destructor runs at the end of this block, so the byte comparison below also covers a
    // commit at closing.
    look.SetInt("lives", 4);
  }
  EXPECT_EQ(capture.Count("is damaged"), 1);
  EXPECT_EQ(capture.Count("left it as it is"), 1);
  EXPECT_EQ(ReadBytes(path), "SQLite format 3" + std::string(200, '\x01'));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.db"});
}

}  // namespace
}  // namespace platform
