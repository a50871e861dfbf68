#!/usr/bin/env bash
# Cross-builds the game's libraries for 64-bit Windows as static libraries, from Debian's own
# source packages at pinned versions, into a cache outside the repository. Each library is rebuilt
# only when its version, its recipe below, the toolchain file or a library it needs has changed.
# Prints its progress on standard error and the prefix on standard output. A source that cannot be
# fetched stops it, naming the package and the version.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${CLIFFHOP_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cliffhop-windows}
prefix=$cache/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
host=x86_64-w64-mingw32
sysroot=/usr/$host

# Source package and the version of it that is built.
declare -A version=(
  [zlib]=1:1.2.13.dfsg-1
  [libpng1.6]=1.6.39-2+deb12u5
  [libjpeg-turbo]=1:2.1.5-2
  [freetype]=2.12.1+dfsg-5+deb12u4
  [glfw3]=3.3.8-1
  [glew]=2.2.0-4
  [glm]=0.9.9.8+ds-6
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-mixer]=2.6.2+dfsg-2
  [libstb]=0.0~git20220908.8b5f1f3+ds-1
  [libutfcpp-dev]=3.2.3-1
  [assimp]=5.2.5~ds0-1
  [freeimage]=3.18.0+ds2-9+deb12u1
  [googletest]=1.12.1-0.2
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

install_packages() {
  local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
    libz-mingw-w64-dev wine wine64 dpkg-dev cmake make zip xvfb xauth xdotool x11-utils imagemagick)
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

# The archive's source entries: a copy of each configured Debian entry with Types: deb-src.
enable_sources() {
  local list=/etc/apt/sources.list.d/cliffhop-deb-src.sources
  if apt-cache showsrc glfw3 2>/dev/null | grep -q '^Version:'; then return 0; fi
  local entries
  entries=$(awk 'BEGIN{RS=""; ORS="\n\n"} /Types: deb/ && /debian\.org/ {sub(/Types: deb/, "Types: deb-src"); print}' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [ -z "$entries" ]; then
    entries=$(grep -hE '^deb (http|https)://[^ ]*debian' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' || true)
    list=/etc/apt/sources.list.d/cliffhop-deb-src.list
  fi
  [ -n "$entries" ] || { echo "ERROR: no Debian archive entry to take sources from" >&2; exit 1; }
  printf '%s\n' "$entries" | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq >&2
}

# Unpacks a package into $cache/src/<package> once per version and prints the folder: a source
# package with Debian's patches applied, or (fetch_binary) a binary one, for the package whose
# source the archive no longer holds (utfcpp: headers only).
fetch() { unpack_once "$1" source; }
fetch_binary() { unpack_once "$1" binary; }
unpack_once() {
  local pkg=$1 kind=$2 ver=${version[$1]}
  local dir=$cache/src/$pkg dl=$cache/download/$1
  if [ -f "$dir/.version" ] && [ "$(cat "$dir/.version")" = "$ver" ]; then echo "$dir"; return 0; fi
  rm -rf "$dl" "$dir"; mkdir -p "$dl" "$cache/src"
  if [ "$kind" = source ]; then
    (cd "$dl" && apt-get source -qq --download-only "$pkg=$ver" >/dev/null 2>&1) ||
      { echo "ERROR: could not fetch the source package $pkg $ver" >&2; exit 1; }
    dpkg-source --no-check -x "$dl"/*.dsc "$dl/tree" >/dev/null 2>&1 ||
      { echo "ERROR: could not unpack the source package $pkg $ver" >&2; exit 1; }
  else
    (cd "$dl" && apt-get download -qq "$pkg=$ver" >/dev/null 2>&1) && dpkg-deb -x "$dl"/*.deb "$dl/tree" ||
      { echo "ERROR: could not fetch the package $pkg $ver" >&2; exit 1; }
  fi
  mv "$dl/tree" "$dir"
  echo "$ver" >"$dir/.version"
  rm -rf "$dl"
  echo "$dir"
}

# Configures, builds and installs a CMake project (a folder, or a source package with an optional
# subfolder: glew/build/cmake) into the prefix as static libraries.
cmake_build() {
  local src=$1 build=$cache/build/$2; shift 2
  if [ ! -d "$src" ]; then
    local pkg=${src%%/*} sub=${src#*/} dir
    [ "$sub" = "$src" ] && sub=""
    dir=$(fetch "$pkg")
    src=$dir/$sub
  fi
  rm -rf "$build"
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCLIFFHOP_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include" "$@" >"$build.log" 2>&1 \
    && cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 \
    && cmake --install "$build" >>"$build.log" 2>&1 \
    || { echo "ERROR: building $(basename "$build") failed; see $build.log" >&2; tail -20 "$build.log" >&2; exit 1; }
  rm -rf "$build"
}

# The recipes: one function per library, named build_<library>.
build_minizip() {
  local src; src=$(fetch zlib)
  local out=$cache/build/minizip; rm -rf "$out"; mkdir -p "$out"
  local f
  for f in ioapi unzip zip iowin32; do
    $host-gcc-posix -O2 -c "$src/contrib/minizip/$f.c" -I"$sysroot/include" -o "$out/$f.o"
  done
  $host-ar rcs "$prefix/lib/libminizip.a" "$out"/*.o
  mkdir -p "$prefix/include/minizip" "$prefix/lib/pkgconfig"
  cp "$src"/contrib/minizip/{ioapi,unzip,zip,iowin32}.h "$prefix/include/minizip/"
  printf '%s\n' "prefix=$prefix" 'Name: minizip' 'Description: zip and unzip on zlib' \
    "Version: 1.2.13" 'Libs: -L${prefix}/lib -lminizip' 'Requires.private:' \
    'Cflags: -I${prefix}/include/minizip' >"$prefix/lib/pkgconfig/minizip.pc"
  rm -rf "$out"
}
build_libpng() {
  cmake_build libpng1.6 libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
}
build_libjpeg() {
  cmake_build libjpeg-turbo libjpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF
}
build_freetype() {
  cmake_build freetype freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_glfw() {
  cmake_build glfw3 glfw -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
}
build_glew() {
  cmake_build glew/build/cmake glew -DBUILD_UTILS=OFF
}
build_glm() {
  local src; src=$(fetch glm)
  rm -rf "$prefix/include/glm"; mkdir -p "$prefix/include" "$prefix/lib/cmake/glm"
  cp -r "$src/glm" "$prefix/include/glm"
  find "$prefix/include/glm" -name CMakeLists.txt -delete
  cat >"$prefix/lib/cmake/glm/glmConfig.cmake" <<'CONFIG'
get_filename_component(_glm_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_glm_prefix}/include")
endif()
CONFIG
  echo 'set(PACKAGE_VERSION 0.9.9.8)
set(PACKAGE_VERSION_COMPATIBLE TRUE)' >"$prefix/lib/cmake/glm/glmConfigVersion.cmake"
}
build_googletest() {
  cmake_build googletest googletest -Dgtest_force_shared_crt=OFF
}
build_sdl2() {
  # Only sound: the window and input are GLFW's. Its dynamic API (which lets a user swap in
  # another SDL at run time) would pull in every subsystem left out; SDL asks for an edit of this
  # header to turn it off.
  local src; src=$(fetch libsdl2)
  sed -i 's/^#define SDL_DYNAMIC_API 1$/#define SDL_DYNAMIC_API 0/' "$src/src/dynapi/SDL_dynapi.h"
  cmake_build "$src" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_VIDEO=OFF \
    -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
}
build_sdl2_mixer() {
  cmake_build libsdl2-mixer sdl2_mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_DRFLAC=ON \
    -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_CMD=OFF
}
build_assimp() {
  local src; src=$(fetch assimp)
  local utf8; utf8=$(fetch_binary libutfcpp-dev)
  local stb; stb=$(fetch libstb)
  mkdir -p "$prefix/include/stb"
  cp "$stb/stb_image.h" "$prefix/include/stb/"
  # Debian builds against its draco package; the game reads Collada only and needs no draco.
  sed -i '/find_package(draco *CONFIG REQUIRED)/d' "$src/CMakeLists.txt" "$src/code/CMakeLists.txt" \
    "$src/cmake-modules/assimp-plain-config.cmake.in"
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig cmake_build "$src" assimp -DASSIMP_BUILD_TESTS=OFF \
    -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_BUILD_SAMPLES=OFF -DASSIMP_BUILD_ZLIB=OFF \
    -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF -DASSIMP_BUILD_COLLADA_IMPORTER=ON -DASSIMP_NO_EXPORT=ON \
    -DASSIMP_BUILD_ALL_EXPORTERS_BY_DEFAULT=OFF -DASSIMP_BUILD_DRACO=OFF -DASSIMP_WARNINGS_AS_ERRORS=OFF \
    -DASSIMP_INSTALL_PDB=OFF -DASSIMP_BUILD_M3D_IMPORTER=OFF \
    -DCMAKE_CXX_FLAGS="-I$utf8/usr/include/utf8cpp -I$prefix/include" -DCMAKE_C_FLAGS="-I$prefix/include"
  # Its exported target names minizip bare; give the archive's path instead.
  sed -i "s#;minizip\b#;\${_IMPORT_PREFIX}/lib/libminizip.a#g; s#\"minizip\b#\"\${_IMPORT_PREFIX}/lib/libminizip.a#g" \
    "$prefix"/lib/cmake/assimp-*/assimpTargets.cmake
}
build_freeimage() {
  # Debian's repack holds no codec of its own: PNG and JPEG come from the libraries above, the
  # formats that would need other libraries are registered by name only (see freeimage/).
  local src; src=$(fetch freeimage)
  cmake_build "$root/tools/windows/freeimage" freeimage -DFREEIMAGE_SOURCE="$src"
}

# Library: the libraries it is built with.
declare -A needs=(
  [minizip]="" [libpng]="" [libjpeg]="" [freetype]="" [glfw]="" [glew]="" [glm]="" [googletest]=""
  [sdl2]="" [sdl2_mixer]="sdl2" [assimp]="minizip" [freeimage]="libpng libjpeg"
)
order=(minizip libpng libjpeg freetype glfw glew glm googletest freeimage sdl2 sdl2_mixer assimp)
declare -A source_of=(
  [minizip]=zlib [libpng]=libpng1.6 [libjpeg]=libjpeg-turbo [freetype]=freetype [glfw]=glfw3 [glew]=glew
  [glm]=glm [googletest]=googletest [sdl2]=libsdl2 [sdl2_mixer]=libsdl2-mixer [freeimage]=freeimage
  [assimp]="assimp libstb libutfcpp-dev"
)

# What a library's build depends on: its sources' versions, its recipe, the toolchain, its needs.
declare -A stamp=()
stamp_of() {
  local lib=$1 s p
  s=$(declare -f "build_$lib"; declare -f cmake_build; cat "$toolchain"
    for p in ${source_of[$lib]}; do echo "$p=${version[$p]}"; done
    [ "$lib" = freeimage ] && cat "$root"/tools/windows/freeimage/*
    for p in ${needs[$lib]}; do echo "${stamp[$p]}"; done)
  echo "$s" | sha256sum | cut -c1-16
}

# Builds each library whose stamp changed, in order, then prints the prefix; the web's script
# calls it with its own recipes, stamps and cache. build_libraries TARGET-NAME.
build_libraries() {
  local target=$1
  install_packages
  enable_sources
  mkdir -p "$prefix/lib" "$prefix/include" "$cache/stamps"
  local lib start
  for lib in "${order[@]}"; do
    stamp[$lib]=$(stamp_of "$lib")
    if [ "$(cat "$cache/stamps/$lib" 2>/dev/null)" = "${stamp[$lib]}" ]; then continue; fi
    start=$SECONDS
    echo "building $lib for $target" >&2
    rm -f "$cache/stamps/$lib"
    "build_$lib"
    echo "${stamp[$lib]}" >"$cache/stamps/$lib"
    echo "built $lib in $((SECONDS - start)) s" >&2
  done
  echo "$prefix"
}

# --packages installs what the builds need and returns: CI installs every package first, one
# apt-get at a time, then builds the libraries beside other work.
main() {
  if [ "${1:-}" = --packages ]; then install_packages; enable_sources; return 0; fi
  build_libraries Windows
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
