#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one end-to-end test script on an X server of its own with openbox as
# the window manager, and takes both down again however the script ends.
#
#   harness.sh SCRIPT
#
# From the environment (ctest sets these): WP_BUILD_DIR, the build folder with
# the program; WP_SOURCE_DIR; WP_ARTIFACTS, where the screenshots and logs of a
# failed script are kept; WP_SCRIPT_TIMEOUT, the script's time limit in seconds.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
script=${1:?usage: harness.sh SCRIPT}
name=$(basename "$script" .sh)
: "${WP_BUILD_DIR:?WP_BUILD_DIR must name the build folder}"
export WP_SOURCE_DIR=${WP_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
export WP_SCRIPT_TIMEOUT=${WP_SCRIPT_TIMEOUT:-120}

# shellcheck source=../../tools/xsession.sh
source "$WP_SOURCE_DIR/tools/xsession.sh"

missing=()
for tool in Xvfb openbox xdotool xprop xwininfo xdpyinfo wmctrl import convert compare; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "harness: missing ${missing[*]}; 'make deps' installs them" >&2
    exit 1
fi

# xprop prints UTF-8 titles as they are only in a UTF-8 locale.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/wp-e2e.$name.XXXXXX") || exit 1
status=1
script_pid=
cleanup() {
    trap - EXIT INT TERM HUP
    xsession_end "$script_pid"
    # The script's Windows ends with it: its wine server and every program in it.
    [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] && wineserver -k 2>/dev/null
    xsession_stop
    # Only the last run's pictures are kept, and only when it failed.
    [[ -n ${WP_ARTIFACTS:-} ]] && rm -rf "${WP_ARTIFACTS:?}/$name"
    if ((status != 0)) && [[ -n ${WP_ARTIFACTS:-} ]]; then
        mkdir -p "$WP_ARTIFACTS/$name"
        # (a script's wine prefix is not worth keeping)
        for kept in "$work"/*; do
            [[ $kept == "$work/wine" ]] || cp -r "$kept" "$WP_ARTIFACTS/$name/" 2>/dev/null
        done
        echo "harness: screenshots and logs kept in $WP_ARTIFACTS/$name"
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'status=130; exit' INT
trap 'status=143; exit' TERM
trap 'status=129; exit' HUP

xsession_start "$work/x" || exit
echo "harness: $name on display $DISPLAY"

export WP_TMP="$work/test"
mkdir -p "$WP_TMP"

# For the Windows build (WP_WINE_TEMPLATE, a prepared wine prefix) each script
# gets a Windows of its own, so that scripts side by side never see each
# other's windows: a copy of the prefix whose files are hard links, except the
# registry, which wine writes while it runs.
if [[ -n ${WP_WINE_TEMPLATE:-} ]]; then
    export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    cp -al "$WP_WINE_TEMPLATE" "$WINEPREFIX" || exit 1
    for reg in "$WP_WINE_TEMPLATE"/*.reg; do
        cp --remove-destination "$reg" "$WINEPREFIX/" || exit 1
    done
fi
# The script's own limit lies inside ctest's, so that this cleanup still runs.
# It runs in the background so that a signal to the harness is not held up.
timeout -k 5 "$WP_SCRIPT_TIMEOUT" bash "$script" &
script_pid=$!
wait "$script_pid"
status=$?
script_pid=
((status == 124)) && echo "harness: $name did not finish within $WP_SCRIPT_TIMEOUT s"
exit "$status"
