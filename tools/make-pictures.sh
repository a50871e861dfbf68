#!/usr/bin/env bash
# Makes the README's pictures from the real pipeline: frame_bench plays into the level with the
# autopilot, holds a moment of play and saves a frame of every render path and the game-over
# screen, and the default path racing the par run's ghost; ImageMagick turns them into small JPEG
# files in docs/. Runs under xvfb-run when there is no display.
# Usage: tools/make-pictures.sh   (builds frame_bench into $CLIFFHOP_BUILD_DIR or build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CLIFFHOP_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target frame_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
run=("$build/tools/frame_bench" 800 600 --view play --only default,bloom,motion-blur,bloom-off,shadow-map,wireframe
     --pictures "$work")
# The ghost's picture comes from a run of its own: the other paths race no ghost either way.
ghost=("$build/tools/frame_bench" 800 600 --view play --ghost --only default-ghost --pictures "$work/ghost")
mkdir -p "$work/ghost"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    "${run[@]}" >/dev/null
    "${ghost[@]}" >/dev/null
else
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" >/dev/null
    xvfb-run -a -s "-screen 0 1280x1024x24" "${ghost[@]}" >/dev/null
fi

mkdir -p docs
convert "$work/default.png" -strip -quality 82 docs/cliffhop.jpg
convert "$work/ghost/default-ghost.png" -strip -quality 82 docs/ghost.jpg
for shot in bloom bloom-off motion-blur shadow-map wireframe game-over; do
    convert "$work/$shot.png" -strip -resize 400x300 -quality 80 "docs/$shot.jpg"
done
du -ch docs/*.jpg | tail -1
