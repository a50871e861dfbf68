# Hears the game: SDL's disk audio driver writes what the game mixes to a file (raw samples in the
# device format the game opens: 16-bit stereo at 44100 Hz), and hear.py compares it with the sound
# files: the music from the start and past its own length, a grip and a release sound at each of
# three grips, and the music going on through and after them. Inputs are timed by the file's length
# read before each input and after the frame that acted on it; waits are for lines, pictures or
# the file reaching a length, never a guessed time.
here=$(dirname "$0")
source "$here/lib.sh"
# The Windows build's SDL has the disk driver too, and under Wine it writes to the same Unix path.
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=$WORK/heard.raw
RATE=44100

sounds=cliffhop/sound
lame --decode --quiet "$sounds/Quorvatune_cut.mp3" "$WORK/music.wav" || fail "could not decode the music"
MUSIC_FRAMES=$(soxi -s "$WORK/music.wav")

start_display
start_game
wait_for_line "game running" 180
RUNNING=$(heard)
focus_window
[ -s "$SDL_DISKAUDIOFILE" ] || fail "SDL's disk audio driver wrote nothing"

# The player hangs at the start; each grip follows a restart, so the chasing cube's game-over
# screen (27 s after a restart) never comes between a grip and its release.
held() { region_is "$1" "$CENTRE" "$BLUE" '>' 0.005; }
press_for_line Shift_L "Player movement frozen"
press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
aim_at_first_right_handle
windows=()
for i in 1 2 3; do
    press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
    first=$(heard)
    xdotool mousedown 1
    next_frame
    last=$(heard)
    wait_for_picture "gripped$i" "grip $i: the held handle is blue" held 30
    windows+=(--grip-at "$first:$last")
    # The grip sound (0.28 s) has ended before the release starts its own.
    wait_for_heard $((last + RATE / 2))
    first=$(heard)
    xdotool mouseup 1
    next_frame
    last=$(heard)
    windows+=(--release-at "$first:$last")
    wait_for_heard $((last + RATE * 3 / 4))
done

# Past the music's own length by two seconds, to hear it start again, and two seconds past the
# last release at least, to hear the music after the grips.
end=$((RUNNING + MUSIC_FRAMES + 2 * RATE))
[ $((last + 2 * RATE)) -gt "$end" ] && end=$((last + 2 * RATE))
wait_for_heard "$end"
UNTIL=$(heard)
hold_until_exit Escape
wait_exit 0

/usr/bin/python3 "$here/hear.py" "$SDL_DISKAUDIOFILE" "$WORK/music.wav" "$sounds/gripHit.wav" \
    "$sounds/gripRelease.wav" --running "$RUNNING" --until "$UNTIL" "${windows[@]}" >"$WORK/heard" 2>&1
status=$?
cat "$WORK/heard"
[ $status -eq 0 ] || fail "the game did not sound as its files"
echo "PASS"
