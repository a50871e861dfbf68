#!/usr/bin/env bash
# Builds the web game (tools/web/build.sh) and runs the browser tests through CTest: headless
# chromium with software WebGL2 loads dist/cliffhop-web/ from a local server. The Linux build's
# game and frame benchmark, where build/ has them, give the start lines and the frames the page
# is compared with; without them those comparisons are reported as skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
CLIFFHOP_WEB_TESTS=ON bash "$root/tools/web/build.sh"
[ -x "$root/build/bin/cliffhop" ] && export CLIFFHOP_LINUX_GAME=$root/build/bin/cliffhop
[ -x "$root/build/tools/frame_bench" ] && export CLIFFHOP_FRAME_BENCH=$root/build/tools/frame_bench
export CLIFFHOP_WEB_DIST=$root/dist/cliffhop-web
cd "$root/build-web"
ctest --output-on-failure "$@"
