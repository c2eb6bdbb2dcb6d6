# SPDX-License-Identifier: GPL-3.0-or-later
# The X session manager: the program tells it never to start the program
# again at the next login (and names the file it really is), and when the
# session ends it agrees at once and ends with exit code 0.
# tests/e2e/session_manager is the session manager, printing what it is told.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SM_LOG="$WP_TMP/session-manager.out"
"$WP_E2E_BIN_DIR/SessionManager" >"$SM_LOG" 2>"$WP_TMP/session-manager.err" &
SM_PID=$!
WP_PIDS+=("$SM_PID")
sm_address() { sed -n 's/^address //p' "$SM_LOG"; }
wait_until "$WP_WAIT" grep -q '^address ' "$SM_LOG" ||
    die "the session manager listens" "an address" "$(cat "$WP_TMP/session-manager.err")"

# last_property NAME: the value the program last gave the property.
last_property() { sed -n "s/^property $1 //p" "$SM_LOG" | tail -n 1; }
saved() { grep -q '^saved$' "$SM_LOG"; }

export SESSION_MANAGER
SESSION_MANAGER=$(sm_address)
start_program
wait_window "^$WP_TITLE"
wait_until "$WP_WAIT" saved ||
    fail "the program answers the session manager's first save" "saved" "$(tail -n 3 "$SM_LOG" | tr '\n' ' ')"
# SmRestartNever is 3; Qt's default, SmRestartIfRunning, is 0.
check_eq "the restart hint is 'never' (SmRestartNever)" 3 "$(last_property RestartStyleHint)"
check_eq "the restart command is the executable's own path, with no -session" "$WP_PROGRAM" \
    "$(last_property RestartCommand)"

note "the session ends"
kill -USR1 "$SM_PID"
check_exit "at the session's end the program ends with exit code 0" 0
