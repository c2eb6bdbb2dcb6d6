# SPDX-License-Identifier: GPL-3.0-or-later
# A private X session for the program where there is no desktop: an Xvfb that
# picks a free display number itself, and a window manager managing it
# (openbox unless XSESSION_WM names another: xfwm4, fluxbox, icewm or mutter),
# with tint2 as the taskbar when XSESSION_PANEL=tint2. Sourced by the
# end-to-end harness and by tools/run; every wait is bounded.

XSESSION_WAIT=${XSESSION_WAIT:-20}
XSESSION_WM=${XSESSION_WM:-openbox}
XSESSION_PANEL=${XSESSION_PANEL:-}
# The X screen, all monitors together: wider for the checks that lay monitors side by side.
XSESSION_SCREEN=${XSESSION_SCREEN:-1280x1024x24}
XSESSION_XVFB_PID=
XSESSION_WM_PID=
XSESSION_PANEL_PID=
XSESSION_BUS_PID=
XSESSION_BUS_ADDRESS=

# xsession_poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds.
xsession_poll() {
    local limit=$1
    shift
    local deadline=$((${EPOCHREALTIME//[.,]/} + limit * 1000000))
    until "$@"; do
        ((${EPOCHREALTIME//[.,]/} < deadline)) || return 1
        sleep 0.05
    done
}

# xsession_alive PID: the process runs and has not yet ended (a zombie has ended).
xsession_alive() {
    local state
    [[ -r /proc/$1/stat ]] || return 1
    state=$(<"/proc/$1/stat") || return 1
    state=${state##*) }
    [[ ${state%% *} != Z ]]
}

xsession_gone() {
    ! xsession_alive "$1"
}

# xsession_child PID: the process runs and is a child of this shell. bash
# reaps a child that ends at once, and with pid_max at 32768 and hundreds of
# processes started a second on a busy machine its number names another
# program within a minute: another session's server or window manager.
xsession_child() {
    local stat ppid
    stat=$(<"/proc/$1/stat") 2>/dev/null || return 1
    read -r _ ppid _ <<<"${stat##*) }"
    [[ $ppid == "$BASHPID" ]]
}

# xsession_end PID: asks a process of ours to end, then makes it, and reaps
# it; one that has ended already (a server killed on purpose, a window manager
# that lost it) is left alone, whatever now has its number.
xsession_end() {
    local pid=$1
    [[ -n $pid ]] || return 0
    if xsession_child "$pid"; then
        kill -TERM "$pid" 2>/dev/null
        if ! xsession_poll 5 xsession_gone "$pid"; then
            xsession_child "$pid" && kill -KILL "$pid" 2>/dev/null
            xsession_poll 5 xsession_gone "$pid"
        fi
    fi
    wait "$pid" 2>/dev/null
    return 0
}

_xsession_server_ready() {
    xdpyinfo >/dev/null 2>&1
}

_xsession_display_written() {
    [[ -s $1 ]] && [[ $(<"$1") == *[0-9]* ]]
}

# The name each window manager gives itself in _NET_WM_NAME, as a pattern.
declare -A XSESSION_WM_NAME=([openbox]='"Openbox"' [xfwm4]='"Xfwm4"' [fluxbox]='"Fluxbox"'
    [icewm]='"IceWM '* [mutter]='"Mutter"')

_xsession_wm_ready() {
    local check name
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
    [[ $check == *"window id # "* ]] || return 1
    check=${check##*window id # }
    name=$(xprop -id "${check%%,*}" -notype _NET_WM_NAME 2>/dev/null) || return 1
    # shellcheck disable=SC2053
    [[ ${name#*= } == ${XSESSION_WM_NAME[$XSESSION_WM]} ]]
}

_xsession_panel_ready() {
    xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -q "window id" &&
        [[ -n $(xdotool search --classname '^tint2$' 2>/dev/null) ]]
}

# _xsession_bus DIR: a session bus for the window manager alone (mutter and
# xfwm4 want one); nothing else in the session uses it. It runs as a child of
# this shell, so that it is ended like the rest and never by a stale number.
_xsession_bus() {
    dbus-daemon --session --nofork --print-address=3 3>"$1/bus.address" >/dev/null 2>&1 &
    XSESSION_BUS_PID=$!
    if ! xsession_poll "$XSESSION_WAIT" _xsession_line_written "$1/bus.address"; then
        echo "xsession: the session bus gave no address within ${XSESSION_WAIT} s" >&2
        return 1
    fi
    XSESSION_BUS_ADDRESS=$(head -n 1 "$1/bus.address")
}

_xsession_line_written() {
    [[ -s $1 ]] && (($(wc -l <"$1") >= 1))
}

# _xsession_start_wm DIR: starts the window manager chosen, its settings and log in DIR.
_xsession_start_wm() {
    local dir=$1
    case $XSESSION_WM in
    openbox) openbox --sm-disable >"$dir/wm.log" 2>&1 & ;;
    xfwm4)
        # xfwm4 ends at once without its settings daemon, which the bus starts.
        _xsession_bus "$dir" || return 1
        DBUS_SESSION_BUS_ADDRESS=$XSESSION_BUS_ADDRESS xfwm4 --compositor=off --sm-client-disable \
            >"$dir/wm.log" 2>&1 &
        ;;
    fluxbox)
        # No wallpaper: without an image viewer fluxbox says so in a window
        # of its own, which takes the focus whenever it comes up.
        printf 'background: none\n' >"$dir/fluxbox-overlay"
        printf 'session.styleOverlay: %s\n' "$dir/fluxbox-overlay" >"$dir/fluxbox-init"
        fluxbox -no-slit -rc "$dir/fluxbox-init" >"$dir/wm.log" 2>&1 &
        ;;
    icewm) icewm >"$dir/wm.log" 2>&1 & ;;
    mutter)
        _xsession_bus "$dir" || return 1
        DBUS_SESSION_BUS_ADDRESS=$XSESSION_BUS_ADDRESS mutter --x11 --replace --sm-disable \
            >"$dir/wm.log" 2>&1 &
        ;;
    *)
        echo "xsession: no such window manager: $XSESSION_WM" >&2
        return 1
        ;;
    esac
    XSESSION_WM_PID=$!
}

# _xsession_wm_settled: the window manager has taken over the display, or has ended.
_xsession_wm_settled() {
    _xsession_wm_ready || xsession_gone "$XSESSION_WM_PID"
}

# xsession_start DIR: starts Xvfb and openbox with their logs and settings in
# DIR, waits until both are ready and exports DISPLAY and a clean desktop
# environment for the programs started on it. Says why when it cannot.
xsession_start() {
    local dir=$1
    mkdir -p "$dir/config" "$dir/cache" "$dir/runtime" || return 1
    chmod 700 "$dir/runtime"

    # Nothing of a desktop the caller may be sitting in leaks into the session:
    # openbox reads its stock configuration, Qt talks to this X server only.
    export XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/runtime"
    export QT_QPA_PLATFORM=xcb
    unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY XAUTHORITY QT_SCALE_FACTOR

    # With -displayfd the server chooses a free number and writes it once it
    # takes connections, so parallel sessions never race for one. Without
    # -noreset it would reset itself each time its last client leaves: the
    # readiness check below is such a client, and openbox, connecting right
    # after it, now and then found the server in the middle of that reset and
    # could not open the display.
    Xvfb -displayfd 3 -screen 0 "$XSESSION_SCREEN" -dpi 96 -nolisten tcp -noreset \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    XSESSION_XVFB_PID=$!
    if ! xsession_poll "$XSESSION_WAIT" _xsession_display_written "$dir/display"; then
        echo "xsession: Xvfb gave no display number within ${XSESSION_WAIT} s; its log:" >&2
        cat "$dir/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(tr -dc 0-9 <"$dir/display")"
    export DISPLAY
    if ! xsession_poll "$XSESSION_WAIT" _xsession_server_ready; then
        echo "xsession: Xvfb on $DISPLAY takes no connections; its log:" >&2
        cat "$dir/xvfb.log" >&2
        return 1
    fi

    # The first key through XTEST switches the server's keyboard over to the
    # XTEST device, which every client sees as a new keyboard mapping: a window
    # manager running then drops all its key grabs and takes them anew, and
    # under load the rest of a chord (the Tab of Alt+Tab) reaches the focused
    # window in between. Pressed before the window manager connects, that
    # first key finds no one to tell.
    if command -v xdotool >/dev/null; then
        xdotool key shift
    fi
    _xsession_start_wm "$dir" || return 1
    # (a window manager that cannot open the display ends at once: no need to wait then)
    xsession_poll "$XSESSION_WAIT" _xsession_wm_settled
    if ! _xsession_wm_ready; then
        local how="within ${XSESSION_WAIT} s"
        xsession_gone "$XSESSION_WM_PID" && how="and ended"
        echo "xsession: $XSESSION_WM did not take over $DISPLAY $how; its log:" >&2
        cat "$dir/wm.log" >&2
        return 1
    fi
    if [[ $XSESSION_PANEL == tint2 ]]; then
        tint2 >"$dir/tint2.log" 2>&1 &
        XSESSION_PANEL_PID=$!
        if ! xsession_poll "$XSESSION_WAIT" _xsession_panel_ready; then
            echo "xsession: tint2 did not show within ${XSESSION_WAIT} s; its log:" >&2
            cat "$dir/tint2.log" >&2
            return 1
        fi
    fi
}

# xsession_stop: ends the taskbar and the window manager, then the server.
xsession_stop() {
    xsession_end "$XSESSION_PANEL_PID"
    xsession_end "$XSESSION_WM_PID"
    xsession_end "$XSESSION_XVFB_PID"
    xsession_end "$XSESSION_BUS_PID"
    XSESSION_PANEL_PID=
    XSESSION_WM_PID=
    XSESSION_XVFB_PID=
    XSESSION_BUS_PID=
}
