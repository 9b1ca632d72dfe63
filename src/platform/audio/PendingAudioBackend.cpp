/*
 * Queues voices and settings until the future yields a device, then replays them onto it and
 * passes later calls through. Play and Update poll with IsOpen, and Device does the single
 * hand-over; Stop and SetVolume edit the queue until then. The queue is never shortened, because
 * its final size is the offset between the ids given out and the device's own.
 */
#include "platform/audio/PendingAudioBackend.h"

#include <chrono>
#include <utility>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Threads.h"

namespace platform {

PendingAudioBackend::PendingAudioBackend(std::function<std::unique_ptr<AudioBackend>()> open)
    : open_(std::move(open)) {}

PendingAudioBackend::~PendingAudioBackend() {
  if (opening_.valid()) opening_.wait();
}

// Taking open_ out leaves it empty, so further calls do nothing and an empty open_ tells
// WaitUntilOpen that an opening has begun.
void PendingAudioBackend::StartOpening() {
  // Without threads of our own the device opens in the frame that asks (the browser's opens
  // at once: its sound only starts with the player's first touch anyway).
  if (open_)
    opening_ = std::async(kOwnThreads ? std::launch::async : std::launch::deferred, std::exchange(open_, nullptr));
}

void PendingAudioBackend::WaitUntilOpen() {
  if (!open_) Device();
}

AudioBackend& PendingAudioBackend::Device() {
  if (!device_) {
    StartOpening();
    // get() blocks until the opening ends and invalidates the future, so it may run only once; the
    // check on device_ ensures that.
    device_ = opening_.get();
    if (!device_) device_ = std::make_unique<SilentAudioBackend>();
    // Volume and pause go first, so no queued voice starts at the wrong level or during a pause.
    device_->SetListenerVolume(listener_);
    if (paused_) device_->SetPaused(true);
    for (Waiting& w : waiting_) {
      if (!w.stopped) w.deviceVoice = device_->Play(w.clip, w.volume, w.loop);
      w.clip.reset();
    }
  }
  return *device_;
}

bool PendingAudioBackend::IsOpen() {
  // A deferred future reports deferred, not timeout, so without own threads this poll opens the
  // device here.
  if (!device_ && opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout)
    Device();
  return device_ != nullptr;
}

int PendingAudioBackend::DeviceVoice(int voice) const {
  const int kept = static_cast<int>(waiting_.size());
  // With 3 kept voices, id 7 is the device's 4, while id 2 looks in slot 1.
  if (voice > kept) return voice - kept;
  return voice > 0 ? waiting_[static_cast<size_t>(voice - 1)].deviceVoice : 0;
}

int PendingAudioBackend::Play(ClipRef clip, float volume, bool loop) {
  if (IsOpen()) return device_->Play(std::move(clip), volume, loop) + static_cast<int>(waiting_.size());
  waiting_.push_back({std::move(clip), volume, loop});
  return static_cast<int>(waiting_.size());
}

void PendingAudioBackend::Stop(int voice) {
  if (device_) {
    if (int v = DeviceVoice(voice)) device_->Stop(v);
  } else if (voice > 0 && voice <= static_cast<int>(waiting_.size())) {
    // The slot stays, since removing it would renumber the voices after it.
    waiting_[static_cast<size_t>(voice - 1)].stopped = true;
  }
}

bool PendingAudioBackend::IsPlaying(int voice) const {
  if (device_) {
    const int v = DeviceVoice(voice);
    return v && device_->IsPlaying(v);
  }
  // Still waiting for the device: what was started and not stopped is about to sound.
  const auto& w = waiting_;
  return voice > 0 && voice <= static_cast<int>(w.size()) && w[static_cast<size_t>(voice - 1)].clip &&
         !w[static_cast<size_t>(voice - 1)].stopped;
}

void PendingAudioBackend::SetVolume(int voice, float volume) {
  if (device_) {
    if (int v = DeviceVoice(voice)) device_->SetVolume(v, volume);
  } else if (voice > 0 && voice <= static_cast<int>(waiting_.size())) {
    waiting_[static_cast<size_t>(voice - 1)].volume = volume;
  }
}

void PendingAudioBackend::SetListenerVolume(float volume) {
  listener_ = volume;
  if (device_) device_->SetListenerVolume(volume);
}

void PendingAudioBackend::Update(double realDelta) {
  if (++updates_ == 2) StartOpening();
  if (IsOpen()) device_->Update(realDelta);
}

void PendingAudioBackend::SetPaused(bool paused) {
  paused_ = paused;
  if (device_) device_->SetPaused(paused);
}

}  // namespace platform
