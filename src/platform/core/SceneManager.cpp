#include "platform/core/SceneManager.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace platform {
namespace {

// A scene name may name a file in a subfolder of scenes/ ("classic/GalaxyPicture0", for tools
// that load it with --scene), never one outside it.
bool IsSafeSceneName(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

std::shared_ptr<Json> ReadSceneFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw SceneError(path + ": scene file not found");
  auto j = std::make_shared<Json>();
  try {
    in >> *j;
  } catch (const Json::exception& e) {
    throw SceneError(path + ": not valid JSON: " + e.what());
  }
  return j;
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world), assetRoot_(QUORVEL_SOURCE_ASSETS) {}
SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void SceneManager::SetBuildList(const std::vector<std::string>& files) {
  buildList_.clear();
  files_.clear();
  for (const std::string& file : files) {
    size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (slash != std::string::npos) files_[name] = file;
    buildList_.push_back(name);
  }
}

std::string SceneManager::ScenePath(const std::string& name) const {
  auto it = files_.find(name);
  return assetRoot_ + "/scenes/" + (it == files_.end() ? name : it->second) + ".json";
}

void SceneManager::AddSceneBuilder(const std::string& name, std::function<void(World&)> build) {
  builders_[name] = std::move(build);
}

void SceneManager::LoadScene(const std::string& name) { pending_ = Pending{name, {}}; }

void SceneManager::LoadSceneInBackground(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    log::Error(Str("There is no scene at build index ", buildIndex));
    return;
  }
  std::string name = buildList_[static_cast<size_t>(buildIndex)];
  Pending p{name, {}};
  if (!builders_.count(name) && IsSafeSceneName(name)) {
    std::string path = ScenePath(name);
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
    std::shared_ptr<Json> parsed = p.parsed.valid() ? p.parsed.get() : nullptr;
    Replace(p.name, parsed.get());
  } catch (const std::exception& e) {
    log::Error(Str("Scene '", p.name, "' could not be loaded: ", e.what()));
  }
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
    owned = ReadSceneFile(ScenePath(name));
    parsed = owned.get();
  }
  if (world_.prefs_) world_.prefs_->Commit();
  for (auto& s : world_.services_) s->OnSceneUnloading(world_);
  world_.DisposeUnkeptObjects();
  activeName_ = name;
  activeId_ = nextSceneId_++;
  ++loadCount_;
  if (built) {
    builders_[name](world_);
  } else {
    SceneBuilder::BuildScene(world_, *parsed, ScenePath(name).substr(assetRoot_.size() + 1));
  }
  log::Info("Scene loaded: " + name);
}

}  // namespace platform
