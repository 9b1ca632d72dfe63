#include "platform/core/FileSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::files {
namespace {
bool requested = false;
}  // namespace

void RequestSync() { requested = true; }

void SyncIfRequested() {
  if (!requested) return;
  requested = false;
#ifdef __EMSCRIPTEN__
  // The page's script does the copying (asynchronously, one copy at a time).
  EM_ASM({
    if (Module.quorvelSync) Module.quorvelSync();
  });
#endif
}

}  // namespace platform::files
