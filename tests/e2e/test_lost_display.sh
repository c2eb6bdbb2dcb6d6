# SPDX-License-Identifier: GPL-3.0-or-later
# The X server goes away under the running program: the program must end by
# itself within a bounded time, with a clear word on stderr, not hang. Qt's
# xcb platform plugin decides how: it calls exit(1), so the exit code is 1;
# the program says in German on stderr that the connection broke. The script
# brings up an X server of its own for this and kills it, so the harness's own
# server is left alone.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The program's line and the exit code for a connection that broke.
EXPECTED_MESSAGE="Die Verbindung zur X-Anzeige ist abgebrochen"
EXPECTED_CODE=1
# The program ends this long after the server has gone, at most.
END_WITHIN=10

harness_display=$DISPLAY

# lose_display WHAT PROGRAM TITLE: starts PROGRAM on a second X server, waits
# for its window titled TITLE, kills that server and checks how the program ends.
lose_display() {
    local what=$1 program=$2 title=$3 doomed log started took
    xsession_start "$WP_TMP/doomed-${#WP_PIDS[@]}" || die "$what: a second X server starts" "Xvfb and openbox" "see above"
    doomed=$XSESSION_XVFB_PID
    note "$what, on a second X server, $DISPLAY"
    start_executable "$program"
    log="$WP_TMP/$(basename "$program").$((${#WP_PIDS[@]} - 1)).log"
    wait_window "^$title"
    kill -KILL "$doomed"
    started=${EPOCHREALTIME//[.,]/}
    wait_until "$END_WITHIN" xsession_gone "$WP_PID"
    took=$(((${EPOCHREALTIME//[.,]/} - started) / 1000))
    wait_exit 1
    if [[ $WP_STATUS == running ]]; then
        fail "$what: the program ends within $END_WITHIN s of losing its X server" "it ends" "still running; killed"
    else
        pass "$what: the program ends within $END_WITHIN s of losing its X server (took $took ms)"
        local how="exit code $WP_STATUS"
        ((WP_STATUS > 128)) && how+=" (killed by signal $(kill -l $((WP_STATUS - 128))))"
        check_eq "$what: it ends with the exit code of Qt's xcb plugin, $EXPECTED_CODE, and no crash" \
            "exit code $EXPECTED_CODE" "$how"
    fi
    if grep -q "$EXPECTED_MESSAGE" "$log"; then
        pass "$what: stderr says why: $(grep -m1 "$EXPECTED_MESSAGE" "$log")"
    else
        fail "$what: stderr says why" "a line with \"$EXPECTED_MESSAGE\"" "$(head -c 300 "$log" | tr '\n' ' ')"
    fi
    xsession_stop
    export DISPLAY=$harness_display
}

lose_display "with the window open" "$WP_PROGRAM" "$WP_TITLE"
lose_display "with the error box open" "$WP_E2E_BIN_DIR/MissingDescription" "Anwendungsfehler"

# The program's line comes from a handler that runs when the process exits:
# Qt's xcb plugin ends it with exit(1). Plain Qt shows that it still does.
xsession_start "$WP_TMP/doomed-plain" || die "plain Qt: a second X server starts" "Xvfb and openbox" "see above"
start_executable "$WP_E2E_BIN_DIR/PlainQt"
wait_window "^PlainQt"
kill -KILL "$XSESSION_XVFB_PID"
wait_exit "$END_WITHIN"
check_eq "plain Qt 6.4, its X server gone, still ends with exit(1) (the program's line hangs on that)" \
    "exit code 1" "exit code $WP_STATUS"
xsession_stop
export DISPLAY=$harness_display
