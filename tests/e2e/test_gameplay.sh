# Plays the real game through its window: the start-up lines, a fall to game over and a restart,
# a grip on the first right handle, every switch key's lines, spawn and freeze. Screenshots are
# checked by colour (tolerances below) and kept under $CLIFFHOP_E2E_PICTURES for a person to see.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

# Colour tests on the 800 x 600 window (ORANGE and CENTRE come from lib.sh). The achieved
# distance is the only strongly blue text, and the held handle is drawn blue.
BLUE='b>0.55 && r<0.35 && g<0.6'
RESULT_LINE=370x45+200+300     # "achieved distance: N", baseline 260 px from the bottom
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
    printf 'crosshair created.\ngame running\n'
} >"$WORK/expected-start"
grep -vE '^successfully loaded image: ' "$WORK/out" | head -n "$(wc -l <"$WORK/expected-start")" >"$WORK/start"
diff "$WORK/expected-start" "$WORK/start" >/dev/null || { diff "$WORK/expected-start" "$WORK/start" | head; fail "start-up lines"; }

# Left alone, the player falls to the floor: the game-over screen within about five seconds.
screenshot "$WORK/start.png"; keep_picture "$WORK/start.png"
lost=""
for i in $(seq 1 40); do
    sleep 0.5
    screenshot "$WORK/now.png"
    f=$(region_fraction "$WORK/now.png" "$RESULT_LINE" "$BLUE")
    if awk "BEGIN { exit !($f > 0.03) }"; then lost=$i; break; fi
done
[ -n "$lost" ] || fail "no game-over screen within 20 s"
cp "$WORK/now.png" "$WORK/gameover.png"; keep_picture "$WORK/gameover.png"
check "$(region_fraction "$WORK/start.png" "$RESULT_LINE" "$BLUE") < 0.01" "no result line before the loss"
check "$(region_fraction "$WORK/gameover.png" "$DISTANCE_LINE" "$ORANGE") < 0.01" "the distance is hidden on the game-over screen"

# Freeze first, so the restarted player hangs at the start for the rest of the test.
hold_until_line Shift_L "Player movement frozen"
hold_until_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
sleep 1.5
screenshot "$WORK/restarted.png"; keep_picture "$WORK/restarted.png"
check "$(region_fraction "$WORK/restarted.png" "$RESULT_LINE" "$BLUE") < 0.01" "restart hides the game-over screen"
check "$(region_fraction "$WORK/restarted.png" "$DISTANCE_LINE" "$ORANGE") > 0.02" "restart brings back the distance"

aim_at_first_right_handle
xdotool mousedown 1
sleep 4
screenshot "$WORK/gripped.png"; keep_picture "$WORK/gripped.png"
check "$(region_fraction "$WORK/gripped.png" "$CENTRE" "$BLUE") > 0.005" "the held handle is blue"
check "$(region_fraction "$WORK/aimed.png" "$CENTRE" "$BLUE") < 0.002" "no blue before the grip"
xdotool mouseup 1
sleep 1

# Every switch key prints its key line, then the new state.
check_key() {
    local key=$1 first=$2 second=$3
    hold_until_line "$key" "$second"
    tail -n 2 "$WORK/out" | head -n 1 | grep -qxF -- "$first" || fail "$key: expected '$first' before '$second'"
    sleep 0.6  # the key's cooldown
}
check_key F1 "F1 key pressed." "Displaying help"
screenshot "$WORK/help.png"; keep_picture "$WORK/help.png"
check_key F1 "F1 key pressed." "Hiding help"
check_key F2 "F2 key pressed." "Showing FPS"
check_key F3 "F3 key pressed." "Wireframing enabled"
check_key F3 "F3 key pressed." "Wireframing disabled"
check_key F4 "F4 key pressed." "Texture Sampling Quality: Nearest Neighbour"
check_key F5 "F5 key pressed." "MipMaps: off"
check_key F6 "F6 key pressed." "Displaying shadow map."
check_key F6 "F6 key pressed." "Hiding shadow map."
check_key F7 "F7 key pressed." "Bloom/HDR disabled"
check_key F9 "F9 key pressed." "Blending disabled"
check_key F10 "F10 key pressed." "Motion Blur: off, Depth of Field: off"
hold_until_line s "grip9 created."
hold_until_line Shift_L "Player movement unfrozen"
tail -n 2 "$WORK/out" | head -n 1 | grep -qxF "SHIFT key pressed." || fail "SHIFT line"
hold_until_exit Escape
wait_exit 0
grep -q "GL ERROR DETECTED" "$WORK/out" && fail "GL errors were reported"
echo "PASS"
