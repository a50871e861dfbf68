# The ghost of the best run through the real window. A first game, with no ghost file, races the
# par run: its line, and its pale sphere ahead of the falling player. A swing on the first right
# handle sets a new best: "ghost saved" follows the best's line, and ghost.txt replaces the file
# there by a rename (a new file, the old one's other name untouched, no temporary file left). The
# next game races that run: the player falls without gripping while the ghost swings ahead, moved
# by the player's game time (timed by frames, or through freezes, it is not where it should be).
# Frozen, G hides it (its pale blue and its lead go) and shows it again. Each look at a ghost
# starts from a restart, so the chasing cube is far at any frame time.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

GHOST_FILE=$CLIFFHOP_DATA_DIR/ghost.txt
# The ghost's translucent pale blue, over the dark sky or the canyon; the sky, the rock, the sun,
# the pink sphere, the handles and the text all fail it.
PALE_BLUE='b>0.45 && g>0.35 && b>r+0.12 && g>r+0.04'
# The window between the HUD's top line and the frame rate's lines (the frame marks toggle them),
# where the ghost is looked for. Read at half size: the colour test over a whole window takes
# seconds of a busy machine.
VIEW=800x440+0+60
# The ghost's lead under the best line (orange, top left of the 800 x 600 window).
HUD_GHOST=220x32+15+46

no_game_over() { region_is "$1" "$RESULT_LINE" "$BLUE" '<' 0.01; }
# The share of the view's pixels in the ghost's colour; ghost_seen adds it to SEEN.
pale_blue_share() {
    convert "$1" -crop "$VIEW" +repage -scale 50% -channel R -fx "($PALE_BLUE) ? 1 : 0" -format "%[fx:mean.r]" info:
}
ghost_seen() {
    no_game_over "$1" || return 1
    local f
    f=$(pale_blue_share "$1")
    SEEN="${SEEN:+$SEEN, }$f > 0.0004"
    awk -v f="$f" 'BEGIN { exit !(f > 0.0004) }'
}
quit() {
    hold_until_exit Escape
    wait_exit 0
    check_teardown_lines
    ! grep -q "GL ERROR DETECTED" "$WORK/out" || fail "GL errors were reported"
    ! grep -q "^ignored the ghost file" "$WORK/out" || fail "a ghost file was refused: $(grep '^ignored the ghost' "$WORK/out")"
}
# Taps two keys at once (each after its cooldown) and waits for the line of each, which saves a
# frame or two of the time a look at the ghost takes: press_together KEY LINE KEY2 LINE2.
press_together() {
    local from rest
    from=$(wc -l <"$WORK/out")
    rest=$(awk -v a="${LAST_ACTED[$1]:-0}" -v b="${LAST_ACTED[$3]:-0}" -v now="$(now)" \
        'BEGIN { w = (a > b ? a : b) + 0.6 - now; print (w > 0 ? w : 0) }')
    sleep "$rest"
    xdotool keydown --delay 0 "$1" keyup --delay 0 "$1" keydown --delay 0 "$3" keyup --delay 0 "$3"
    wait_for_line "$2" 60 "$from"
    wait_for_line "$4" 60 "$from"
    LAST_ACTED[$1]=$(now)
    LAST_ACTED[$3]=$(now)
}
# The chasing cube ends a game 27 s of the game's clock after a restart, frozen or not, and a slow
# machine spends that on a few frames and pictures. So each look at the ghost starts from a
# restart: frozen at the start, then PAUSE seconds still frozen (without a pause the restart and
# the unfreeze are tapped together), then moving for about SECONDS of game time (from the frame
# that unfreezes until the freeze tapped SECONDS after its line; a frame or two more on a slow
# machine), frozen again, with KEY tapped with the freeze when one is given:
# spell_from_start SECONDS PAUSE [KEY LINE]. Sets RESTARTED and SPELL_TOOK, the seconds between
# the two lines.
spell_from_start() {
    local seconds=$1 pause=$2 unfrozen
    RESTARTED=$(now)
    if [ "$pause" = 0 ]; then
        press_together BackSpace "BACKSPACE key pressed. GAME RESTARTING" Shift_L "Player movement unfrozen"
    else
        press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
        sleep "$pause"
        press_for_line Shift_L "Player movement unfrozen"
    fi
    unfrozen=${LAST_ACTED[Shift_L]}
    sleep "$(awk -v u="$unfrozen" -v s="$seconds" -v now="$(now)" 'BEGIN { w = u + s - now; print (w > 0 ? w : 0) }')"
    if [ $# -gt 2 ]; then
        press_together Shift_L "Player movement frozen" "$3" "$4"
    else
        press_for_line Shift_L "Player movement frozen"
    fi
    SPELL_TOOK=$(awk -v a="$unfrozen" -v b="${LAST_ACTED[Shift_L]}" 'BEGIN { printf "%.1f", b - a }')
}
# Spells of growing length, each from a restart, until the pictures of one meet the condition:
# scan WHAT PAUSE TAKE CONDITION [KEY LINE]. TAKE takes the frozen frame's pictures into PICTURES
# (the only work between the restart and the last picture); CONDITION reads them at leisure,
# setting SEEN. The ghost is in view for two seconds or more of game time, so half-second steps
# land in it at frames of up to a second; fails once a spell's pictures show the game over.
scan() {
    local what=$1 pause=$2 take=$3 condition=$4 seconds took picture
    shift 4
    for seconds in 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5 5.5 6; do
        spell_from_start "$seconds" "$pause" "$@"
        PICTURES=()
        "$take"
        took=$(awk -v a="$RESTARTED" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')
        for picture in "${PICTURES[@]}"; do
            no_game_over "$picture" && continue
            for picture in "${PICTURES[@]}"; do keep_picture "$picture"; done
            # A spell of 5 s or more ends in the fall to the floor; a shorter one only where the
            # frames are so slow that the cube came within the restart's 27 s.
            fail "$what: not seen before the game ended, $took s after the restart (the last spell took $SPELL_TOOK s)"
        done
        SEEN=""
        if "$condition"; then
            for picture in "${PICTURES[@]}"; do keep_picture "$picture"; done
            echo "ok: $what, after a spell of $SPELL_TOOK s, pictures $took s after the restart ($SEEN)"
            return 0
        fi
        echo "not yet: a spell of $SPELL_TOOK s ($SEEN)"
    done
    fail "$what: not seen after the longest spell"
}
# A frozen frame's picture: after a frame mark, so it shows every input sent before.
frozen_picture() {
    next_frame
    screenshot "$WORK/$1.png"
    PICTURES+=("$WORK/$1.png")
}

# 1. A first game: the par run, ahead of a player who falls from the start.
start_game
wait_for_line "game running" 180
grep -qxF "ghost: par run, 5538 units" "$WORK/out" || fail "no par run line before 'game running'"
echo "ok: ghost: par run, 5538 units"
focus_window
back_to_start
# The par run flies up and ahead of the falling player: the view is turned 27.5 degrees up (the
# mouse's 0.25 degrees a pixel, the vertical axis inverted), after the first move that only sets
# where the mouse look begins.
xdotool mousemove_relative -- 1 1
next_frame
xdotool mousemove_relative -- 0 110
next_frame
# The par run is in view from about 0.8 s to 3.4 s of game time (a share of 0.00027 at 3.8 s).
# Each spell follows 4 s frozen: a ghost whose clock ran on while frozen is past its pass in all.
par_picture() { frozen_picture par-ghost; }
par_ghost_seen() { ghost_seen "$WORK/par-ghost.png"; }
scan "the par ghost ahead of the falling player" 4 par_picture par_ghost_seen

# A ghost.txt with a second name, put there after the start read the folder: a save by a rename
# leaves the second name with the old bytes, one written in place would change them too.
mkdir -p "$CLIFFHOP_DATA_DIR"
printf 'not a ghost\n' >"$GHOST_FILE"
ln "$GHOST_FILE" "$WORK/old-ghost"
OLD_INODE=$(stat -c %i "$GHOST_FILE")

# 2. The swing to a new best (lib.sh), from the start: a new best and its ghost.
press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
xdotool mousemove_relative -- 0 -110
next_frame
turn_to_first_right_handle
swing_to_a_new_best
wait_for_line "ghost saved" 30
[ "$(grep -A1 '^new best distance' "$WORK/out" | tail -n 1)" = "ghost saved" ] ||
    fail "'ghost saved' does not follow the new best's line"
[ "$(grep -c '^ghost saved$' "$WORK/out")" -eq 1 ] || fail "more than one 'ghost saved'"
quit
head -n 2 "$GHOST_FILE" | cmp -s - <(printf 'CliffHop ghost 1\ndistance %s\n' "$BEST") ||
    fail "ghost.txt does not begin with the header and distance $BEST: $(head -n 2 "$GHOST_FILE")"
[ "$(stat -c %i "$GHOST_FILE")" != "$OLD_INODE" ] || fail "ghost.txt was written in place (same file)"
[ "$(cat "$WORK/old-ghost")" = "not a ghost" ] || fail "the old ghost file's bytes were overwritten in place"
! ls "$CLIFFHOP_DATA_DIR" | grep -q '\.tmp$' || fail "a temporary file was left: $(ls "$CLIFFHOP_DATA_DIR")"
echo "ok: new best $BEST, ghost saved by a rename ($(wc -c <"$GHOST_FILE") bytes, $(sed -n 's/^samples //p' "$GHOST_FILE") samples)"

# 3. The next game races it: the player falls past the aimed handle without gripping while the
# ghost swings ahead. Each frozen frame is compared with the same frame hidden (G), which finds the
# ghost also where it is still faint, near the camera.
start_game
wait_for_line "game running" 180
grep -qxF "ghost: your best run, $BEST units" "$WORK/out" || fail "no 'ghost: your best run, $BEST units'"
echo "ok: ghost: your best run, $BEST units"
focus_window
back_to_start
aim_at_first_right_handle  # the aim stays through the restarts of the scan
# The share of the view where the first frame is bluer than the second, by more than it is redder:
# the ghost's pale blue. The sun, which moves on while the player is frozen, is white, and the
# orange text changes red more.
bluer_share() {
    convert "$WORK/$1.png" "$WORK/$2.png" -crop "$VIEW" +repage -scale 50% \
        -channel R -fx "(u.b - v.b > 0.04 && u.b - v.b > u.r - v.r + 0.03 && u.r < 0.75 && v.r < 0.75) ? 1 : 0" \
        -format "%[fx:mean.r]" info:
}
# The frozen frame hidden by G (tapped with the freeze), then the same shown again by G.
hidden_then_shown() {
    frozen_picture own-ghost-hidden
    press_for_line g "Ghost shown"
    frozen_picture own-ghost
}
shown_against_hidden() {
    local f
    f=$(bluer_share own-ghost own-ghost-hidden)
    SEEN="$f > 0.0005"
    awk -v f="$f" 'BEGIN { exit !(f > 0.0005) }'
}
scan "the ghost ahead of the falling player, shown against hidden" 0 hidden_then_shown shown_against_hidden \
    g "Ghost hidden"
grep -B1 -xF "Ghost hidden" "$WORK/out" | grep -qxF "G key pressed." || fail "no 'G key pressed.' before 'Ghost hidden'"
grep -B1 -xF "Ghost shown" "$WORK/out" | grep -qxF "G key pressed." || fail "no 'G key pressed.' before 'Ghost shown'"

# 4. The ghost's lead, which G hid too.
hud() { region_fraction "$WORK/$1.png" "$HUD_GHOST" "$ORANGE"; }
check "$(hud own-ghost) > 0.04" "the ghost's lead shows under the best"
check "$(hud own-ghost-hidden) < 0.01" "hidden, the lead goes too"
quit
echo "PASS"
