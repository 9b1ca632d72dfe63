// Scene loading. A scene is a data file under the asset folder (scenes/NAME.json), or a
// source registered in code (tests). Loads requested during a frame take effect at the start
// of the next frame's scene step, after the current frame has finished.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class World;
struct CompiledScene;

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  // Scenes in build-index order, each a file under scenes/ without ".json". The scene's name is
  // the file's own name: "classic/Menu" is the scene "Menu" read from scenes/classic/Menu.json,
  // so two editions can each hold their own scene of one name.
  void SetBuildList(const std::vector<std::string>& files);
  // The scene names, in build-index order.
  const std::vector<std::string>& BuildList() const { return buildList_; }
  // Sets the build list of an edition from scenes/build.json under the asset root
  // ({"scenes": [files], "classic": [files]}; "current" is the "scenes" list).
  // Throws SceneError when the file is missing, is not such a list or lacks the edition.
  void ReadBuildList(const std::string& edition = "current");
  // The edition whose list was read last; empty after SetBuildList.
  const std::string& Edition() const { return edition_; }
  int BuildIndexOf(const std::string& name) const;
  void SetAssetRoot(std::string root) { assetRoot_ = std::move(root); }
  const std::string& AssetRoot() const { return assetRoot_; }
  std::string ScenePath(const std::string& name) const;
  // The same under the asset root, as messages name it: "scenes/Menu.json".
  std::string SceneFile(const std::string& name) const;

  // A scene made by code instead of a file (tests, tools).
  void AddSceneBuilder(const std::string& name, std::function<void(World&)> build);

  // Replaces the loaded scene after the current frame. With a build list set, a scene made from
  // a file must be on it: one that is not is refused when the load comes due, with an error naming
  // its file and the scene that asked, and the current scene stays.
  void LoadScene(const std::string& name);
  // The same replacement; the file is read and parsed on another thread meanwhile.
  void LoadSceneInBackground(int buildIndex);
  // Loads at once (start-up, --scene, tests), on the build list or not. Throws SceneError when
  // the file is broken.
  void LoadNow(const std::string& name);
  // An empty scene with this name, made active at once (tests that build in code).
  void NewEmptyScene(const std::string& name);

  const std::string& ActiveSceneName() const { return activeName_; }
  int ActiveSceneId() const { return activeId_; }
  bool LoadPending() const { return pending_.has_value(); }
  int LoadCount() const { return loadCount_; }

  // Called by the World at its scene step.
  void ApplyPending();

 private:
  struct Pending {
    std::string name;
    std::shared_future<std::shared_ptr<nlohmann::json>> parsed;  // empty unless loaded in background
  };
  void Replace(const std::string& name, const nlohmann::json* parsed);
  // Throws SceneError when a build list is set and the file scene `name` is not on it.
  void CheckOnBuildList(const std::string& name) const;
  // The scene file parsed, or the last one parsed again when it is the same file unchanged
  // since: restarting a level or changing level reloads the scene and need not parse it again.
  std::shared_ptr<nlohmann::json> Read(const std::string& path);
  bool LastReadIsCurrent(const std::string& path) const;
  struct ParsedFile {
    std::string path;
    int64_t changed = 0;  // the file's modification time and size when it was read
    uintmax_t size = 0;
    std::shared_ptr<nlohmann::json> json;
    std::shared_ptr<const CompiledScene> compiled;  // made by the first build of it
  };
  ParsedFile lastRead_;

  World& world_;
  std::vector<std::string> buildList_;
  std::string edition_;                       // whose build list it is, as messages name it
  std::map<std::string, std::string> files_;  // scene name -> file under scenes/, when they differ
  std::string assetRoot_;
  std::map<std::string, std::function<void(World&)>> builders_;
  std::optional<Pending> pending_;
  std::string activeName_;
  int activeId_ = 0;
  int nextSceneId_ = 1;
  int loadCount_ = 0;
};

}  // namespace platform
