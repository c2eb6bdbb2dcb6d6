#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the program's source as a tarball: every file that git knows, as the
# work tree holds it (what was just built), under one folder, with fixed
# owners and times so that the same tree gives the same bytes.
#
#   source-tarball.sh SOURCE_DIR FOLDER OUTPUT.tar.gz
set -euo pipefail
src=${1:?usage: source-tarball.sh SOURCE_DIR FOLDER OUTPUT.tar.gz}
folder=${2:?}
out=${3:?}
command -v git >/dev/null || { echo "source-tarball: git is needed to know the program's files" >&2; exit 1; }
git -C "$src" rev-parse --show-toplevel >/dev/null 2>&1 ||
    { echo "source-tarball: $src is no git work tree" >&2; exit 1; }
# Files git knows that the work tree has lost are left out (a file deleted
# but not yet committed is no part of what was built).
stamp=$(git -C "$src" log -1 --format=%ct 2>/dev/null || echo 0)
git -C "$src" ls-files -z --cached | (cd "$src" && while IFS= read -r -d '' f; do
    [[ -e $f ]] && printf '%s\0' "$f"
done) | tar -C "$src" --null -T - --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$stamp" --transform="s,^,$folder/," -cf - | gzip -9n >"$out.tmp"
mv "$out.tmp" "$out"
