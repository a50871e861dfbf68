#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and in the Windows build's own Wine prefix (kept in
# its cache). CTest runs the Windows tests through it. `--start` starts one server that stays up
# until `--stop`, and only then the first program, which makes the prefix when it is new and
# starts Wine's services once: a second boot of the prefix would start a second service manager,
# and every program that asks for a service (each GL test's desktop) would wait out Wine's 10 s
# service timeout twice. It also leaves one idle program running until `--stop`, which keeps Wine's
# desktop open between tests: without it each GL test's window starts a desktop of its own, which
# takes a second and, holding the test's output open, another second to close after the test.
# Wine 8's XInput keeps a thread running in its DLL after GLFW's glfwTerminate unloads it, which
# now and then crashes a program at exit: the tests run with XInput off (GLFW then reads joysticks
# through DirectInput alone), and a crash ends its program at once instead of waiting in Wine's
# debugger.
set -u
cache=${CLIFFHOP_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cliffhop-windows}
export WINEPREFIX=${WINEPREFIX:-$cache/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=d;mshtml=d;xinput1_4,xinput1_3,xinput9_1_0,xinput1_2,xinput1_1=d}
if [ "${1:-}" = --start ]; then
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d '' /f \
    </dev/null >/dev/null 2>&1
  wine cmd /c echo warm </dev/null >/dev/null 2>&1
  # The idle program: a command prompt reading a pipe that no one writes to or closes; it holds
  # no descriptor of the caller's, so no test's output waits on it.
  pipe=$(mktemp -u)
  mkfifo "$pipe"
  exec 3<>"$pipe"
  rm -f "$pipe"
  wine cmd <&3 >/dev/null 2>&1 3<&- &
  exit 0
fi
if [ "${1:-}" = --stop ]; then
  wineserver -k 2>/dev/null
  exit 0
fi
exec wine "$@"
