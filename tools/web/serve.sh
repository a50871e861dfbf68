#!/usr/bin/env bash
# Serves dist/cliffhop-web/ (tools/web/build.sh writes it) on this machine only and prints the
# address to open; a browser that accepts brotli or gzip gets the build's precompressed copies
# (tools/web/serve.py). Usage: tools/web/serve.sh [port]   (default 8080; 0 picks a free one)
# CLIFFHOP_WEB_RATE=BITS sends at most that many bits a second (a slow link to try the page on);
# CLIFFHOP_WEB_LOG=FILE appends a line per response to FILE (the browser tests count downloads).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${CLIFFHOP_WEB_DIST:-$root/dist/cliffhop-web}
port=${1:-8080}
[ -f "$dir/index.html" ] || { echo "ERROR: no page in $dir; build it with tools/web/build.sh" >&2; exit 1; }
exec python3 -u "$root/tools/web/serve.py" "$dir" --port "$port" --rate "${CLIFFHOP_WEB_RATE:-0}" \
  ${CLIFFHOP_WEB_LOG:+--log "$CLIFFHOP_WEB_LOG"}
