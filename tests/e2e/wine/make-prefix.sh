#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prepares, once, the wine prefix that every wine script starts from (the
# harness gives each script a copy): a 64-bit Windows without the .NET and
# web browser add-ons, which the programs do not need and which would be
# fetched from the network. A finished prefix is marked with the hash of this
# script and kept until the script changes.
#
#   make-prefix.sh DIR
set -euo pipefail
dir=${1:?usage: make-prefix.sh DIR}
stamp=$(sha256sum "$0" | cut -c1-16)
[[ $(cat "$dir/.wertparameter-ready" 2>/dev/null) == "$stamp" ]] && exit 0
command -v wine >/dev/null || { echo "make-prefix: no wine; 'make deps' installs it" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
export WINEPREFIX=$dir WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display: nothing of the set-up is shown anywhere.
env -u DISPLAY -u WAYLAND_DISPLAY wineboot --init >/dev/null 2>&1 || true
# The registry is written when the server ends.
wineserver --wait
[[ -f $dir/system.reg ]] || { echo "make-prefix: wineboot made no prefix in $dir" >&2; exit 1; }
# Wine's own fonts (fonts-wine: MS Sans Serif, Tahoma and the others a Windows
# has) go where a Windows keeps its fonts; Debian's wine does not look for
# them where that package puts them.
if compgen -G "/usr/share/wine/fonts/*" >/dev/null; then
    cp /usr/share/wine/fonts/* "$dir/drive_c/windows/Fonts/"
fi
echo "$stamp" >"$dir/.wertparameter-ready"
