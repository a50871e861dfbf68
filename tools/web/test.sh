#!/usr/bin/env bash
# Builds the web game (tools/web/build.sh) and runs the browser tests through CTest: headless
# chromium with software WebGL2, Debian's firefox-esr on Xvfb driven by puppeteer-core (the
# version pinned in tests/web/package-lock.json, installed with npm ci, no browser downloaded) and
# WebKitGTK's MiniBrowser on Xvfb (webkit2gtk-driver, from tools/web/deps.sh --packages) load
# dist/cliffhop-web/ from a local server. The Linux build's game and frame benchmark, where
# build/ has them, give the start lines and the frames the page is compared with; without them
# those comparisons are reported as skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
CLIFFHOP_WEB_TESTS=ON bash "$root/tools/web/build.sh"
if ! command -v npm >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
fi
(cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
[ -x "$root/build/bin/cliffhop" ] && export CLIFFHOP_LINUX_GAME=$root/build/bin/cliffhop
[ -x "$root/build/tools/frame_bench" ] && export CLIFFHOP_FRAME_BENCH=$root/build/tools/frame_bench
export CLIFFHOP_WEB_DIST=$root/dist/cliffhop-web
cd "$root/build-web"
ctest --output-on-failure "$@"
