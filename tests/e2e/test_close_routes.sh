# SPDX-License-Identifier: GPL-3.0-or-later
# Every way of closing the window ends the program with exit code 0; Escape
# is not one of them. Each route gets a freshly started program.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# tab_to_close: one Tab goes from Cäsar-Chiffre to Schließen.
tab_to_close() {
    key Tab
    wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" BitBtn1 ||
        fail "one Tab from Cäsar-Chiffre moves the focus to Schließen" \
            "the focus rectangle on Schließen" "$(focus_mark "$WP_WIN" BitBtn1) dark pixels there"
}

# The title bar's close button is the rightmost of the title bar (openbox's
# stock layout): a square as high as the title bar, inside the right border.
click_title_close() {
    local x y w h r t
    read -r x y w h < <(outer_geometry "$WP_WIN")
    read -r _ r t _ < <(frame_extents "$WP_WIN")
    click $((x + w - r - t / 2)) $((y + t / 2))
}

route_click_close() { click_control "$WP_WIN" BitBtn1; }
route_tab_space() { tab_to_close && key space; }
route_tab_enter() { tab_to_close && key Return; }
route_accelerator() { key c; }
route_alt_accelerator() { key alt+c; }
route_title_close() { click_title_close; }
route_alt_f4() { key alt+F4; }
route_delete_request() { wmctrl -i -c "$WP_WIN"; }
route_sigterm() { kill -s TERM "$WP_PID"; }
route_sigint() { kill -s INT "$WP_PID"; }
route_sighup() { kill -s HUP "$WP_PID"; }
# Windows: the taskbar entry's Close is the owner window's system command;
# logging off asks every window and then tells it the session ends.
route_taskbar_close() { probe syscommand "$(basename "$WP_RUNNING")" "$(app_title)" close; }
route_log_off() {
    local answer
    answer=$(probe endsession "$(basename "$WP_RUNNING")" "$WP_TITLE")
    check_eq "at log-off the program agrees at once" "query=yes" "$answer"
}
app_title() { basename "$WP_RUNNING" "$WP_EXE_SUFFIX"; }

# route function | what it does
routes=(
    "route_click_close|a click on Schließen"
    "route_tab_space|Tab to Schließen, then Space"
    "route_tab_enter|Tab to Schließen, then Enter"
    "route_accelerator|the accelerator c"
    "route_alt_accelerator|Alt+c"
    "route_title_close|the title bar's close button"
    "route_alt_f4|Alt+F4"
    "route_delete_request|the window manager's delete request (_NET_CLOSE_WINDOW)"
)
# Signals are how a Linux session ends a program; Windows has its own ways.
if [[ $WP_SYSTEM == windows ]]; then
    routes+=(
        "route_taskbar_close|the taskbar entry's Close (the owner window's system command)"
        "route_log_off|logging off (WM_QUERYENDSESSION, then WM_ENDSESSION)"
    )
else
    routes+=(
        "route_sigterm|SIGTERM"
        "route_sigint|SIGINT"
        "route_sighup|SIGHUP"
    )
fi

for row in "${routes[@]}"; do
    route=${row%%|*}
    what=${row#*|}
    note "$what"
    start_program
    wait_window "^$WP_TITLE"
    "$route"
    check_exit "$what closes the program with exit code 0" 0
done

# Escape clicks Abbrechen and nothing else: the window stays. What follows it
# shows that it has been handled: a letter typed afterwards reaches the field.
escape_on_button() { key Escape; }
escape_in_field() {
    click_control "$WP_WIN" Edit1
    key Escape
}

field_has_ink() {
    local x y w h
    read -r x y w h < <(control_rect "$WP_WIN" Edit1 4)
    (($(count_dark "$(screenshot field)" "$x" "$y" "$w" "$h" "$WP_INK_LIMIT") >= 10))
}

# action | what it does
stays=(
    "escape_on_button|Escape with the focus on Cäsar-Chiffre"
    "escape_in_field|Escape with the focus in the field"
)

for row in "${stays[@]}"; do
    action=${row%%|*}
    what=${row#*|}
    note "$what"
    start_program
    wait_window "^$WP_TITLE"
    "$action"
    click_control "$WP_WIN" Edit1
    key K
    if wait_until "$WP_WAIT" field_has_ink; then
        pass "after $what, a letter typed next reaches the field"
    else
        fail "after $what, a letter typed next reaches the field" \
            "the letter's dark pixels in the field" "none"
    fi
    if program_running && [[ -n $(find_windows "^$WP_TITLE") ]]; then
        pass "$what leaves the program running with its window"
    else
        fail "$what leaves the program running with its window" "the program and its window" \
            "$(program_running && echo "the program without its window" || echo "the program has ended")"
    fi
    stop_program
done
