// The player's texts: which language the system's preferred locales choose, the English
// fallback for a missing text, and labels that follow a change of language.
#include <gtest/gtest.h>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

// Checks the string table from the choice of language to the label on screen. Choose is tested as
// a plain function of two lists, Lookup on small tables built in memory and on the shipped folder,
// and labels through a World that holds the table as a service. Lookup still returns something
// when a text is missing, so the tests read the captured log to tell a real text from a fallback.
// This list must equal what the table reports for the shipped folder, order included.
const std::vector<std::string> kShipped = {"de", "en", "es", "pt-BR"};

// The order of the preferred locales outweighs an exact match: {es_MX, en} gives es although en
// matches exactly further on. A list with no served language, or an empty one, ends at en.
TEST(StringTable, ThePreferredLocalesChooseALanguage) {
  struct Case {
    std::vector<std::string> preferred;
    std::string chosen;
  } cases[] = {
      {{"pt_BR"}, "pt-BR"},
      {{"pt_PT"}, "pt-BR"},  // the language with another region beats falling back to English
      {{"pt"}, "pt-BR"},
      {{"es_MX", "en"}, "es"},  // the language alone serves every region
      {{"de_AT"}, "de"},
      {{"ja", "fr_CA", "de"}, "de"},  // the first served one, in the system's order
      {{"en_GB", "de"}, "en"},
      {{"ja"}, "en"},
      {{}, "en"},
      {{"PT-br"}, "pt-BR"},  // case and separator do not matter
  };
  for (const Case& c : cases) {
    std::string list;
    for (const std::string& l : c.preferred) list += l + " ";
    EXPECT_EQ(StringTable::Choose(c.preferred, kShipped), c.chosen) << list;
  }
}

TEST(StringTable, AMissingTextShowsTheEnglishWithOneWarning) {
  StringTable strings({{"en", {{"play", "PLAY"}, {"home", "Home"}}}, {"de", {{"play", "SPIELEN"}}}});
  ASSERT_TRUE(strings.SetLanguage("de"));
  EXPECT_FALSE(strings.SetLanguage("fr")) << "a language without a table is refused";
  EXPECT_EQ(strings.Language(), "de");
  // Capturing starts after the refused SetLanguage, so the total at the end counts only what the
  // lookups log.
  LogCapture log;
  EXPECT_EQ(strings.Lookup("play"), "SPIELEN");
  // Three lookups of the same missing text may log only one warning, or a label asking again and
  // again would flood the log.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(strings.Lookup("home"), "Home");
  EXPECT_EQ(log.Count(LogLevel::Warning, "'home' has no de text"), 1);
  // A key that no table knows comes back as the text itself.
  EXPECT_EQ(strings.Lookup("nowhere"), "nowhere");
  EXPECT_EQ(log.Count(LogLevel::Warning, "'nowhere' has no text at all"), 1);
  // Two lines in all also proves that finding "play" logged nothing.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(StringTable, EveryShippedLanguageHasEveryEnglishText) {
  const std::string folder = std::string(QUORVEL_SOURCE_ASSETS) + "/strings";
  StringTable strings(folder);
  ASSERT_EQ(strings.Languages(), kShipped);
  std::optional<nlohmann::json> english = ReadJsonFile(folder + "/en.json", file_limits::kSmall);
  // Without a minimum size, an almost empty English file would let the loops below pass while
  // checking next to nothing.
  ASSERT_TRUE(english && english->size() > 40);
  LogCapture log;
  for (const std::string& code : kShipped) {
    strings.SetLanguage(code);
    for (auto it = english->begin(); it != english->end(); ++it) {
      EXPECT_FALSE(strings.Lookup(it.key()).empty()) << code << " " << it.key();
    }
  }
  // This is the check that finds a gap: a missing text still comes back non-empty, as the English
  // or as the key, but leaves a warning behind.
  EXPECT_EQ(log.Lines().size(), 0u) << "a text is missing: " << (log.Lines().empty() ? "" : log.Lines().front().text);
}

TEST(StringTable, KeyedLabelsFollowTheLanguage) {
  RegisterUiTypes();
  World world;
  // The world takes ownership of the table; the returned pointer is kept only to switch the
  // language later.
  auto* strings =
      world.AddService(std::make_unique<StringTable>(std::map<std::string, std::map<std::string, std::string>>{
          {"en", {{"play", "PLAY"}}}, {"es", {{"play", "JUGAR"}}}}));
  SceneObject* object = world.CreateObject("Label");
  auto* keyed = object->AddComponent<Text>();
  keyed->textKey = "play";
  auto* plain = world.CreateObject("Name")->AddComponent<Text>();
  plain->text = "Azure Drift";
  world.Step(1);
  EXPECT_EQ(keyed->text, "PLAY");
  strings->SetLanguage("es");
  // The label is read only after another step, since it takes up the new language while the world
  // runs.
  world.Step(1);
  EXPECT_EQ(keyed->text, "JUGAR");
  EXPECT_EQ(plain->text, "Azure Drift") << "a text without a key is left as it is";
}

}  // namespace
}  // namespace platform
