#include "platform/app/Application.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/analytics/AnalyticsService.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/RunningGame.h"
#include "platform/app/Services.h"
#include "platform/app/Settings.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/StopRequest.h"
#include "platform/core/SystemPaths.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/StringTable.h"

namespace platform {
namespace {

void OnStopSignal(int) { RequestStop(); }

int PrintPrefs(const std::string& dataDir) {
  PreferenceStore store(dataDir + "/prefs.db", PreferenceAccess::ReadOnly);
  for (auto& [key, value] : store.Entries()) std::cout << key << " = " << value << '\n';
  return 0;
}

int PrintEvents(const std::string& dataDir) {
  for (const std::string& line : AnalyticsService::ReadEvents(dataDir + "/analytics.db")) std::cout << line << '\n';
  return 0;
}

}  // namespace

// Takes the first candidate that holds scenes/build.json, so a folder merely called assets is not
// enough. With the binary in /opt/q/bin, the first candidate is /opt/q/bin/../assets, returned by
// canonical as /opt/q/assets. If the binary's folder is unknown or neither candidate fits, the
// path built into the program is used.
std::string FindAssetRoot() {
  if (const std::string binary = BinaryFolder(); !binary.empty()) {
    const std::string folder = binary + "/";
    // Beside the binary in a build or a copy of the game, or where an install puts them.
    for (const std::string& candidate : {folder + "../assets", folder + "../" + QUORVEL_INSTALLED_ASSETS}) {
      if (std::filesystem::exists(candidate + "/scenes/build.json"))
        return std::filesystem::canonical(candidate).string();
    }
  }
  return QUORVEL_SOURCE_ASSETS;
}

// --data-dir wins over the user's folder; if the system names none, data goes into the current
// directory.
std::string DataDirFor(const CommandLine& cmd) {
  if (!cmd.dataDir.empty()) return cmd.dataDir;
  const std::string dir = UserDataFolder("Quorvel", "quorvel");
  return dir.empty() ? "." : dir;
}

int RunApplication(int argc, char** argv, const GameHooks& hooks) {
  CommandLine cmd;
  try {
    cmd = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), hooks.options);
  } catch (const std::invalid_argument& e) {
    std::cerr << "quorvel: " << e.what() << "\nTry 'quorvel --help'.\n";
    return 2;
  }
  if (cmd.help) {
    std::cout << CommandLine::Usage(hooks.options);
    return 0;
  }
  // From here on a stop request ends whatever is running, even a long load, and saves.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  if (!cmd.logFile.empty() && !log::SetFile(cmd.logFile)) {
    std::cerr << "quorvel: --log: cannot write '" << cmd.logFile << "'\n";
    return 2;
  }

  if (cmd.describeTypes) {
    RegisterPlatformTypes();
    if (hooks.registerTypes) hooks.registerTypes();
    std::cout << Registry::Get().Describe().dump(1) << '\n';
    return 0;
  }

  const std::string dataDir = DataDirFor(cmd);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (cmd.printPrefs) return PrintPrefs(dataDir);
  if (cmd.printEvents) return PrintEvents(dataDir);

  const std::string assetRoot = FindAssetRoot();
  log::Info(Str("Assets: ", assetRoot));
  try {
    Settings& settings = Settings::Get();
    settings.MergeFile(assetRoot + "/settings.json");
    // The player's own file must not keep the game from starting: a broken one is left out.
    try {
      settings.MergeFile(dataDir + "/settings.json");
    } catch (const StoppedOnRequest&) {
      throw;
    } catch (const std::runtime_error& e) {
      log::Warning(Str("Settings: your own settings are left out: ", e.what()));
    }
    if (!cmd.settingsFile.empty() && !settings.MergeFile(cmd.settingsFile)) {
      std::cerr << "quorvel: --settings: cannot read '" << cmd.settingsFile << "'\n";
      return 2;
    }
    for (const auto& [key, text] : cmd.settings) {
      // A number, true or false, or any JSON; otherwise the text itself ("" for an empty one).
      nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
      settings.Set(key, value.is_discarded() ? nlohmann::json(text) : value);
    }
    if (!cmd.platform.empty()) settings.Set("platform", cmd.platform);
  } catch (const StoppedOnRequest&) {
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "quorvel: " << e.what() << '\n';
    return 2;
  }
  RuntimePlatform platform = RuntimePlatform::Desktop;
  DeviceInfo::ParsePlatform(Settings::Get().GetString("platform", "desktop"), platform);
  DeviceInfo::SetPlatform(platform);
  DeviceInfo::SetDataDir(dataDir);

  RegisterPlatformTypes();
  if (hooks.registerTypes) hooks.registerTypes();
  Templates::SetAssetRoot(assetRoot);

  // Held on the heap: in the browser the loop outlives this call, driven by animation frames.
  auto run = std::make_unique<RunningGame>(cmd);
  World& world = run->world;
  if (cmd.seed) world.random().Seed(*cmd.seed);
  if (cmd.fixedDt) world.time().fixedFrameDelta = *cmd.fixedDt;
  world.AddService(std::make_unique<PreferenceStore>(dataDir + "/prefs.db"));
  for (auto& [k, v] : cmd.prefInts) Prefs(world).SetInt(k, v);
  for (auto& [k, v] : cmd.prefFloats) Prefs(world).SetFloat(k, v);
  for (auto& [k, v] : cmd.prefStrings) Prefs(world).SetString(k, v);

  try {
    world.scenes().SetAssetRoot(assetRoot);
    // The edition a run plays: "current", or "classic" (the setting, or --classic).
    world.scenes().ReadBuildList(Settings::Get().GetString("edition", "current"));
    InstallServices(world, cmd, dataDir, run->http);
    auto* strings = world.AddService(std::make_unique<StringTable>(assetRoot + "/strings"));
    strings->SetLanguage(StringTable::Choose(StringTable::SystemLocales(), strings->Languages()));
    if (hooks.onWorldReady) hooks.onWorldReady(world, cmd);
    const auto& build = world.scenes().BuildList();
    std::string first = !cmd.scene.empty() ? cmd.scene : (build.empty() ? std::string() : build.front());
    // A hook that loaded a scene of its own (a replay) keeps it.
    if (world.scenes().LoadCount() == 0) world.scenes().LoadNow(first);
  } catch (const StoppedOnRequest&) {
    log::Info("Stopped on request while starting");
  } catch (const std::invalid_argument& e) {
    std::cerr << "quorvel: " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    log::Error(Str("The game cannot start: ", e.what()));
    return 1;
  }
  return RunLoop(std::move(run));
}

RunningGame::RunningGame(const CommandLine& commandLine) : cmd(commandLine), last(Clock::now()) {}

bool RunningGame::PaceHeadless() const { return cmd.headless && world.time().fixedFrameDelta <= 0; }

bool RunningGame::Step() {
  if (world.QuitRequested() || StopRequested()) return false;
  if (cmd.frames && world.time().frameCount >= *cmd.frames) return false;
  auto now = Clock::now();
  double dt = std::chrono::duration<double>(now - last).count();
  last = now;
  try {
    world.Frame(dt);
  } catch (const StoppedOnRequest&) {
    // Work that checks for a stop (a template built by a start call) gave up part way through the
    // frame: the same clean end as a request seen between frames, so the store is still saved.
    log::Info("Stopped on request during a frame");
    return false;
  } catch (const SceneError& e) {
    // A file read during play (a level built when it is first shown) is broken.
    log::Error(Str("The game cannot go on: ", e.what()));
    status = 1;
    return false;
  }
  return true;
}

int RunningGame::Finish() {
  Prefs(world).Commit();
  return status;
}

}  // namespace platform
