#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the desktop benchmark on a private Xvfb with openbox (tools/xsession.sh)
# under a session bus of its own, as on a desktop: the real program against the
# same window in plain Qt and a bare Qt window, all measured by desktop_bench.
# A desktop always has that bus, and each of the three Qt programs connects to
# it at start-up (its QDBusConnection thread), so they are measured paying that.
#
#   bench/desktop/run.sh PROGRAM PEER BARE DESKTOP_BENCH RESULTS_DIR [desktop_bench options]
#
# The per-run logs of the programs and the tables (results.md) go to RESULTS_DIR.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=${1:?usage: bench/desktop/run.sh PROGRAM PEER BARE DESKTOP_BENCH RESULTS_DIR [options]}
peer=${2:?}
bare=${3:?}
tool=${4:?}
results=${5:?}
shift 5

if ! command -v dbus-run-session >/dev/null; then
    echo "bench: dbus-run-session is missing (Debian package dbus-daemon)" >&2
    exit 1
fi

# shellcheck source=../../tools/xsession.sh
source "$here/../../tools/xsession.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/wp-bench.XXXXXX") || exit 1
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
mkdir -p "$results/logs"
echo "bench: on display $DISPLAY ($(nproc) cores)"
dbus-run-session -- "$tool" --logs "$results/logs" --markdown "$results/results.md" "$@" \
    "$program" "$peer" "$bare"
