# Presses shorter than any frame are not lost: ten taps of F2, each a press and release that reach
# the game together, each give their key line (alternating the frame-rate display); three such
# clicks, each on the first right handle aimed anew, each grip it and let it go: the handle loses
# its aimed orange and is not left held blue (after a release the targeting marks a handle again
# only when it enters the box anew). Without the latch of presses every one of them is lost.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

start_game
wait_for_line "game running" 180
focus_window

# Each tap must act: a key line follows each one. (Where a loaded machine holds back a tap's
# release for more than the key's cooldown, the game rightly reads a held key and acts twice; so
# the count is not required to be exact, but the display must alternate.)
latencies=""
for i in $(seq 1 10); do
    press_for_line F2 "F2 key pressed."
    latencies="$latencies $LATENCY"
done
echo "seconds from each tap to its line:$latencies"
[ -z "$(grep -xE 'Showing FPS|Hiding FPS' "$WORK/out" | uniq -d)" ] && [ "$(grep -m1 -xE 'Showing FPS|Hiding FPS' "$WORK/out")" = "Showing FPS" ] ||
    fail "F2 did not alternate"

# Colours and the aim box's region (ORANGE, BLUE, CENTRE) come from lib.sh.
# Frozen, so the restarted player hangs at the start. The chasing cube ends the game 27 s after a
# restart, and its game-over screen would cover the aim box: the game is restarted before each
# aim and again before each click (the aim stays), so even at frames of a few seconds the click's
# frames come long before the cube.
released() {
    region_is "$1" "$CENTRE" "$ORANGE" '<' 0.001 && region_is "$1" "$CENTRE" "$BLUE" '<' 0.001
}
press_for_line Shift_L "Player movement frozen"
for i in 1 2 3; do
    press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
    if [ "$i" = 1 ]; then aim_at_first_right_handle; else turn_to_first_right_handle; fi
    press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
    xdotool mousedown 1 mouseup 1
    wait_for_picture "clicked-$i" "click $i gripped the handle (no longer aimed) and let it go (not held)" released 20
    # Out of the aim box for at least one frame, so the next turn brings the handle in anew.
    xdotool mousemove_relative -- -75 -67
    next_frame
done

hold_until_exit Escape
wait_exit 0
grep -q "GL ERROR DETECTED" "$WORK/out" && fail "GL errors were reported"
echo "PASS"
