// Something other than a readable file of its kind where one of the game's files should be (a
// folder, a FIFO, a symlink to an endless device, a file far larger than its kind can be, a small
// one of more empty objects than its kind may hold): each kind's reader refuses it with a message
// naming the file, and it is that file's error (a warning, the file set aside where that is the
// rule for its kind, or the caller's clear error), never an exception that ends the game, a hang
// or memory without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/app/Settings.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/ui/StringTable.h"
#include "records/RecordsStore.h"
#include "records/RecordsWorld.h"
#include "records/RunReplay.h"
#include "state/GameOptions.h"
#include "state/PlayerSettings.h"

namespace {
namespace fs = std::filesystem;
namespace limits = platform::file_limits;

struct Kind {
  const char* name;
  const char* file;  // under the data folder
  size_t limit;      // what the kind's reader reads at most
  // Reads the kind's file from the folder the way the game does; what it reported.
  std::function<std::string(const std::string& dir)> read;
  bool setAside;  // moved to "<file>.damaged" (records and options), or left where it is
};

struct Impostor {
  const char* name;
  std::function<void(const std::string& file, size_t limit)> make;
  const char* message;
};

void PrintTo(const Kind& k, std::ostream* out) { *out << k.name; }
void PrintTo(const Impostor& i, std::ostream* out) { *out << i.name; }

std::string Warnings(const platform::LogCapture& log) {
  std::string all;
  for (const auto& line : log.Lines())
    if (line.level == platform::LogLevel::Warning) all += line.text + "\n";
  return all;
}

// The message of the error `read` throws, which its caller shows.
template <typename Error>
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const Error& e) {
    return e.what();
  }
  ADD_FAILURE() << "read as if it were a file of its kind";
  return "";
}

const Kind kKinds[] = {
    {"record", "records/g0_l0.json", limits::kRecord,
     [](const std::string& dir) {
       platform::LogCapture log;
       EXPECT_FALSE(game::RecordsStore(dir + "/records").Best(0, 0));
       return Warnings(log);
     },
     true},
    {"options", "options.json", limits::kSmall,
     [](const std::string& dir) {
       platform::LogCapture log;
       EXPECT_TRUE(game::PlayerSettings(dir + "/options.json").MusicOn()) << "the defaults hold";
       return Warnings(log);
     },
     true},
    {"settings", "settings.json", limits::kSmall,
     [](const std::string& dir) {
       return ErrorOf<std::runtime_error>([&] { platform::Settings::Get().MergeFile(dir + "/settings.json"); });
     },
     false},
    {"strings", "strings/en.json", limits::kSmall,
     [](const std::string& dir) {
       platform::LogCapture log;
       EXPECT_TRUE(platform::StringTable(dir + "/strings").Languages().empty());
       return Warnings(log);
     },
     false},
    {"replay", "run.json", limits::kRecord,
     [](const std::string& dir) {
       testsupport::RecordsWorld w(dir);
       game::GameOptions cmd;
       cmd.replayFile = dir + "/run.json";
       // The game's clear error: exit status 2.
       return ErrorOf<std::invalid_argument>([&] { game::RunReplay::Install(*w.game, cmd); });
     },
     false},
    {"input timeline", "input.json", limits::kRecord,
     [](const std::string& dir) {
       return ErrorOf<platform::InputScriptError>([&] { platform::InputScript::Load(dir + "/input.json"); });
     },
     false},
    {"scene", "scenes/S.json", limits::kAsset,
     [](const std::string& dir) {
       platform::World world;
       world.scenes().SetAssetRoot(dir);
       return ErrorOf<platform::SceneError>([&] { world.scenes().LoadNow("S"); });
     },
     false},
    {"template", "templates/t.json", limits::kAsset,
     [](const std::string& dir) {
       platform::Templates::SetAssetRoot(dir);
       platform::Templates::ClearCache();
       std::string message = ErrorOf<platform::SceneError>([] { platform::Templates::Load("templates/t.json"); });
       platform::Templates::SetAssetRoot(QUORVEL_SOURCE_ASSETS);
       return message;
     },
     false},
};

const Impostor kImpostors[] = {
    {"folder", [](const std::string& file, size_t) { fs::create_directories(file); }, "not a regular file"},
    {"FIFO", [](const std::string& file, size_t) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
    {"symlink to /dev/zero", [](const std::string& file, size_t) { fs::create_symlink("/dev/zero", file); },
     "not a regular file"},
    {"file over the limit",
     [](const std::string& file, size_t limit) {
       { std::ofstream(file) << "{}"; }
       fs::resize_file(file, limit + 1);  // sparse: nothing is written
     },
     "larger than"},
    {"file of empty objects",  // small, but each "{}" costs the parsed file some hundred bytes
     [](const std::string& file, size_t limit) {
       std::ofstream out(file);
       out << "[{}";
       for (size_t i = 0; i < limit / limits::kBytesPerContainer; ++i) out << ",{}";
       out << "]";
     },
     "lists and objects"},
};

class UnreadableFile : public ::testing::TestWithParam<std::tuple<Kind, Impostor>> {};

TEST_P(UnreadableFile, IsRefusedAsThatFilesErrorAndPlayGoesOn) {
  const auto& [kind, impostor] = GetParam();
  testsupport::TempDir dir;
  const std::string file = dir.path + "/" + kind.file;
  fs::create_directories(fs::path(file).parent_path());
  impostor.make(file, kind.limit);
  std::string reported;
  EXPECT_NO_THROW(reported = kind.read(dir.path));
  EXPECT_NE(reported.find(file.substr(file.find(kind.file))), std::string::npos) << "the message names the file:\n"
                                                                                 << reported;
  EXPECT_NE(reported.find(impostor.message), std::string::npos) << reported;
  EXPECT_EQ(fs::symlink_status(file + ".damaged").type() != fs::file_type::not_found, kind.setAside);
  EXPECT_EQ(fs::symlink_status(file).type() != fs::file_type::not_found, !kind.setAside);
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Kind, Impostor>>& info) {
  std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFile,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kImpostors)), Name);

}  // namespace
