#!/usr/bin/env bash
# Builds CliffHop for the browser (WebAssembly and WebGL2) on Debian 12 and writes the static
# folder dist/cliffhop-web/ (index.html with its scripts, manifest, icons and service worker,
# cliffhop.js, cliffhop.wasm, the asset pack cliffhop.data with its loader cliffhop-data.js, and
# precompressed copies of the larger files, NAME.gz and NAME.br):
# Debian's emscripten and the libraries (tools/web/deps.sh, cached), then the game from the same
# CMakeLists.txt into build-web/. Any static web server can
# host the folder (tools/web/serve.sh serves it here). CLIFFHOP_WEB_TESTS=ON adds the browser
# tests to build-web/ (tools/web/test.sh runs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tools/web
out=$root/build-web
dist=$root/dist/cliffhop-web
jobs=$(nproc)
export EMCC_SKIP_SANITY_CHECK=1
# The machine's node may not be Debian's: emscripten's optimiser needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs

prefix=$(bash "$here/deps.sh")
[ -d "$prefix/lib" ] || { echo "ERROR: no libraries in '$prefix'" >&2; exit 1; }

cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/emscripten-wasm.cmake" \
  -DCLIFFHOP_WEB_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCLIFFHOP_TOOLS=OFF -DCLIFFHOP_TESTS="${CLIFFHOP_WEB_TESTS:-OFF}" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null
cmake --build "$out" -j"$jobs"

rm -rf "$dist.part"
mkdir -p "$dist.part"
cp -r "$out"/page/{index.html,layout.js,controls.js,settings.js,gamepad.js,manifest.webmanifest,icons,sw.js} "$dist.part/"
cp "$out"/page/{cliffhop.js,cliffhop.wasm,cliffhop.data,cliffhop-data.js} "$dist.part/"
# The precompressed copies (NAME.gz, NAME.br), copied after their files so none is older than its
# file (a server sends no older copy).
cp "$out"/page/*.gz "$dist.part/"
if compgen -G "$out/page/*.br" >/dev/null; then cp "$out"/page/*.br "$dist.part/"; fi
rm -rf "$dist"
mv "$dist.part" "$dist"
echo "wrote $dist ($(du -sk "$dist" | cut -f1) KiB)"
