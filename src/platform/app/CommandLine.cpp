/*
 * Turns the arguments into a CommandLine and builds the --help text, each from the engine's own
 * options plus the table a program passes in. Parse walks the arguments once, left to right,
 * storing engine options in the result and handing the others to the table's read functions;
 * checks that involve several options wait until the walk is over. Wrong input leaves as an
 * exception, so a caller gets a complete CommandLine or none. Nothing is applied here:
 * RunApplication acts on the result afterwards.
 */
#include "platform/app/CommandLine.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Outside the unnamed namespace because the OptionNumber template in the header calls it from
// whichever file instantiates it.
void RefuseOption(const std::string& message) { throw std::invalid_argument(message); }

namespace {

[[noreturn]] void Bad(const std::string& message) { RefuseOption(message); }

float Float(const std::string& option, const std::string& text) {
  size_t used = 0;
  float v = 0;
  try {
    // stof throws when no number starts the text or when it is out of float's range; both become
    // the same message.
    v = std::stof(text, &used);
  } catch (const std::exception&) {
    Bad(option + ": '" + text + "' is not a valid number");
  }
  // stof stops quietly at the first character it cannot use: "1.5x" gives 1.5 with used 3 of 4, so
  // the length has to be compared. It also accepts "inf" and "nan", which the finite test refuses.
  if (used != text.size() || !std::isfinite(v)) Bad(option + ": '" + text + "' is not a valid number");
  return v;
}

// Splits at the first '=', so the value may hold more of them: "a=b=c" gives "a" and "b=c". "a="
// is an empty value, while "=b" is refused for want of a key.
std::pair<std::string, std::string> KeyValue(const std::string& option, const std::string& text) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) Bad(option + ": expected KEY=VALUE, got '" + text + "'");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

// The engine's lines of --help; a program's own go in after the line of the option they follow.
constexpr const char* kUsage = R"(Usage: quorvel [options]

  --headless                 no window, no sound device: null renderer, silent sound, timed video
  --offscreen                render with real GL and no display (screenshots)
  --data-dir DIR             keep the preference store and other data in DIR
  --fixed-dt SECONDS         every frame advances exactly SECONDS (repeatable runs)
  --frames N                 quit after N frames
  --scene NAME               start in scene NAME instead of build index 0
  --pref-int KEY=VALUE       store an integer before the first scene starts
  --pref-float KEY=VALUE     store a float before the first scene starts
  --pref-string KEY=VALUE    store a string before the first scene starts
  --log FILE                 also write the log to FILE (it always goes to standard error)
  --settings FILE            settings file read over the shipped and the user's settings
  --setting KEY=VALUE        one setting over all files (a dotted key; VALUE as JSON, else text)
  --input FILE               play a timeline of scripted input
  --platform NAME            emulate android, ios or desktop (default desktop)
  --screenshot DIR           write PNG screenshots into DIR
  --screenshot-frames LIST   frame numbers to capture, comma separated (e.g. 10,200)
  --seed N                   seed the random numbers
  --print-prefs              print every stored preference as 'key = value' and exit
  --describe-types           print every scene-file type with its fields and operations as JSON and exit
  --print-events             print the recorded analytics events and exit
  --help                     show this text and exit
)";

// "  --replay FILE              play ...": the option and its value in a column of their own.
std::string UsageLine(const CommandOption& option) {
  // The width of the option column in kUsage, without the two leading spaces; change them
  // together. "--replay FILE" has 13 characters and gets 14 spaces.
  constexpr size_t kColumn = 27;
  std::string left = option.value.empty() ? option.name : option.name + " " + option.value;
  if (left.size() < kColumn) left.resize(kColumn, ' ');
  return "  " + left + option.help + "\n";
}

}  // namespace

std::string CommandLine::Usage(const OptionTable& more) {
  std::string usage;
  std::vector<bool> listed(more.options.size(), false);
  const std::string engine = kUsage;
  // Needs kUsage to end in a newline. Otherwise find returns npos, end + 1 wraps to 0 and the loop
  // starts over without end.
  for (size_t start = 0; start < engine.size();) {
    const size_t end = engine.find('\n', start);
    const std::string line = engine.substr(start, end + 1 - start);
    usage += line;
    start = end + 1;
    for (size_t i = 0; i < more.options.size(); ++i) {
      // The space after the name keeps "--screenshot" from matching the line of
      // "--screenshot-frames". Options that follow the same line come out in table order.
      if (line.starts_with("  " + more.options[i].after + " ")) {
        usage += UsageLine(more.options[i]);
        listed[i] = true;
      }
    }
  }
  // One that follows no option of the engine's is still listed, last.
  for (size_t i = 0; i < more.options.size(); ++i) {
    if (!listed[i]) usage += UsageLine(more.options[i]);
  }
  return usage;
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args, const OptionTable& more) {
  CommandLine c;
  // A repeated option overwrites a single value but adds to a list: "--scene A --scene B" leaves
  // B, while two --pref-int options are both kept.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i, so the loop does not read the value again as an option. The next argument is
    // taken whatever it looks like, even with leading dashes.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) Bad(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h")
      c.help = true;
    else if (a == "--headless")
      c.headless = true;
    else if (a == "--offscreen")
      c.offscreen = true;
    else if (a == "--print-prefs")
      c.printPrefs = true;
    else if (a == "--describe-types")
      c.describeTypes = true;
    else if (a == "--print-events")
      c.printEvents = true;
    else if (a == "--data-dir")
      c.dataDir = value();
    else if (a == "--fixed-dt") {
      float dt = Float(a, value());
      if (dt <= 0 || dt > 1) Bad("--fixed-dt: the step must be above 0 and at most 1 second");
      c.fixedDt = dt;
    } else if (a == "--frames")
      c.frames = OptionNumber<uint64_t>(a, value());
    else if (a == "--scene")
      c.scene = value();
    else if (a == "--log")
      c.logFile = value();
    else if (a == "--settings")
      c.settingsFile = value();
    else if (a == "--input")
      c.inputFile = value();
    else if (a == "--screenshot")
      c.screenshotDir = value();
    else if (a == "--seed")
      c.seed = OptionNumber<uint64_t>(a, value());
    else if (a == "--platform") {
      c.platform = value();
      // The same names that DeviceInfo::ParsePlatform knows; a new platform has to be added in
      // both places.
      if (c.platform != "android" && c.platform != "ios" && c.platform != "desktop") {
        Bad("--platform: expected android, ios or desktop, got '" + c.platform + "'");
      }
    } else if (a == "--screenshot-frames") {
      std::string list = value();
      size_t start = 0;
      // The <= lets an empty item at the end reach OptionNumber and be refused. "10,200" yields
      // 10, moves start to 3, then yields 200 and stops; "10," moves start to 3, its size, and
      // fails on the empty text.
      while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        c.screenshotFrames.push_back(OptionNumber<uint64_t>(a, item));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--pref-int") {
      auto [k, v] = KeyValue(a, value());
      // from_chars reports a value outside int as an error, so it is refused rather than wrapped.
      c.prefInts.emplace_back(k, OptionNumber<int>(a, v));
    } else if (a == "--pref-float") {
      auto [k, v] = KeyValue(a, value());
      c.prefFloats.emplace_back(k, Float(a, v));
    } else if (a == "--pref-string") {
      c.prefStrings.push_back(KeyValue(a, value()));
    } else if (a == "--setting") {
      c.settings.push_back(KeyValue(a, value()));
    } else {
      // Reached only when no engine name matched, so a table option cannot replace an engine
      // option.
      auto own = std::find_if(more.options.begin(), more.options.end(),
                              [&a](const CommandOption& option) { return option.name == a; });
      if (own == more.options.end()) Bad("unknown option '" + a + "'");
      // An option without a value gets an empty string and leaves the next argument to be read as
      // an option.
      own->read(own->value.empty() ? std::string() : value());
    }
  }
  // Tested after the loop because the two may come in either order.
  if (c.headless && c.offscreen) Bad("--headless and --offscreen exclude each other");
  if (more.check) more.check(c);
  return c;
}

}  // namespace platform
