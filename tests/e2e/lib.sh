# Shared helpers of the end-to-end tests: each test runs the real game binary on a display of
# its own (Xvfb), drives it with xdotool and checks its console output, screenshots and exit
# status. Frames of software GL take from a few hundredths of a second to more than one: the
# helpers wait for a console line or a picture, never for a guessed time (CONVENTIONS.md).
# Usage in a test: source lib.sh; start_display; start_game [args]; ...; wait_exit STATUS.

set -u
GAME=${1:?usage: test.sh path/to/cliffhop}
shift
export SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d /tmp/cliffhop-e2e.XXXXXX)
# The game keeps its best distance here, never in the user's own data folder.
export CLIFFHOP_DATA_DIR=$WORK/data
XVFB_PID=""
GAME_PID=""
LOAD_PIDS=()

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ ${#LOAD_PIDS[@]} -gt 0 ] && kill "${LOAD_PIDS[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# CLIFFHOP_E2E_LOAD=N runs N busy loops beside the test, to try it at the slow and uneven frames
# of a loaded machine (each loop takes a core's share from the game's software GL).
for _ in $(seq 1 "${CLIFFHOP_E2E_LOAD:-0}"); do
    (while :; do :; done) &
    LOAD_PIDS+=($!)
done

fail() {
    echo "FAIL: $*"
    echo "--- game stdout:"; cat "$WORK/out" 2>/dev/null | tail -n 40
    echo "--- game stderr:"; cat "$WORK/err" 2>/dev/null | tail -n 20
    exit 1
}

# The Windows build runs under Wine (CLIFFHOP_E2E_PLATFORM=wine). A case that cannot apply there
# says why and is left out: skipped_under_wine "reason" is true (and prints) only under Wine.
skipped_under_wine() {
    [ "${CLIFFHOP_E2E_PLATFORM:-native}" = wine ] || return 1
    echo "SKIPPED under Wine: $*"
}

# Starts Xvfb on a display number Xvfb picks itself (-displayfd), so tests started at the same
# time never share one. Under Wine the game draws on the display Wine's desktop was started on
# (tools/windows/test.sh starts both), so that one is used.
start_display() {
    if [ "${CLIFFHOP_E2E_PLATFORM:-native}" = wine ]; then
        xdpyinfo >/dev/null 2>&1 || fail "no display for Wine (tools/windows/test.sh provides one)"
        return 0
    fi
    local size=${1:-1280x1024x24}
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 300); do
        if [ -s "$WORK/display" ]; then
            export DISPLAY=":$(head -n 1 "$WORK/display")"
            xdpyinfo >/dev/null 2>&1 && return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    fail "could not start Xvfb"
}

# Starts the game in the background with standard input closed; output goes to $WORK/out, err.
# The pointer is put outside where the window opens, so focus_window can tell when the game has
# captured it. The files are emptied here, not only by the background job's redirection, which
# may come after the next look at them: that look would find the last game's lines.
start_game() {
    park_pointer
    new_output
    "$GAME" "$@" </dev/null >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
}

# The same for a given binary started in a given working directory: start_game_in DIR GAME [args].
start_game_in() {
    local folder=$1 game=$2
    shift 2
    park_pointer
    new_output
    (cd "$folder" && exec "$game" "$@") </dev/null >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
}

new_output() {
    : >"$WORK/out"
    : >"$WORK/err"
}

park_pointer() {
    xdotool mousemove 1279 1023 >/dev/null 2>&1 || true
}

# The last lines of a normal end: bloom releases its targets (its one line) before the window
# system goes, then the final message after an empty line.
check_teardown_lines() {
    [ "$(tail -n 3 "$WORK/out")" = "$(printf 'Bloom destuctor was called\n\ngame terminated.')" ] ||
        fail "last lines are not the teardown's"
}

# Seconds since the epoch, to the microsecond.
now() { echo "$EPOCHREALTIME"; }

# Waits until the game printed a line matching the pattern (grep -x -F) after its first FROM
# lines, or fails: wait_for_line LINE [TIMEOUT [FROM]].
wait_for_line() {
    local line=$1 timeout=${2:-60} from=${3:-0}
    local start=$SECONDS
    while ! tail -n +"$((from + 1))" "$WORK/out" 2>/dev/null | grep -qxF -- "$line"; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before printing '$line'"
        [ $((SECONDS - start)) -ge "$timeout" ] && fail "no '$line' within $timeout s"
        sleep 0.05
    done
}

# Finds the game window and gives it the input focus; sets WINDOW. Returns once the game has
# captured the pointer (it moves it to the window's centre), so a mouse move that follows turns
# the view; before, it would move a pointer the game does not yet follow.
focus_window() {
    WINDOW=""
    for _ in $(seq 1 100); do
        WINDOW=$(xdotool search --name '^CliffHop$' 2>/dev/null | head -n 1)
        [ -n "$WINDOW" ] && break
        sleep 0.1
    done
    [ -n "$WINDOW" ] || fail "no CliffHop window"
    # X refuses the focus to a window that is not viewable (BadMatch), and the keys would then go
    # nowhere: the focus is given again until X takes it.
    local start=$SECONDS noted=""
    until window_viewable && { timeout 10 xdotool windowfocus --sync "$WINDOW" 2>/dev/null ||
        xdotool windowfocus "$WINDOW" 2>/dev/null; }; do
        [ $SECONDS -gt "$start" ] && [ -z "${noted:-}" ] && noted=1 &&
            echo "NOTE: the window takes no focus yet ($(xwininfo -id "$WINDOW" 2>&1 | grep -m1 -E 'Map State|error'))"
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window took the focus"
        [ $((SECONDS - start)) -ge 30 ] && fail "the window did not take the focus within 30 s"
        sleep 0.2
    done
    start=$SECONDS
    until pointer_in_window; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it captured the pointer"
        [ $((SECONDS - start)) -ge 30 ] && fail "the game did not capture the pointer within 30 s"
        sleep 0.05
    done
}

window_viewable() {
    xwininfo -id "$WINDOW" 2>/dev/null | grep -q 'Map State: IsViewable'
}

pointer_in_window() {
    local X Y WIDTH HEIGHT x y
    eval "$(xdotool getwindowgeometry --shell "$WINDOW" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^(X|Y)=' | tr 'XY' 'xy')"
    [ -n "${x:-}" ] && [ -n "${X:-}" ] && [ "$x" -ge "$X" ] && [ "$x" -lt $((X + WIDTH)) ] &&
        [ "$y" -ge "$Y" ] && [ "$y" -lt $((Y + HEIGHT)) ]
}

# The game reads keys once per frame, and latches a press it did not see held. A tap
# sends the press and the release together, so no read of the keys can fall between them: it
# acts only through the latch, at any frame time. A key acts at most once per cooldown
# (0.5 s) and a tap during the cooldown is read and dropped, so a key is tapped again only
# 0.6 s after the line of its last action was seen (LAST_ACTED, by key).
declare -A LAST_ACTED
tap() {
    local key=$1
    local rest
    rest=$(awk -v last="${LAST_ACTED[$key]:-0}" -v now="$(now)" 'BEGIN { w = last + 0.6 - now; print (w > 0 ? w : 0) }')
    sleep "$rest"
    xdotool keydown --delay 0 "$key" keyup --delay 0 "$key"
    TAPPED_AT=$(now)
}

# Taps a key and waits for the line its action prints: press_for_line KEY LINE [TIMEOUT]. Sets
# LATENCY, the seconds from the tap to the line seen (at most a frame or two, and the wait for
# the line's file).
press_for_line() {
    local key=$1 line=$2 timeout=${3:-60}
    local from
    from=$(wc -l <"$WORK/out")
    tap "$key"
    wait_for_line "$line" "$timeout" "$from"
    LAST_ACTED[$key]=$(now)
    LATENCY=$(awk -v a="$TAPPED_AT" -v b="${LAST_ACTED[$key]}" 'BEGIN { printf "%.2f", b - a }')
}

# A frame boundary: taps F2 (the frame-rate display in the window's lower right corner, which
# no picture check reads) and waits for its line. That line comes from a frame that read every
# input sent before, and the frames that printed the lines seen before it have been shown.
next_frame() {
    press_for_line F2 "F2 key pressed." "${1:-60}"
}

# Holds a key until the game ends (the quit keys act while held).
hold_until_exit() {
    local key=$1 timeout=${2:-30}
    local start=$SECONDS
    xdotool keydown "$key"
    while kill -0 "$GAME_PID" 2>/dev/null && [ $((SECONDS - start)) -lt "$timeout" ]; do
        sleep 0.05
    done
    xdotool keyup "$key" 2>/dev/null
}

# Waits for the game to exit and checks its status; sets STATUS.
wait_exit() {
    local expected=$1 timeout=${2:-60}
    local waited=0
    while kill -0 "$GAME_PID" 2>/dev/null; do
        sleep 0.2
        waited=$((waited + 1))
        [ $waited -ge $((timeout * 5)) ] && fail "the game did not exit"
    done
    wait "$GAME_PID"
    STATUS=$?
    GAME_PID=""
    [ "$STATUS" -eq "$expected" ] || fail "exit status $STATUS, expected $expected"
}

screenshot() {
    import -window "$WINDOW" "$1" 2>/dev/null || import -window root "$1"
}

# Copies a screenshot where a person can look at it after the run.
keep_picture() {
    local dir=${CLIFFHOP_E2E_PICTURES:-/tmp/cliffhop-e2e-pictures}
    mkdir -p "$dir" && cp "$1" "$dir/"
}

# Mean brightness (0..1) and standard deviation of a picture.
picture_stats() {
    convert "$1" -colorspace Gray -format "%[fx:mean] %[fx:standard_deviation]" info:
}

# Fraction (0..1) of the pixels in a window region (WxH+X+Y, from the top left) that pass an
# ImageMagick -fx colour test, e.g. 'b>0.6 && r<0.3'. The test is written to the red channel
# alone (it reads all three): -fx on every channel takes twice as long, seconds on a busy machine.
region_fraction() {
    convert "$1" -crop "$2" +repage -channel R -fx "($3) ? 1 : 0" -format "%[fx:mean.r]" info:
}

# Fails unless a (floating-point) comparison holds, e.g. check "$f > 0.05" "what"; a passing
# check prints its figures, so the margins of the limits can be read from a run.
check() {
    awk "BEGIN { exit !($1) }" || fail "$2 ($1)"
    echo "ok: $2 ($1)"
}

# True when the fraction of a region's pixels that pass a colour test compares with a limit as
# asked, e.g. region_is FILE "$CENTRE" "$ORANGE" '>' 0.005; adds the fraction to SEEN.
region_is() {
    local f
    f=$(region_fraction "$1" "$2" "$3")
    SEEN="${SEEN:+$SEEN, }$f $4 $5"
    awk -v f="$f" -v limit="$5" "BEGIN { exit !(f $4 limit) }"
}

# Takes screenshots until a condition holds of one, or fails after TIMEOUT seconds; the picture
# is kept as $WORK/NAME.png. The condition is a function of the file that sets SEEN (region_is
# does): wait_for_picture NAME WHAT CONDITION [TIMEOUT]. A picture shows a frame some time after
# the input that changed it, one frame or several: this waits for the change however long the
# frames are, and a change that never comes fails all the same.
wait_for_picture() {
    local name=$1 what=$2 condition=$3 timeout=${4:-30}
    local file="$WORK/$name.png" start=$SECONDS
    while true; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before: $what"
        screenshot "$file"
        SEEN=""
        if "$condition" "$file"; then
            keep_picture "$file"
            echo "ok: $what ($SEEN)"
            return 0
        fi
        if [ $((SECONDS - start)) -ge "$timeout" ]; then
            keep_picture "$file"
            fail "$what: not seen within $timeout s ($SEEN)"
        fi
        sleep 0.2
    done
}

# Plays one start of a binary from a folder of its own (one without a tree, to check the look-up):
# running, a frame of the canyon, ESC, teardown. play_from FOLDER GAME NAME-OF-THE-PICTURE.
play_from() {
    local folder=$1 game=$2 name=$3
    start_game_in "$folder" "$game"
    wait_for_line "game running" 180
    focus_window
    back_to_start
    wait_for_picture "$name" "$name: the lit canyon" canyon_shown 60
    hold_until_exit Escape
    wait_exit 0
    ! grep -q "no asset tree" "$WORK/out" || fail "$name: the tree was not found"
    ! grep -q "GL ERROR DETECTED" "$WORK/out" || fail "$name: GL errors were reported"
    check_teardown_lines
}

# Freezes the player and restarts: the view of the start, however far the first frames of a slow
# machine (each a long time step) let the player fall.
back_to_start() {
    press_for_line Shift_L "Player movement frozen"
    press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
}

# At the start the sun lights the canyon's right wall, warm rock filling the right of the window;
# with the models missing the window would show only the clear colour and the HUD (and before
# the first frame, nothing).
canyon_shown() {
    not_blank "$1" && region_is "$1" 280x300+520+50 'r>0.2 && r>b+0.08' '>' 0.6
}

# A picture with more than a single colour's spread of brightness; adds the spread to SEEN.
not_blank() {
    local mean spread
    read -r mean spread <<<"$(picture_stats "$1")"
    SEEN="${SEEN:+$SEEN, }spread $spread > 0.03"
    awk -v s="$spread" 'BEGIN { exit !(s > 0.03) }'
}

# The HUD's orange text and the aimed handle's orange; the region around the aim box of the
# 800 x 600 window; the blue of the held handle and of the game-over screen's result line, the
# only blue text.
ORANGE='r>0.7 && g>0.35 && g<0.8 && b<0.4'
CENTRE=240x200+280+200
BLUE='b>0.55 && r<0.35 && g<0.6'
RESULT_LINE=370x45+200+300

# The first right handle marked orange by the targeting, and no game-over screen, whose orange
# text would cover the same region.
handle_aimed() {
    region_is "$1" "$RESULT_LINE" "$BLUE" '<' 0.01 && region_is "$1" "$CENTRE" "$ORANGE" '>' 0.005
}

# From the aimed first right handle of the frozen player: restarts (the aim stays), so the chasing
# cube is far, 27 s away, however long the aim took; grips the handle (it turns blue), lets the
# player swing for three frames and lets go, then waits until the game the flight ends has printed
# its one new best; sets BEST to it.
swing_to_a_new_best() {
    press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
    xdotool mousedown 1
    wait_for_picture held "the held handle is blue" swing_held 30
    press_for_line Shift_L "Player movement unfrozen"
    next_frame
    next_frame
    next_frame
    xdotool mouseup 1
    local start=$SECONDS
    until grep -qE '^new best distance: [0-9]+$' "$WORK/out"; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before a new best"
        [ $((SECONDS - start)) -ge 120 ] && fail "no new best within 120 s"
        sleep 0.1
    done
    BEST=$(sed -n 's/^new best distance: \([0-9]*\)$/\1/p' "$WORK/out")
}
swing_held() { region_is "$1" "$CENTRE" "$BLUE" '>' 0.005; }

# Turns the view of a game just (re)started onto the first right handle and waits until the
# targeting marks it orange (kept as aimed.png). The first move of the mouse after the start only
# sets where the mouse look begins. turn_to_first_right_handle does the same turn without it, for
# a view turned back by -75 -67.
aim_at_first_right_handle() {
    xdotool mousemove_relative -- 1 1
    next_frame  # read on its own: the X server merges moves it has not yet passed on
    turn_to_first_right_handle
}
# The handle's reported position is (33, 33, -97), the eye (0, 2, 0) looks along -z, so it lies
# 18.8 degrees right and 16.8 up; the mouse turns 0.25 degrees a pixel and the vertical axis is
# inverted by default.
turn_to_first_right_handle() {
    xdotool mousemove_relative -- 75 67
    wait_for_picture aimed "the aimed handle is orange" handle_aimed 30
}

# What SDL's disk audio driver has heard (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE): the stereo
# frames of 16 bits it has written so far, and a wait until it holds FRAMES of them (it writes
# about as fast as a sound card plays): wait_for_heard FRAMES [TIMEOUT].
heard() {
    local bytes
    bytes=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null) || bytes=0
    echo $((bytes / 4))
}
wait_for_heard() {
    local frames=$1 timeout=${2:-120}
    local start=$SECONDS
    while [ "$(heard)" -lt "$frames" ]; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before $frames frames were heard"
        [ $((SECONDS - start)) -ge "$timeout" ] && fail "not $frames frames heard within $timeout s ($(heard))"
        sleep 0.05
    done
}
