#!/usr/bin/env bash
# Builds the Windows game and its tests (tools/windows/build.sh) and runs them under Wine on an
# Xvfb display through CTest: the unit tests, the GL tests (Wine's OpenGL is Mesa's llvmpipe) and
# the end-to-end tests that apply to the Windows build (the others report why they are skipped).
# Wine's desktop stays on the display it was started on, so Wine and every test share one Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tools/windows
jobs=$(nproc)
if [ -z "${CLIFFHOP_WINDOWS_DISPLAY:-}" ]; then
  CLIFFHOP_WINDOWS_TESTS=ON bash "$here/build.sh"
  export CLIFFHOP_WINDOWS_DISPLAY=xvfb
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy
# The zip test compares the start-up lines with the Linux build's where there is one.
[ -x "$root/build/bin/cliffhop" ] && export CLIFFHOP_LINUX_GAME=$root/build/bin/cliffhop
"$here/wine.sh" --stop
"$here/wine.sh" --start
trap '"$here/wine.sh" --stop' EXIT
cd "$root/build-windows"
ctest -j"$jobs" --output-on-failure "$@"
