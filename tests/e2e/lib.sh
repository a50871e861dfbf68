# Shared helpers of the end-to-end tests: each test runs the real game binary on a display of
# its own (Xvfb), drives it with xdotool and checks its console output and exit status.
# Usage in a test: source lib.sh; start_display; start_game [args]; ...; finish_game.

set -u
GAME=${1:?usage: test.sh path/to/cliffhop}
shift
export SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d /tmp/cliffhop-e2e.XXXXXX)
XVFB_PID=""
GAME_PID=""

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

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

# Starts Xvfb on the first free display number from 50 on. Under Wine the game draws on the
# display Wine's desktop was started on (tools/windows/test.sh starts both), so that one is used.
start_display() {
    if [ "${CLIFFHOP_E2E_PLATFORM:-native}" = wine ]; then
        xdpyinfo >/dev/null 2>&1 || fail "no display for Wine (tools/windows/test.sh provides one)"
        return 0
    fi
    local size=${1:-1280x1024x24}
    local n
    for n in $(seq 50 150); do
        [ -e "/tmp/.X${n}-lock" ] && continue
        Xvfb ":$n" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 1 50); do
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
    done
    fail "could not start Xvfb"
}

# Starts the game in the background with standard input closed; output goes to $WORK/out, err.
start_game() {
    "$GAME" "$@" </dev/null >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
}

# The same for a given binary started in a given working directory: start_game_in DIR GAME [args].
start_game_in() {
    local folder=$1 game=$2
    shift 2
    (cd "$folder" && exec "$game" "$@") </dev/null >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
}

# The last lines of a normal end: bloom releases its targets (its one line) before the window
# system goes, then the final message after an empty line.
check_teardown_lines() {
    [ "$(tail -n 3 "$WORK/out")" = "$(printf 'Bloom destuctor was called\n\ngame terminated.')" ] ||
        fail "last lines are not the teardown's"
}

# Waits until the game printed a line matching the pattern (grep -x -F), or fails.
wait_for_line() {
    local line=$1 timeout=${2:-60}
    local waited=0
    while ! grep -qxF -- "$line" "$WORK/out" 2>/dev/null; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before printing '$line'"
        sleep 0.2
        waited=$((waited + 1))
        [ $waited -ge $((timeout * 5)) ] && fail "timed out waiting for '$line'"
    done
}

# Finds the game window and gives it the input focus; sets WINDOW.
focus_window() {
    WINDOW=""
    for _ in $(seq 1 100); do
        WINDOW=$(xdotool search --name '^CliffHop$' 2>/dev/null | head -n 1)
        [ -n "$WINDOW" ] && break
        sleep 0.1
    done
    [ -n "$WINDOW" ] || fail "no CliffHop window"
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
    sleep 0.3
}

# The game reads keys as held states once per frame, and a frame of software GL can be long:
# hold the key until the game shows it acted (a console line, or its exit), then let go.
hold_until_line() {
    local key=$1 line=$2 timeout=${3:-30}
    local from
    from=$(wc -l <"$WORK/out")
    xdotool keydown "$key"
    local waited=0
    while ! tail -n +"$((from + 1))" "$WORK/out" | grep -qxF -- "$line"; do
        sleep 0.05
        waited=$((waited + 1))
        if [ $waited -ge $((timeout * 20)) ]; then
            xdotool keyup "$key"
            fail "no '$line' after holding $key"
        fi
    done
    xdotool keyup "$key"
}

hold_until_exit() {
    local key=$1 timeout=${2:-30}
    xdotool keydown "$key"
    local waited=0
    while kill -0 "$GAME_PID" 2>/dev/null && [ $waited -lt $((timeout * 20)) ]; do
        sleep 0.05
        waited=$((waited + 1))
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
# ImageMagick -fx colour test, e.g. 'b>0.6 && r<0.3'.
region_fraction() {
    convert "$1" -crop "$2" +repage -fx "($3) ? 1 : 0" -format "%[fx:mean]" info:
}

# Fails unless a (floating-point) comparison holds, e.g. check "$f > 0.05" "what".
check() {
    awk "BEGIN { exit !($1) }" || fail "$2 ($1)"
}

# Plays one start of a binary from a folder of its own (one without a tree, to check the look-up):
# running, a frame of the canyon, ESC, teardown. play_from FOLDER GAME NAME-OF-THE-PICTURE.
play_from() {
    local folder=$1 game=$2 name=$3
    start_game_in "$folder" "$game"
    wait_for_line "game running" 180
    focus_window
    sleep 2
    screenshot "$WORK/$name.png"; keep_picture "$WORK/$name.png"
    hold_until_exit Escape
    wait_exit 0
    ! grep -q "no asset tree" "$WORK/out" || fail "$name: the tree was not found"
    ! grep -q "GL ERROR DETECTED" "$WORK/out" || fail "$name: GL errors were reported"
    check_teardown_lines
    canyon_shown "$WORK/$name.png"
}
# At the start the sun lights the canyon's right wall, warm rock filling the right of the window;
# with the models missing the window would show only the clear colour and the HUD.
canyon_shown() {
    read -r mean spread <<<"$(picture_stats "$1")"
    check "$spread > 0.03" "$1 is blank (spread $spread)"
    check "$(region_fraction "$1" 280x300+520+50 'r>0.2 && r>b+0.08') > 0.6" "$1: no lit canyon wall"
}

# The HUD's orange text and the aimed handle's orange; the region around the aim box of the
# 800 x 600 window.
ORANGE='r>0.7 && g>0.35 && g<0.8 && b<0.4'
CENTRE=240x200+280+200

# Turns the view of a game just (re)started onto the first right handle and checks that the
# targeting marks it orange. Its reported position is (33, 33, -97), the eye (0, 2, 0) looks
# along -z, so it lies 18.8 degrees right and 16.8 up; the mouse turns 0.25 degrees a pixel and
# the vertical axis is inverted by default.
aim_at_first_right_handle() {
    xdotool mousemove_relative -- 1 1
    sleep 0.5
    xdotool mousemove_relative -- 75 67
    sleep 2
    screenshot "$WORK/aimed.png"; keep_picture "$WORK/aimed.png"
    check "$(region_fraction "$WORK/aimed.png" "$CENTRE" "$ORANGE") > 0.005" "the aimed handle is orange"
}
