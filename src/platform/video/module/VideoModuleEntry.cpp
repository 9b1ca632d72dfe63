// The video module's entry point.
#include "platform/video/VideoModule.h"
#include "platform/video/module/LibavInput.h"

extern "C" const void* quorvel_video_module() {
  // Static, so the returned pointer outlives the call; the initialisers follow VideoModule's field
  // order.
  static const platform::VideoModule table = {platform::libav::MakeDecodingBackend, platform::libav::StatedLength};
  return &table;
}
