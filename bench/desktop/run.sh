#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the desktop benchmark on a private Xvfb with openbox (tools/xsession)
# under a session bus of its own, as on a desktop: the real program against the
# same window in plain Qt and a bare Qt window, all measured by desktop_bench.
# A desktop always has that bus, and each of the three Qt programs connects to
# it at start-up (its QDBusConnection thread), so they are measured paying that.
# The session is up before desktop_bench starts, and nothing of it but the
# server and the window manager runs while it measures.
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

mkdir -p "$results/logs"
# shellcheck disable=SC2016 # expanded on the session, by the inner shell
exec "$here/../../tools/xsession" -- bash -c \
    'echo "bench: on display $DISPLAY ($(nproc) cores)"; exec dbus-run-session -- "$@"' bench \
    "$tool" --logs "$results/logs" --markdown "$results/results.md" "$@" "$program" "$peer" "$bare"
