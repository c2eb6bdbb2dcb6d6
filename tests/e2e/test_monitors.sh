# SPDX-License-Identifier: GPL-3.0-or-later
# Several monitors on one X screen: the window's place counts from the main
# monitor's top-left corner, so its outer frame stands at 313,144 of the main
# monitor, whatever lies left of or above it, and the owner window of the
# taskbar entry stands on that monitor too. The harness's X screen is
# 2560x1024 here (XSESSION_SCREEN), and xrandr lays the monitors out on it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

command -v xrandr >/dev/null || die "xrandr is there" "xrandr on the PATH" "none; 'make deps' installs it"

# monitors NAME=GEOMETRY...: the X screen's monitors, the one whose name
# starts with * the main one (xrandr's own way of writing it).
monitors() {
    local m
    for m in $(xrandr --listmonitors | awk 'NR > 1 {print $2}' | tr -d '*+'); do
        xrandr --delmonitor "$m" >/dev/null 2>&1
    done
    for m in "$@"; do
        xrandr --setmonitor "${m%%=*}" "${m#*=}" none ||
            die "xrandr --setmonitor ${m%%=*} ${m#*=}" "the monitor" "xrandr failed"
    done
}

# layout WHAT MAIN_X MAIN_Y MAIN_W MAIN_H MONITORS...: the program started on
# that layout, its frame and its owner window checked.
layout() {
    local what=$1 mx=$2 my=$3 mw=$4 mh=$5
    shift 5
    monitors "$@"
    note "$what: $(xrandr --listmonitors | tail -n +2 | tr -s ' ' | paste -sd ';')"
    start_program
    wait_window "^$WP_TITLE"
    local left top width height
    read -r left top width height < <(stable_geometry outer_geometry)
    check_eq "$what: the outer frame stands at the main monitor's origin plus 313,144" \
        "$((mx + 313)),$((my + 144)) ${width}x$height" "$left,$top ${width}x$height"
    check_eq "$what: the outer size stays 614x440" "614x440" "${width}x$height"
    local owner ox oy
    owner=$(owner_of "$WP_WIN")
    read -r ox oy _ _ < <(client_geometry "$owner")
    if [[ -n $ox ]] && ((ox >= mx && ox < mx + mw && oy >= my && oy < my + mh)); then
        pass "$what: the owner window stands on the main monitor"
    else
        fail "$what: the owner window stands on the main monitor" \
            "inside ${mw}x$mh+$mx+$my" "${ox:-?},${oy:-?}"
    fi
    stop_program
}

layout "main monitor right of a projector" 1024 0 1280 1024 \
    "L=1024/270x768/203+0+0" "*R=1280/338x1024/270+1024+0"
layout "main monitor at 1280,0, another at 0,200" 1280 0 1280 1024 \
    "L=1280/338x768/203+0+200" "*R=1280/338x1024/270+1280+0"
layout "main monitor at 0,0" 0 0 1280 1024 \
    "*L=1280/338x1024/270+0+0" "R=1280/338x768/203+1280+0"
