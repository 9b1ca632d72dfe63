// Whether this build may start threads of its own. The browser build runs on the page's one
// thread (threads there would need the host to send cross-origin isolation headers): work that
// elsewhere waits on a thread of its own is done inline there instead.
#pragma once

namespace platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kOwnThreads = false;
#else
inline constexpr bool kOwnThreads = true;
#endif

}  // namespace platform
