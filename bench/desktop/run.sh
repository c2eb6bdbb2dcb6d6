#!/usr/bin/env bash
# Runs the desktop benchmark on a private Xvfb with openbox (tools/xsession.sh):
# the real program against the bare Qt window, both measured by desktop_bench.
#
#   bench/desktop/run.sh PROGRAM REFERENCE DESKTOP_BENCH RESULTS_DIR [desktop_bench options]
#
# The per-run logs of both programs and the table (results.md) go to RESULTS_DIR.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=${1:?usage: bench/desktop/run.sh PROGRAM REFERENCE DESKTOP_BENCH RESULTS_DIR [options]}
reference=${2:?}
tool=${3:?}
results=${4:?}
shift 4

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
"$tool" --logs "$results/logs" --markdown "$results/results.md" "$@" "$program" "$reference"
