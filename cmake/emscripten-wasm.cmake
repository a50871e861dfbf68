# Cross-compiling for the browser (WebAssembly and WebGL2) with Debian's emscripten. Libraries are
# looked for only in emscripten's own system root and in CLIFFHOP_WEB_PREFIX (the libraries
# tools/web/deps.sh cross-builds from Debian's source packages); emscripten's ports are never used.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# try_compile projects see only the environment, so the prefix travels through it as well.
if(DEFINED CLIFFHOP_WEB_PREFIX)
  set(ENV{CLIFFHOP_WEB_PREFIX} "${CLIFFHOP_WEB_PREFIX}")
else()
  set(CLIFFHOP_WEB_PREFIX "$ENV{CLIFFHOP_WEB_PREFIX}")
endif()
# Before emscripten's own root, whose SDL2 package stands for its SDL port.
list(PREPEND CMAKE_FIND_ROOT_PATH ${CLIFFHOP_WEB_PREFIX})
