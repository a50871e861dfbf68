#!/usr/bin/env bash
# Serves dist/cliffhop-web/ (tools/web/build.sh writes it) on this machine only and prints the
# address to open. Usage: tools/web/serve.sh [port]   (default 8080; 0 picks a free one)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${CLIFFHOP_WEB_DIST:-$root/dist/cliffhop-web}
port=${1:-8080}
[ -f "$dir/index.html" ] || { echo "ERROR: no page in $dir; build it with tools/web/build.sh" >&2; exit 1; }
exec python3 -u - "$dir" "$port" <<'PY'
import functools, http.server, sys
directory, port = sys.argv[1], int(sys.argv[2])
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
print(f"serving {directory} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
server.serve_forever()
PY
