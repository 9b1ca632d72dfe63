// Writing one of the data folder's files whole or not at all: the new text goes into a fresh file
// beside it, which is then renamed over it, so a crash mid-write leaves the old file or the new
// one, never half of each. The fresh file is made under a new unique name and created exclusively
// without following a symlink, so nothing planted beside the file (a symlink at a name we might
// use) is ever written through, and a target that is not a regular file is never replaced.
#pragma once

#include <string>
#include <string_view>

namespace platform::files {

// Empty when `text` now stands at `path` (and the data folder is asked to sync); otherwise why
// not, and nothing at `path` changed. The new text is on the disk itself before it replaces the
// old file, so a power cut cannot leave an empty one.
std::string WriteWhole(const std::string& path, std::string_view text);

// Why `path` cannot be written by WriteWhole as it stands (something other than a regular file
// is there, after following a symlink); empty when it can or when nothing is there yet.
std::string ReplaceableProblem(const std::string& path);

}  // namespace platform::files
