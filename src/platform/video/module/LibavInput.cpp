// Container reading shared by the decoding backend and the stated-length reader.
#include "platform/video/module/LibavInput.h"

#include <cmath>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace platform::libav {

void QuietLogs() {
  // Only from the library default, so a developer who raised the level on purpose keeps it.
  if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_FATAL);
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (av_strerror(code, text, sizeof text) < 0) return "libav error " + std::to_string(code);
  return text;
}

FormatPtr OpenContainer(const std::string& path, std::string& error) {
  AVFormatContext* raw = nullptr;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // "file:" keeps a name with a colon in it from being read as a protocol.
  int r = avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) {
    error = "cannot open " + path + ": " + ErrorText(r);
    return nullptr;
  }
  return FormatPtr(raw);
}

bool FindVideoStream(AVFormatContext& format, VideoStream& out, std::string& error) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVStream* s = format.streams[i];
    if (s->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if (s->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;  // cover art, not a clip
    double length = 0;
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0 && s->time_base.den > 0) {
      length = static_cast<double>(s->duration) * av_q2d(s->time_base);
    } else if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
      length = static_cast<double>(format.duration) / AV_TIME_BASE;
    }
    if (!(length > 0) || !std::isfinite(length)) {
      error = "the file states no length";
      return false;
    }
    out.index = static_cast<int>(i);
    out.length = length;
    out.startTime = s->start_time != AV_NOPTS_VALUE && s->time_base.den > 0
                        ? static_cast<double>(s->start_time) * av_q2d(s->time_base)
                        : 0.0;
    return true;
  }
  error = "the file holds no video stream";
  return false;
}

bool StatedLength(const std::string& path, double& length, std::string& error) {
  QuietLogs();
  FormatPtr format = OpenContainer(path, error);
  if (!format) return false;
  VideoStream stream;
  if (!FindVideoStream(*format, stream, error)) return false;
  length = stream.length;
  return true;
}

}  // namespace platform::libav
