// AnalyticsOutbox: SQLite in WAL mode with synchronous=NORMAL, so each event is its own committed row
// that survives a crash of the game without paying for a disk flush on every event. The log is
// kept when the outbox closes (folding it into the file waits for the disk twice, and a log made
// anew waits once more for its header), and folded in at an opening once it has grown long.
#include "platform/analytics/AnalyticsOutbox.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/FileSync.h"
#include "platform/core/Log.h"
#include "platform/core/SqliteOpen.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  time INTEGER NOT NULL,"
    "  kind TEXT NOT NULL CHECK(kind IN ('design','progression')),"
    "  name TEXT NOT NULL,"
    "  value REAL,"
    "  status TEXT CHECK(status IS NULL OR status IN ('start','complete','fail')),"
    "  sent INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS events_unsent ON events(sent, id);"
    // The layer's own record of runs, kept apart from the game's events.
    "CREATE TABLE IF NOT EXISTS sessions(number INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL);"
    // Counts of events whose rows are gone, by name: earlier versions' session events outlive
    // their rows.
    "CREATE TABLE IF NOT EXISTS tally(name TEXT PRIMARY KEY NOT NULL, count INTEGER NOT NULL);";

// Sent rows beyond the most recent ones are deleted as others are flagged, so the file stays
// small over years of play while --print-events still shows what went out lately.
constexpr int kKeptSentEvents = 200;
// Matches sent rows except the ?1 with the highest ids: with 203 sent rows and a limit of 200, the
// three lowest ids. The tally and the delete share this text so that both act on the same rows.
constexpr const char* kOldSent =
    "sent = 1 AND id NOT IN (SELECT id FROM events WHERE sent = 1 ORDER BY id DESC LIMIT ?1)";

// ReadRow reads these columns by position, so the order here and the indexes there must change
// together. The trailing space lets a clause be appended.
constexpr const char* kColumns = "SELECT id, time, kind, name, value, status, sent FROM events ";

AnalyticsEvent ReadRow(sqlite3_stmt* row) {
  AnalyticsEvent event;
  event.id = sqlite3_column_int64(row, 0);
  event.timeMs = sqlite3_column_int64(row, 1);
  auto text = [row](int column) {
    // The text is fetched before its byte count, so the count refers to the UTF-8 form. Using the
    // count keeps a name with zero bytes inside whole.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return bytes == nullptr ? std::string()
                            : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
  };
  // An unknown kind reads as a design event, and an unknown status as none, so one odd row does
  // not stop the reading.
  event.kind = KindFromName(text(2)).value_or(AnalyticsKind::Design);
  event.name = text(3);
  if (sqlite3_column_type(row, 4) != SQLITE_NULL) event.value = sqlite3_column_double(row, 4);
  if (sqlite3_column_type(row, 5) != SQLITE_NULL) event.status = StatusFromName(text(5));
  event.sent = sqlite3_column_int(row, 6) != 0;
  return event;
}

// A log longer than this is folded into the file when the outbox opens: a few runs' events, well
// short of the length at which SQLite folds it in the middle of a commit (1000 pages).
constexpr std::uintmax_t kFoldLogBytes = 1u << 20;

bool IsDamage(int rc) {
  // Extended result codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xFF is 11, SQLITE_CORRUPT.
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(std::string path) : path_(std::move(path)) {
  OpenResult result = Open(path_);
  if (result == OpenResult::Damaged) {
    // Releases the file before it is renamed, and clears the handles that the second Open fills
    // again. There is one retry only; if that fails too, the memory fallback below takes over.
    Close();
    MoveAside();
    result = Open(path_);
  }
  if (result == OpenResult::Ok) {
    onDisk_ = true;
    return;
  }
  // Copied into a string first, because the message belongs to the connection that Close is about
  // to end.
  std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
  Close();
  log::Warning(Str("Analytics: cannot use outbox ", path_, " (", why, "); events are kept in memory this run"));
  if (Open(":memory:") != OpenResult::Ok) {
    // Leaves every statement null, which the other methods take as having no outbox: they return
    // false, zero or an empty list.
    Close();
    log::Error("Analytics: no outbox at all; events are dropped");
  }
}

AnalyticsOutbox::~AnalyticsOutbox() { Close(); }

AnalyticsOutbox::OpenResult AnalyticsOutbox::Open(const std::string& file) {
  if (OpenSqlite(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
    return OpenResult::Failed;
  }
  // Another process (--print-events) may be reading; wait a moment for it rather than lose an event.
  sqlite3_busy_timeout(db_, 100);
  // Closing leaves the log as it is (see the top of this file); a file found damaged must be set
  // aside exactly as it was, its log with it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Errors until the statements are prepared tell a broken file (set it aside) from an unusable
  // place (read-only, disk full, locked: leave the file alone, it may be fine next run). Nothing is
  // written before the file has been found healthy and of our shape, so a file set aside is as it was.
  auto failed = [](int rc) { return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed; };
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  rc = sqlite3_step(check);
  bool healthy = rc == SQLITE_ROW && sqlite3_column_text(check, 0) != nullptr &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc);
  if (!healthy) return OpenResult::Damaged;

  // An events table of another shape (a plain SQLITE_ERROR here) is not ours to use.
  auto shape = [](int code) {
    return (code & 0xFF) == SQLITE_ERROR || IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
  };
  sqlite3_stmt* probe = nullptr;
  bool hasEvents = false;
  rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'events'", -1, &probe,
                          nullptr);
  if (rc == SQLITE_OK) hasEvents = sqlite3_step(probe) == SQLITE_ROW;
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) return failed(rc);
  if (hasEvents) {
    rc = sqlite3_prepare_v2(db_, (std::string(kColumns) + "LIMIT 0").c_str(), -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return shape(rc);
  }

  // A file just made holds nothing to lose: switching it to the log and making its tables need not
  // wait for the disk (a power cut in the middle leaves a damaged file, set aside at the next start).
  sqlite3_stmt* pages = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &pages, nullptr);
  const bool empty = rc == SQLITE_OK && sqlite3_step(pages) == SQLITE_ROW && sqlite3_column_int64(pages, 0) == 0;
  sqlite3_finalize(pages);
  if (rc != SQLITE_OK) return failed(rc);
  rc = sqlite3_exec(db_, empty ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;" : "PRAGMA journal_mode=WAL;",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  std::error_code sizeError;
  if (const std::uintmax_t log = fs::file_size(file + "-wal", sizeError); !sizeError && log > kFoldLogBytes)
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return shape(rc);
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  auto prepare = [this](const std::string& sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
  };
  if ((rc = prepare("INSERT INTO events(time, kind, name, value, status) VALUES(?, ?, ?, ?, ?)", &insert_)) !=
          SQLITE_OK ||
      (rc = prepare(std::string(kColumns) + "WHERE sent = 0 ORDER BY id LIMIT ?", &unsent_)) != SQLITE_OK ||
      (rc = prepare("UPDATE events SET sent = 1 WHERE id = ?", &markSent_)) != SQLITE_OK ||
      (rc = prepare(Str("INSERT INTO tally(name, count) SELECT name, COUNT(*) FROM events WHERE ", kOldSent,
                        " AND kind = 'design' AND name = ?2 GROUP BY name"
                        " ON CONFLICT(name) DO UPDATE SET count = count + excluded.count"),
                    &tallyOldSent_)) != SQLITE_OK ||
      (rc = prepare(Str("DELETE FROM events WHERE ", kOldSent), &deleteOldSent_)) != SQLITE_OK ||
      // Earlier versions marked a session with an event of this name; those runs still count,
      // also once their rows are pruned.
      (rc = prepare("SELECT (SELECT COUNT(*) FROM sessions) + "
                    "(SELECT COUNT(*) FROM events WHERE kind = 'design' AND name = ?1) + "
                    "COALESCE((SELECT count FROM tally WHERE name = ?1), 0)",
                    &sessions_)) != SQLITE_OK ||
      (rc = prepare("INSERT INTO sessions(time) VALUES(?)", &newSession_)) != SQLITE_OK) {
    return shape(rc);
  }
  return OpenResult::Ok;
}

// Statements go first, because sqlite3_close refuses a connection that still has any. Finalizing
// null does nothing, so this also works after a partial Open or a second time.
void AnalyticsOutbox::Close() {
  for (sqlite3_stmt** statement :
       {&insert_, &unsent_, &markSent_, &tallyOldSent_, &deleteOldSent_, &sessions_, &newSession_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

void AnalyticsOutbox::MoveAside() {
  std::error_code error;
  std::string aside = path_ + ".damaged";
  // Takes the first free name, so files set aside in earlier runs are not overwritten.
  for (int n = 2; fs::exists(aside, error); ++n) aside = Str(path_, ".damaged-", n);
  fs::rename(path_, aside, error);
  if (error) {
    log::Warning(Str("Analytics: outbox ", path_, " is damaged and could not be moved aside: ", error.message()));
    return;
  }
  // A stale log or journal would be replayed into the new file.
  for (const char* suffix : {"-wal", "-journal"}) {
    std::error_code ignored;
    // The log keeps its file's new name as prefix, so SQLite can still pair the two if the damaged
    // file is opened later.
    if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, aside + suffix, ignored);
  }
  std::error_code ignored;
  // Only an index over the log, which SQLite rebuilds when needed, so it is not worth keeping.
  fs::remove(path_ + "-shm", ignored);
  log::Warning(Str("Analytics: outbox ", path_, " was damaged; moved it to ", aside, " and started a new one"));
}

bool AnalyticsOutbox::Append(AnalyticsEvent& event) {
  if (insert_ == nullptr) return false;
  sqlite3_bind_int64(insert_, 1, event.timeMs);
  sqlite3_bind_text(insert_, 2, KindName(event.kind), -1, SQLITE_STATIC);
  sqlite3_bind_text(insert_, 3, event.name.data(), static_cast<int>(event.name.size()), SQLITE_TRANSIENT);
  if (event.value) {
    sqlite3_bind_double(insert_, 4, *event.value);
  } else {
    sqlite3_bind_null(insert_, 4);
  }
  if (event.status) {
    sqlite3_bind_text(insert_, 5, StatusName(*event.status), -1, SQLITE_STATIC);
  } else {
    sqlite3_bind_null(insert_, 5);
  }
  int rc = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  if (rc != SQLITE_DONE) {
    log::Warning(Str("Analytics: could not record event ", event.name, ": ", sqlite3_errmsg(db_)));
    return false;
  }
  event.id = sqlite3_last_insert_rowid(db_);
  event.sent = false;
  files::RequestSync();
  return true;
}

// Reading does not claim the rows: until MarkSent flags them, another call returns the same ones.
// After a read error the rows fetched so far are still returned, with a warning.
std::vector<AnalyticsEvent> AnalyticsOutbox::Unsent(int limit) {
  std::vector<AnalyticsEvent> events;
  if (unsent_ == nullptr) return events;
  sqlite3_bind_int(unsent_, 1, limit);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(unsent_)) == SQLITE_ROW) events.push_back(ReadRow(unsent_));
  if (rc != SQLITE_DONE) log::Warning(Str("Analytics: could not read the outbox: ", sqlite3_errmsg(db_)));
  // Ends the read; a statement left open would hold its snapshot and keep the log from being fully
  // checkpointed.
  sqlite3_reset(unsent_);
  return events;
}

bool AnalyticsOutbox::MarkSent(const std::vector<std::int64_t>& ids) {
  if (markSent_ == nullptr) return false;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    log::Warning(Str("Analytics: could not flag sent events: ", sqlite3_errmsg(db_)));
    return false;
  }
  bool ok = true;
  for (std::int64_t id : ids) {
    sqlite3_bind_int64(markSent_, 1, id);
    ok = sqlite3_step(markSent_) == SQLITE_DONE && ok;
    sqlite3_reset(markSent_);
  }
  sqlite3_bind_int(tallyOldSent_, 1, kKeptSentEvents);
  sqlite3_bind_text(tallyOldSent_, 2, kLegacySessionEvent, -1, SQLITE_STATIC);
  ok = ok && sqlite3_step(tallyOldSent_) == SQLITE_DONE;
  sqlite3_reset(tallyOldSent_);
  sqlite3_bind_int(deleteOldSent_, 1, kKeptSentEvents);
  ok = ok && sqlite3_step(deleteOldSent_) == SQLITE_DONE;
  sqlite3_reset(deleteOldSent_);
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    files::RequestSync();
    return true;
  }
  log::Warning(Str("Analytics: could not flag sent events (they will be sent again): ", sqlite3_errmsg(db_)));
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

std::int64_t AnalyticsOutbox::BeginSession(std::int64_t timeMs) {
  if (newSession_ != nullptr) {
    sqlite3_bind_int64(newSession_, 1, timeMs);
    if (sqlite3_step(newSession_) != SQLITE_DONE) {
      log::Warning(Str("Analytics: could not record the session: ", sqlite3_errmsg(db_)));
    }
    sqlite3_reset(newSession_);
  }
  // Counted after the insert, so the new session is included: three recorded before give 4.
  return CountSessions();
}

// Adds the sessions table, the old-style event rows still present and the tally of those pruned:
// 10, 4 and 6 give 20. Pruning moves a run from the second to the third, so none is counted twice.
std::int64_t AnalyticsOutbox::CountSessions() {
  if (sessions_ == nullptr) return 0;
  sqlite3_bind_text(sessions_, 1, kLegacySessionEvent, -1, SQLITE_STATIC);
  std::int64_t count = sqlite3_step(sessions_) == SQLITE_ROW ? sqlite3_column_int64(sessions_, 0) : 0;
  sqlite3_reset(sessions_);
  return count;
}

std::vector<AnalyticsEvent> AnalyticsOutbox::ReadAll(const std::string& path, bool* ok) {
  std::vector<AnalyticsEvent> events;
  if (ok != nullptr) *ok = true;
  std::error_code error;
  if (!fs::exists(path, error)) return events;

  sqlite3* db = nullptr;
  sqlite3_stmt* rows = nullptr;
  int rc = OpenSqlite(path.c_str(), &db, SQLITE_OPEN_READONLY);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 500);
    rc = sqlite3_prepare_v2(db, (std::string(kColumns) + "ORDER BY id").c_str(), -1, &rows, nullptr);
  }
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) events.push_back(ReadRow(rows));
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    log::Warning(Str("Analytics: cannot read outbox ", path, ": ", db != nullptr ? sqlite3_errmsg(db) : "cannot open"));
    events.clear();
    if (ok != nullptr) *ok = false;
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return events;
}

}  // namespace platform
