# The aim box's promise in the level's first move, by mouse in the real window: hold the first
# right handle, turn onto the first left one while still holding (it lights orange), let go and
# click: the left handle is gripped and turns blue. The turn is one cursor event, so the game sees
# it within a single frame, however long its frames are; every step waits for what the window
# shows or for a console line. The cube ends the game 27 s after a restart (its overlay would
# spoil the colour checks), so the move restarts before the grip, before the turn and before the
# release, which leaves the aim, the rope and the handles as they are, and each step's frames come
# long before the cube; the test says so if the machine was too slow all the same.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

# Colours in the aim box (80 x 80 at the centre of the 800 x 600 window). Measured there: the
# held right handle 0.20 blue; the left handle, 200 units away, 0.048 lit orange, then 0.048
# blue once held, and 0 of each colour in the other state; the right handle in its default gold
# 0.012 by the orange test. Both thresholds sit at 0.02.
AIM_BOX=80x80+360+260
LIT='r>0.45 && g<0.7*r && g>0.25*r && b<0.35*r'  # BLUE comes from lib.sh
RESULT_START=140x35+205+305  # "achieved" on the game-over screen, in blue; the held handle is right of it

# Lets two frames pass, then checks that a colour covers more than a fraction of the aim box:
# whatever the input before did, the frame on the screen shows it. The picture is uncompressed
# (MIFF): a PNG of the window takes seconds to write on a busy machine.
expect_in_aim_box() {
    local colour=$1 least=$2 what=$3
    two_frames
    screenshot "$WORK/now.miff"
    check_running
    local f
    f=$(region_fraction "$WORK/now.miff" "$AIM_BOX" "$colour")
    awk "BEGIN { exit !($f > $least) }" || { keep_now now; fail "$what ($f of the aim box)"; }
}

# The game-over screen covers the aim box with its text, which would blur every colour check.
check_running() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the move"
    if awk "BEGIN { exit !($(region_fraction "$WORK/now.miff" "$RESULT_START" "$BLUE") > 0.1) }"; then
        keep_now now
        fail "the cube ended the game $((SECONDS - RESTARTED)) s after the restart, before the move" \
            "was done: this machine's frames are too slow for this test"
    fi
}

keep_now() {
    convert "$WORK/now.miff" "$WORK/$1.png" && keep_picture "$WORK/$1.png"
}

# Two frames pass, each proven by a line it printed after the input before.
two_frames() {
    next_frame
    next_frame
}

start_game
wait_for_line "game running" 180
focus_window
# Frozen at the start, so every handle stays where the mouse moves below expect it.
press_for_line Shift_L "Player movement frozen"
press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
RESTARTED=$SECONDS
aim_at_first_right_handle

press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
RESTARTED=$SECONDS
xdotool mousedown 1
expect_in_aim_box "$BLUE" 0.02 "the first right handle is held blue"
press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
RESTARTED=$SECONDS
# The first left handle stands at (-27, 68, -197): 27.3 degrees left of the right one and 1.5 up.
xdotool mousemove_relative -- -106 6
expect_in_aim_box "$LIT" 0.02 "the first left handle lights orange while the right one is held"
keep_now left-lit
check "$(region_fraction "$WORK/left-lit.png" "$AIM_BOX" "$BLUE") < 0.002" "only the left handle is in the aim box"

press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
RESTARTED=$SECONDS
# The release needs a frame of its own, or the click would merge with it: two frames, then the click.
xdotool mouseup 1
two_frames
xdotool mousedown 1
expect_in_aim_box "$BLUE" 0.02 "the lit left handle was not gripped by the click"
MOVE_TOOK=$((SECONDS - RESTARTED))
keep_now left-held
xdotool mouseup 1

hold_until_exit Escape
wait_exit 0
grep -q "GL ERROR DETECTED" "$WORK/out" && fail "GL errors were reported"
check_teardown_lines
echo "PASS (the move was done $MOVE_TOOK s after the restart)"
