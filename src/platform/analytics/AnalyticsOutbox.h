// The durable queue of analytics events: one SQLite file, one committed row per event, rows flagged
// once the collector has confirmed them and deleted once a few hundred newer ones have gone out. Survives restarts and
// crashes; a damaged file is set aside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class AnalyticsOutbox {
 public:
  // Opens or creates the file. A file that is not a readable outbox is renamed to "<path>.damaged"
  // (or .damaged-2, -3 ...) with one warning and a new one is started. If no file can be used at all
  // the outbox lives in memory for this run, with a warning.
  explicit AnalyticsOutbox(std::string path);
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  // Commits the event and sets its id. False (with a warning) if it could not be written.
  bool Append(AnalyticsEvent& event);
  // Oldest unsent events first.
  std::vector<AnalyticsEvent> Unsent(int limit);
  // Flags exactly these rows, all or none; in the same transaction deletes the sent rows older
  // than the most recent few hundred.
  bool MarkSent(const std::vector<std::int64_t>& ids);
  // Records that a session (a run of the game) began; returns its number (1, 2, ...).
  std::int64_t BeginSession(std::int64_t timeMs);
  // How many sessions were recorded.
  std::int64_t CountSessions();
  // False when events only live in memory this run.
  bool OnDisk() const { return onDisk_; }

  // Every event in the file in id order, read without changing the file. ok is false (with a warning)
  // when the file exists but cannot be read; a missing file is simply empty.
  static std::vector<AnalyticsEvent> ReadAll(const std::string& path, bool* ok = nullptr);

  // How earlier versions marked a session, as an event among the game's; still counted, never written.
  static constexpr const char* kLegacySessionEvent = "session_start";

 private:
  enum class OpenResult { Ok, Damaged, Failed };
  OpenResult Open(const std::string& file);
  void Close();
  void MoveAside();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* unsent_ = nullptr;
  sqlite3_stmt* markSent_ = nullptr;
  sqlite3_stmt* tallyOldSent_ = nullptr;
  sqlite3_stmt* deleteOldSent_ = nullptr;
  sqlite3_stmt* sessions_ = nullptr;
  sqlite3_stmt* newSession_ = nullptr;
  bool onDisk_ = false;
};

}  // namespace platform
