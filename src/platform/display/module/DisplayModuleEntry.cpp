// The display module's entry point, and the system's browser and locales through SDL.
#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/display/module/DisplayEntries.h"
#include "platform/display/module/SdlInputBackend.h"

namespace platform::sdl {
namespace {

std::unique_ptr<EventSource> OpenEvents() { return std::make_unique<SdlInputBackend>(); }

// SDL answers 0 on success; otherwise its error text becomes the reason.
bool OpenUrl(const std::string& url, std::string* why) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  *why = SDL_GetError();
  return false;
}

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> locales;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    // The list ends with an entry whose language is null.
    for (SDL_Locale* l = list; l->language; ++l) {
      // The country may be null: "de" with "AT" gives "de_AT", "en" alone stays "en".
      locales.push_back(l->country ? Str(l->language, "_", l->country) : std::string(l->language));
    }
    SDL_free(list);
  }
  return locales;
}

}  // namespace
}  // namespace platform::sdl

extern "C" const void* quorvel_display_module() {
  using namespace platform::sdl;
  // Filled by position, so the order must follow DisplayModule's fields; static, so the returned
  // address stays valid.
  static const platform::DisplayModule table = {OpenWindow, OpenEvents, OpenUrl, PreferredLocales};
  return &table;
}
