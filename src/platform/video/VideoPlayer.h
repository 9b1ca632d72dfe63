// Plays one clip from the asset folder, timed by real (unscaled) frame time so that a paused or
// slowed game does not hold up its splash and fixed-frame runs are repeatable. Pictures are
// decoded as the clip plays and left for the renderer to show (VideoService::FrameToShow).
// A clip that cannot be played still ends, after timeoutSeconds and one warning, so the game
// never waits for ever on its start scene.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/video/VideoBackend.h"

namespace platform {

class VideoPlayer : public Component {
 public:
  std::string clip;  // under the asset root, e.g. "video/splash.mp4"
  bool playOnStart = true;
  bool loop = false;
  float timeoutSeconds = 8;

  // Raised once when a play reaches its end; never for a looping clip that plays, nor on Stop.
  Signal<VideoPlayer&> onEnd;

  // Starts the clip from its beginning (again, if it was playing).
  void Play();
  // Stops without raising onEnd; the last picture stays in CurrentFrame.
  void Stop();
  bool IsPlaying() const { return playing_; }
  // True from the end of a play until the next Play or Stop.
  bool Ended() const { return ended_; }
  // Seconds into the clip (within the current loop).
  double Time() const { return time_; }
  // The clip's stated length; 0 before the first play and when the clip could not be opened.
  double Length() const { return length_; }
  // True when the current or last play met a clip it could not open or decode.
  bool Failed() const { return failed_; }
  // The latest picture; nullptr until the clip produced one (and always with the timed backend).
  const VideoFrame* CurrentFrame() const { return hasPicture_ ? &frame_ : nullptr; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Describe(TypeBuilder<VideoPlayer>& t);
 private:
  VideoBackend& ChooseBackend();
  void Decode();
  void Fail(const std::string& reason);
  void Finish();

  std::unique_ptr<VideoClip> open_;
  VideoFrame frame_;
  bool hasPicture_ = false;
  bool playing_ = false;
  bool ended_ = false;
  bool failed_ = false;
  double time_ = 0;
  double length_ = 0;
  double endAt_ = 0;  // the clip time at which this play ends
  uint64_t playFrame_ = 0;
};

}  // namespace platform
