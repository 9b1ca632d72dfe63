// The sound device opening on a thread of its own: what is started, stopped and set before it is
// open reaches it once it is, and voice ids stay distinct and valid across the change.
#include <gtest/gtest.h>

#include <future>

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/PendingAudioBackend.h"

namespace audiotest {
namespace {

using platform::AudioBackend;
using platform::PendingAudioBackend;
using platform::SilentAudioBackend;

// A device that opens when the test says so; `device` is the silent backend standing for it.
struct HeldDevice {
  std::promise<void> open;
  SilentAudioBackend* device = nullptr;

  std::function<std::unique_ptr<AudioBackend>()> Opener() {
    return [this, ready = open.get_future().share()]() -> std::unique_ptr<AudioBackend> {
      ready.wait();
      auto backend = std::make_unique<SilentAudioBackend>();
      device = backend.get();
      return backend;
    };
  }
};

TEST(PendingAudioBackend, VoicesAndSettingsFromBeforeTheDeviceOpensReachIt) {
  HeldDevice held;
  PendingAudioBackend pending(held.Opener());
  const platform::ClipRef music = ToneClip("test/pending-music", 10.0);
  const platform::ClipRef blip = ToneClip("test/pending-blip", 0.5);

  pending.SetListenerVolume(0.25f);
  pending.SetPaused(true);
  const int kept = pending.Play(music, 1.0f, true);
  const int dropped = pending.Play(blip, 1.0f, false);
  pending.SetVolume(kept, 0.5f);
  pending.Stop(dropped);
  pending.Update(0.016);  // the device is not there yet: nothing waits
  EXPECT_FALSE(pending.IsOpen());
  EXPECT_TRUE(pending.IsPlaying(kept));
  EXPECT_FALSE(pending.IsPlaying(dropped));
  EXPECT_NE(kept, dropped);

  held.open.set_value();
  pending.Device();
  ASSERT_TRUE(pending.IsOpen());
  ASSERT_NE(held.device, nullptr);
  EXPECT_FLOAT_EQ(held.device->ListenerVolume(), 0.25f);
  ASSERT_EQ(held.device->PlayingCount(), 1);
  const SilentAudioBackend::Voice& sounding = *held.device->Playing().front();
  EXPECT_EQ(sounding.clipName, "test/pending-music");
  EXPECT_FLOAT_EQ(sounding.volume, 0.5f);
  EXPECT_TRUE(sounding.loop);
  EXPECT_TRUE(pending.IsPlaying(kept));
  EXPECT_FALSE(pending.IsPlaying(dropped));
  pending.Update(1.0);  // paused before the device was there: it stays paused
  EXPECT_DOUBLE_EQ(sounding.elapsed, 0.0);

  // Voices started on the open device get ids of their own, and every id still reaches its voice.
  const int later = pending.Play(blip, 1.0f, false);
  EXPECT_NE(later, kept);
  EXPECT_NE(later, dropped);
  EXPECT_TRUE(pending.IsPlaying(later));
  pending.Stop(kept);
  EXPECT_FALSE(pending.IsPlaying(kept));
  EXPECT_TRUE(pending.IsPlaying(later));
  pending.SetVolume(later, 0.75f);
  EXPECT_FLOAT_EQ(held.device->Playing().front()->volume, 0.75f);
  EXPECT_FALSE(pending.IsPlaying(0));
  EXPECT_FALSE(pending.IsPlaying(later + 100));
}

TEST(PendingAudioBackend, ADeviceThatDoesNotOpenLeavesTheSilentBackend) {
  PendingAudioBackend pending([] { return std::unique_ptr<AudioBackend>(); });
  const int voice = pending.Play(ToneClip("test/pending-none", 0.5), 1.0f, false);
  pending.Device();
  EXPECT_TRUE(pending.IsOpen());
  EXPECT_TRUE(pending.IsPlaying(voice));
  pending.Update(1.0);
  EXPECT_FALSE(pending.IsPlaying(voice));
}

// The first frame goes to the screen without waiting for the device's libraries: it starts
// opening with the second.
TEST(PendingAudioBackend, TheDeviceStartsOpeningWithTheSecondFrame) {
  int opened = 0;
  PendingAudioBackend pending([&opened] {
    ++opened;
    return std::make_unique<SilentAudioBackend>();
  });
  pending.Update(0.016);
  EXPECT_FALSE(pending.IsOpen());
  EXPECT_EQ(opened, 0);
  pending.Update(0.016);
  pending.WaitUntilOpen();
  EXPECT_TRUE(pending.IsOpen());
  EXPECT_EQ(opened, 1);
}

TEST(PendingAudioBackend, ClosingWaitsForAnOpeningUnderWayAndStartsNoneAfterTheFirstFrame) {
  HeldDevice held;
  std::future<void> release;
  {
    PendingAudioBackend pending(held.Opener());
    pending.Play(ToneClip("test/pending-close", 0.5), 1.0f, false);
    pending.Update(0.016);
    pending.Update(0.016);
    release = std::async(std::launch::async, [&held] { held.open.set_value(); });
    pending.WaitUntilOpen();
    EXPECT_TRUE(pending.IsOpen());
  }
  EXPECT_NE(held.device, nullptr);

  bool opened = false;
  {
    PendingAudioBackend closedEarly([&opened] {
      opened = true;
      return std::make_unique<SilentAudioBackend>();
    });
    closedEarly.Play(ToneClip("test/pending-early", 0.5), 1.0f, false);
    closedEarly.Update(0.016);
    closedEarly.WaitUntilOpen();
  }
  EXPECT_FALSE(opened) << "a World closing after one frame never opens the device";
}

}  // namespace
}  // namespace audiotest
