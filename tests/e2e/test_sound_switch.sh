# Hears the sound switch through SDL's disk audio driver (see test_sound.sh): M silences the music
# and the grip sounds within a tenth of a second and brings the music back; the choice is kept
# for the next run, which starts silent; a bad settings file gives its line and the sound plays.
# Waits are for lines, pictures or the file reaching a length, never a guessed time.
here=$(dirname "$0")
source "$here/lib.sh"
export SDL_AUDIODRIVER=disk
RATE=44100

# Loudness of what was heard between two frame positions: hear_switch.py FILE FROM TO.
loudness() { /usr/bin/python3 "$here/hear_switch.py" "$SDL_DISKAUDIOFILE" "$1" "$2"; }
# The driver's buffers (two of 2048 frames) lie between a file size read and the mix it holds;
# the switch must act within a tenth of a second of its line on top of them.
SOON=$((4096 + RATE / 10))

start_display
export SDL_DISKAUDIOFILE=$WORK/first.raw
start_game
wait_for_line "game running" 180
focus_window
back_to_start
aim_at_first_right_handle
ON_FROM=$(heard)
wait_for_heard $((ON_FROM + RATE))
press_for_line m "Sound off"
OFF=$(heard)
# A grip and its release while the sound is off.
xdotool mousedown 1
wait_for_picture gripped "the held handle is blue" swing_held 30
xdotool mouseup 1
next_frame
wait_for_heard $((OFF + 2 * RATE))
# Silent up to the tap that turns it on; heard from a tenth of a second after its line.
TAPPED=$(heard)
press_for_line m "Sound on"
ON=$(heard)
wait_for_heard $((ON + SOON + RATE))
UNTIL=$(heard)
# Off again, for the next run to keep.
press_for_line m "Sound off"
hold_until_exit Escape
wait_exit 0

check "$(loudness "$ON_FROM" "$OFF") > 0.02" "the music before M"
check "$(loudness $((OFF + SOON)) "$TAPPED") < 0.0005" "silence from a tenth of a second after 'Sound off', through a grip and its release"
check "$(loudness $((ON + SOON)) "$UNTIL") > 0.02" "the music back after 'Sound on'"

# The next run keeps the choice: silent from the start, and M brings the sound back.
export SDL_DISKAUDIOFILE=$WORK/kept.raw
start_game
wait_for_line "game running" 180
RUNNING=$(heard)
wait_for_heard $((RUNNING + 2 * RATE))
check "$(loudness "$RUNNING" "$(heard)") < 0.0005" "the next run starts silent"
focus_window
press_for_line m "Sound on"
ON=$(heard)
wait_for_heard $((ON + SOON + RATE))
check "$(loudness $((ON + SOON)) "$(heard)") > 0.02" "M brings the sound of the next run"
hold_until_exit Escape
wait_exit 0

# A bad settings file: its line, and the default (sound on).
printf 'CliffHop settings 1\nsound maybe\n' >"$CLIFFHOP_DATA_DIR/settings.txt"
export SDL_DISKAUDIOFILE=$WORK/bad.raw
start_game
wait_for_line "game running" 180
grep -q '^ignored the settings file (the sound is neither on nor off): .*settings.txt$' "$WORK/out" ||
    fail "no line for the bad settings file"
RUNNING=$(heard)
wait_for_heard $((RUNNING + 2 * RATE))
check "$(loudness $((RUNNING + RATE)) "$(heard)") > 0.02" "the sound plays despite a bad settings file"
focus_window
hold_until_exit Escape
wait_exit 0
echo "PASS"
