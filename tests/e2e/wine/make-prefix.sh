#!/usr/bin/env bash
# Prepares, once, the wine prefix that every wine script starts from (the
# harness gives each script a copy): a 64-bit Windows without the .NET and
# web browser add-ons, which the programs do not need and which would be
# fetched from the network. A finished prefix is marked and kept.
#
#   make-prefix.sh DIR
set -euo pipefail
dir=${1:?usage: make-prefix.sh DIR}
[[ -f $dir/.wertparameter-ready ]] && exit 0
command -v wine >/dev/null || { echo "make-prefix: no wine; 'make deps' installs it" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
export WINEPREFIX=$dir WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display: nothing of the set-up is shown anywhere.
env -u DISPLAY -u WAYLAND_DISPLAY wineboot --init >/dev/null 2>&1 || true
# The registry is written when the server ends.
wineserver --wait
[[ -f $dir/system.reg ]] || { echo "make-prefix: wineboot made no prefix in $dir" >&2; exit 1; }
touch "$dir/.wertparameter-ready"
