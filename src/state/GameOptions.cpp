/*
 * Turns the game's command-line options into fields of one object and refuses combinations that
 * contradict each other. The table holds a small setter per option, each writing straight into the
 * object, and a final check that sees the engine's options as well. That check also edits the
 * engine's options, naming the scene or the edition setting the game's own options imply.
 */
#include "state/GameOptions.h"

#include "state/SceneNames.h"

namespace game {

using platform::CommandOption;
using platform::RefuseOption;

platform::OptionTable GameOptions::Table() {
  // Both helpers return a setter that holds a reference to the field, not a copy.
  auto flag = [](bool& on) { return [&on](const std::string&) { on = true; }; };
  auto text = [](std::string& into) { return [&into](const std::string& value) { into = value; }; };
  platform::OptionTable table;
  table.options = {
      {"--replay", "FILE", "play a recorded run of a level again, exactly as it went", "--input", text(replayFile)},
      {"--record", "FILE", "write the recording of the next run of a level to FILE when it ends", "--input",
       text(recordFile)},
      {"--autopilot", "", "let the autopilot fly the play scene", "--seed", flag(autopilot)},
      {"--classic", "", "play the classic edition this run, whichever edition a menu chose last", "--seed",
       flag(classic)},
      {"--endless", "", "start the endless run", "--seed", flag(endless)},
      {"--daily", "", "start today's track (the endless run seeded by the date)", "--seed", flag(daily)},
      {"--classic-level", "G,L", "with --classic: start the classic play scene on galaxy G, level L (0-based)",
       "--seed",
       [this](const std::string& pair) {
         const size_t comma = pair.find(',');
         if (comma == std::string::npos) RefuseOption("--classic-level: expected GALAXY,LEVEL, got '" + pair + "'");
         // Splits at the first comma: "2,5" gives galaxy 2 and level 5.
         classicLevel = {platform::OptionNumber<int>("--classic-level", pair.substr(0, comma)),
                         platform::OptionNumber<int>("--classic-level", pair.substr(comma + 1))};
       }},
  };
  table.check = [this](platform::CommandLine& c) {
    if (classicLevel) {
      if (!classic) RefuseOption("--classic-level needs --classic");
      if (!c.scene.empty()) RefuseOption("--classic-level and --scene exclude each other");
      // Set only after the test for an empty scene, and before the tests below, so --endless with
      // --classic-level is refused there too.
      c.scene = scenes::classic::kGameplay;
    }
    if (endless && daily) RefuseOption("--endless and --daily exclude each other");
    if ((endless || daily) && (!c.scene.empty() || !replayFile.empty() || classic))
      RefuseOption("--endless and --daily start a run of their own: leave out --scene, --replay and --classic");
    if (!replayFile.empty() && (autopilot || !c.inputFile.empty())) {
      RefuseOption("--replay plays the recorded input only: leave out --autopilot and --input");
    }
    // The classic edition is the edition setting's other value; the option wins over every file
    // and every --setting, as the last setting given does.
    if (classic) c.settings.emplace_back("edition", "classic");
  };
  return table;
}

GameOptions GameOptions::Parse(const std::vector<std::string>& args, platform::CommandLine& engine) {
  GameOptions game;
  // The table points into the local object, so it is used up within this statement and not kept.
  engine = platform::CommandLine::Parse(args, game.Table());
  return game;
}

}  // namespace game
