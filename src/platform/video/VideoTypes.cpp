// The video layer's entries in the registry: what scene files may write on a VideoPlayer.
#include "platform/video/VideoTypes.h"

#include "platform/core/Registry.h"
#include "platform/video/VideoPlayer.h"

namespace platform {

void RegisterVideoTypes() {
  Registry::Get()
      .AddComponent<VideoPlayer>("VideoPlayer")
      .Field("clip", &VideoPlayer::clip)
      .Field("playOnStart", &VideoPlayer::playOnStart)
      .Field("loop", &VideoPlayer::loop)
      .Field("timeoutSeconds", &VideoPlayer::timeoutSeconds)
      .Method("Play", &VideoPlayer::Play)
      .Method("Stop", &VideoPlayer::Stop);
}

}  // namespace platform
