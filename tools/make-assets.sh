#!/usr/bin/env bash
# Regenerates every model, image and sound of the asset tree: builds the asset generator with
# CMake, runs it, then synthesises the sounds. Usage: tools/make-assets.sh [output-root]
# (default: the repository's cliffhop/). Set BUILD_DIR to reuse a build directory.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$repo/cliffhop}"
build="${BUILD_DIR:-$repo/build-assets}"

mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target assetgen -j2 >/dev/null
"$build/tools/assetgen" "$out"
bash "$repo/tools/make-sounds.sh" "$out/sound"
