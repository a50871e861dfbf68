# The Windows zip as a player gets it: unzipped into an empty folder, cliffhop.exe started there
# under Wine prints the Linux build's lines up to "game running" (compared with the Linux binary
# when there is one, CLIFFHOP_LINUX_GAME), shows the canyon, reports a tap of F2 (press and
# release sent together) and ends with ESC, status 0 and the teardown lines. Without its music it
# ends with the sound's lines and status 255, standard input closed. Run by the Windows build only.
here=$(dirname "$0")
source "$here/../lib.sh"
root=$(pwd)
zip=$root/dist/cliffhop-windows-x64.zip
[ -f "$zip" ] || fail "no $zip (tools/windows/build.sh writes it)"
start_display

mkdir -p "$WORK/player"
(cd "$WORK/player" && unzip -q "$zip") || fail "cannot unzip $zip"
for f in cliffhop.exe README.txt licences/freetype-FTL.TXT licences/Roboto-font-LICENSE.txt cliffhop/fonts/LICENSE-Roboto.txt; do
    [ -f "$WORK/player/$f" ] || fail "the zip has no $f"
done
diff -r "$root/cliffhop" "$WORK/player/cliffhop" >/dev/null || fail "the zip's asset tree differs from the repository's"
exe="$WORK/player/cliffhop.exe"
run_exe() {
    park_pointer
    (cd "$WORK/player" && exec bash "$root/tools/windows/console.sh" "$exe" "$@") </dev/null >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
}

run_exe
wait_for_line "game running" 180
focus_window
back_to_start
wait_for_picture zip-start "the lit canyon" canyon_shown 60
press_for_line F2 "Showing FPS"
hold_until_exit Escape
wait_exit 0
check_teardown_lines
! grep -q "GL ERROR DETECTED" "$WORK/out" || fail "GL errors were reported"
! grep -q $'\r' "$WORK/out" || fail "carriage returns were left in the lines"

if [ -n "${CLIFFHOP_LINUX_GAME:-}" ] && [ -x "$CLIFFHOP_LINUX_GAME" ]; then
    sed '/^game running$/q' "$WORK/out" >"$WORK/windows-start"
    (cd "$root" && exec "$CLIFFHOP_LINUX_GAME") </dev/null >"$WORK/linux-out" 2>/dev/null &
    GAME_PID=$!
    for _ in $(seq 1 600); do grep -qxF "game running" "$WORK/linux-out" && break; sleep 0.2; done
    kill "$GAME_PID" 2>/dev/null; wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    sed '/^game running$/q' "$WORK/linux-out" >"$WORK/linux-start"
    diff "$WORK/linux-start" "$WORK/windows-start" || fail "the start-up lines differ from the Linux build's"
else
    echo "SKIPPED: the comparison with the Linux build's lines (no CLIFFHOP_LINUX_GAME)"
fi

rm "$WORK/player/cliffhop/sound/Quorvatune_cut.mp3"
run_exe
wait_exit 255 120
printf '%s\n' "hello. welcome to cliffhop. may the firewall never catch you..." \
    "game will start in resolution: 800x600" "loading music" \
    "ERROR: failed to load music: cliffhop/sound/Quorvatune_cut.mp3" \
    "ERROR: Could not initialise irrKlang" >"$WORK/expected"
diff "$WORK/expected" "$WORK/out" || fail "the lines without the music differ"
echo "PASS"
