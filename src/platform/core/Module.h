// Engine parts built as shared libraries of their own (video decoding, sound mixing, fonts,
// HTTP), so that a run maps their libraries only once it first needs them: a headless run never
// maps FFmpeg, SDL_mixer, SDL_ttf or libcurl and their hundred-odd dependencies.
//
// Module `name` is the file libquorvel_<name>.so. It is looked for beside the running binary (a
// build or a copy of the game), in the install's library folder beside it (lib/quorvel), and in
// the folder this build puts them in. QUORVEL_MODULE_DIR, when set, is the only folder searched.
// A module exports `extern "C" const void* quorvel_<name>_module()`: its table of entry points.
#pragma once

#include <string>
#include <vector>

namespace platform::modules {

// The entry table of module `name`, opened once per process (thread-safe; later calls are
// cheap). nullptr when it cannot be opened: one warning per module then says why and what the
// run does without it (`without`, e.g. "video clips only keep time").
const void* Open(const std::string& name, const std::string& without);

template <typename Table>
const Table* Load(const std::string& name, const std::string& without) {
  return static_cast<const Table*>(Open(name, without));
}

// The entry table of module `name` when this process has already opened it, else nullptr. Never
// opens it and never warns.
const void* IfOpen(const std::string& name);

// The folders searched, in order.
std::vector<std::string> SearchFolders();

}  // namespace platform::modules
