// Turns the clip names written in scene files into files under the asset root, refusing any
// name that could point elsewhere.
#include <filesystem>

#include "platform/video/VideoBackend.h"

namespace platform {

std::optional<std::string> ResolveClipPath(const std::string& assetRoot, const std::string& clip, std::string& error) {
  if (clip.empty()) {
    error = "no clip is named";
    return std::nullopt;
  }
  // The C libraries would stop reading the name at a NUL and open some other file.
  if (clip.find('\0') != std::string::npos) {
    error = "the clip name holds a NUL byte";
    return std::nullopt;
  }
  std::filesystem::path relative(clip);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    error = "clip paths are relative to the asset folder; absolute paths are refused";
    return std::nullopt;
  }
  for (const auto& part : relative) {
    // Compare the text itself: with the JSON library in scope a bare == on a path picks its
    // comparison and never matches.
    if (part.native() == "..") {
      error = "the clip path leaves the asset folder ('..')";
      return std::nullopt;
    }
  }
  if (assetRoot.empty()) return relative.string();
  return (std::filesystem::path(assetRoot) / relative).string();
}

}  // namespace platform
