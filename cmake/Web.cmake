# The browser build: the same engine and game, compiled to WebAssembly by emscripten. The native
# libraries come from Debian's sources built by scripts/web-deps.sh into QUORVEL_WEB_PREFIX; the
# header-only ones (glm, nlohmann-json, stb) are Debian's own. Outputs, with the page, go to
# QUORVEL_WEB_DIR: quorvel.js, quorvel.wasm, quorvel.data (the assets) and web/site's files.
set(QUORVEL_WEB_PREFIX "" CACHE PATH "Where scripts/web-deps.sh installed the browser build's libraries")
set(QUORVEL_WEB_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page and the game go")
if(NOT EXISTS "${QUORVEL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUORVEL_WEB_PREFIX (${QUORVEL_WEB_PREFIX}) holds no libraries: run scripts/web.sh")
endif()

# No threads anywhere (a page with threads needs its host to send isolation headers); exceptions
# as WebAssembly's own, since the game throws and catches.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/StandardLibrary.h")
add_link_options(-fwasm-exceptions)
set(P ${QUORVEL_WEB_PREFIX})
add_library(quorvel_web_libraries INTERFACE)
# SDL's own folder comes before emscripten's, which holds an older SDL of its own.
target_include_directories(quorvel_web_libraries INTERFACE ${P}/include/SDL2)
target_include_directories(quorvel_web_libraries SYSTEM INTERFACE
  ${CMAKE_SOURCE_DIR}/web/compat ${P}/include ${P}/include/bullet ${P}/include/stb)
target_link_libraries(quorvel_web_libraries INTERFACE
  ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a ${P}/lib/libSDL2_mixer.a ${P}/lib/libSDL2.a
  ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a ${P}/lib/libLinearMath.a ${P}/lib/libsqlite3.a)

# The modules the desktop opens at run time are linked in: the window system, sound mixing and
# fonts. HTTP is the browser's fetch; video clips are the browser's to play.
set(QUORVEL_LINKED_MODULE_NAMES display mixer fonts)
set(LINKED_MODULE_SOURCES)
foreach(folder src/platform/display/module src/platform/audio/module src/platform/ui/module)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(APPEND LINKED_MODULE_SOURCES ${sources})
endforeach()
set(linked "")
foreach(name ${QUORVEL_LINKED_MODULE_NAMES})
  string(APPEND linked "X(${name}) ")
endforeach()
set_source_files_properties(src/platform/core/ModuleLinked.cpp PROPERTIES COMPILE_DEFINITIONS "QUORVEL_LINKED_MODULES=${linked}")

add_library(quorvel_platform STATIC ${PLATFORM_SOURCES} ${LINKED_MODULE_SOURCES})
target_include_directories(quorvel_platform PUBLIC src)
target_compile_options(quorvel_platform PRIVATE ${QUORVEL_WARNINGS})
target_compile_definitions(quorvel_platform PUBLIC
  QUORVEL_SOURCE_ASSETS="/assets" QUORVEL_INSTALLED_ASSETS="/assets" QUORVEL_VERSION="${PROJECT_VERSION}"
  GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(quorvel_platform PUBLIC quorvel_web_libraries)

include(cmake/GameTargets.cmake)
set_target_properties(quorvel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QUORVEL_WEB_DIR})
file(GLOB_RECURSE WEB_PACKED CONFIGURE_DEPENDS assets/* web/js/*.js)
set(FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(quorvel PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,ccall,addRunDependency,removeRunDependency"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/js/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/js/sdl2-compat.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${FONTS}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${FONTS}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
set_target_properties(quorvel PROPERTIES LINK_DEPENDS "${WEB_PACKED}")

# The page beside the game, its service worker told which build it caches.
file(GLOB_RECURSE WEB_SITE CONFIGURE_DEPENDS web/site/*)
add_custom_target(quorvel_site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_SOURCE_DIR}/web/site -DOUT=${QUORVEL_WEB_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  DEPENDS quorvel ${WEB_SITE} VERBATIM)
