/*
 * Loads translation tables, answers lookups from them and picks a starting language from the
 * system's locales. Lookup tries the current language, then English, then returns the key, so a
 * caller has something to show in each case. SetLanguage raises a generation count on a real
 * change, and holders of looked-up text compare that count to know when to ask again. The locale
 * functions are separate from the tables: SystemLocales supplies the preferences, and Choose
 * matches them against a list of codes without setting the language.
 */
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/StopRequest.h"
#include "platform/core/World.h"
#include "platform/display/Display.h"

namespace platform {
namespace {

// "pt_BR" and "PT-br" both read "pt-br": locale names compare without case or separator kind.
std::string Normal(std::string code) {
  // The cast to unsigned char is required, since std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : code) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

// Without a dash, find gives npos and the whole code is returned.
std::string LanguagePart(const std::string& normal) { return normal.substr(0, normal.find('-')); }

}  // namespace

StringTable::StringTable(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json") continue;
    // The file name is the language code, so pt-BR.json serves "pt-BR". SetLanguage needs that
    // exact spelling; only Choose ignores case and separator.
    const std::string code = entry.path().stem().string();
    try {
      std::optional<nlohmann::json> read = ReadJsonFile(entry.path().string(), file_limits::kSmall);
      if (!read) throw std::runtime_error("it cannot be opened");
      const nlohmann::json& doc = *read;
      if (!doc.is_object()) throw std::runtime_error("expected an object of key -> text");
      // The entry is made only after the document has passed its checks, so a rejected file does
      // not show up in Languages().
      auto& table = tables_[code];
      for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Values that are not strings are skipped, and their keys then count as missing.
        if (it->is_string()) table[it.key()] = it->get<std::string>();
      }
    } catch (const StoppedOnRequest&) {
      // This handler comes first so that a stop request ends the loading instead of becoming a
      // warning about one file.
      throw;
    } catch (const std::exception& e) {
      log::Warning(Str("Strings: ", entry.path().string(), " is left out: ", e.what()));
    }
  }
  if (ec) log::Warning(Str("Strings: no tables in ", folder, ": ", ec.message()));
}

StringTable::StringTable(std::map<std::string, std::map<std::string, std::string>> tables)
    : tables_(std::move(tables)) {}

std::vector<std::string> StringTable::Languages() const {
  std::vector<std::string> codes;
  for (const auto& [code, table] : tables_) codes.push_back(code);
  return codes;
}

bool StringTable::SetLanguage(const std::string& code) {
  if (!tables_.count(code)) return false;
  // Choosing the current language again leaves the count alone, so labels do no needless work.
  if (code != language_) {
    language_ = code;
    ++generation_;
  }
  return true;
}

// The result refers into the tables or, when no text is found, to the key passed in. Copy it if it
// must outlive that key.
const std::string& StringTable::Lookup(const std::string& key) const {
  auto find = [&](const std::string& language) -> const std::string* {
    auto table = tables_.find(language);
    if (table == tables_.end()) return nullptr;
    auto text = table->second.find(key);
    return text == table->second.end() ? nullptr : &text->second;
  };
  if (const std::string* text = find(language_)) return *text;
  const std::string* english = find(kFallback);
  // insert reports true only the first time, which limits the warning to one per language and key,
  // even when labels ask repeatedly.
  if (warned_.insert(language_ + "\n" + key).second) {
    log::Warning(english ? Str("Strings: '", key, "' has no ", language_, " text; showing the English")
                         : Str("Strings: '", key, "' has no text at all"));
  }
  return english ? *english : key;
}

std::string StringTable::Choose(const std::vector<std::string>& preferredLocales,
                                const std::vector<std::string>& available) {
  // An earlier locale wins with any match before a later one is tried: for es_MX then de, a table
  // "es" is chosen over an exact "de".
  for (const std::string& locale : preferredLocales) {
    const std::string wanted = Normal(locale);
    const std::string language = LanguagePart(wanted);
    const std::string* sameLanguage = nullptr;
    const std::string* languageAlone = nullptr;
    for (const std::string& code : available) {
      const std::string have = Normal(code);
      // Only an exact match may return at once; the weaker ones are noted, since an exact one may
      // come later in the list.
      if (have == wanted) return code;
      if (have == language)
        languageAlone = &code;
      else if (!sameLanguage && LanguagePart(have) == language)
        sameLanguage = &code;
    }
    if (languageAlone) return *languageAlone;
    if (sameLanguage) return *sameLanguage;
  }
  return kFallback;
}

std::vector<std::string> StringTable::SystemLocales() {
  if (const DisplayModule* display = DisplayIfOpen()) return display->preferredLocales();
  return EnvironmentLocales(std::getenv("LANG"), std::getenv("LANGUAGE"));
}

std::vector<std::string> StringTable::EnvironmentLocales(const char* lang, const char* language) {
  // LANG first, then LANGUAGE's colon-separated list; encodings (".UTF-8") and modifiers
  // ("@euro") dropped; the "C" locale says nothing about a language.
  std::string all = lang ? lang : "";
  if (language) all += (all.empty() ? "" : ":") + std::string(language);
  std::vector<std::string> locales;
  std::size_t start = 0;
  while (start <= all.size() && !all.empty()) {
    // min turns npos into the end of the text, so the last entry needs no colon after it. LANG
    // "de_AT.UTF-8" with LANGUAGE "de:en" gives de_AT, de, en.
    std::size_t end = std::min(all.find(':', start), all.size());
    std::string entry = all.substr(start, end - start);
    entry = entry.substr(0, entry.find_first_of(".@"));
    if (!entry.empty() && entry != "C") locales.push_back(entry);
    start = end + 1;
  }
  return locales;
}

StringTable* Strings(World& world) { return world.GetService<StringTable>(); }

}  // namespace platform
