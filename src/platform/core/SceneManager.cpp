#include "platform/core/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/StopRequest.h"
#include "platform/core/Threads.h"
#include "platform/core/World.h"

namespace platform {
namespace {

// A scene name may name a file in a subfolder of scenes/ ("classic/GalaxyPicture0", for tools
// that load it with --scene), never one outside it.
bool IsSafeSceneName(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

// When and how large the file was last changed, or nothing when it cannot be read.
std::optional<std::pair<int64_t, uintmax_t>> Stamp(const std::string& path) {
  std::error_code error;
  auto changed = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return std::pair<int64_t, uintmax_t>{changed.time_since_epoch().count(), size};
}

std::shared_ptr<Json> ReadSceneFile(const std::string& path) {
  try {
    std::optional<Json> read = ReadJsonFile(path, file_limits::kAsset);
    if (!read) throw SceneError(path + ": scene file not found");
    return std::make_shared<Json>(std::move(*read));
  } catch (const JsonFileError& e) {
    throw SceneError(e.what());
  }
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world), assetRoot_(QUORVEL_SOURCE_ASSETS) {}
SceneManager::~SceneManager() = default;

void SceneManager::ReadBuildList(const std::string& edition) {
  const std::string path = assetRoot_ + "/scenes/build.json";
  std::optional<Json> j = ReadJsonFile(path, file_limits::kSmall);
  if (!j) throw SceneError(path + ": the build list is missing");
  const std::string key = edition == "current" ? "scenes" : edition;
  if (!j->is_object() || !j->contains(key) || !(*j)[key].is_array()) {
    throw SceneError(path + ": the build list holds {\"scenes\": [names]} and a list per other edition; there is no '" +
                     key + "'");
  }
  std::vector<std::string> files;
  for (const Json& n : (*j)[key]) {
    if (!n.is_string()) throw SceneError(path + ": every scene in the build list is named by a string");
    files.push_back(n.get<std::string>());
  }
  SetBuildList(files);
  edition_ = edition;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void SceneManager::SetBuildList(const std::vector<std::string>& files) {
  edition_.clear();
  buildList_.clear();
  files_.clear();
  for (const std::string& file : files) {
    size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (slash != std::string::npos) files_[name] = file;
    buildList_.push_back(name);
  }
}

std::string SceneManager::ScenePath(const std::string& name) const { return assetRoot_ + "/" + SceneFile(name); }

std::string SceneManager::SceneFile(const std::string& name) const {
  auto it = files_.find(name);
  return "scenes/" + (it == files_.end() ? name : it->second) + ".json";
}

void SceneManager::AddSceneBuilder(const std::string& name, std::function<void(World&)> build) {
  builders_[name] = std::move(build);
}

bool SceneManager::LastReadIsCurrent(const std::string& path) const {
  if (!lastRead_.json || lastRead_.path != path) return false;
  auto stamp = Stamp(path);
  return stamp && stamp->first == lastRead_.changed && stamp->second == lastRead_.size;
}

std::shared_ptr<Json> SceneManager::Read(const std::string& path) {
  if (LastReadIsCurrent(path)) return lastRead_.json;
  // Stamped before reading: a change while the file is read is seen by the next load.
  auto stamp = Stamp(path);
  std::shared_ptr<Json> json = ReadSceneFile(path);
  lastRead_ = stamp ? ParsedFile{path, stamp->first, stamp->second, json, nullptr} : ParsedFile{};
  return json;
}

void SceneManager::LoadScene(const std::string& name) { pending_ = Pending{name, {}}; }

void SceneManager::LoadSceneInBackground(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    log::Error(Str("There is no scene at build index ", buildIndex));
    return;
  }
  std::string name = buildList_[static_cast<size_t>(buildIndex)];
  Pending p{name, {}};
  // Without threads of our own the load reads the file itself.
  if (std::string path = ScenePath(name);
      kOwnThreads && !builders_.count(name) && IsSafeSceneName(name) && !LastReadIsCurrent(path)) {
    p.parsed = std::async(std::launch::async, [path] { return ReadSceneFile(path); }).share();
  }
  pending_ = std::move(p);
}

void SceneManager::ApplyPending() {
  if (!pending_) return;
  if (pending_->parsed.valid()) {
    bool fixedFrames = world_.time().fixedFrameDelta > 0;
    // With a real clock the game keeps running frames until the file is ready; in fixed-frame
    // runs the load lands on the next frame every time, so runs repeat exactly.
    if (!fixedFrames && pending_->parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  }
  Pending p = std::move(*pending_);
  pending_.reset();
  try {
    CheckOnBuildList(p.name);
    std::shared_ptr<Json> parsed = p.parsed.valid() ? p.parsed.get() : nullptr;
    Replace(p.name, parsed.get());
  } catch (const StoppedOnRequest&) {
    log::Info(Str("Scene '", p.name, "' left unloaded: the game is quitting"));
  } catch (const std::exception& e) {
    log::Error(Str("Scene '", p.name, "' could not be loaded: ", e.what()));
  }
}

void SceneManager::CheckOnBuildList(const std::string& name) const {
  // Scenes made by code are tests' and tools' own; only files belong to an edition.
  if (buildList_.empty() || builders_.count(name) || BuildIndexOf(name) >= 0) return;
  const std::string list = edition_.empty() ? "the build list" : "the " + edition_ + " edition's build list";
  throw SceneError(SceneFile(name) + ": the scene '" + name + "' is not on " + list + " (asked for by the scene '" +
                   activeName_ + "')");
}

void SceneManager::LoadNow(const std::string& name) {
  pending_.reset();
  Replace(name, nullptr);
}

void SceneManager::NewEmptyScene(const std::string& name) {
  pending_.reset();
  AddSceneBuilder(name, [](World&) {});
  Replace(name, nullptr);
}

void SceneManager::Replace(const std::string& name, const Json* parsed) {
  std::shared_ptr<Json> owned;
  bool built = builders_.count(name) > 0;
  if (!built && !parsed) {
    if (!IsSafeSceneName(name)) throw SceneError("'" + name + "' is not a scene name");
    owned = Read(ScenePath(name));
    parsed = owned.get();
  }
  world_.ForEachService([this](Service& s) { s.OnSceneUnloading(world_); });
  world_.DisposeUnkeptObjects();
  // A scene's physics starts on the beat of its own first frame, whatever the last one left over,
  // so a level played after a reload runs exactly like one played first.
  world_.physicsAccumulator_ = 0;
  activeName_ = name;
  activeId_ = nextSceneId_++;
  ++loadCount_;
  if (built) {
    builders_[name](world_);
  } else if (owned && owned == lastRead_.json) {
    // Compiled after the last scene is gone, as a broken file found now leaves nothing behind.
    if (!lastRead_.compiled || !SceneBuilder::Current(*lastRead_.compiled))
      lastRead_.compiled = SceneBuilder::CompileScene(owned, SceneFile(name));
    SceneBuilder::BuildScene(world_, *lastRead_.compiled);
  } else {
    SceneBuilder::BuildScene(world_, *parsed, SceneFile(name));
  }
  log::Info("Scene loaded: " + name);
}

}  // namespace platform
