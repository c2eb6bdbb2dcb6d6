#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the start-up and the close of the three programs phase by phase
# (bench/desktop/phases.py) on a private Xvfb with openbox (tools/xsession)
# under a session bus of its own, as bench/desktop/run.sh measures them as a
# whole.
#
#   bench/desktop/phases.sh RUNS PROGRAM PEER BARE
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=${1:?usage: bench/desktop/phases.sh RUNS PROGRAM PEER BARE}
program=${2:?}
peer=${3:?}
bare=${4:?}

if [[ $(id -u) -ne 0 ]]; then
    echo "phases: perf's uprobes need root" >&2
    exit 1
fi

# shellcheck disable=SC2016 # expanded on the session, by the inner shell
exec "$here/../../tools/xsession" -- bash -c \
    'echo "phases: on display $DISPLAY ($(nproc) cores)"; exec dbus-run-session -- "$@"' phases \
    python3 "$here/phases.py" "$runs" "$program" "$peer" "$bare"
