#!/usr/bin/env bash
# Installs what is missing, builds everything (Release) and runs every test: unit, GL and
# end-to-end (under Xvfb when there is no display). The unit tests also run first in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/tools/install-deps.sh"

cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCLIFFHOP_SANITIZE=ON -DCLIFFHOP_TOOLS=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs" --target unit_tests
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest -R '^unit\.' -j"$jobs" --output-on-failure)

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$jobs"

run_ctest() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        ctest "$@"
    else
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest "$@"
    fi
}
(cd "$root/build" && run_ctest --output-on-failure)
