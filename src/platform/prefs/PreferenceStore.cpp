// The preference store's memory side: the loaded values and the writes not yet on disk.
#include "platform/prefs/PreferenceStore.h"

#include <charconv>
#include <cstring>

#include "platform/core/FileSync.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {
namespace {

template <typename T>
T Read(const PreferenceMap& values, std::string_view key, const T& defaultValue) {
  auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  // get_if gives null when the variant holds another type, so nothing is converted: a stored int 3
  // read through GetFloat gives the default, not 3.
  const T* value = std::get_if<T>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

// Floats compare by their bits so that -0 replaces 0 and a NaN equals itself.
bool Same(const PreferenceValue& a, const PreferenceValue& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa != nullptr && fb != nullptr) return std::memcmp(fa, fb, sizeof(float)) == 0;
  // Variants holding different types are unequal whatever their values, so int 1 and float 1 count
  // as a change.
  return a == b;
}

std::string FloatText(float value) {
  // to_chars writes no terminator, so the text ends at result.ptr. Even a form as long as
  // -1.1754944e-38 fits in 32 characters.
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path, PreferenceAccess access) : path_(std::move(path)) {
  // The parameter has been moved from by now, so path_ must be passed. Open fills values_
  // directly, not through Put, so loaded values are not marked pending.
  database_ = PreferenceDatabase::Open(path_, values_, access);
}

PreferenceStore::~PreferenceStore() { Commit(); }

PreferenceStore& Prefs(World& world) {
  if (PreferenceStore* store = world.GetService<PreferenceStore>()) return *store;
  return *world.AddService(std::make_unique<PreferenceStore>(":memory:"));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const { return Read(values_, key, defaultValue); }

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return Read(values_, key, defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, const std::string& defaultValue) const {
  return Read(values_, key, defaultValue);
}

void PreferenceStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

// Records only the key; Flush hands over values_ as it then stands. Setting a new key to 1, 2 and
// 3 between saves therefore writes one row holding 3.
void PreferenceStore::Put(const std::string& key, PreferenceValue value) {
  auto found = values_.find(key);
  if (found != values_.end() && Same(found->second, value)) return;
  values_.insert_or_assign(key, std::move(value));
  changedKeys_.insert(key);
}

bool PreferenceStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::Delete(const std::string& key) {
  // A key missing from memory is missing from disk too (or already pending deletion).
  if (values_.erase(key) > 0) changedKeys_.insert(key);
}

void PreferenceStore::DeleteAll() {
  // Empty values_ alone is not enough to return: changedKeys_ may still hold deletions that have
  // not reached the disk.
  if (values_.empty() && changedKeys_.empty() && !clearAll_) return;
  values_.clear();
  // The full clear covers these keys. Those set afterwards are added again and written after it.
  changedKeys_.clear();
  clearAll_ = true;
}

void PreferenceStore::Save() { Flush(); }

void PreferenceStore::Commit() { Flush(); }

bool PreferenceStore::HasPendingWrites() const { return clearAll_ || !changedKeys_.empty(); }

void PreferenceStore::Flush() {
  if (!HasPendingWrites()) return;
  // The full clear counts as one change: DeleteAll followed by two new keys reports 3.
  size_t count = changedKeys_.size() + (clearAll_ ? 1 : 0);
  // This text is logged only when database_ is null, since Write is then not called.
  std::string error = "the file could not be opened";
  if (database_ != nullptr && database_->Write(clearAll_, changedKeys_, values_, error)) {
    // Pending marks are dropped only after Write succeeds, so a failed batch is tried whole at the
    // next flush.
    changedKeys_.clear();
    clearAll_ = false;
    files::RequestSync();
    return;
  }
  log::Warning(Str("Preferences: could not save ", count, count == 1 ? " change" : " changes", " to ", path_, " (",
                   error, "); ", count == 1 ? "it stays" : "they stay", " pending"));
}

std::vector<std::pair<std::string, std::string>> PreferenceStore::Entries() const {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    std::string text;
    if (const int* i = std::get_if<int>(&value)) text = std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) text = FloatText(*f);
    if (const std::string* s = std::get_if<std::string>(&value)) text = *s;
    entries.emplace_back(key, std::move(text));
  }
  return entries;
}

const std::string& PreferenceStore::Path() const { return path_; }

}  // namespace platform
