# Window sizes from nothing to beyond what the GL can render: a size the GL cannot render ends the
# start-up with one line naming the size and the limit and status 255, before the sound and the
# game are made; sizes up to the limit start and quit normally. The limit is the one the game
# reports for this GL, so the table holds on any driver.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

greeting='hello. welcome to cliffhop. may the firewall never catch you...'

# Runs the game with the given size, which must fail at start-up with these lines after the greeting.
expect_start_failure() {
    local width=$1 height=$2 shown=$3
    shift 3
    start_game "$width" "$height"
    wait_exit 255 120
    { printf '%s\n' "$greeting" "game will start in resolution: $shown"; printf '%s\n' "$@"; } >"$WORK/expected"
    diff "$WORK/expected" "$WORK/out" >/dev/null || { diff "$WORK/expected" "$WORK/out"; fail "$width x $height"; }
    [ ! -s "$WORK/err" ] || fail "$width x $height wrote to standard error"
}

# Runs the game with the given size, which must start, draw without GL errors and quit with ESC:
# the frame that reads ESC is drawn to its end and checked for errors (one frame of the widest
# window can take a minute on a loaded machine, so no more are asked for).
expect_running() {
    local width=$1 height=$2
    start_game "$width" "$height"
    wait_for_line "game running" 180
    focus_window
    hold_until_exit Escape 120
    wait_exit 0 120
    [ "$(tail -n 2 "$WORK/out")" = "$(printf '\ngame terminated.')" ] || fail "$width x $height did not end normally"
    grep -q "GL ERROR DETECTED\|NOT complete" "$WORK/out" && fail "$width x $height: GL errors or incomplete targets"
    return 0
}

too_large() {
    echo "The window size $1 is larger than OpenGL can render here (at most $LIMIT). Terminating..."
}

# 40000 x 600 tells the limit of this GL.
start_game 40000 600
wait_exit 255 120
LIMIT=$(sed -n 's/^The window size 40000x600 is larger than OpenGL can render here (at most \([0-9]*x[0-9]*\))\. Terminating\.\.\.$/\1/p' "$WORK/out")
[ -n "$LIMIT" ] || fail "40000 x 600 did not name the limit"
MAX_W=${LIMIT%x*}
[ "$MAX_W" -ge 800 ] && [ "$MAX_W" -lt 40000 ] || fail "implausible limit $LIMIT"

expect_start_failure 40000 600 40000x600 "$(too_large 40000x600)"
expect_start_failure 99999999999 600 2147483647x600 "$(too_large 2147483647x600)"
expect_start_failure "$((MAX_W + 1))" 600 "$((MAX_W + 1))x600" "$(too_large "$((MAX_W + 1))x600")"
expect_start_failure 0 0 0x0 "Failed to open window" "Failed to create GLFW window. Terminating..."
# Within the limits, but more than the driver can allocate for the effects' scene target: the
# start-up ends at that target within a minute (not after allocating every other target).
if [ "$MAX_W" -ge 16000 ]; then
    start_game 16000 16000
    wait_exit 255 60
    [ "$(tail -n 2 "$WORK/out")" = "$(printf 'Framebuffer FBOhdr_ NOT complete!\nFailed to create the render targets of the effects. Terminating...')" ] ||
        fail "16000 x 16000 did not end at the scene target"
fi
expect_running 1 1
expect_running "$MAX_W" 600
echo "PASS"
