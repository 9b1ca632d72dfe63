// The direct reader of a language's strings file must read what the JSON reader reads from every
// file it takes, and leave every other file to the JSON reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"
#include "platform/ui/FlatTextTable.h"

namespace platform {
namespace {

// What the JSON reader makes of `text` as a strings table: its texts, or nothing when the direct
// reader must decline it (not JSON, not an object, or a value that is not text).
std::optional<std::map<std::string, std::string>> ByJson(const std::string& text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  std::map<std::string, std::string> table;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it->is_string()) return std::nullopt;
    table[it.key()] = it->get<std::string>();
  }
  return table;
}

TEST(FlatTextTable, ReadsWhatTheJsonReaderReadsAndDeclinesTheRest) {
  struct Case {
    std::string text;
    bool taken;  // whether the direct reader takes it
  } cases[] = {
      {R"({})", true},
      {" \t\r\n{ \n \"a\" :\t\"b\" , \"c\":\"\" }\n ", true},
      {R"({"play": "PLAY", "home": "Home"})", true},
      {R"({"k": "a\"b\\c\/d\be\ff\ng\rh\ti"})", true},
      {R"({"k": "\u00e4\u00DF\u20ac\ud83d\ude80\u0041"})", true},
      {"{\"k\": \"\\u0000x\"}", true},
      {"{\"k\": \"Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x9a\x80\"}", true},
      {R"({"k": "first", "k": "last"})", true},
      {R"({"": "empty key"})", true},
      // Declined: the JSON reader refuses these...
      {"", false},
      {"{", false},
      {R"({"k": "v",})", false},
      {R"({"k": "v"} x)", false},
      {R"({"k" "v"})", false},
      {R"({k: "v"})", false},
      {R"({"k": 'v'})", false},
      {"{\"k\": \"a\nb\"}", false},
      {"{\"k\": \"\x01\"}", false},
      {R"({"k": "\x"})", false},
      {R"({"k": "\u12"})", false},
      {R"({"k": "\u12G4"})", false},
      {R"({"k": "\ud83d"})", false},
      {R"({"k": "\ud83dx"})", false},
      {R"({"k": "\ude80"})", false},
      {R"({"k": "\ud83d\u0041"})", false},
      {"{\"k\": \"\xc0\xaf\"}", false},
      {"{\"k\": \"\xc3\"}", false},
      {"{\"k\": \"\xe0\x80\xaf\"}", false},
      {"{\"k\": \"\xed\xa0\x80\"}", false},
      {"{\"k\": \"\xf4\x90\x80\x80\"}", false},
      {"{\"k\": \"\xff\"}", false},
      {"{\"k\": \"\x80\"}", false},
      {std::string("{\"k\": \"v\"}\0", 11), false},
      // ...or reads otherwise: another shape, values that are not text, a byte order mark.
      {R"(["a", "b"])", false},
      {R"("text")", false},
      {R"({"k": 1})", false},
      {R"({"k": "v", "n": null})", false},
      {R"({"k": {"nested": "v"}})", false},
      {"\xef\xbb\xbf{\"k\": \"v\"}", false},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> table{{"before", "kept"}};
    const bool taken = ReadFlatTextTable(c.text, table);
    EXPECT_EQ(taken, c.taken) << c.text;
    if (taken) {
      EXPECT_EQ(std::optional(table), ByJson(c.text)) << c.text;
    } else {
      EXPECT_EQ(table, (std::map<std::string, std::string>{{"before", "kept"}})) << "declined, untouched: " << c.text;
    }
  }
}

TEST(FlatTextTable, TakesEveryShippedTableAsTheJsonReaderReadsIt) {
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QUORVEL_SOURCE_ASSETS) + "/strings")) {
    std::optional<std::string> text = ReadWholeFile(entry.path().string(), file_limits::kSmall);
    ASSERT_TRUE(text) << entry.path();
    std::map<std::string, std::string> table;
    ASSERT_TRUE(ReadFlatTextTable(*text, table)) << entry.path();
    EXPECT_EQ(std::optional(table), ByJson(*text)) << entry.path();
    EXPECT_GT(table.size(), 40u) << entry.path();
    ++tables;
  }
  EXPECT_EQ(tables, 4);
}

}  // namespace
}  // namespace platform
