# A private X session for the program where there is no desktop: an Xvfb that
# picks a free display number itself, and openbox managing it. Sourced by the
# end-to-end harness and by tools/run; every wait is bounded.

XSESSION_WAIT=${XSESSION_WAIT:-20}
XSESSION_XVFB_PID=
XSESSION_WM_PID=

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

# xsession_end PID: asks a process of ours to end, then makes it, and reaps it.
xsession_end() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill -TERM "$pid" 2>/dev/null
    if ! xsession_poll 5 xsession_gone "$pid"; then
        kill -KILL "$pid" 2>/dev/null
        xsession_poll 5 xsession_gone "$pid"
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

_xsession_wm_ready() {
    local check name
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
    [[ $check == *"window id # "* ]] || return 1
    name=$(xprop -id "${check##* }" -notype _NET_WM_NAME 2>/dev/null) || return 1
    [[ $name == *'"Openbox"'* ]]
}

# _xsession_wm_settled: openbox has taken over the display, or has ended.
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
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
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

    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    XSESSION_WM_PID=$!
    # (an openbox that cannot open the display ends at once: no need to wait then)
    xsession_poll "$XSESSION_WAIT" _xsession_wm_settled
    if ! _xsession_wm_ready; then
        local how="within ${XSESSION_WAIT} s"
        xsession_gone "$XSESSION_WM_PID" && how="and ended"
        echo "xsession: openbox did not take over $DISPLAY $how; its log:" >&2
        cat "$dir/openbox.log" >&2
        return 1
    fi
}

# xsession_stop: ends the window manager, then the server.
xsession_stop() {
    xsession_end "$XSESSION_WM_PID"
    xsession_end "$XSESSION_XVFB_PID"
    XSESSION_WM_PID=
    XSESSION_XVFB_PID=
}
