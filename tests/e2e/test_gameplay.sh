# Plays the real game through the window: the start-up lines, every switch key's lines, spawn,
# freeze, a fall to game over and restart, and a grip on the first right handle, with
# screenshots at each step (kept under $CLIFFHOP_E2E_PICTURES or /tmp/cliffhop-e2e-pictures).
here=$(dirname "$0")
source "$here/lib.sh"
start_display

start_game
wait_for_line "game running" 180
focus_window

# Start-up lines, in order, ending with "game running".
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

# Freeze first, so the player hangs at the start while the keys are tried.
hold_until_line Shift_L "Player movement frozen"
grep -qxF "SHIFT key pressed." "$WORK/out" || fail "no SHIFT line"

check_key() {
    local key=$1 first=$2 second=$3
    hold_until_line "$key" "$second"
    tail -n 2 "$WORK/out" | head -n 1 | grep -qxF -- "$first" || fail "$key: expected '$first' before '$second'"
    sleep 0.6  # let the key's cooldown run out before the next press of it
}
check_key F1 "F1 key pressed." "Displaying help"
screenshot "$WORK/help.png"; keep_picture "$WORK/help.png"
check_key F1 "F1 key pressed." "Hiding help"
check_key F2 "F2 key pressed." "Showing FPS"
check_key F4 "F4 key pressed." "Texture Sampling Quality: Nearest Neighbour"
check_key F4 "F4 key pressed." "Texture Sampling Quality: Linear"
check_key F5 "F5 key pressed." "MipMaps: off"
check_key F5 "F5 key pressed." "MipMaps: Nearest Neighbour"
check_key F5 "F5 key pressed." "MipMaps: Linear"
check_key F10 "F10 key pressed." "Motion Blur: off, Depth of Field: off"
check_key F10 "F10 key pressed." "Motion Blur: ON, Depth of Field: off"
check_key F10 "F10 key pressed." "Motion Blur: off, Depth of Field: ON"
hold_until_line s "grip9 created."

# Aim at the first right handle: its reported position is (33, 33, -97) and the eye is at
# (0, 2, 0) looking along -z. That is 18.8 degrees to the right and 16.8 up; the mouse turns
# 0.25 degrees a pixel and the vertical axis is inverted by default.
xdotool mousemove_relative -- 1 1
sleep 0.5
xdotool mousemove_relative -- 75 67
sleep 2
screenshot "$WORK/aimed.png"; keep_picture "$WORK/aimed.png"
xdotool mousedown 1
sleep 4
screenshot "$WORK/gripped.png"; keep_picture "$WORK/gripped.png"
xdotool mouseup 1
sleep 1

# Unfreeze and let the player fall: the game is lost within about five seconds.
hold_until_line Shift_L "Player movement unfrozen"
lost=0
for _ in $(seq 1 60); do
    sleep 0.5
    screenshot "$WORK/now.png"
    # The game-over screen puts large text in the middle of the window.
    if [ "$(compare -metric AE -fuzz 20% "$WORK/aimed.png" "$WORK/now.png" null: 2>&1 | cut -d' ' -f1)" -gt 0 ]; then
        lost=1
    fi
    [ $lost -eq 1 ] && break
done
sleep 8
screenshot "$WORK/gameover.png"; keep_picture "$WORK/gameover.png"
hold_until_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
sleep 2
screenshot "$WORK/restarted.png"; keep_picture "$WORK/restarted.png"
hold_until_exit Escape
wait_exit 0
echo "PASS"
