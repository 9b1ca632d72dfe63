// The build lists: which scenes a build holds, in build-index order, for each edition of the game.
// scenes/build.json keeps one list per edition; the current edition's is "scenes".
#pragma once

#include <string>
#include <vector>

namespace platform {

// The edition a run plays: the setting "edition" ("current" when unset), which --classic sets.
std::string EditionSetting();

// The list of `edition` ("current" or "classic") from `assetRoot`/scenes/build.json, as files under
// scenes/ (see SceneManager::SetBuildList). Throws std::runtime_error for a missing file and
// std::invalid_argument for an edition the file does not know.
std::vector<std::string> ReadBuildList(const std::string& assetRoot, const std::string& edition);

}  // namespace platform
