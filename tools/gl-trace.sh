#!/usr/bin/env bash
# Records every GL call a frame benchmark makes (apitrace, Debian's package) on its own Xvfb
# display and writes them as text, one call per line, without the window system's calls and with
# addresses masked, so two builds' traces can be compared with diff. Used to show that a change
# leaves the desktop build's GL calls as they were.
# Usage: tools/gl-trace.sh FRAME_BENCH OUTPUT.txt [frame_bench arguments]  (default: 800 600 2 1 1)
# Run from the folder holding cliffhop/.
set -euo pipefail
bench=$(realpath "$1")
output=$2
shift 2
[ $# -gt 0 ] || set -- 800 600 2 1 1
command -v apitrace >/dev/null || { echo "ERROR: apitrace is not installed (apt-get install apitrace)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  apitrace trace -o "$work/calls.trace" "$bench" "$@" >"$work/bench.out" 2>&1 ||
  { echo "ERROR: the traced benchmark failed" >&2; tail -5 "$work/bench.out" >&2; exit 1; }
apitrace dump --color=never --call-nos=no "$work/calls.trace" |
  grep -v -e '^glX' -e '^// process.name' | sed -E 's/0x[0-9a-f]{6,}/ADDR/g' >"$output"
echo "$(wc -l <"$output") GL calls in $output"
