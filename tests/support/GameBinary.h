// Runs the real game binary, as a player or CI would, and collects what it printed.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

struct GameRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs of the game in tests never reach a host off this machine: unless a test gives its own
// settings, the analytics collector, the measurement host and the store page are left empty.
inline std::string WithoutOutsideHosts(const std::string& args) {
  if (args.find("--settings") != std::string::npos) return args;
  static const std::string path = [] {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quorvel-test-no-hosts-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"analytics": {"measurementHost": "", "collector": ""}, "store": {"pageAddress": ""}})";
    return file.string();
  }();
  return args + " --settings " + path;
}

// Writes a timeline of scripted input events (the JSON objects, comma separated) into `folder`;
// its path, for --input.
inline std::string WriteInputScript(const std::string& folder, const std::string& events) {
  std::string path = folder + "/input.json";
  std::ofstream(path) << "{\"events\": [" << events << "]}";
  return path;
}

// Where each line first appears in `output`, in this order; fails on the first one missing.
inline void ExpectInOrder(const std::string& output, const std::vector<std::string>& lines) {
  size_t from = 0;
  for (const std::string& line : lines) {
    size_t at = output.find(line, from);
    ASSERT_NE(at, std::string::npos) << "missing after the lines before it: " << line << "\n" << output;
    from = at + line.size();
  }
}

inline GameRun Quorvel(const std::string& args, const std::string& binary = QUORVEL_BINARY) {
  GameRun r;
  // The runner also runs other tools (cmake for the install test): only the game gets settings.
  bool game = binary.ends_with("quorvel");
  std::string command = binary + " " + (game ? WithoutOutsideHosts(args) : args) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
  int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A copy of the game binary at `folder`/bin/quorvel that plays the asset folder `folder`/assets,
// for runs against data files the test writes there (the game looks for its assets beside its
// binary). The shipped materials and settings come along; scenes/build.json is the caller's.
inline std::string CopyOfTheGame(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder / "bin");
  fs::create_directories(folder / "assets/scenes");
  fs::copy_file(QUORVEL_BINARY, folder / "bin/quorvel");
  for (const char* file : {"materials.json", "settings.json"}) {
    fs::copy_file(fs::path(QUORVEL_SOURCE_ASSETS) / file, folder / "assets" / file);
  }
  return (folder / "bin/quorvel").string();
}

// A copy of the game running beside the test, so that it can be signalled or run alongside
// another copy. Its output goes to `outputFile`.
class GameProcess {
 public:
  GameProcess(const std::string& args, std::string outputFile) : output_(std::move(outputFile)) {
    std::string command =
        "exec " + std::string(QUORVEL_BINARY) + " " + WithoutOutsideHosts(args) + " > '" + output_ + "' 2>&1";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~GameProcess() {
    if (pid_ > 0 && !finished_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  void Signal(int signal) const { kill(pid_, signal); }
  std::string Output() const {
    std::ifstream in(output_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Polls the output for `text` for up to `seconds`.
  bool WaitForOutput(const std::string& text, double seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Waits for the run to end; one still going after `seconds` is hung: it is killed and reported
  // with status -1.
  GameRun Wait(double seconds) {
    GameRun r;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int raw = 0;
    while (waitpid(pid_, &raw, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &raw, 0);
        raw = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    finished_ = true;
    r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.output = Output();
    return r;
  }

 private:
  std::string output_;
  pid_t pid_ = -1;
  bool finished_ = false;
};

}  // namespace testsupport
