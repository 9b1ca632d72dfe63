# The sources of the engine layer and of the game, shared by the desktop and the browser build.
# A few files belong to one of the two: the desktop opens its modules at run time, runs its own
# loop and sends HTTP on a thread; the browser links the modules in, lets the page's animation
# frames drive the loop and its own fetch send (files named *Web.cpp, and ModuleLinked.cpp).

# The engine layer: every folder under src/platform, but for the modules' own sources.
file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/module/")
set(QUORVEL_DESKTOP_ONLY_SOURCES
  ${CMAKE_SOURCE_DIR}/src/platform/core/Module.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/net/HttpWorker.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/app/RunLoop.cpp)
if(EMSCRIPTEN)
  list(REMOVE_ITEM PLATFORM_SOURCES ${QUORVEL_DESKTOP_ONLY_SOURCES})
else()
  list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "(Web|ModuleLinked)\\.cpp$")
endif()

# The game: one folder per subsystem, none of them known to the engine layer.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/state/*.cpp src/play/*.cpp src/menus/*.cpp src/monetisation/*.cpp
  src/touch/*.cpp src/lab/*.cpp src/presentation/*.cpp src/classic/*.cpp src/records/*.cpp src/autopilot/*.cpp
  src/endless/*.cpp)
