#!/usr/bin/env bash
# Cross-builds the game's libraries for the browser (WebAssembly) as static libraries, from
# Debian's own source packages at the versions the Windows build pins, into a cache outside the
# repository (CLIFFHOP_WEB_CACHE). Each library is rebuilt only when its version, its recipe below,
# the toolchain or a library it needs has changed. Window, input and GL are emscripten's own GLFW
# and WebGL; nothing comes from emscripten's ports. Prints progress on standard error and the
# prefix on standard output.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The pinned versions, the source entries, the unpacking of source packages and the recipes of
# GLM and Assimp are the Windows build's; the cache and the other recipes are this build's own.
source "$here/../windows/deps.sh"
root=$(cd "$here/../.." && pwd)
cache=${CLIFFHOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cliffhop-web}
prefix=$cache/prefix
toolchain=$root/cmake/emscripten-wasm.cmake
jobs=$(nproc)
# Each emcc start checks its tools; once per build is enough.
export EMCC_SKIP_SANITY_CHECK=1
# The machine's node may not be Debian's: emscripten's optimiser needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs

install_packages() {
  # The compiler and what makes the page smaller (lossless PNGs, the font cut to the game's
  # characters, gzip and brotli copies), then what the browser tests use: chromium, its driver,
  # Mesa's EGL and llvmpipe (chromium's faster software WebGL), firefox-esr (driven from node,
  # tools/web/test.sh), WebKitGTK's driver (with its MiniBrowser, the engine of Safari),
  # pictures, the Linux game.
  local packages=(emscripten dpkg-dev cmake make python3 optipng python3-fonttools zopfli brotli
    chromium chromium-driver python3-selenium libegl-mesa0 libgl1-mesa-dri firefox-esr webkit2gtk-driver
    python3-pil python3-numpy xvfb xauth xdotool imagemagick)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

cmake_build() {
  local src=$1 build=$cache/build/$2; shift 2
  if [ ! -d "$src" ]; then src=$(fetch "$src"); fi
  rm -rf "$build"
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCLIFFHOP_WEB_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" "$@" >"$build.log" 2>&1 \
    && cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 \
    && cmake --install "$build" >>"$build.log" 2>&1 \
    || { echo "ERROR: building $(basename "$build") failed; see $build.log" >&2; tail -20 "$build.log" >&2; exit 1; }
  rm -rf "$build"
}

# Compiles C files with emcc into one archive of the prefix (for sources whose own build system
# spends longer probing the compiler than compiling).
archive() {
  local name=$1 flags=$2; shift 2
  local out=$cache/build/$name f n=0
  rm -rf "$out"; mkdir -p "$out" "$prefix/lib"
  for f in "$@"; do
    n=$((n + 1))
    echo "emcc $flags -c $f -o $out/$n-$(basename "${f%.c}").o"
  done | xargs -P"$jobs" -I{} sh -c '{}' || { echo "ERROR: compiling $name failed" >&2; exit 1; }
  rm -f "$prefix/lib/$name.a"
  emar rcs "$prefix/lib/$name.a" "$out"/*.o
  rm -rf "$out"
}

# The recipes: one function per library, named build_<library>.
build_zlib() {
  # zlib's CMake needs a file Debian's repack removed; its sources compile as they are.
  local src; src=$(fetch zlib)
  archive libz "-O2 -DHAVE_UNISTD_H -I$src" "$src"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  archive libminizip "-O2 -DHAVE_UNISTD_H -I$src" "$src"/contrib/minizip/{ioapi,unzip,zip}.c
  mkdir -p "$prefix/include/minizip" "$prefix/lib/pkgconfig"
  cp "$src"/{zlib.h,zconf.h} "$prefix/include/"
  cp "$src"/contrib/minizip/{ioapi,unzip,zip}.h "$prefix/include/minizip/"
  printf '%s\n' "prefix=$prefix" 'Name: minizip' 'Description: zip and unzip on zlib' \
    "Version: 1.2.13" 'Libs: -L${prefix}/lib -lminizip' 'Requires.private:' \
    'Cflags: -I${prefix}/include/minizip' >"$prefix/lib/pkgconfig/minizip.pc"
}
build_libpng() {
  cmake_build libpng1.6 libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
}
build_freetype() {
  cmake_build freetype freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sdl2() {
  # The source carries its configuration for this target (SDL_config_emscripten.h): its source
  # list is compiled directly, since the configure step spends many minutes probing the compiler.
  # Threads are off (no special headers on the server). A small CMake package names the archive
  # by its full path, which keeps emcc from swapping in its own SDL port for "-lSDL2".
  local src; src=$(fetch libsdl2)
  local d files=()
  for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
      filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten libm loadso/dlopen \
      locale locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2 \
      render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video \
      video/emscripten video/yuv2rgb; do
    files+=("$src"/src/$d/*.c)
  done
  archive libSDL2 "-O2 -I$src/include -I$src/src -w" "${files[@]}"
  rm -rf "$prefix/include/SDL2"; mkdir -p "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  cp "$src"/include/*.h "$prefix/include/SDL2/"
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<'CONFIG'
get_filename_component(_sdl2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES IMPORTED_LOCATION "${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_sdl2_prefix}/include;${_sdl2_prefix}/include/SDL2")
endif()
set(SDL2_FOUND TRUE)
set(SDL2_INCLUDE_DIRS "${_sdl2_prefix}/include/SDL2")
set(SDL2_LIBRARIES SDL2::SDL2-static)
CONFIG
  echo 'set(PACKAGE_VERSION 2.26.5)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()' >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake"
}
build_sdl2_mixer() {
  cmake_build libsdl2-mixer sdl2_mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_freeimage() {
  # The Windows build's FreeImage project, with PNG alone (the game's images are PNG); the other
  # formats are registered by name only.
  local src; src=$(fetch freeimage)
  cmake_build "$root/tools/windows/freeimage" freeimage -DFREEIMAGE_SOURCE="$src" -DFREEIMAGE_JPEG=OFF
}

declare -A needs=(
  [zlib]="" [libpng]="zlib" [freetype]="zlib" [glm]="" [sdl2]="" [sdl2_mixer]="sdl2"
  [assimp]="zlib" [freeimage]="libpng zlib"
)
order=(zlib glm libpng freetype sdl2 sdl2_mixer freeimage assimp)
declare -A source_of=(
  [zlib]=zlib [libpng]=libpng1.6 [freetype]=freetype [glm]=glm
  [sdl2]=libsdl2 [sdl2_mixer]=libsdl2-mixer [freeimage]=freeimage [assimp]="assimp libstb libutfcpp-dev"
)

declare -A stamp=()
stamp_of() {
  local lib=$1 s p
  s=$(declare -f "build_$lib"; declare -f cmake_build archive; cat "$toolchain"
    dpkg-query -W -f='${Version}' emscripten
    for p in ${source_of[$lib]}; do echo "$p=${version[$p]}"; done
    [ "$lib" = freeimage ] && cat "$root"/tools/windows/freeimage/*
    for p in ${needs[$lib]}; do echo "${stamp[$p]}"; done)
  echo "$s" | sha256sum | cut -c1-16
}

# --packages installs what the builds need and returns: CI installs every package first, one
# apt-get at a time, then builds the libraries beside other work.
main() {
  if [ "${1:-}" = --packages ]; then install_packages; enable_sources; return 0; fi
  build_libraries "the web"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
