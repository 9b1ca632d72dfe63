// Clip playback on the World's clock.
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Registry.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/video/VideoService.h"

namespace platform {
namespace {

// Frame times are float sums; a clip counts as ended this close to its end.
constexpr double kEndSlack = 1e-4;

VideoBackend& TimedFallback() {
  static std::unique_ptr<VideoBackend> backend = MakeTimedVideoBackend();
  return *backend;
}

double SafeTimeout(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

VideoBackend& VideoPlayer::ChooseBackend() {
  if (auto* service = world().GetService<VideoService>()) return service->Backend();
  return TimedFallback();
}

void VideoPlayer::Start() {
  if (playOnStart) Play();
}

void VideoPlayer::Play() {
  open_.reset();
  hasPicture_ = false;
  failed_ = false;
  ended_ = false;
  playing_ = true;
  time_ = 0;
  length_ = 0;
  // The frame that starts the clip shows its first picture; time runs from the next one.
  playFrame_ = world().time().frameCount;

  std::string error;
  if (auto path = ResolveClipPath(world().scenes().AssetRoot(), clip, error))
    open_ = ChooseBackend().Open(*path, error);
  if (!open_) {
    endAt_ = SafeTimeout(timeoutSeconds);
    Fail(error);
    return;
  }
  length_ = open_->Length();
  endAt_ = length_;
  Decode();
}

void VideoPlayer::Stop() {
  playing_ = false;
  ended_ = false;
  open_.reset();
}

void VideoPlayer::Update() {
  if (!playing_ || world().time().frameCount == playFrame_) return;
  // A long hitch (loading, the app in the background) must not skip the clip's opening.
  const platform::Time& t = world().time();
  time_ += std::min(static_cast<double>(t.unscaledDeltaTime), static_cast<double>(t.maxDeltaTime));

  if (loop && open_ && !failed_ && time_ + kEndSlack >= length_) {
    // One rewind per frame even if a very short clip wrapped several times.
    time_ = std::fmod(time_, length_);
    if (time_ + kEndSlack >= length_) time_ = 0;
    std::string error;
    if (!open_->Rewind(error)) {
      // Without a way back to the start the picture freezes and the clip ends.
      endAt_ = std::min(length_, time_ + SafeTimeout(timeoutSeconds));
      Fail(error);
    }
  }
  Decode();
  if (time_ + kEndSlack >= endAt_) Finish();
}

void VideoPlayer::Decode() {
  if (!open_ || failed_ || !open_->HasPictures()) return;
  std::string error;
  switch (open_->AdvanceTo(time_, frame_, error)) {
    case VideoClip::Advance::NewPicture: hasPicture_ = true; break;
    case VideoClip::Advance::Same: break;
    case VideoClip::Advance::Failed:
      // The length is known, but a broken stream may claim hours: wait no more than the time-out.
      endAt_ = std::min(endAt_, time_ + SafeTimeout(timeoutSeconds));
      Fail(error);
      break;
  }
}

// Call with endAt_ already set to the end this failure leads to.
void VideoPlayer::Fail(const std::string& reason) {
  if (failed_) return;  // one warning per play
  failed_ = true;
  log::Warning(Str("VideoPlayer on '", object().name, "': clip '", clip, "' cannot be played (", reason,
                   "); it ends in ", std::max(0.0, endAt_ - time_), " s"));
}

void VideoPlayer::Finish() {
  time_ = endAt_;  // within the slack or past it, the clip ended exactly at its end
  playing_ = false;
  ended_ = true;
  open_.reset();      // the decoder's buffers are not needed for the last picture
  onEnd.Emit(*this);  // last: a listener may start the clip again or destroy this object
}

void VideoPlayer::OnDestroy() {
  playing_ = false;
  open_.reset();
}

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& t) {
  QUORVEL_FIELDS(t, clip, playOnStart, loop, timeoutSeconds);
  QUORVEL_OPERATIONS(t, Play, Stop);
}

}  // namespace platform
