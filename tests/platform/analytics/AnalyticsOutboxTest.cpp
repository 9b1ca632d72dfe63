// AnalyticsOutbox on real SQLite files: the readable listing, and what happens to files that are
// damaged, of another shape, or in a place that cannot be written.
#include "platform/analytics/AnalyticsOutbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs the outbox against real database files, each test in a temporary folder of its own. Events
// are appended and marked as sent through an open outbox, then read back through the static
// readers, which need only the path. The later tests put broken, foreign or unreachable files in
// the way and check that events are still accepted, that damaged files are kept, and that reading
// alone changes nothing.
class AnalyticsOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, and the counter keeps apart the tests
    // within one process.
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() / ("quorvel-outbox-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    db = (dir / "analytics.db").string();
    log::SetStderr(false);
  }
  void TearDown() override {
    log::SetStderr(true);
    fs::remove_all(dir);
  }

  // Binary mode writes the bytes as given, with no newline translation, so later comparisons can
  // be exact.
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir;
  std::string db;
};

// The kind stays at the event's default, which the listing prints as design. The fixed time is
// 2024-05-01T09:30:00.250Z, so whole lines can be compared.
AnalyticsEvent Design(std::string name, std::optional<double> value = std::nullopt) {
  AnalyticsEvent event;
  event.timeMs = 1714555800250;
  event.name = std::move(name);
  event.value = value;
  return event;
}

// Takes the time and name from Design, then changes the kind and adds the status.
AnalyticsEvent Progression(ProgressionStatus status, std::string name) {
  AnalyticsEvent event = Design(std::move(name));
  event.kind = AnalyticsKind::Progression;
  event.status = status;
  return event;
}

TEST_F(AnalyticsOutboxTest, ListsEveryEventOneReadableLineInOrder) {
  struct Case {
    AnalyticsEvent event;
    bool markSent;
    std::string line;
  };
  const std::string t = " 2024-05-01T09:30:00.250Z";
  // The place in this list gives the id. Names are quoted if they are empty or hold spaces,
  // quotes, backslashes or control bytes; L2 and the UTF-8 name stay bare. Inside quotes, a tab
  // becomes \x09 and a quote gets a backslash. Values print in short form: 3, 0.1, -2.5.
  std::vector<Case> cases = {
      {Design("_GAMEOPEN", 3), true, "1 design _GAMEOPEN 3 sent" + t},
      {Progression(ProgressionStatus::Complete, "Galaxy 0 Level 1"), false,
       "2 progression complete \"Galaxy 0 Level 1\" unsent" + t},
      {Progression(ProgressionStatus::Start, "L2"), false, "3 progression start L2 unsent" + t},
      {Progression(ProgressionStatus::Fail, "L2"), true, "4 progression fail L2 sent" + t},
      {Design("score", 0.1), false, "5 design score 0.1 unsent" + t},
      {Design("loss", -2.5), false, "6 design loss -2.5 unsent" + t},
      {Design("x'); DROP TABLE events;--"), false, "7 design \"x'); DROP TABLE events;--\" unsent" + t},
      {Design("say \"hi\" \\o/"), false, "8 design \"say \\\"hi\\\" \\\\o/\" unsent" + t},
      {Design("tab\tnew\nline"), false, "9 design \"tab\\x09new\\x0Aline\" unsent" + t},
      {Design(""), false, "10 design \"\" unsent" + t},
      {Design("caf\xC3\xA9"), false, "11 design caf\xC3\xA9 unsent" + t},
  };
  // Time 0 checks the start of the epoch, including the padding of the milliseconds to three
  // digits.
  cases[0].event.timeMs = 0;
  cases[0].line = "1 design _GAMEOPEN 3 sent 1970-01-01T00:00:00.000Z";
  {
    AnalyticsOutbox outbox(db);
    std::vector<std::int64_t> sent;
    for (Case& c : cases) {
      // Append writes the new row's id into the event, which is why the id can be collected on the
      // next line.
      ASSERT_TRUE(outbox.Append(c.event));
      if (c.markSent) sent.push_back(c.event.id);
    }
    ASSERT_TRUE(outbox.MarkSent(sent));
    // Two of the eleven events were marked, so nine remain.
    EXPECT_EQ(outbox.Unsent(50).size(), cases.size() - sent.size());
  }
  std::vector<std::string> lines = AnalyticsService::ReadEvents(db);
  ASSERT_EQ(lines.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].line);
  // Names come back byte for byte.
  EXPECT_EQ(AnalyticsOutbox::ReadAll(db).at(6).name, "x'); DROP TABLE events;--");
}

TEST_F(AnalyticsOutboxTest, SentRowsBeyondTheLatestFewHundredAreDeletedAndSessionsStillCount) {
  AnalyticsOutbox outbox(db);
  std::vector<std::int64_t> batch;
  auto sendBatch = [&] {
    ASSERT_TRUE(outbox.MarkSent(batch));
    batch.clear();
  };
  for (int i = 0; i < 900; ++i) {
    // Every third event from i = 0 to 897 is a session event, 300 in all; the rest are filler.
    AnalyticsEvent event = Design(i % 3 == 0 ? AnalyticsOutbox::kLegacySessionEvent : "tick", i);
    ASSERT_TRUE(outbox.Append(event));
    batch.push_back(event.id);
    // 900 is a multiple of 50, so the last batch is sent inside the loop and no sent row is left
    // unmarked.
    if (batch.size() == 50) sendBatch();
  }
  AnalyticsEvent waiting = Design("waiting");
  ASSERT_TRUE(outbox.Append(waiting));
  std::vector<AnalyticsEvent> rows = AnalyticsOutbox::ReadAll(db);
  ASSERT_EQ(rows.size(), 201u) << "the latest 200 sent rows and the unsent one";
  // Ids 1 to 900 were sent and the latest 200 are kept, so the oldest row left is 701. The waiting
  // event is 901.
  EXPECT_EQ(rows.front().id, 701);
  EXPECT_FALSE(rows.back().sent);
  // Only 66 of the session events are among the rows kept, so the other 234 must have been counted
  // before their rows were deleted.
  EXPECT_EQ(outbox.CountSessions(), 300) << "earlier versions' session events still count once their rows are gone";
  EXPECT_EQ(outbox.Unsent(10).size(), 1u);
}

// A run's events stay in the log when the outbox closes (folding them into the file would wait
// for the disk) and every later outbox and reader sees them; a log grown long is folded in when
// an outbox opens.
TEST_F(AnalyticsOutboxTest, TheLogIsKeptAcrossRunsAndFoldedInOnceLong) {
  // SQLite's write-ahead log sits beside the database under this suffix. New rows go there first
  // and reach the main file at a checkpoint.
  const std::string log = db + "-wal";
  int appended = 0;
  // Each call opens an outbox and closes it again, like one run of the game. The number in the
  // name goes on across calls, so lost or repeated rows would show.
  auto run = [&](int events) {
    AnalyticsOutbox outbox(db);
    for (int i = 0; i < events; ++i, ++appended) {
      AnalyticsEvent event = Design("e" + std::to_string(appended));
      ASSERT_TRUE(outbox.Append(event));
    }
  };
  run(3);
  ASSERT_TRUE(fs::exists(log));
  EXPECT_GT(fs::file_size(log), 0u) << "closing left the log as it was";
  run(2);
  std::vector<AnalyticsEvent> rows = AnalyticsOutbox::ReadAll(db);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.back().name, "e4");

  // Enough events for a log of over a megabyte, then a new outbox.
  while (fs::file_size(log) <= (1u << 20)) run(100);
  const int before = appended;
  {
    AnalyticsOutbox outbox(db);
    // Checked while the outbox is still open, so it is the opening that emptied the log, not the
    // closing.
    EXPECT_EQ(fs::file_size(log), 0u) << "the long log was folded into the file";
  }
  // Every event is still there, so folding the log in lost nothing.
  EXPECT_EQ(AnalyticsOutbox::ReadAll(db).size(), static_cast<size_t>(before));
}

TEST_F(AnalyticsOutboxTest, UnreadableFileIsSetAsideOnceAndANewOneStarted) {
  // A valid SQLite file whose events table has one unrelated column: it opens without trouble and
  // only its shape is wrong.
  auto otherShape = [](const std::string& path) {
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    sqlite3_exec(other, "CREATE TABLE events(what TEXT); INSERT INTO events VALUES('not ours');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(other);
  };
  // Fills a real outbox with 2000 long names, closes it, then cuts the main file in half. The
  // start of the file stays intact while later pages are missing.
  auto truncated = [](const std::string& path) {
    {
      AnalyticsOutbox outbox(path);
      for (int i = 0; i < 2000; ++i) {
        AnalyticsEvent event = Design(std::string(100, 'n'), i);
        outbox.Append(event);
      }
    }
    fs::resize_file(path, fs::file_size(path) / 2);
  };
  struct Case {
    const char* label;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"text", [](const std::string& path) { WriteFile(path, std::string(3000, 'q')); }},
      {"header only",
       [](const std::string& path) {
         // The explicit length keeps the NUL that ends SQLite's 16-byte header text. With 4080
         // more bytes the file is 4096 long, a whole page of nonsense behind a correct start.
         WriteFile(path, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
       }},
      {"other tables", otherShape},
      {"truncated", truncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // An empty folder for each case, so no log or set-aside file from the last one is taken for
    // this one's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(db);
    // Read before the service opens the file, as the reference for the byte comparison below.
    std::string damaged = ReadFile(db);

    LogCapture log;
    {
      HttpClient http;
      AnalyticsService analytics(db, "", http);
      analytics.DesignEvent("after");
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 1);
    ASSERT_TRUE(fs::exists(db + ".damaged"));
    EXPECT_TRUE(ReadFile(db + ".damaged") == damaged) << "the damaged file is kept as it was";
    std::vector<std::string> lines = AnalyticsService::ReadEvents(db);
    ASSERT_EQ(lines.size(), 1u);
    // The id is 1 again, so the event went into a new database and not into a repaired one.
    EXPECT_EQ(lines[0].rfind("1 design after unsent ", 0), 0u) << lines[0];
  }

  // A second damaged file does not overwrite the first one set aside. (The file is replaced
  // together with its log, which the last outbox kept: a log holds pages of the file it belongs to.)
  fs::remove(db + "-wal");
  // The .damaged file from the last case still exists, so this one has to be set aside under
  // another name.
  WriteFile(db, "garbage again");
  AnalyticsOutbox again(db);
  // After setting the file aside, the outbox works on a new file on disk and has not fallen back
  // to memory.
  EXPECT_TRUE(again.OnDisk());
  EXPECT_TRUE(fs::exists(db + ".damaged-2"));
}

TEST_F(AnalyticsOutboxTest, ListingADamagedFileChangesNothing) {
  WriteFile(db, std::string(3000, 'q'));
  LogCapture log;
  EXPECT_TRUE(AnalyticsService::ReadEvents(db).empty());
  // Starts as the opposite of the expected result, so the check proves that ReadAll set it. The
  // same is done with false for the missing file below.
  bool ok = true;
  EXPECT_TRUE(AnalyticsOutbox::ReadAll(db, &ok).empty());
  EXPECT_FALSE(ok);
  // One warning for each of the two reads; reading neither moves the file nor remembers that it is
  // damaged.
  EXPECT_EQ(log.Count(LogLevel::Warning, "cannot read outbox"), 2);
  EXPECT_TRUE(ReadFile(db) == std::string(3000, 'q'));
  EXPECT_FALSE(fs::exists(db + ".damaged"));

  ok = false;
  EXPECT_TRUE(AnalyticsOutbox::ReadAll((dir / "missing.db").string(), &ok).empty());
  EXPECT_TRUE(ok) << "no file yet is simply no events";
}

TEST_F(AnalyticsOutboxTest, UnwritablePlaceFallsBackToMemoryAndTouchesNothing) {
  // The parent folder is missing and SQLite does not create folders, so opening this path fails.
  std::string nowhere = (dir / "no-such-folder" / "analytics.db").string();
  LogCapture log;
  AnalyticsOutbox outbox(nowhere);
  EXPECT_FALSE(outbox.OnDisk());
  EXPECT_EQ(log.Count(LogLevel::Warning, "kept in memory"), 1);
  AnalyticsEvent event = Design("tap");
  // In memory the full cycle still works: an event is stored, listed as unsent, and gone from that
  // list once marked.
  EXPECT_TRUE(outbox.Append(event));
  ASSERT_EQ(outbox.Unsent(50).size(), 1u);
  EXPECT_TRUE(outbox.MarkSent({event.id}));
  EXPECT_TRUE(outbox.Unsent(50).empty());
  // The fallback must not create the missing folder either.
  EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

}  // namespace
}  // namespace platform
