// The text a player reads, in the player's language: one JSON table per language in a folder
// (strings/en.json, strings/es.json ...), each an object of key -> text. English is complete by
// rule; a key another table lacks reads in English, with one warning per key and language. Text
// labels with a `textKey` show their key's text and follow a change of language at once.
// Log lines never go through here.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace platform {

class World;

class StringTable : public Service {
 public:
  static constexpr const char* kFallback = "en";

  // Reads every *.json table in `folder`; a table that cannot be read is left out with a warning.
  explicit StringTable(const std::string& folder);
  // Tables given directly (tests, tools): language code -> key -> text.
  explicit StringTable(std::map<std::string, std::map<std::string, std::string>> tables);

  // Language codes with a table, sorted ("de", "en", "es", "pt-BR").
  std::vector<std::string> Languages() const;
  const std::string& Language() const { return language_; }
  // A language without a table is refused (false) and the current one stays.
  bool SetLanguage(const std::string& code);
  // The key's text in the current language, else in English, else the key itself.
  const std::string& Lookup(const std::string& key) const;
  // Counts up with every change of language, so labels know to look again.
  int Generation() const { return generation_; }

  // The first of the system's preferred locales ("pt_BR", "es_MX", "de") that a table serves:
  // the exact language and region first, then the language alone, then that language with any
  // region; English when none is served.
  static std::string Choose(const std::vector<std::string>& preferredLocales,
                            const std::vector<std::string>& available);
  // The system's preferred locales, most preferred first ("de_AT", "en"): the window system's
  // list in a run with a window, else (headless) the same list read from the environment.
  static std::vector<std::string> SystemLocales();
  // The preferred locales that LANG and LANGUAGE (either may be null) name, as the window system
  // reads them on Linux.
  static std::vector<std::string> EnvironmentLocales(const char* lang, const char* language);

 private:
  std::map<std::string, std::map<std::string, std::string>> tables_;
  std::string language_ = kFallback;
  int generation_ = 0;
  mutable std::set<std::string> warned_;
};

// The World's string table, or nullptr when it has none (labels then keep the text they were given).
StringTable* Strings(World& world);

}  // namespace platform
