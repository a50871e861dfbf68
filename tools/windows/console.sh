#!/usr/bin/env bash
# Runs a Windows console program under Wine as its Linux twin runs: the console's CRLF line ends
# become LF on both streams, line by line; standard input passes through; a termination signal
# reaches the program; the program's exit status is this script's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
"$here/wine.sh" "$@" 0<&0 > >(sed -u 's/\r$//') 2> >(sed -u 's/\r$//' >&2) &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null' TERM INT HUP
status=0
while true; do
  wait "$pid"; status=$?
  kill -0 "$pid" 2>/dev/null || break
done
wait
exit "$status"
