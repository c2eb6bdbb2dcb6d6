# SPDX-License-Identifier: GPL-3.0-or-later
# Closing while keys are still being handled: several close routes in quick
# succession, Escape and c back to back, and a close request or SIGTERM in
# the middle of a storm of keys. Each ends the program, in time, with exit
# code 0 and nothing but that exit: no crash, no hang.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

close_key() { xdotool key --delay 0 c; }
close_request() { wmctrl -i -c "$WP_WIN" 2>/dev/null; }
close_signal() { kill -s TERM "$WP_PID" 2>/dev/null; }

# A storm of keys in the background (none closes the window), and what is
# sent while it runs.
STORM="$WP_TMP/close-race.keys"
awk -v n=3000 -v seed=1 -v state=/dev/null -f "$WP_SOURCE_DIR/tests/e2e/keystorm.awk" >"$STORM"
storm_then() {
    local keys
    mapfile -t keys <"$STORM"
    xdotool key --delay 0 "${keys[@]}" 2>/dev/null &
    local storm=$!
    sleep 0.2
    "$@"
    # The rest of the storm goes nowhere once the window is gone.
    wait "$storm" 2>/dev/null
}

race_key_request_signal() { close_key; close_request; close_signal; }
race_signal_key_request() { close_signal; close_key; close_request; }
race_request_signal_key() { close_request; close_signal; close_key; }
race_escape_c() { xdotool key --delay 0 Escape c; }
race_c_escape() { xdotool key --delay 0 c Escape; }
race_storm_request() { storm_then close_request; }
race_storm_signal() { storm_then close_signal; }

# race | what it does
races=(
    "race_key_request_signal|c, the window manager's delete request and SIGTERM in quick succession"
    "race_signal_key_request|SIGTERM, c and the delete request in quick succession"
    "race_request_signal_key|the delete request, SIGTERM and c in quick succession"
    "race_escape_c|Escape and c back to back"
    "race_c_escape|c and Escape back to back"
    "race_storm_request|the delete request in the middle of 3,000 keys"
    "race_storm_signal|SIGTERM in the middle of 3,000 keys"
)

for row in "${races[@]}"; do
    race=${row%%|*}
    what=${row#*|}
    note "$what"
    start_program
    wait_window "^$WP_TITLE"
    log="$WP_TMP/$(basename "$WP_PROGRAM").$((${#WP_PIDS[@]} - 1)).log"
    "$race"
    check_exit "$what: the program ends with exit code 0" 0
    if [[ -s $log ]]; then
        note "its output: $(head -c 400 "$log" | tr '\n' ' ')"
    fi
done
