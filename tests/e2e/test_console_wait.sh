# The wait for a key press after a fatal start-up failure, on a terminal (a pseudo-terminal from
# script): it shows its prompt and keeps waiting, one key without Enter ends it with status 255
# and the terminal is left in its normal line mode with echo; at end of input it ends at once.
# The start-up fails for want of a display, so no Xvfb is needed.
here=$(dirname "$0")
source "$here/lib.sh"
skipped_under_wine "the key wait on a terminal: there Wine's console writes cursor escapes of its own among the lines" && exit 77

prompt='Press any key to continue . . . '

# Starts the game on a terminal fed from a FIFO held open on descriptor 3; after the game, the
# terminal's settings are printed, so the state the wait left behind can be read. The output is
# emptied first, so the last run's prompt is not taken for this one's.
start_on_terminal() {
    rm -f "$WORK/keys"
    : >"$WORK/out"
    mkfifo "$WORK/keys"
    script -q -c "DISPLAY=:999 '$GAME' abc 600; echo \"status=\$?\"; stty -a" /dev/null \
        <"$WORK/keys" >"$WORK/out" 2>&1 &
    GAME_PID=$!
    exec 3>"$WORK/keys"
}

wait_for_prompt() {
    for _ in $(seq 1 150); do
        grep -qF -- "$prompt" "$WORK/out" && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "ended before the prompt"
        sleep 0.2
    done
    fail "no prompt"
}

expect_end() {
    local what=$1
    for _ in $(seq 1 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "$what: the game is still waiting"
    wait "$GAME_PID"
    GAME_PID=""
    tr -d '\r' <"$WORK/out" >"$WORK/lines"
    grep -qx "status=255" "$WORK/lines" || fail "$what: exit status is not 255"
    grep -qE '(^|[ ;])icanon([ ;]|$)' "$WORK/lines" || fail "$what: the terminal was left without line mode"
    grep -qE '(^|[ ;])echo([ ;]|$)' "$WORK/lines" || fail "$what: the terminal was left without echo"
}

# A key press ends the wait; until then the game waits.
start_on_terminal
wait_for_prompt
sleep 2
kill -0 "$GAME_PID" 2>/dev/null || fail "the wait ended without a key"
grep -qF "Failed to init glfw. Terminating..." "$WORK/out" || fail "no fatal message before the prompt"
printf 'x' >&3
expect_end "after a key"
exec 3>&-

# The end of the terminal's input ends the wait too.
start_on_terminal
wait_for_prompt
exec 3>&-
expect_end "at end of input"

# Standard input a pipe that ends without a byte: no prompt, no wait.
(sleep 1) | DISPLAY=:999 "$GAME" abc 600 >"$WORK/out" 2>&1
status=$?
[ "$status" -eq 255 ] || fail "status $status with a pipe"
grep -qF -- "$prompt" "$WORK/out" && fail "a prompt without a terminal"
echo "PASS"
