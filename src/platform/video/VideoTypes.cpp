// The video layer's entries in the registry: what scene files may write on a VideoPlayer.
#include "platform/video/VideoTypes.h"

#include "platform/core/Registry.h"
#include "platform/video/VideoPlayer.h"

namespace platform {

void RegisterVideoTypes() { QUORVEL_REGISTER(VideoPlayer); }

}  // namespace platform
