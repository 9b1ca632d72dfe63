// The SQLite file behind the preference store. Every statement binds its inputs; nothing from a
// key or value is ever spliced into SQL text.
#include "platform/prefs/PreferenceDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SqliteOpen.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Marks a file as ours, so that some other SQLite file dropped at the same path is not mistaken
// for an empty store and written over.
constexpr int kApplicationId = 0x51505246;  // "QPRF"
constexpr int kSchemaVersion = 1;
// Long enough to wait out another copy of the game creating the file or committing to it.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kOpenAttempts = 20;

// The stored kind of a value is its index in PreferenceValue.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// `value` has no declared type on purpose: any declared type would give the column an affinity
// that turns the text "12" into the integer 12.
// Another copy of the game may be creating the same file at the same moment: whichever comes
// second finds the table there and leaves it as it is.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "PRAGMA application_id = 1364218438;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1364218438);

// SQLite files sit beside these; they belong to whichever main file has the same name.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK; }
  int PrepareCode() const { return rc_; }
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

// Busy: another process holds a lock that SQLite does not wait for by itself (changing the
// journal mode, for one); trying again shortly after succeeds.
enum class Outcome { Ok, Damaged, Unavailable, Busy };

Outcome Classify(int rc) {
  int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Outcome::Busy;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Damaged : Outcome::Unavailable;
}

std::string ErrorText(sqlite3* db, int rc) {
  if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// Runs SQL with no inputs and no rows wanted. Returns the SQLite result code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::optional<long long> PragmaInt(sqlite3* db, const char* sql, int& rc) {
  Statement s(db, sql);
  if (!s.Ok()) {
    rc = s.PrepareCode();
    return std::nullopt;
  }
  rc = sqlite3_step(*s);
  if (rc != SQLITE_ROW) return std::nullopt;
  rc = SQLITE_OK;
  return sqlite3_column_int64(*s, 0);
}

// A row becomes a value only when its kind and its stored type agree; anything else is skipped.
std::optional<PreferenceValue> Decode(sqlite3_stmt* row) {
  int kind = sqlite3_column_int(row, 1);
  int type = sqlite3_column_type(row, 2);
  if (kind == kInt && type == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return PreferenceValue(static_cast<int>(v));
  }
  if (kind == kFloat && type == SQLITE_FLOAT) {
    return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 2)));
  }
  // SQLite stores a NaN as NULL.
  if (kind == kFloat && type == SQLITE_NULL) {
    return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
  }
  if (kind == kString && type == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
    return PreferenceValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
  }
  return std::nullopt;
}

// Adds every readable row of `sql` (key, kind, value) to `values`; stops at the first error and
// returns its code, or SQLITE_OK after the last row.
int ReadRows(sqlite3* db, const char* sql, PreferenceMap& values) {
  Statement s(db, sql);
  if (!s.Ok()) return s.PrepareCode();
  int rc;
  while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
    if (sqlite3_column_type(*s, 0) != SQLITE_TEXT) continue;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(*s, 0));
    std::string name(key, static_cast<size_t>(sqlite3_column_bytes(*s, 0)));
    if (auto value = Decode(*s)) values.insert_or_assign(std::move(name), std::move(*value));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Looks at an opened file before anything is written to it. Sets `empty` when it holds nothing
// yet (a file just created, or one left behind before its first write).
Outcome CheckContents(sqlite3* db, bool& empty, std::string& reason) {
  int objects = 0;
  {
    Statement s(db, "SELECT count(*) FROM sqlite_schema");
    int rc = s.Ok() ? sqlite3_step(*s) : s.PrepareCode();
    if (rc != SQLITE_ROW) {
      reason = ErrorText(db, rc);
      return Classify(rc);
    }
    objects = sqlite3_column_int(*s, 0);
  }
  {
    Statement s(db, "PRAGMA quick_check");
    int rc = s.Ok() ? sqlite3_step(*s) : s.PrepareCode();
    if (rc != SQLITE_ROW) {
      reason = ErrorText(db, rc);
      return Classify(rc);
    }
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(*s, 0));
    if (verdict != "ok") {
      // SQLite heads the first finding with a line naming the database; the log wants one line.
      const std::string heading = "*** in database main ***\n";
      if (verdict.rfind(heading, 0) == 0) verdict.erase(0, heading.size());
      std::replace(verdict.begin(), verdict.end(), '\n', ' ');
      reason = "integrity check failed: " + verdict;
      return Outcome::Damaged;
    }
  }
  empty = objects == 0;
  if (empty) return Outcome::Ok;

  int rc = SQLITE_OK;
  auto appId = PragmaInt(db, "PRAGMA application_id", rc);
  auto version = PragmaInt(db, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) {
    reason = ErrorText(db, rc);
    return Classify(rc);
  }
  if (appId != kApplicationId || version != kSchemaVersion) {
    reason = "it is a SQLite file but not a preference store of this game";
    return Outcome::Damaged;
  }
  std::string columns;
  Statement s(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
  if (s.Ok()) {
    while (sqlite3_step(*s) == SQLITE_ROW) {
      columns += reinterpret_cast<const char*>(sqlite3_column_text(*s, 0));
      columns += ' ';
    }
  }
  if (columns != "key kind value ") {
    reason = "its preference table has the wrong layout";
    return Outcome::Damaged;
  }
  return Outcome::Ok;
}

// Opens `path`, makes sure it is a sound store of ours (creating the table in an empty file),
// switches it to durable commits and loads its rows.
Outcome OpenAndLoad(const std::string& path, Connection& db, PreferenceMap& values, std::string& reason) {
  sqlite3* raw = nullptr;
  int rc = OpenSqlite(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  db.reset(raw);
  if (rc != SQLITE_OK) {
    reason = ErrorText(raw, rc);
    return Outcome::Unavailable;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Closing normally folds a leftover write-ahead log into the main file; a file that turns out
  // damaged must be kept exactly as it was found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    reason = "the file is read-only";
    return Outcome::Unavailable;
  }

  bool empty = false;
  Outcome outcome = CheckContents(raw, empty, reason);
  if (outcome != Outcome::Ok) return outcome;

  // With a write-ahead log and a full sync on every commit, a commit that has returned is in
  // the file even if the process is killed the next moment (or the power goes). Where the file
  // system cannot hold a log SQLite keeps its rollback journal, which a full sync makes as safe.
  // A file just made holds nothing to lose: it is switched to the log and given its table without
  // waiting for the disk, then made durable at once, with one fold of the log into the file, before
  // any commit relies on it (a power cut before that leaves an empty or damaged file, which the
  // next start handles).
  if (empty) rc = Exec(raw, "PRAGMA synchronous = OFF");
  if (rc == SQLITE_OK) {
    Statement mode(raw, "PRAGMA journal_mode = WAL");
    rc = mode.Ok() ? sqlite3_step(*mode) : mode.PrepareCode();
  }
  if (rc != SQLITE_ROW && rc != SQLITE_OK) {
    reason = ErrorText(raw, rc);
    return Classify(rc);
  }
  rc = empty ? Exec(raw, kCreateSchema) : SQLITE_OK;
  if (rc == SQLITE_OK) rc = Exec(raw, "PRAGMA synchronous = FULL");
  // Passive: another copy of the game reading the new file is not waited for (its reading keeps
  // part of the log out of the file until the next fold).
  if (rc == SQLITE_OK && empty) {
    const int folded = sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (folded != SQLITE_OK && Classify(folded) != Outcome::Busy) rc = folded;
  }
  if (rc == SQLITE_OK) rc = ReadRows(raw, "SELECT key, kind, value FROM prefs", values);
  if (rc != SQLITE_OK) {
    reason = ErrorText(raw, rc);
    values.clear();
    return Classify(rc);
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Outcome::Ok;
}

// Opening a file marked for a write-ahead log creates empty companions; those that were not
// there before do not belong with a damaged file.
std::vector<std::string> MissingCompanions(const std::string& path) {
  std::vector<std::string> missing;
  std::error_code ec;
  for (const char* suffix : kCompanions) {
    if (!fs::exists(path + suffix, ec)) missing.push_back(path + suffix);
  }
  return missing;
}

// Opens an existing file without ever writing to it or beside it. A file with no log or journal
// beside it holds everything in itself and is read as unchanging, which creates no companions;
// otherwise SQLite reads the log too, and where it cannot (a folder without write permission)
// the file alone is read.
Connection OpenForReading(const std::string& path) {
  std::vector<const char*> modes = {"?immutable=1"};
  if (MissingCompanions(path).size() < std::size(kCompanions)) modes.insert(modes.begin(), "");
  for (const char* mode : modes) {
    std::string uri = "file:";
    for (char c : path) {
      if (c == '%' || c == '?' || c == '#')
        uri += Str('%', "0123456789ABCDEF"[(c >> 4) & 15], "0123456789ABCDEF"[c & 15]);
      else
        uri += c;
    }
    sqlite3* raw = nullptr;
    int rc = OpenSqlite((uri + mode).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    Connection db(raw);
    if (rc != SQLITE_OK) continue;
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Statement probe(raw, "SELECT count(*) FROM sqlite_schema");
    int step = probe.Ok() ? sqlite3_step(*probe) : probe.PrepareCode();
    if (step == SQLITE_ROW || Classify(step) == Outcome::Damaged) return db;
  }
  return {};
}

// Loads a sound store of ours without writing to it.
Outcome LoadWithoutWriting(const std::string& path, PreferenceMap& values, std::string& reason) {
  Connection db = OpenForReading(path);
  if (!db) {
    reason = "it cannot be read";
    return Outcome::Unavailable;
  }
  bool empty = false;
  Outcome outcome = CheckContents(db.get(), empty, reason);
  if (outcome != Outcome::Ok || empty) return outcome;
  int rc = ReadRows(db.get(), "SELECT key, kind, value FROM prefs", values);
  if (rc != SQLITE_OK) {
    reason = ErrorText(db.get(), rc);
    values.clear();
    return Classify(rc);
  }
  return Outcome::Ok;
}

// Reads what rows it can from a damaged file without writing to it. A scan stops at the first
// bad page, so the table is read from both ends to get past one.
PreferenceMap Salvage(const std::string& path) {
  PreferenceMap found;
  sqlite3* raw = nullptr;
  int rc = OpenSqlite(path.c_str(), &raw, SQLITE_OPEN_READONLY);
  Connection db(raw);
  if (rc != SQLITE_OK) return found;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Lets SQLite read a file shorter than its header claims instead of refusing it outright.
  Exec(raw, "PRAGMA writable_schema = ON");
  ReadRows(raw, "SELECT key, kind, value FROM prefs", found);
  ReadRows(raw, "SELECT key, kind, value FROM prefs ORDER BY rowid DESC", found);
  return found;
}

bool AnyExists(const std::string& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* suffix : kCompanions) {
    if (fs::exists(base + suffix, ec)) return true;
  }
  return false;
}

// Renames the file and its companions to "<path>.damaged-<unix time>[-n]". Returns the new name,
// or empty with `error` set.
std::string MoveAside(const std::string& path, std::string& error) {
  std::string stem = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = stem;
  for (int n = 2; AnyExists(aside); ++n) aside = stem + "-" + std::to_string(n);

  // The companions go first: a log left at the old name would be replayed into the fresh file.
  std::error_code ec;
  for (const char* suffix : kCompanions) {
    if (!fs::exists(path + suffix, ec)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec) {
      error = "cannot move " + path + suffix + ": " + ec.message();
      return "";
    }
  }
  fs::rename(path, aside, ec);
  if (ec) {
    error = "cannot move it: " + ec.message();
    return "";
  }
  return aside;
}

std::string Plural(size_t n, const char* word) { return Str(n, ' ', word, n == 1 ? "" : "s"); }

void WarnUnavailable(const std::string& path, const std::string& reason) {
  log::Warning(
      Str("Preferences: cannot open ", path, " (", reason, "); preferences will last only until the game quits"));
}

// For a look at the store that must leave it exactly as it is: a damaged file gives what can
// still be read and stays where it is.
void ReadOnly(const std::string& path, PreferenceMap& values) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::string reason;
  Outcome outcome = LoadWithoutWriting(path, values, reason);
  if (outcome == Outcome::Damaged) {
    std::vector<std::string> madeCompanions = MissingCompanions(path);
    values = Salvage(path);
    for (const std::string& made : madeCompanions) fs::remove(made, ec);
    log::Warning(Str("Preferences: ", path, " is damaged (", reason, "); read ", Plural(values.size(), "value"),
                     " from it and left it as it is"));
  } else if (outcome != Outcome::Ok) {
    log::Warning(Str("Preferences: cannot read ", path, " (", reason, ")"));
  }
}

}  // namespace

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Open(const std::string& path, PreferenceMap& values,
                                                             PreferenceAccess access) {
  values.clear();
  if (access == PreferenceAccess::ReadOnly) {
    ReadOnly(path, values);
    return nullptr;
  }
  std::error_code ec;
  fs::path file(path);
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
    WarnUnavailable(path, "it is not a regular file");
    return nullptr;
  }

  std::vector<std::string> madeCompanions = MissingCompanions(path);

  Connection db;
  std::string reason;
  Outcome outcome = OpenAndLoad(path, db, values, reason);
  // Another copy of the game opening the same file at this moment: wait for it a little.
  for (int attempt = 0; outcome == Outcome::Busy && attempt < kOpenAttempts; ++attempt) {
    db.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyTimeoutMs / kOpenAttempts));
    outcome = OpenAndLoad(path, db, values, reason);
  }
  if (outcome == Outcome::Busy) outcome = Outcome::Unavailable;
  if (outcome == Outcome::Ok) return std::unique_ptr<PreferenceDatabase>(new PreferenceDatabase(db.release()));
  db.reset();
  if (outcome == Outcome::Unavailable) {
    // A file that cannot be written (read-only, a full disk, a folder without write permission)
    // may still be read: the progress it holds is shown, and changes last until the game quits.
    std::string readReason;
    if (fs::exists(file, ec) && LoadWithoutWriting(path, values, readReason) == Outcome::Ok) {
      log::Warning(Str("Preferences: cannot write ", path, " (", reason, "); read ", Plural(values.size(), "value"),
                       " from it, changes will last only until the game quits"));
      return nullptr;
    }
    values.clear();
    WarnUnavailable(path, reason);
    return nullptr;
  }

  PreferenceMap salvaged = Salvage(path);
  // Opening a file marked for a write-ahead log creates empty companions; only those that were
  // there before belong with the damaged copy.
  for (const std::string& made : madeCompanions) fs::remove(made, ec);
  std::string error;
  std::string aside = MoveAside(path, error);
  std::string damaged = Str("Preferences: ", path, " is damaged (", reason, ")");
  if (aside.empty()) {
    values = std::move(salvaged);
    log::Warning(Str(damaged, " and ", error, "; recovered ", Plural(values.size(), "value"),
                     ", which will last only until the game quits"));
    return nullptr;
  }

  std::string freshError;
  outcome = OpenAndLoad(path, db, values, freshError);
  std::set<std::string> keys;
  for (const auto& entry : salvaged) keys.insert(entry.first);
  std::unique_ptr<PreferenceDatabase> store;
  if (outcome == Outcome::Ok) {
    store.reset(new PreferenceDatabase(db.release()));
    if (!store->Write(false, keys, salvaged, freshError)) store.reset();
  }
  values = std::move(salvaged);
  if (!store) {
    log::Warning(Str(damaged, "; kept it as ", aside, ", recovered ", Plural(values.size(), "value"),
                     ", but cannot start a fresh file (", freshError,
                     "); preferences will last only until the game quits"));
    return nullptr;
  }
  log::Warning(Str(damaged, "; kept it as ", aside, ", recovered ", Plural(values.size(), "value"),
                   " and started a fresh file"));
  return store;
}

PreferenceDatabase::~PreferenceDatabase() { sqlite3_close(db_); }

bool PreferenceDatabase::Write(bool clearAll, const std::set<std::string>& keys, const PreferenceMap& values,
                               std::string& error) {
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && clearAll) rc = Exec(db_, "DELETE FROM prefs");
  if (rc == SQLITE_OK) {
    Statement put(db_,
                  "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
    rc = !put.Ok() ? put.PrepareCode() : !erase.Ok() ? erase.PrepareCode() : SQLITE_OK;
    for (auto key = keys.begin(); rc == SQLITE_OK && key != keys.end(); ++key) {
      auto found = values.find(*key);
      sqlite3_stmt* s = found == values.end() ? *erase : *put;
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
      if (found != values.end()) {
        const PreferenceValue& v = found->second;
        sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
        if (const int* i = std::get_if<int>(&v)) sqlite3_bind_int(s, 3, *i);
        if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(s, 3, *f);
        if (const std::string* t = std::get_if<std::string>(&v)) {
          sqlite3_bind_text(s, 3, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        }
      }
      rc = sqlite3_step(s);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
  }
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc == SQLITE_OK) return true;
  error = ErrorText(db_, rc);
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
  return false;
}

}  // namespace platform
