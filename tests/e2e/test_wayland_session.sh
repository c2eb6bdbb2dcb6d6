# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland session with XWayland and Qt's Wayland plugin installed: the
# program still runs on X11, on XWayland's display, where its window can be
# placed and focused as on any X desktop.
#
# Two weston sessions. A headless one, as a session without a screen of its
# own starts it. Then weston on an X server of the script's own as its
# screen (its X11 backend): that one has a seat, so keys typed on that X
# server reach weston as a user's do and weston hands them to the window it
# gave the keyboard, and the screen as the user sees it is that X server's
# picture. (Headless weston has no seat: no window there, of any program,
# is ever given the keyboard.)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# As a Wayland session starts programs: nothing asks Qt for a platform.
unset QT_QPA_PLATFORM

# start_weston NAME SCREEN ARG...: weston with its Wayland socket wp-NAME and
# XWayland, its log in the test's folder, on the X server SCREEN as its
# screen when it has one; points DISPLAY and WAYLAND_DISPLAY at its session.
start_weston() {
    local name=$1 screen=$2 runtime="$WP_TMP/$1-runtime"
    shift 2
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    DISPLAY=$screen XDG_RUNTIME_DIR=$runtime weston --xwayland --socket="wp-$name" --width=1280 --height=1024 \
        --idle-time=0 "$@" >"$WP_TMP/$name.log" 2>&1 &
    WP_PIDS+=($!)
    _xwayland_display() { grep -o 'xserver listening on display :[0-9]*' "$WP_TMP/$name.log" | grep -o ':[0-9]*$'; }
    wait_until "$WP_WAIT" _xwayland_display >/dev/null ||
        die "weston ($name) starts with XWayland" "\"xserver listening on display\" in its log" \
            "$(tail -c 300 "$WP_TMP/$name.log")"
    export DISPLAY WAYLAND_DISPLAY="wp-$name" XDG_RUNTIME_DIR=$runtime
    DISPLAY=$(_xwayland_display)
    note "weston's Wayland socket wp-$name, XWayland on $DISPLAY"
}

# window_on_xwayland WHAT: the program's window shows on XWayland's display; sets WP_WIN.
window_on_xwayland() {
    WP_WIN=$(timeout "$WP_WAIT" xdotool search --sync --onlyvisible --pid "$WP_PID" --name "^$WP_TITLE" \
        2>/dev/null | head -n 1)
    if [[ -n $WP_WIN ]]; then
        pass "$1: the window shows on XWayland's X display"
        return 0
    fi
    fail "$1: the window shows on XWayland's X display" "a window titled \"$WP_TITLE\" on $DISPLAY" \
        "none (Qt chose Wayland)"
    return 1
}

# ------------------------------------------------------------ headless

harness_display=$DISPLAY
start_weston headless "" --backend=headless-backend.so
start_executable "$WP_PROGRAM"
window_on_xwayland "headless weston"
kill -TERM "$WP_PID"
check_exit "headless weston: SIGTERM ends it with exit code 0" 0

# ------------------------------------------------------------ with a seat and a screen

# weston's screen: an X server with nothing else on it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$WP_TMP/screen.display" \
    >"$WP_TMP/screen.log" 2>&1 &
WP_PIDS+=($!)
wait_until "$WP_WAIT" test -s "$WP_TMP/screen.display" ||
    die "weston's screen, an X server, starts" "a display number" "$(cat "$WP_TMP/screen.log")"
SCREEN_DISPLAY=":$(tr -dc 0-9 <"$WP_TMP/screen.display")"
wait_until "$WP_WAIT" env DISPLAY="$SCREEN_DISPLAY" xdpyinfo >/dev/null 2>&1

# One colour behind the windows and no panel (its clock would change the
# picture): whatever differs from the empty screen is a window.
cat >"$WP_TMP/weston.ini" <<'EOF'
[shell]
panel-position=none
background-color=0xff204060
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
start_weston seat "$SCREEN_DISPLAY" --backend=x11-backend.so --use-pixman --config="$WP_TMP/weston.ini"
# (weston's own X window fills that screen at 0,0: XWayland's coordinates are the screen's)
wait_until "$WP_WAIT" env DISPLAY="$SCREEN_DISPLAY" xdotool search --name '^Weston Compositor' >/dev/null

# The user sees the screen weston draws, and types and clicks there.
screenshot() {
    local file="$WP_TMP/$1.png"
    DISPLAY=$SCREEN_DISPLAY import -window root "$file" && printf '%s\n' "$file"
}
on_screen() { DISPLAY=$SCREEN_DISPLAY "$@"; }
# settle WINDOW: as lib.sh's, on weston's screen.
settle() {
    local x y w h prev="$WP_TMP/settle.a.png" cur="$WP_TMP/settle.b.png"
    read -r x y w h < <(client_geometry "$1")
    [[ -n $w ]] || return 0
    crop "$(screenshot settle)" "$x" "$y" "$w" "$h" "$prev"
    local deadline=$((${EPOCHREALTIME//[.,]/} + WP_WAIT * 1000000))
    while ((${EPOCHREALTIME//[.,]/} < deadline)); do
        sleep 0.1
        crop "$(screenshot settle)" "$x" "$y" "$w" "$h" "$cur"
        [[ $(differing_pixels "$prev" "$cur") == 0 ]] && return 0
        mv "$cur" "$prev"
    done
    note "window $1 kept changing for $WP_WAIT s"
}
# Weston's screen shows its background (and weston's pointer in a corner).
background_shown() { [[ $(main_colour "$(screenshot empty)" 0 0 1280 1024) == "32,64,96 "9?% ]]; }
wait_until "$WP_WAIT" background_shown || note "weston's screen does not show its background: $(main_colour "$(screenshot empty)" 0 0 1280 1024)"
empty=$(screenshot empty)

start_executable "$WP_PROGRAM"
# Right after the start, no click: the window is the active one, with the
# focus on Cäsar-Chiffre, so a letter typed goes to the button, which lets
# it pass, and C closes the program.
focus_row="weston with a seat: at start Cäsar-Chiffre has the focus (its focus rectangle shows)"
if window_on_xwayland "weston with a seat"; then
    check_ge "$focus_row" "$WP_FOCUS_MARK" "$(focus_mark "$WP_WIN" Button1)"
else
    fail "$focus_row" "the window on XWayland's display" "none"
fi
on_screen key K c
check_exit "weston with a seat: K and c typed right after the start, no click: c closes the program with exit code 0" 0

# outside_frame_differs SCREENSHOT: pixels that differ from the empty screen
# outside the main window and its frame's shadow (40 pixels round its client area).
outside_frame_differs() {
    local x y w h
    read -r x y w h < <(client_geometry "$WP_WIN")
    local mask=(-fill black -draw "rectangle $((x - 40)),$((y - 60)) $((x + w + 40)),$((y + h + 40))")
    convert "$empty" "${mask[@]}" "$WP_TMP/empty-masked.png"
    convert "$1" "${mask[@]}" "$WP_TMP/shown-masked.png"
    differing_pixels "$WP_TMP/empty-masked.png" "$WP_TMP/shown-masked.png"
}

# frame_place WINDOW: where the frame stands as the window manager states it,
# or what is known of the window without it.
frame_place() {
    local place
    place=$(outer_geometry "$1")
    if [[ -n $place ]]; then
        echo "$place"
    else
        echo "client area at $(client_geometry "$1" | awk '{print $1 "," $2 " sized " $3 "x" $4}'), no frame stated (_NET_FRAME_EXTENTS)"
    fi
}

# client_on_screen: most of the window's client area differs from the empty screen there.
client_on_screen() {
    local x y w h
    read -r x y w h < <(client_geometry "$WP_WIN")
    crop "$(screenshot now)" "$x" "$y" "$w" "$h" "$WP_TMP/client-now.png"
    crop "$empty" "$x" "$y" "$w" "$h" "$WP_TMP/client-empty.png"
    (($(differing_pixels "$WP_TMP/client-now.png" "$WP_TMP/client-empty.png") > w * h / 2))
}
client_off_screen() { ! client_on_screen; }

note "the window, its place, and minimizing and restoring it"
start_executable "$WP_PROGRAM"
if window_on_xwayland "weston with a seat, again"; then
    wait_until "$WP_WAIT" client_on_screen
    settle "$WP_WIN"
    check_eq "weston with a seat: nothing of the program shows but its window (pixels differing from the empty screen elsewhere)" \
        0 "$(outside_frame_differs "$(screenshot shown)")"
    place=$(frame_place "$WP_WIN")
    check_eq "weston with a seat: the outer frame stands at 313,144 sized 614x440" "313 144 614 440" "$place"

    # What a title bar's minimize button asks of an X window manager, then
    # what a taskbar entry's click asks for.
    xdotool windowminimize "$WP_WIN"
    if wait_until "$WP_WAIT" client_off_screen; then
        pass "weston with a seat: minimizing from the title bar hides the window"
        wmctrl -i -a "$(group_leader "$WP_WIN")"
        if wait_until "$WP_WAIT" client_on_screen; then
            pass "weston with a seat: restoring brings the window back"
        else
            fail "weston with a seat: restoring brings the window back" "the window on the screen again" "it stays hidden"
        fi
        settle "$WP_WIN"
        check_eq "weston with a seat: restoring brings the window back where it was" "$place" "$(frame_place "$WP_WIN")"
    else
        fail "weston with a seat: minimizing from the title bar hides the window" "the window gone from the screen" \
            "it still shows"
        fail "weston with a seat: restoring brings the window back" "a minimized window to restore" "it never hid"
    fi
    on_screen key c
    check_exit "weston with a seat: c closes the program with exit code 0" 0
else
    # (what cannot be looked at on XWayland's display fails, each row by its name)
    for row in "nothing of the program shows but its window" "the outer frame stands at 313,144 sized 614x440" \
        "minimizing from the title bar hides the window" "restoring brings the window back"; do
        fail "weston with a seat: $row" "the window on XWayland's display" "none"
    done
    stop_program
fi
export DISPLAY=$harness_display
