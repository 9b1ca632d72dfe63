// The playing backend: demuxes with libavformat, decodes with libavcodec while the clip plays
// (only as far as the player's clock has got) and converts the picture due on screen to RGBA
// with libswscale. Pictures skipped while catching up are decoded but never converted.
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/Log.h"
#include "platform/video/VideoBackend.h"
#include "platform/video/module/LibavInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

// Larger pictures are refused: a hostile or broken header must not make us allocate gigabytes.
constexpr int kMaxSide = 4096;
// Clock and time stamps are both rounded; a picture due this close to now counts as due.
constexpr double kDueSlack = 1e-4;
constexpr size_t kRowAlign = 64;

struct CodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

class FfmpegClip : public VideoClip {
 public:
  double Length() const override { return stream_.length; }
  bool HasPictures() const override { return true; }

  // Everything that can fail before playback: the stream, its decoder, its picture size.
  bool Open(const std::string& path, std::string& error) {
    format_ = libav::OpenContainer(path, error);
    if (!format_) return false;
    if (!libav::FindVideoStream(*format_, stream_, error)) return false;
    AVStream* s = format_->streams[stream_.index];
    // Most containers describe the stream in their header; the others need a few packets read.
    if (s->codecpar->codec_id == AV_CODEC_ID_NONE || s->codecpar->width <= 0) {
      int r = avformat_find_stream_info(format_.get(), nullptr);
      if (r < 0) {
        error = "cannot read the video stream: " + libav::ErrorText(r);
        return false;
      }
    }
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      if (static_cast<int>(i) != stream_.index) format_->streams[i]->discard = AVDISCARD_ALL;
    }
    if (s->codecpar->width > kMaxSide || s->codecpar->height > kMaxSide) {
      error = Str("the picture is ", s->codecpar->width, "x", s->codecpar->height, ", larger than ", kMaxSide);
      return false;
    }
    const AVCodec* decoder = avcodec_find_decoder(s->codecpar->codec_id);
    if (!decoder) {
      error = Str("no decoder for ", avcodec_get_name(s->codecpar->codec_id));
      return false;
    }
    codec_.reset(avcodec_alloc_context3(decoder));
    int r = codec_ ? avcodec_parameters_to_context(codec_.get(), s->codecpar) : AVERROR(ENOMEM);
    if (r >= 0) {
      codec_->pkt_timebase = s->time_base;
      // One thread: the player asks for one picture at a time on its own thread, and frame
      // threads would each hold pictures of their own (tens of megabytes on a many-core machine)
      // and hold the first picture back until every thread has a frame to decode.
      codec_->thread_count = 1;
      r = avcodec_open2(codec_.get(), decoder, nullptr);
    }
    if (r < 0) {
      error = Str("cannot start the ", decoder->name, " decoder: ", libav::ErrorText(r));
      return false;
    }
    packet_.reset(av_packet_alloc());
    pending_.reset(av_frame_alloc());
    shown_.reset(av_frame_alloc());
    if (!packet_ || !pending_ || !shown_) {
      error = "out of memory";
      return false;
    }
    timeBase_ = av_q2d(s->time_base);
    AVRational rate = av_guess_frame_rate(format_.get(), s, nullptr);
    frameStep_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
    lastTime_ = -frameStep_;
    return true;
  }

  Advance AdvanceTo(double time, VideoFrame& frame, std::string& error) override {
    bool took = false;
    for (;;) {
      if (!havePending_) {
        if (ended_) break;
        Step step = DecodeNext(error);
        if (step == Step::Failed) return Advance::Failed;
        if (step == Step::End) {
          // A stream with fewer pictures than its stated length holds its last one.
          ended_ = true;
          break;
        }
        havePending_ = true;
      }
      if (pendingTime_ > time + kDueSlack) break;
      av_frame_unref(shown_.get());
      av_frame_move_ref(shown_.get(), pending_.get());
      shownTime_ = pendingTime_;
      havePending_ = false;
      took = true;
    }
    if (!took) return Advance::Same;
    if (!Convert(frame, error)) return Advance::Failed;
    frame.time = shownTime_;
    ++frame.version;
    return Advance::NewPicture;
  }

  bool Rewind(std::string& error) override {
    AVStream* s = format_->streams[stream_.index];
    int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    int r = av_seek_frame(format_.get(), stream_.index, start, AVSEEK_FLAG_BACKWARD);
    if (r < 0) {
      error = "cannot seek back to the start: " + libav::ErrorText(r);
      return false;
    }
    avcodec_flush_buffers(codec_.get());
    av_frame_unref(pending_.get());
    havePending_ = false;
    draining_ = false;
    ended_ = false;
    lastTime_ = -frameStep_;
    return true;
  }

 private:
  enum class Step { Picture, End, Failed };

  // The next picture in display order into pending_, reading packets as the decoder asks.
  Step DecodeNext(std::string& error) {
    for (;;) {
      int r = avcodec_receive_frame(codec_.get(), pending_.get());
      if (r == 0) {
        int64_t stamp = pending_->best_effort_timestamp;
        pendingTime_ = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * timeBase_ - stream_.startTime
                                               : lastTime_ + frameStep_;
        lastTime_ = pendingTime_;
        return Step::Picture;
      }
      if (r == AVERROR_EOF) return Step::End;
      if (r != AVERROR(EAGAIN)) {
        error = "decoding failed: " + libav::ErrorText(r);
        return Step::Failed;
      }
      if (draining_) return Step::End;
      r = av_read_frame(format_.get(), packet_.get());
      if (r == AVERROR_EOF) {
        // Ask the decoder for the pictures it still holds back for reordering.
        draining_ = true;
        r = avcodec_send_packet(codec_.get(), nullptr);
        if (r < 0 && r != AVERROR_EOF) {
          error = "decoding failed at the end: " + libav::ErrorText(r);
          return Step::Failed;
        }
        continue;
      }
      if (r < 0) {
        error = "reading the file failed: " + libav::ErrorText(r);
        return Step::Failed;
      }
      if (packet_->stream_index != stream_.index) {
        av_packet_unref(packet_.get());
        continue;
      }
      r = avcodec_send_packet(codec_.get(), packet_.get());
      av_packet_unref(packet_.get());
      if (r < 0) {
        error = "decoding failed: " + libav::ErrorText(r);
        return Step::Failed;
      }
    }
  }

  bool Convert(VideoFrame& frame, std::string& error) {
    const AVFrame& f = *shown_;
    if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide) {
      error = Str("a picture of ", f.width, "x", f.height, " cannot be shown");
      return false;
    }
    const auto format = static_cast<AVPixelFormat>(f.format);
    SwsContext* scaler = sws_getCachedContext(scaler_.release(), f.width, f.height, format, f.width, f.height,
                                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    scaler_.reset(scaler);
    if (!scaler) {
      const char* name = av_get_pix_fmt_name(format);
      error = Str("cannot convert ", name ? name : "an unknown pixel format", " pictures to RGBA");
      return false;
    }
    // Phones and encoders disagree on colour matrices; follow what the stream says it used.
    const int matrix = f.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    const int fullRange = f.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    if (scaler != colourFor_ || matrix != matrix_ || fullRange != fullRange_) {
      sws_setColorspaceDetails(scaler, sws_getCoefficients(matrix), fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                               0, 1 << 16, 1 << 16);
      colourFor_ = scaler;
      matrix_ = matrix;
      fullRange_ = fullRange;
    }
    // swscale's vector code writes whole blocks, past the end of a tightly packed row, so it
    // draws into aligned, padded rows here and the frame gets the tight copy.
    const size_t row = static_cast<size_t>(f.width) * 4;
    const size_t stride = (row + kRowAlign - 1) / kRowAlign * kRowAlign;
    scratch_.resize(stride * f.height + 2 * kRowAlign);
    auto* base = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(scratch_.data()) + kRowAlign - 1) / kRowAlign *
                                            kRowAlign);
    uint8_t* planes[4] = {base, nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(scaler, f.data, f.linesize, 0, f.height, planes, strides);
    frame.width = f.width;
    frame.height = f.height;
    frame.rgba.resize(row * f.height);
    for (int y = 0; y < f.height; ++y) std::memcpy(frame.rgba.data() + row * y, base + stride * y, row);
    return true;
  }

  // Declared first, so it runs last: once the decoder's pictures (a few dozen megabytes for a
  // splash) are freed, the C library is asked to hand the freed pages back to the system rather
  // than keep them for a run that will not decode again.
  struct ReturnFreedMemory {
    ~ReturnFreedMemory() {
#ifdef __GLIBC__
      malloc_trim(0);
#endif
    }
  } returnFreedMemory_;
  libav::FormatPtr format_;
  libav::VideoStream stream_;
  std::unique_ptr<AVCodecContext, CodecFree> codec_;
  std::unique_ptr<AVPacket, PacketFree> packet_;
  std::unique_ptr<AVFrame, FrameFree> pending_;  // decoded, not yet due
  std::unique_ptr<AVFrame, FrameFree> shown_;    // the latest picture due
  std::unique_ptr<SwsContext, ScalerFree> scaler_;
  std::vector<uint8_t> scratch_;
  const SwsContext* colourFor_ = nullptr;
  int matrix_ = -1;
  int fullRange_ = -1;
  double timeBase_ = 0;
  double frameStep_ = 1.0 / 30;
  double pendingTime_ = 0;
  double shownTime_ = 0;
  double lastTime_ = 0;
  bool havePending_ = false;
  bool draining_ = false;
  bool ended_ = false;
};

class FfmpegBackend : public VideoBackend {
 public:
  std::unique_ptr<VideoClip> Open(const std::string& path, std::string& error) override {
    auto clip = std::make_unique<FfmpegClip>();
    if (!clip->Open(path, error)) return nullptr;
    return clip;
  }
};

}  // namespace

std::unique_ptr<VideoBackend> libav::MakeDecodingBackend() {
  libav::QuietLogs();
  return std::make_unique<FfmpegBackend>();
}

}  // namespace platform
