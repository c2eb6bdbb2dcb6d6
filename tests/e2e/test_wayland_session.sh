# A Wayland session (headless weston with XWayland, Qt's Wayland plugin
# installed): the program still runs on X11, on XWayland's display, where its
# window can be placed and focused as on any X desktop.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

runtime="$WP_TMP/wayland-runtime"
mkdir -p "$runtime"
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --socket=wp-wayland \
    --width=1280 --height=1024 --idle-time=0 >"$WP_TMP/weston.log" 2>&1 &
WP_PIDS+=($!)

xwayland_display() { grep -o 'xserver listening on display :[0-9]*' "$WP_TMP/weston.log" | grep -o ':[0-9]*$'; }
wait_until "$WP_WAIT" xwayland_display >/dev/null ||
    die "weston starts with XWayland" "\"xserver listening on display\" in its log" "$(tail -c 300 "$WP_TMP/weston.log")"
# As a Wayland session starts programs: nothing asks Qt for a platform.
unset QT_QPA_PLATFORM
export DISPLAY WAYLAND_DISPLAY=wp-wayland XDG_RUNTIME_DIR=$runtime
DISPLAY=$(xwayland_display)
note "weston's Wayland socket wp-wayland, XWayland on $DISPLAY"

start_executable "$WP_PROGRAM"
WP_WIN=$(timeout "$WP_WAIT" xdotool search --sync --onlyvisible --pid "$WP_PID" --name "^$WP_TITLE" 2>/dev/null | head -n 1)
if [[ -n $WP_WIN ]]; then
    pass "with WAYLAND_DISPLAY set the window shows on XWayland's X display"
else
    fail "with WAYLAND_DISPLAY set the window shows on XWayland's X display" \
        "a window titled \"$WP_TITLE\" on $DISPLAY" "none (Qt chose Wayland)"
fi
kill -TERM "$WP_PID"
check_exit "SIGTERM ends it with exit code 0" 0
