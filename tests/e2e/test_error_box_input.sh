# SPDX-License-Identifier: GPL-3.0-or-later
# Keys and clicks while the only error box the program can show at start,
# "Anwendungsfehler" (a window description that cannot be read), is open:
# none of them closes it or crashes the program, and Enter then confirms it
# and the program ends with exit code 1. Left out are the keys that confirm a
# message box by design: Enter, Space, Escape and Alt+F4.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BOX_TITLE="Anwendungsfehler"

box_open() { [[ -n $(find_windows "^$BOX_TITLE") ]]; }

# still_waiting WHAT: the program runs and its box is still open.
still_waiting() {
    if program_running && box_open; then
        pass "$1: the box stays open and the program waits"
    else
        local saw="the box has gone"
        program_running || saw="the program ended"
        die "$1: the box stays open and the program waits" "the program running with its box" "$saw"
    fi
}

start_executable "$WP_E2E_BIN_DIR/MissingDescription"
wait_window "^$BOX_TITLE"
read -r bx by bw bh < <(outer_geometry "$WP_WIN")
note "the box's frame: ${bw}x$bh at $bx,$by"

note "keys"
keys=(a b x y z q Q A Z 1 9 0 Tab shift+Tab ISO_Left_Tab Left Right Up Down Home End Prior Next
    BackSpace Delete Insert F1 F2 F10 ctrl+a alt+a shift+a minus period comma)
for round in 1 2 3; do
    xdotool key --delay 0 "${keys[@]}"
done
wait_quiet "$WP_PID" 10
still_waiting "after ${#keys[@]} different keys, three times over"

note "clicks all over the screen outside the box, and on its text"
clicks=0
for y in 40 300 560 820 1000; do
    for x in 40 330 620 910 1240; do
        # Not on the box's frame: its title bar has the close button.
        ((x >= bx - 5 && x <= bx + bw + 5 && y >= by - 5 && y <= by + bh + 5)) && continue
        click "$x" "$y"
        clicks=$((clicks + 1))
    done
done
read -r cx cy _ _ < <(client_geometry "$WP_WIN")
for point in "4 4" "12 6" "6 12"; do
    read -r dx dy <<<"$point"
    click $((cx + dx)) $((cy + dy))
    clicks=$((clicks + 1))
done
xdotool key --delay 0 "${keys[@]}"
wait_quiet "$WP_PID" 10
still_waiting "after $clicks clicks and more keys"
check_eq "no main window is shown meanwhile" "" "$(find_windows "^$WP_TITLE")"

# The last click was on the box, so it has the keyboard for the Enter.
wait_until "$WP_WAIT" _is_active "$WP_WIN" ||
    fail "the box is the active window again after a click on it" "_NET_ACTIVE_WINDOW $WP_WIN" "$(active_window)"
key Return
check_exit "Enter then confirms the box and the program ends with exit code 1" 1
