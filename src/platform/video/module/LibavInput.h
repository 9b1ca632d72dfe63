// The video module's own header: what both backends share when reading a container with
// libavformat (opening a local file only, finding its video stream and the length it states),
// and what the module hands the engine.
#pragma once

#include <memory>
#include <string>

#include "platform/video/VideoBackend.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace platform::libav {

struct FormatCloser {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// libav's own log lines would repeat, on standard error, what our warning already says.
void QuietLogs();
std::string ErrorText(int code);

// Opens a local file, nothing else: no network or pipe protocols even if the name looks like one.
FormatPtr OpenContainer(const std::string& path, std::string& error);

struct VideoStream {
  int index = -1;
  double length = 0;     // seconds, from the stream's header or else the container's
  double startTime = 0;  // seconds; the first picture's time stamp
};
// The first video stream and its stated length, read from the header alone (no decoding).
// False, with the reason, when there is no video stream or no length.
bool FindVideoStream(AVFormatContext& format, VideoStream& out, std::string& error);

// Decodes and converts pictures while a clip plays (FfmpegVideoBackend.cpp).
std::unique_ptr<VideoBackend> MakeDecodingBackend();
// The length the file's first video stream states, read from the header alone; false, with
// the reason, when it cannot be read.
bool StatedLength(const std::string& path, double& length, std::string& error);

}  // namespace platform::libav
