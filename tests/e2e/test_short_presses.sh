# Presses far shorter than a frame of software GL are not lost: ten taps of about 5 ms on F2,
# each further apart than the key's cooldown, give ten key lines; a click of about 5 ms while a
# handle is aimed at grips it and lets it go: the handle loses its aimed orange and is not left
# held blue (after a release the targeting marks a handle again only when it enters the box anew).
here=$(dirname "$0")
source "$here/lib.sh"
start_display

BLUE='b>0.6 && r<0.3 && g<0.5'  # the held handle (ORANGE and CENTRE come from lib.sh)

count_lines() {
    grep -cxF -- "$1" "$WORK/out"
}

# Waits until the line was printed the given number of times, then a little longer, and fails
# unless the count is exactly that.
expect_count() {
    local line=$1 expected=$2 timeout=${3:-60}
    local waited=0
    while [ "$(count_lines "$line")" -lt "$expected" ]; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
        sleep 0.2
        waited=$((waited + 1))
        [ $waited -ge $((timeout * 5)) ] && fail "'$line' printed $(count_lines "$line") times, expected $expected"
    done
    sleep 2
    [ "$(count_lines "$line")" -eq "$expected" ] || fail "'$line' printed $(count_lines "$line") times, expected $expected"
}

tap() {
    xdotool keydown "$1"
    sleep 0.005
    xdotool keyup "$1"
}

click() {
    xdotool mousedown 1
    sleep 0.005
    xdotool mouseup 1
}

start_game
wait_for_line "game running" 180
focus_window

for i in $(seq 1 10); do
    tap F2
    sleep 1.5  # three times the cooldown: frames of 0.1 to 0.2 s cannot merge two taps
done
expect_count "F2 key pressed." 10
[ "$(count_lines "Showing FPS")" -eq 5 ] && [ "$(count_lines "Hiding FPS")" -eq 5 ] || fail "F2 did not alternate"

# Freeze, restart, and aim at the first right handle.
hold_until_line Shift_L "Player movement frozen"
hold_until_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
sleep 1.5
aim_at_first_right_handle

click
sleep 3
screenshot "$WORK/clicked.png"; keep_picture "$WORK/clicked.png"
check "$(region_fraction "$WORK/clicked.png" "$CENTRE" "$ORANGE") < 0.001" "the click gripped the handle: no longer aimed"
check "$(region_fraction "$WORK/clicked.png" "$CENTRE" "$BLUE") < 0.001" "the click let the handle go: not held"


hold_until_exit Escape
wait_exit 0
grep -q "GL ERROR DETECTED" "$WORK/out" && fail "GL errors were reported"
echo "PASS"
