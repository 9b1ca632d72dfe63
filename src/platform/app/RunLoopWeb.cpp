// The browser's loop: one frame per animation frame of the page. The game lives as long as the
// page; the page calls in when it is hidden (the player switches away or closes the tab) and its
// tests ask where a widget is on screen.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/app/RunningGame.h"
#include "platform/core/FileSync.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiPointer.h"

namespace platform {
namespace {

RunningGame* running = nullptr;

void AnimationFrame(void*) {
  if (running->Step()) {
    files::SyncIfRequested();
    return;
  }
  emscripten_cancel_main_loop();
  running->Finish();
  files::RequestSync();
  files::SyncIfRequested();
  log::Info("The game has ended");
}

}  // namespace

int RunLoop(std::unique_ptr<RunningGame> game) {
  running = game.release();  // never freed: the page ends it
  // 0: at the browser's own frame rate, false: return now and let the page's frames drive it.
  emscripten_set_main_loop_arg(AnimationFrame, nullptr, 0, false);
  return 0;
}

}  // namespace platform

extern "C" {

// The page is being hidden or closed: what the store holds goes to lasting storage now.
EMSCRIPTEN_KEEPALIVE void quorvel_page_hidden() {
  if (platform::running) platform::Prefs(platform::running->world).Commit();
  platform::files::RequestSync();
  platform::files::SyncIfRequested();
}

// Where the active widget with this name or path is, in the canvas's CSS pixels (x, y, width,
// height from its top left), or null: how a test finds where to touch.
EMSCRIPTEN_KEEPALIVE const float* quorvel_widget_rect(const char* nameOrPath) {
  static float rect[4];
  if (!platform::running || !nameOrPath) return nullptr;
  auto found = platform::ui::LocateWidget(platform::running->world, nameOrPath);
  if (!found) return nullptr;
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const float scale = cssWidth > 0 ? static_cast<float>(platform::Screen::Width() / cssWidth) : 1.0f;
  rect[0] = found->x / scale;
  rect[1] = found->y / scale;
  rect[2] = found->width / scale;
  rect[3] = found->height / scale;
  return rect;
}

}  // extern "C"
