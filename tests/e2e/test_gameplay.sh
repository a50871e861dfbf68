# Plays the real game through its window: the start-up lines (the par ghost's among them), a fall
# to game over and a restart, a grip on the first right handle, every switch key's lines, spawn
# and freeze. Screenshots are checked by colour (tolerances below) and kept under
# $CLIFFHOP_E2E_PICTURES for a person to see.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

# Colour tests on the 800 x 600 window (ORANGE, CENTRE, BLUE and RESULT_LINE come from lib.sh).
DISTANCE_LINE=300x35+500+555   # "distance travelled: N", baseline 20 px from the bottom

start_game
wait_for_line "game running" 180
focus_window
{
    printf 'hello. welcome to cliffhop. may the firewall never catch you...\n'
    printf 'game will start in resolution: 800x600\n'
    printf 'loading music\nloading sound effects\naudio successfully loaded.\n'
    printf 'will now initialise game. please hold on...\ngame world created\n'
    printf 'canyon created.\n'
    for k in $(seq 2 14); do printf 'canyon%d created.\n' "$k"; done
    printf 'sphere created.\ngreenCube created.\nship created.\nsun created.\n'
    for k in $(seq 1 41); do printf 'grip created.\n'; done
    # With no ghost of the player's own, the game races its par run.
    printf 'crosshair created.\nghost: par run, %s units\ngame running\n' \
        "$(sed -n 's/^distance //p' "$here/../../cliffhop/ghost/par-run.txt")"
} >"$WORK/expected-start"
grep -vE '^successfully loaded image: ' "$WORK/out" | head -n "$(wc -l <"$WORK/expected-start")" >"$WORK/start"
diff "$WORK/expected-start" "$WORK/start" >/dev/null || { diff "$WORK/expected-start" "$WORK/start" | head; fail "start-up lines"; }

# Left alone, the player falls to the floor: the game-over screen within about five seconds.
# The first picture is the first frame shown; the game-over frame that follows is kept when a
# later frame has been shown too, for the running distance goes from the frame after the loss on.
game_over_shown() { region_is "$1" "$RESULT_LINE" "$BLUE" '>' 0.03; }
wait_for_picture start "the first frame" not_blank 60
check "$(region_fraction "$WORK/start.png" "$RESULT_LINE" "$BLUE") < 0.01" "no result line before the loss"
wait_for_picture lost "the game-over screen" game_over_shown 30
next_frame
screenshot "$WORK/gameover.png"; keep_picture "$WORK/gameover.png"
check "$(region_fraction "$WORK/gameover.png" "$RESULT_LINE" "$BLUE") > 0.03" "the game-over screen stays"
# The distance line covers 0.18 to 0.2 of its region; the limit leaves room for the arm, which at
# frames of over a second can end the fall reaching into the region (0.017 seen).
check "$(region_fraction "$WORK/gameover.png" "$DISTANCE_LINE" "$ORANGE") < 0.06" "the distance is hidden on the game-over screen"

# Freeze first, so the restarted player hangs at the start for the rest of the test.
restarted() {
    region_is "$1" "$RESULT_LINE" "$BLUE" '<' 0.01 && region_is "$1" "$DISTANCE_LINE" "$ORANGE" '>' 0.02
}
press_for_line Shift_L "Player movement frozen"
press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
wait_for_picture restarted "restart hides the game-over screen and brings back the distance" restarted 30

# The chasing cube's game-over screen comes 27 s after a restart, which at frames of 3 s (seen on
# a loaded machine) is no more than the picture waits above and the aim take: the game is
# restarted again before the aim and before the grip (the aim stays), so neither runs into it.
press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
aim_at_first_right_handle
check "$(region_fraction "$WORK/aimed.png" "$CENTRE" "$BLUE") < 0.002" "no blue before the grip"
held() { region_is "$1" "$CENTRE" "$BLUE" '>' 0.005; }
press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
xdotool mousedown 1
wait_for_picture gripped "the held handle is blue" held 30
xdotool mouseup 1

# Every switch key prints its key line, then the new state. F2 also marks frames (next_frame), so
# its new state follows from the lines before.
check_key() {
    local key=$1 first=$2 second=$3
    press_for_line "$key" "$second"
    tail -n 2 "$WORK/out" | head -n 1 | grep -qxF -- "$first" || fail "$key: expected '$first' before '$second'"
}
check_key F1 "F1 key pressed." "Displaying help"
next_frame
screenshot "$WORK/help.png"; keep_picture "$WORK/help.png"
check_key F1 "F1 key pressed." "Hiding help"
if [ "$(grep -cxF "Showing FPS" "$WORK/out")" -gt "$(grep -cxF "Hiding FPS" "$WORK/out")" ]; then
    check_key F2 "F2 key pressed." "Hiding FPS"
else
    check_key F2 "F2 key pressed." "Showing FPS"
fi
check_key F3 "F3 key pressed." "Wireframing enabled"
check_key F3 "F3 key pressed." "Wireframing disabled"
check_key F4 "F4 key pressed." "Texture Sampling Quality: Nearest Neighbour"
check_key F5 "F5 key pressed." "MipMaps: off"
check_key F6 "F6 key pressed." "Displaying shadow map."
check_key F6 "F6 key pressed." "Hiding shadow map."
check_key F7 "F7 key pressed." "Bloom/HDR disabled"
check_key F9 "F9 key pressed." "Blending disabled"
check_key F10 "F10 key pressed." "Motion Blur: off, Depth of Field: off"
press_for_line s "grip9 created."
check_key Shift_L "SHIFT key pressed." "Player movement unfrozen"
hold_until_exit Escape
wait_exit 0
grep -q "GL ERROR DETECTED" "$WORK/out" && fail "GL errors were reported"
echo "PASS"
