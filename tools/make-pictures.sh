#!/usr/bin/env bash
# Makes the README's pictures from the real pipeline: frame_bench plays into the level with the
# autopilot, holds a moment of play and saves a frame of every render path and the game-over
# screen; ImageMagick turns them into small JPEG files in docs/. Runs under xvfb-run when there
# is no display. Usage: tools/make-pictures.sh   (builds frame_bench into $CLIFFHOP_BUILD_DIR or build/)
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
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    "${run[@]}" >/dev/null
else
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" >/dev/null
fi

mkdir -p docs
convert "$work/default.png" -strip -quality 82 docs/cliffhop.jpg
for shot in bloom bloom-off motion-blur shadow-map wireframe game-over; do
    convert "$work/$shot.png" -strip -resize 400x300 -quality 80 "docs/$shot.jpg"
done
du -ch docs/*.jpg | tail -1
