# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Real input to the program on an X session of its own (tools/xsession.sh):
# key strokes and clicks through XTEST, which reach whatever window has the
# focus or lies under the pointer as a user's would (never events sent to one
# window), the places of the window's controls on the screen, and a wait for
# the program to have handled what it was sent. Sourced by the end-to-end
# tests' tests/e2e/lib.sh and by tools/valgrind-run.

_XTEST_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Each control's "x y width height" in the window's client area, by name.
declare -gA WP_CONTROL=()

# load_controls [DESCRIPTION]: fills WP_CONTROL with every control of the
# window description (window/Unit1.json unless given), by tools/control-places.
load_controls() {
    local out name rect
    out=$("$_XTEST_TOOLS/control-places" "$@") || return 1
    WP_CONTROL=()
    while read -r name rect; do
        WP_CONTROL[$name]=$rect
    done <<<"$out"
}

# client_geometry WINDOW: "x y width height" of the client area on the screen.
client_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF}
        END {print x, y, w, h}'
}

# key KEY...: real key strokes through XTEST, to whatever has the focus.
key() { xdotool key --delay 40 "$@"; }

# click X Y: a real left click at a point of the screen. (xdotool's
# "mousemove --sync" to where the pointer already is waits for a motion that
# never comes, so the pointer is moved only when it is elsewhere.)
click() {
    # shellcheck disable=SC2034 # getmouselocation sets all four
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    if [[ $X != "$1" || $Y != "$2" ]]; then
        timeout 5 xdotool mousemove --sync "$1" "$2"
    fi
    xdotool click 1
}

# control_rect WINDOW CONTROL [INSET]: "x y width height" of a control on the screen.
control_rect() {
    local cx cy _ x y w h inset=${3:-0}
    read -r cx cy _ _ < <(client_geometry "$1")
    read -r x y w h <<<"${WP_CONTROL[$2]}"
    echo "$((cx + x + inset)) $((cy + y + inset)) $((w - 2 * inset)) $((h - 2 * inset))"
}

# click_control WINDOW CONTROL: clicks the middle of a control.
click_control() {
    local x y w h
    read -r x y w h < <(control_rect "$1" "$2")
    click $((x + w / 2)) $((y + h / 2))
}

# _run_time PID: the CPU time all threads of a process have used, in ns.
_run_time() {
    local f total=0 t
    for f in /proc/"$1"/task/*/schedstat; do
        read -r t _ <"$f" 2>/dev/null && total=$((total + t))
    done
    echo "$total"
}

# wait_quiet PID SECONDS: waits until the process has used no CPU time for
# 300 ms, so that the input queued for it has been handled.
wait_quiet() {
    local last now deadline=$((${EPOCHREALTIME//[.,]/} + $2 * 1000000))
    last=$(_run_time "$1")
    while ((${EPOCHREALTIME//[.,]/} < deadline)); do
        sleep 0.3
        now=$(_run_time "$1")
        [[ $now == "$last" ]] && return 0
        last=$now
    done
    return 1
}
