// The game's durable preference store: integers, floats and strings under string keys, kept in
// a SQLite file. Reads come from memory; writes wait in memory until Save() or Commit().
// It is one of the World's services and commits by itself when a scene is about to be replaced,
// when the application is paused and when the game quits.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Service.h"
#include "platform/prefs/PreferenceDatabase.h"

namespace platform {

class PreferenceStore : public Service {
 public:
  // Opens or creates the database at `path` (its folder is created if missing). A damaged file
  // is moved aside and what it still held is recovered; a file that cannot be opened at all
  // leaves the store working in memory for this run. Either case logs one warning.
  // With ReadOnly access the file is only read, never created or repaired; writes stay in memory.
  explicit PreferenceStore(std::string path, PreferenceAccess access = PreferenceAccess::ReadWrite);
  // Commits pending writes.
  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key holding a value of another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;

  // A key holds one value of one type; setting another type replaces it.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool Has(std::string_view key) const;
  void Delete(const std::string& key);
  void DeleteAll();

  // Explicit save: every pending write is durable on disk when this returns. A failure logs a
  // warning and keeps the writes pending for the next attempt.
  void Save();
  // The commit made at scene change, pause and quit; a no-op when nothing is pending.
  void Commit();
  bool HasPendingWrites() const;

  // Every stored key with its value as text, sorted by key: ints in decimal, floats in their
  // shortest round-trip form (1.5 -> "1.5", 1 -> "1"), strings as they are.
  std::vector<std::pair<std::string, std::string>> Entries() const;
  const std::string& Path() const;

  void OnSceneUnloading(World&) override { Commit(); }
  void OnApplicationPause(World&, bool paused) override {
    if (paused) Commit();
  }
  void OnQuit(World&) override { Commit(); }

 private:
  void Put(const std::string& key, PreferenceValue value);
  void Flush();

  std::string path_;
  PreferenceMap values_;
  // Keys whose row on disk differs from `values_`; a key missing from `values_` is to be deleted.
  std::set<std::string> changedKeys_;
  // Every row on disk is to go before `changedKeys_` are written.
  bool clearAll_ = false;
  // Null when the store runs in memory only.
  std::unique_ptr<PreferenceDatabase> database_;
};

// The World's preference store: the one added as a service, or else a store kept in memory only,
// added now.
PreferenceStore& Prefs(World& world);

}  // namespace platform
