# The best distance through the real window, kept in the test's own data folder: a best seeded
# there shows on the heads-up display and under the game-over screen; a game lost below it leaves
# the file as it was; one lost above a lower seeded best replaces the file and prints the line;
# quit and start again, and the new best shows where the seeded one was; a named pipe in the
# file's place neither stops nor hangs the start.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

BEST_FILE=$CLIFFHOP_DATA_DIR/best-distance.txt
# On the 800 x 600 window: the short best line while playing, baseline 40 px below the top at
# x = 20 (orange text), and the game-over screen's fourth line, baseline 180 px from the bottom
# (blue, as the achieved distance above it, RESULT_LINE of lib.sh).
HUD_BEST=220x32+15+16
BEST_RESULT_LINE=370x45+200+380

seed() {
    mkdir -p "$CLIFFHOP_DATA_DIR"
    printf 'CliffHop best distance 1\n%s\n' "$1" >"$BEST_FILE"
    cp "$BEST_FILE" "$WORK/seeded"
}

# Starts the game, waits for it and turns it back to the still start view; the picture of the
# best line is kept as NAME.png.
start_at_the_start_view() {
    start_game
    wait_for_line "game running" 180
    focus_window
    back_to_start
    ! grep -q "^ignored the best distance file" "$WORK/out" || fail "the kept best was not read"
}
hud_best_shown() { region_is "$1" "$HUD_BEST" "$ORANGE" '>' 0.04; }
game_over_with_best() {
    region_is "$1" "$RESULT_LINE" "$BLUE" '>' 0.03 && region_is "$1" "$BEST_RESULT_LINE" "$BLUE" '>' 0.03
}
quit() {
    hold_until_exit Escape
    wait_exit 0
    check_teardown_lines
    ! grep -q "GL ERROR DETECTED" "$WORK/out" || fail "GL errors were reported"
}

# 1. A best far above anything reached: shown while playing; the fall straight down from the
# start (distance 0) ends the game below it, and the file stays as it was.
seed 999999
start_at_the_start_view
wait_for_picture best-seeded "the seeded best on the heads-up display" hud_best_shown 30
convert "$WORK/best-seeded.png" -crop "$HUD_BEST" +repage "$WORK/seeded-crop.png"
press_for_line Shift_L "Player movement unfrozen"
wait_for_picture lost "the game-over screen" game_over_with_best 60
next_frame
screenshot "$WORK/best-game-over-below.png"; keep_picture "$WORK/best-game-over-below.png"
game_over_with_best "$WORK/best-game-over-below.png" || fail "the game-over screen with its best line went ($SEEN)"
check "$(region_fraction "$WORK/best-game-over-below.png" "$HUD_BEST" "$ORANGE") < 0.01" \
    "the short best line gives way to the game-over screen's"
quit
! grep -q "^new best distance" "$WORK/out" || fail "a game below the best printed a new best"
cmp -s "$BEST_FILE" "$WORK/seeded" || fail "a game below the best changed the file"
echo "ok: the file is unchanged after a game lost below the best"

# 2. A lower best: a swing on the first right handle and a flight carry the player past it.
seed 1
start_at_the_start_view
aim_at_first_right_handle
swing_to_a_new_best
[ "$(grep -c '^new best distance' "$WORK/out")" -eq 1 ] || fail "more than one new best line"
[ "$BEST" -gt 1 ] || fail "the new best $BEST is not above the seeded 1"
printf 'CliffHop best distance 1\n%s\n' "$BEST" >"$WORK/expected-best"
cmp -s "$BEST_FILE" "$WORK/expected-best" || fail "the file does not hold $BEST: $(cat "$BEST_FILE")"
echo "ok: new best $BEST printed and kept"
wait_for_picture best-game-over-new "the game-over screen with the new best" game_over_with_best 60
quit

# 3. Quit and start again: the new best shows where the seeded one did, as another number.
cp "$BEST_FILE" "$WORK/kept"
start_at_the_start_view
wait_for_picture best-restarted "the new best on the heads-up display" hud_best_shown 30
convert "$WORK/best-restarted.png" -crop "$HUD_BEST" +repage "$WORK/restarted-crop.png"
changed=$(compare -metric AE -fuzz 10% "$WORK/seeded-crop.png" "$WORK/restarted-crop.png" null: 2>&1 || true)
check "$changed > 200" "the best line shows another number than the seeded one (pixels that differ)"
quit
cmp -s "$BEST_FILE" "$WORK/kept" || fail "a run without a game lost changed the file"

# 4. A named pipe in the file's place, which no one writes to: opening it to read would wait for
# ever. The game says it cannot read it and starts.
if skipped_under_wine "a named pipe is a Linux file the Windows game does not see as one"; then :; else
    rm -f "$BEST_FILE"
    mkfifo "$BEST_FILE"
    start_game
    wait_for_line "ignored the best distance file (it cannot be read): $BEST_FILE" 60
    wait_for_line "game running" 180
    quit
    [ -p "$BEST_FILE" ] || fail "a run without a new best replaced the named pipe"
    echo "ok: a named pipe as the best file is reported and the game starts"
fi
echo "PASS"
