# SPDX-License-Identifier: GPL-3.0-or-later
# The program under the window managers a school's Linux desktops run, each
# on an X server of its own with a real taskbar (tint2, or the window
# manager's own): the frame's place, one taskbar entry with the application's
# title and icon, minimize and maximize on the title bar, minimizing the whole
# application and restoring it where it was, Alt+Tab to another window and
# back every time, and exit code 0 by every route of closing.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

APP_TITLE=Wertparameter
harness_display=$DISPLAY

# window manager | its taskbar: tint2, or "own" for the window manager's
desktops=(
    "openbox|tint2"
    "xfwm4|tint2"
    "fluxbox|own"
    "icewm|own"
    "mutter|tint2"
)

# program_windows: the windows of the program the window manager manages.
program_windows() {
    local id
    for id in $(client_list); do
        [[ $(prop "$id" _NET_WM_PID) == "$WP_PID" ]] && echo "$id"
    done
}

# taskbar_entries: those the session's taskbar shows. No taskbar shows a
# window set to skip it; tint2 (its window_is_hidden) shows no window either
# that is transient for one it shows, if the window has any _NET_WM_STATE.
taskbar_entries() {
    local id listed=()
    for id in $(program_windows); do
        has_state "$id" _NET_WM_STATE_SKIP_TASKBAR || listed+=("$id")
    done
    for id in "${listed[@]}"; do
        if [[ $panel == tint2 && -n $(prop "$id" _NET_WM_STATE) ]] &&
            [[ " ${listed[*]} " == *" $(prop_window "$id" WM_TRANSIENT_FOR) "* ]]; then
            continue
        fi
        echo "$id"
    done
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
hidden() { ! viewable "$1" || has_state "$1" _NET_WM_STATE_HIDDEN; }
both_hidden() { hidden "$WP_WIN" && hidden "$OWNER"; }
shown_and_active() { viewable "$WP_WIN" && ! has_state "$WP_WIN" _NET_WM_STATE_HIDDEN && _is_active "$WP_WIN"; }

# check_minimized WHAT: the whole application hides; its taskbar entry stays.
check_minimized() {
    if wait_until "$WP_WAIT" both_hidden; then
        pass "$1 hides the whole application"
    else
        fail "$1 hides the whole application" "the window and the owner hidden" \
            "window $(hidden "$WP_WIN" && echo hidden || echo shown), owner $(hidden "$OWNER" && echo hidden || echo shown)"
    fi
    check_eq "$1 leaves the taskbar entry" "$OWNER" "$(taskbar_entries | tr '\n' ' ' | xargs)"
}

# check_restored WHAT PLACE: the window shows again, active, where it was.
check_restored() {
    if wait_until "$WP_WAIT" shown_and_active; then
        pass "$1 brings the window back, active"
    else
        fail "$1 brings the window back, active" "shown and _NET_ACTIVE_WINDOW $WP_WIN" \
            "$(viewable "$WP_WIN" && echo shown || echo hidden), active $(active_window)"
    fi
    settle "$WP_WIN"
    check_eq "$1 brings the window back where it was" "$2" "$(outer_geometry "$WP_WIN")"
}

# start_and_find: starts the program and finds its window and its owner window.
start_and_find() {
    start_program
    wait_window "^$WP_TITLE"
    OWNER=$(for id in $(program_windows); do
        [[ $(window_name "$id") == "$APP_TITLE" ]] && echo "$id"
    done | head -n 1)
}

# other_window: the managed window of the other program, xmessage.
other_window() {
    local id
    for id in $(client_list); do
        [[ $(prop "$id" WM_CLASS) == '"wp-other", "Xmessage"' ]] && echo "$id" && return 0
    done
    return 1
}

# alt_tab_to WINDOW: Alt+Tab makes WINDOW the active one. Each press comes
# once the program has handled the last change, as a person's would.
alt_tab_to() {
    wait_quiet "$WP_PID" 5
    key alt+Tab
    wait_until "$WP_WAIT" _is_active "$1" && return 0
    note "after Alt+Tab the active window is $(active_window) ($(window_name "$(active_window)")), not $1"
    return 1
}

desktop_rows() {
    local wm=$1 place other rounds

    start_and_find
    [[ -n $OWNER ]] || fail "$wm: the program has an owner window titled $APP_TITLE" "one" "none"
    place=$(outer_geometry "$WP_WIN")
    check_eq "$wm: the outer frame stands at 313,144 sized 614x440" "313 144 614 440" "$place"
    check_eq "$wm: one taskbar entry, the owner window" "$OWNER" "$(taskbar_entries | tr '\n' ' ' | xargs)"
    check_eq "$wm: the taskbar entry shows the application title" "$APP_TITLE" "$(window_name "$OWNER")"
    check_icon "$wm: the taskbar entry" "$OWNER" "$WP_SOURCE_DIR/res/mainicon.xpm"
    local actions
    actions=$(prop "$WP_WIN" _NET_WM_ALLOWED_ACTIONS)
    for action in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
        if [[ ", $actions," == *", _NET_WM_ACTION_$action,"* ]]; then
            pass "$wm: the title bar offers $action"
        else
            fail "$wm: the title bar offers $action" "_NET_WM_ACTION_$action" "${actions:-none}"
        fi
    done

    # What the title bar's minimize button asks of the window manager, then
    # what a taskbar entry's click asks for.
    xdotool windowminimize "$WP_WIN"
    check_minimized "$wm: minimizing the window"
    wmctrl -i -a "$OWNER"
    check_restored "$wm: restoring from the taskbar" "$place"
    xdotool windowminimize "$OWNER"
    check_minimized "$wm: minimizing from the taskbar"
    wmctrl -i -a "$OWNER"
    check_restored "$wm: restoring from the taskbar again" "$place"

    # Alt+Tab to another program's window and back, again and again.
    xmessage -name wp-other -geometry +900+600 "Ein anderes Fenster" >/dev/null 2>&1 &
    other=$!
    WP_PIDS+=("$other")
    local other_win
    # (xmessage names no process on its window: it is found by its class)
    wait_until "$WP_WAIT" other_window >/dev/null
    other_win=$(other_window)
    wait_until "$WP_WAIT" _framed "$other_win"
    wmctrl -i -a "$WP_WIN"
    wait_until "$WP_WAIT" _is_active "$WP_WIN"
    rounds=0
    for round in 1 2 3 4; do
        alt_tab_to "$other_win" || break
        alt_tab_to "$WP_WIN" || break
        rounds=$round
    done
    check_eq "$wm: Alt+Tab goes to the other window and back, 4 times of 4" 4 "$rounds"
    xsession_end "$other"

    wmctrl -i -a "$WP_WIN"
    wait_until "$WP_WAIT" _is_active "$WP_WIN"
    key c
    check_exit "$wm: c closes the program with exit code 0" 0

    local row route what
    for row in "key alt+F4|Alt+F4" "wmctrl -i -c \$WP_WIN|the delete request to the window" \
        "wmctrl -i -c \$OWNER|the taskbar entry's close"; do
        route=${row%%|*}
        what=${row#*|}
        start_and_find
        eval "$route"
        check_exit "$wm: $what closes the program with exit code 0" 0
    done
}

# A session still up when the script stops early is ended with it (by the
# process ids of this session alone: those of ended ones may be another's now).
_desktops_on_exit() {
    local status=$?
    xsession_stop
    (exit "$status")
    _wp_on_exit
}
trap _desktops_on_exit EXIT

for row in "${desktops[@]}"; do
    wm=${row%%|*}
    panel=${row#*|}
    [[ $panel == own ]] && panel=
    note "$wm${panel:+ with $panel}"
    # With many X servers on the machine a fresh one is now and then gone
    # before its window manager connects; such a start is tried once more.
    if ! XSESSION_WM=$wm XSESSION_PANEL=$panel xsession_start "$WP_TMP/$wm" && {
        note "$wm: the session did not start; once more"
        xsession_stop
        export DISPLAY=$harness_display
        ! XSESSION_WM=$wm XSESSION_PANEL=$panel xsession_start "$WP_TMP/$wm-again"
    }; then
        fail "$wm: the desktop starts" "$wm${panel:+ and $panel} on an X server of their own" "see above"
        xsession_stop
        export DISPLAY=$harness_display
        continue
    fi
    desktop_rows "$wm"
    xsession_stop
    export DISPLAY=$harness_display
done
