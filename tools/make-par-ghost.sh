#!/usr/bin/env bash
# Writes the par ghost, cliffhop/ghost/par-run.txt: the autopilot's run at 1/60 s, which a first
# game races until the player has a best of their own. Builds make_par_ghost (Release, into
# build/ or BUILD_DIR) and runs it; the test suite's par_ghost checks the committed file.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$repo/build}"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target make_par_ghost -j"$(nproc)" >/dev/null
mkdir -p "$repo/cliffhop/ghost"
"$build/tools/make_par_ghost" "$repo/cliffhop/ghost/par-run.txt"
