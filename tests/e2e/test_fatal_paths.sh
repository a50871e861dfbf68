# Fatal start-up failures print their exact messages and end with status 255 without waiting
# (standard input is closed): a width that is not a number, a missing display, each sound
# missing or unreadable.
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

# A copy of the asset tree with one sound missing or unreadable: the loading stops at that sound.
root=$(pwd)
sound_case() {
    local file=$1 how=$2 lines=$3
    rm -rf "$WORK/tree"
    mkdir -p "$WORK/tree"
    cp -r "$root/cliffhop" "$WORK/tree/"
    case $how in
        missing) rm "$WORK/tree/cliffhop/sound/$file" ;;
        garbage) printf 'this is no sound\n' >"$WORK/tree/cliffhop/sound/$file" ;;
    esac
    (cd "$WORK/tree" && "$GAME" </dev/null >"$WORK/out" 2>"$WORK/err")
    STATUS=$?
    [ "$STATUS" -eq 255 ] || fail "status $STATUS with $file $how"
    expect_output "${greeting}game will start in resolution: 800x600\n${lines}ERROR: Could not initialise irrKlang\n"
}
effects='loading music\nloading sound effects\n'
sound_case Quorvatune_cut.mp3 missing 'loading music\nERROR: failed to load music: cliffhop/sound/Quorvatune_cut.mp3\n'
sound_case Quorvatune_cut.mp3 garbage 'loading music\nERROR: failed to load music: cliffhop/sound/Quorvatune_cut.mp3\n'
sound_case gripHit.wav missing "${effects}ERROR: failed to load soundeffect: cliffhop/sound/gripHit.wav\n"
sound_case gripRelease.wav missing "${effects}ERROR: failed to load soundeffect: cliffhop/sound/gripRelease.wav\n"
sound_case gripRelease.wav garbage "${effects}ERROR: failed to load soundeffect: cliffhop/sound/gripRelease.wav\n"
echo "PASS"
