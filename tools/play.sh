#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the folder that holds cliffhop/.
# Arguments go to the game: [width height [fullscreen [refresh rate [invert Y]]]].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target cliffhop
cd "$root"
exec "$root/build/bin/cliffhop" "$@"
