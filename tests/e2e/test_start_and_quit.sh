# The no-argument run greets, starts, and quits with ESC (and, in a second run, END) with
# the teardown's lines and status 0; SIGTERM ends it; full screen covers the monitor; the
# 1024 x 768 run opens a window of that size.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

for key in Escape End; do
    start_game
    wait_for_line "game running" 120
    focus_window
    hold_until_exit "$key"
    wait_exit 0
    head -n 2 "$WORK/out" > "$WORK/head"
    printf 'hello. welcome to cliffhop. may the firewall never catch you...\ngame will start in resolution: 800x600\n' > "$WORK/expected"
    cmp -s "$WORK/head" "$WORK/expected" || fail "greeting lines differ"
    grep -qxF "will now initialise game. please hold on..." "$WORK/out" || fail "no init line"
    grep -qxF "game world created" "$WORK/out" || fail "no world line"
    check_teardown_lines
    ! grep -q "GL ERROR DETECTED" "$WORK/out" || fail "GL errors were reported"
done

# A termination signal ends the game (SIGTERM here: a background job of a script ignores SIGINT,
# which the sound library would otherwise catch in the same way).
if ! skipped_under_wine "a termination signal: Windows has no SIGTERM for the game to end by"; then
    start_game
    wait_for_line "game running" 120
    kill -TERM "$GAME_PID"
    wait_exit 143 60
fi

# Full screen takes the whole monitor of the display (1280 x 1024), at its origin; a flag of 2
# means window mode.
for flag in 1 2; do
    start_game 800 600 "$flag"
    wait_for_line "game running" 120
    focus_window
    next_frame  # the window's move to the monitor reaches the X server by the first frame's events
    geometry=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print w "x" h "+" x "+" y}')
    if [ "$flag" = 1 ]; then
        [ "$(head -n 1 "$WORK/out")" = "going fullscreen" ] || fail "no fullscreen line"
        [ "$geometry" = "1280x1024+0+0" ] || fail "fullscreen window is $geometry"
        grep -q "fullscreen is not available" "$WORK/out" && fail "fullscreen reported as not available"
    else
        [ "$(head -n 1 "$WORK/out")" = "window mode" ] || fail "no window mode line"
        [ "${geometry%%+*}" = "800x600" ] || fail "window is $geometry, expected 800x600"
    fi
    hold_until_exit Escape
    wait_exit 0
done

start_game 1024 768
wait_for_line "game running" 120
focus_window
geometry=$(xwininfo -id "$WINDOW" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "1024x768" ] || fail "window is $geometry, expected 1024x768"
grep -qxF "game will start in resolution: 1024x768" "$WORK/out" || fail "resolution line"
hold_until_exit Escape
wait_exit 0
echo "PASS"
