#!/usr/bin/env bash
# Builds the Windows game and its tests (tools/windows/build.sh) and runs them under Wine on an
# Xvfb display through CTest: the unit tests, the GL tests (Wine's OpenGL is Mesa's llvmpipe) and
# the end-to-end tests that apply to the Windows build (the others report why they are skipped).
# Wine's desktop stays on the display it was started on, so Wine and every test share one Xvfb.
# Without arguments the end-to-end tests, which need the game alone, run first while the unit and
# GL test programs build beside them at low priority (the game's frames leave a core partly idle);
# with arguments (CTest's, e.g. -R gl_) everything is built first.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tools/windows
jobs=$(nproc)
if [ -z "${CLIFFHOP_WINDOWS_DISPLAY:-}" ]; then
  game_only=0
  [ $# -eq 0 ] && game_only=1
  CLIFFHOP_WINDOWS_TESTS=ON CLIFFHOP_WINDOWS_GAME_ONLY=$game_only bash "$here/build.sh"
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
if [ $# -gt 0 ]; then
  ctest -j"$jobs" --output-on-failure "$@"
  exit
fi
log=$(mktemp)
nice -n 19 cmake --build . -j"$jobs" >"$log" 2>&1 &
builder=$!
trap 'kill $builder 2>/dev/null; "$here/wine.sh" --stop' EXIT
status=0
ctest -j"$jobs" --output-on-failure -R '^e2e_' || status=1
built=0
wait $builder || built=1
trap '"$here/wine.sh" --stop' EXIT
[ $built -eq 0 ] || { cat "$log"; echo "ERROR: building the Windows tests failed" >&2; exit 1; }
ctest -j"$jobs" --output-on-failure -E '^e2e_' || status=1
exit $status
