# The hold: a window that loses the focus holds the game, and no game time passes until it is
# back. The test restarts (the cube then arrives 27 s of game time later), takes the focus away
# for longer than that, and sees the frames drawn meanwhile show the same scene with the paused
# line; back in focus, the game is not over and its scene moves again. The one fixed wait is the
# wall time of the hold itself, which the game must not count, at any pace.
here=$(dirname "$0")
source "$here/lib.sh"

# The paused line at the top in the middle of the 800 x 600 window; the lower right corner holds
# the frame-rate lines the frame marks show, which the comparison leaves out.
PAUSED=260x40+270+15
paused_shown() { region_is "$1" "$PAUSED" "$ORANGE" '>' 0.02; }
paused_gone() { region_is "$1" "$PAUSED" "$ORANGE" '<' 0.002; }
# Share of the pixels, outside the frame-rate corner, that differ between two pictures.
changed_share() {
    convert "$1" "$2" -compose difference -composite -fill black -draw "rectangle 480,500 800,600" \
        -threshold 1% -format "%[fx:mean]" info:
}

start_display
# X's root window on the test's own display: giving it the focus takes it from the game as
# another window would.
ROOT=$(printf '%d' "$(xwininfo -root 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')")
[ "$ROOT" -gt 0 ] || fail "no root window on the display"
start_game
wait_for_line "game running" 180
focus_window
back_to_start

held_from=$(wc -l <"$WORK/out")
xdotool windowfocus "$ROOT"
wait_for_line "game held" 60 "$held_from"
wait_for_picture held "the paused line while held" paused_shown 30
sleep 30
# A frame drawn after the 30 s, marked by F2's line: X then passes keys to the window under the
# pointer. Wine passes them to none while X's focus is on the root, so there the picture after
# the 30 s is the last one drawn.
skipped_under_wine "the frame mark after the hold (keys reach no window there)" || next_frame
screenshot "$WORK/after.png"
keep_picture "$WORK/after.png"
check "$(changed_share "$WORK/held.png" "$WORK/after.png") == 0" "the scene stood still through 30 s held"
[ "$(tail -n +"$((held_from + 1))" "$WORK/out" | grep -cxF "game held")" -eq 1 ] || fail "'game held' printed more than once"

resumed_from=$(wc -l <"$WORK/out")
# Wine takes X's focus given back for its own desktop, not the window: there a click on the
# window brings it back, as it would for a player.
if [ "${CLIFFHOP_E2E_PLATFORM:-native}" = wine ]; then
    xdotool mousemove --window "$WINDOW" 400 300 click 1
fi
focus_window
wait_for_line "game resumed" 60 "$resumed_from"
wait_for_picture resumed "no paused line once resumed" paused_gone 30
# Not over on its first frames back: the 30 s held did not count.
region_is "$WORK/resumed.png" "$RESULT_LINE" "$BLUE" '<' 0.01 || fail "the game was over at once after the hold"
# And it goes on: the scene moves again.
moved_since_resumed() {
    SEEN="$(changed_share "$WORK/resumed.png" "$1") of the pixels changed"
    awk "BEGIN { exit !(${SEEN%% *} > 0.05) }"
}
wait_for_picture moving "the scene moves again after the hold" moved_since_resumed 60
[ "$(tail -n +"$((held_from + 1))" "$WORK/out" | grep -cxF "game resumed")" -eq 1 ] || fail "'game resumed' printed more than once"
hold_until_exit Escape
wait_exit 0
echo "PASS"
