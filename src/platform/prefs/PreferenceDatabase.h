// The SQLite file behind the preference store: opening it durably, setting aside a damaged
// file (and reading back what it still holds), and writing a batch of changes in one transaction.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace platform {

using PreferenceValue = std::variant<int, float, std::string>;
// Looked up by any string form of the key, so a read makes no string of its own.
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

enum class PreferenceAccess {
  ReadWrite,
  // Only looks: never creates, repairs or moves the file.
  ReadOnly,
};

class PreferenceDatabase {
 public:
  // Opens or creates the file at `path` and loads every stored value into `values`. A damaged
  // file is moved aside and replaced by a fresh one holding whatever could still be read.
  // Returns null when no usable file could be had; `values` then holds what was recovered.
  // A file that can be read but not written gives its values and null. With ReadOnly access the
  // values are read (from a damaged file, what can be) and the result is always null.
  // Logs at most one warning.
  static std::unique_ptr<PreferenceDatabase> Open(const std::string& path, PreferenceMap& values,
                                                  PreferenceAccess access = PreferenceAccess::ReadWrite);

  ~PreferenceDatabase();
  PreferenceDatabase(const PreferenceDatabase&) = delete;
  PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

  // In one transaction: removes every row when `clearAll`, then for each of `keys` stores its
  // value from `values`, or removes the row when `values` has none. Durable once it returns
  // true; on false nothing changed on disk and `error` says why.
  bool Write(bool clearAll, const std::set<std::string>& keys, const PreferenceMap& values, std::string& error);

 private:
  explicit PreferenceDatabase(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

}  // namespace platform
