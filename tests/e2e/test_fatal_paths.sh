# Fatal start-up failures print their exact messages and end with status 255 without waiting
# (standard input is closed): a width that is not a number, a missing display, a missing sound.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

expect_output() {
    diff <(printf "$1") "$WORK/out" >/dev/null || { echo "expected:"; printf "$1"; fail "output differs"; }
}

greeting='hello. welcome to cliffhop. may the firewall never catch you...\n'

start_game abc 600
wait_exit 255 60
expect_output "${greeting}game will start in resolution: 0x600\nFailed to open window\nFailed to create GLFW window. Terminating...\n"

DISPLAY=:999 start_game
wait_exit 255 60
expect_output "${greeting}game will start in resolution: 800x600\nFailed to init glfw. Terminating...\n"

# A copy of the asset tree without the release sound.
root=$(pwd)
mkdir -p "$WORK/tree"
cp -r "$root/cliffhop" "$WORK/tree/"
rm "$WORK/tree/cliffhop/sound/gripRelease.wav"
(cd "$WORK/tree" && "$GAME" </dev/null >"$WORK/out" 2>"$WORK/err")
STATUS=$?
[ "$STATUS" -eq 255 ] || fail "status $STATUS with a missing sound"
expect_output "${greeting}game will start in resolution: 800x600\nloading music\nloading sound effects\nERROR: failed to load soundeffect: cliffhop/sound/gripRelease.wav\nERROR: Could not initialise irrKlang\n"
echo "PASS"
