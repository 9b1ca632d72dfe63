#include "platform/app/Services.h"

#include <stdexcept>

#include "platform/ads/AdNetwork.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/PendingAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/display/Display.h"
#include "platform/input/Input.h"
#include "platform/net/Browser.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/TextRaster.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiTypes.h"
#include "platform/video/VideoService.h"
#include "platform/video/VideoTypes.h"

namespace platform {
namespace {

// "ads.fillRate", "ads.loadSeconds", "ads.startFails", "ads.startSeconds", "ads.closeButtonSeconds",
// "ads.videoSeconds" from the settings; missing ones keep the network's defaults.
AdNetworkOptions AdOptionsFrom(const Settings& s, uint64_t seed) {
  AdNetworkOptions o;
  o.fillRate = s.GetDouble("ads.fillRate", o.fillRate);
  o.loadSeconds = s.GetDouble("ads.loadSeconds", o.loadSeconds);
  o.startFails = s.GetBool("ads.startFails", o.startFails);
  o.startSeconds = s.GetDouble("ads.startSeconds", o.startSeconds);
  o.closeButtonSeconds = s.GetDouble("ads.closeButtonSeconds", o.closeButtonSeconds);
  o.videoSeconds = s.GetDouble("ads.videoSeconds", o.videoSeconds);
  o.seed = seed;
  return o;
}

}  // namespace

void RegisterPlatformTypes() {
  RegisterAudioTypes();
  RegisterVideoTypes();
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  Input::SetUiHooks({ui::LocateWidget, ui::RoutePointers});
}

void InstallServices(World& world, const CommandLine& cmd, const std::string& dataDir, HttpClient& http) {
  const bool headless = cmd.headless;
  Settings& settings = Settings::Get();

  RenderOptions render;
  render.mode = headless ? RenderOptions::Mode::Null
                         : (cmd.offscreen ? RenderOptions::Mode::Offscreen : RenderOptions::Mode::Window);
  // A window of no size (or of a size no GPU offers) cannot be made; such a value is a mistake.
  constexpr int kLargestSide = 16384;
  render.width = settings.GetInt("display.width", 540, 1, kLargestSide);
  render.height = settings.GetInt("display.height", 960, 1, kLargestSide);
  render.fullscreen = settings.GetBool("display.fullscreen", false);
  // Smoothed edges cost one filter pass a frame; "antiAliasing": false turns it off.
  render.edgeSmoothing = settings.GetBool("display.antiAliasing", true);
  // Slow devices can draw the 3D scene smaller ("renderScale": 0.5 is a quarter of the pixels).
  render.renderScale = static_cast<float>(settings.GetDouble("display.renderScale", 1));
  render.screenshotDir = cmd.screenshotDir;
  render.screenshotFrames = cmd.screenshotFrames;

  TextRaster::SetHeadless(headless);
  // A window (or offscreen surface) is what such a run was asked for: without the window system
  // it cannot go on.
  if (!headless && !Display())
    throw std::runtime_error(
        "a run with a window needs the display module (libquorvel_display.so); --headless runs without it");
  if (!headless) render.openWindow = WindowMaker();

  // Input first: every later service and component sees this frame's input.
  auto* input = world.AddService(std::make_unique<Input>());
  if (render.mode == RenderOptions::Mode::Window) input->SetEventSource(WindowEvents());
  if (!cmd.inputFile.empty()) {
    try {
      input->LoadScriptFile(cmd.inputFile);
    } catch (const InputScriptError& e) {
      throw std::invalid_argument(Str("--input: ", e.what()));
    }
  }
  // Right after the input: menus walked by keys see the frame's keys before the game does.
  world.AddService(std::make_unique<FocusNavigator>());
  std::unique_ptr<RenderService> renderService = MakeRenderService(render);
  // The sound device opens on a thread of its own (opening it can take long, see
  // PendingAudioBackend), once this thread has started all the parts of SDL it starts (input,
  // video): SDL's start and stop of them are not thread-safe.
  std::unique_ptr<AudioBackend> sound;
  if (headless) {
    sound = std::make_unique<SilentAudioBackend>();
  } else {
    sound = std::make_unique<PendingAudioBackend>(MixerAudioBackend::Create);
  }
  world.AddService(std::make_unique<PhysicsWorld>());
  world.AddService(std::make_unique<AudioService>(std::move(sound)));
#ifdef __EMSCRIPTEN__
  world.AddService(std::make_unique<VideoService>(MakeBrowserVideoBackend()));
#else
  world.AddService(std::make_unique<VideoService>(headless ? MakeTimedVideoBackend(dataDir + "/video-lengths.json")
                                                           : MakeFfmpegVideoBackend()));
#endif
  world.AddService(std::make_unique<AdNetwork>(AdOptionsFrom(settings, cmd.seed.value_or(20261223))));
  world.AddService(
      std::make_unique<AnalyticsService>(dataDir + "/analytics.db", settings.GetString("analytics.collector"), http));
  world.AddService(std::make_unique<Browser>(render.mode == RenderOptions::Mode::Window));
  RenderService* renderer = world.AddService(std::move(renderService));
  input->onToggleFullscreen = [renderer] { renderer->ToggleFullscreen(); };
  log::Info(Str("Rendering: ", renderer->Describe()));
}

}  // namespace platform
