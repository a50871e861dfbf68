#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and in the Windows build's own Wine prefix (kept in
# its cache). CTest runs the Windows tests through it; `--start` makes the prefix and starts Wine's
# services once, so that no test waits for them (a first start can hold CTest's pipes open).
set -u
cache=${CLIFFHOP_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cliffhop-windows}
export WINEPREFIX=${WINEPREFIX:-$cache/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=d;mshtml=d}
if [ "${1:-}" = --start ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -p
  wine cmd /c echo warm </dev/null >/dev/null 2>&1
  exit 0
fi
if [ "${1:-}" = --stop ]; then
  wineserver -k 2>/dev/null
  exit 0
fi
exec wine "$@"
