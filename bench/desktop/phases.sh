#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the start-up and the close of the three programs phase by phase
# (bench/desktop/phases.py) on a private Xvfb with openbox under a session bus
# of its own, as bench/desktop/run.sh measures them as a whole.
#
#   bench/desktop/phases.sh RUNS PROGRAM PEER BARE [MODULE]
#
# MODULE is the real program's own code when PROGRAM only loads it (the
# desktop build's wertparameter.so).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=${1:?usage: bench/desktop/phases.sh RUNS PROGRAM PEER BARE [MODULE]}
program=${2:?}
peer=${3:?}
bare=${4:?}
module=()
[[ -n ${5:-} ]] && module=("$5")

if [[ $(id -u) -ne 0 ]]; then
    echo "phases: perf's uprobes need root" >&2
    exit 1
fi

# shellcheck source=../../tools/xsession.sh
source "$here/../../tools/xsession.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/wp-phases.XXXXXX") || exit 1
cleanup() {
    trap - EXIT INT TERM HUP
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

xsession_start "$work" || exit 1
echo "phases: on display $DISPLAY ($(nproc) cores)"
dbus-run-session -- python3 "$here/phases.py" "$runs" "$program" "$peer" "$bare" "${module[@]}"
