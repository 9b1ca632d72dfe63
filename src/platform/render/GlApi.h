// The OpenGL functions the renderer calls: loaded by libepoxy on the desktop (desktop GL or
// OpenGL ES, whichever context the window got), WebGL 2 through the browser's OpenGL ES 3.0
// headers in the page.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Desktop names the renderer only uses on desktop contexts.
#define GL_TEXTURE_CUBE_MAP_SEAMLESS 0x884F
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {

// Whether asking for the error state waits for the GPU to run every command sent so far. In the
// browser it does (WebGL's commands go to another process), which would cost the page the
// overlap of its own work with the GPU's every frame.
#ifdef __EMSCRIPTEN__
inline constexpr bool kErrorQueryWaits = true;
#else
inline constexpr bool kErrorQueryWaits = false;
#endif

// Whether the current context is desktop OpenGL (else OpenGL ES or WebGL).
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// The current context's version, major * 10 + minor (33 for 3.3).
inline int Version() {
#ifdef __EMSCRIPTEN__
  return 30;  // WebGL 2 is OpenGL ES 3.0
#else
  return epoxy_gl_version();
#endif
}

}  // namespace platform::gl
