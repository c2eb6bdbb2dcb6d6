# SPDX-License-Identifier: GPL-3.0-or-later
# tools/add-spdx on a repository of its own: each kind of file gets the
# licence line in its own comment syntax, after what must stay first; data
# files get none; a second run changes nothing; --check passes, and once a
# line is taken out it fails naming that file.
set -uo pipefail
tool=${1:?usage: test_add_spdx.sh PATH/TO/add-spdx}
work=$(mktemp -d "${TMPDIR:-/tmp}/add-spdx.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
check() { # WHAT EXPECTED SAW
    if [[ $2 == "$3" ]]; then
        echo "ok - $1"
    else
        printf 'FAIL - %s\n    expected: %s\n    saw:      %s\n' "$1" "$2" "$3"
        failed=1
    fi
}

cd "$work" && git init -q . || exit 1
mkdir -p res packaging tests/fuzz/corpus tools
printf '#include <x>\n' >main.cpp
printf '#!/usr/bin/env bash\necho hi\n' >tools/run
printf 'echo sourced\n' >lib.sh
printf '<?xml version="1.0"?>\n<component/>\n' >res/metainfo.xml.in
printf '<?xml version="1.0"?>\n<other/>\n' >res/other.xml.in
printf '/* XPM */\nstatic const char *x[] = {\n};\n' >res/icon.xpm
printf '.TH X 1\n' >packaging/X.1.in
printf 'project(x)\n' >CMakeLists.txt
printf '{"a": 1}\n' >tests/fuzz/corpus/input.json
printf '{"b": 2}\n' >window.json
printf 'plain words\n' >LICENSE
git add -A

"$tool" >/dev/null || check "add-spdx runs" 0 $?
line() { sed -n "${2}p" "$1"; }
L=SPDX-License-Identifier
check "C++: a // line first" "// $L: GPL-3.0-or-later" "$(line main.cpp 1)"
check "a script: after its #! line" "# $L: GPL-3.0-or-later" "$(line tools/run 2)"
check "a script keeps its #! line first" '#!/usr/bin/env bash' "$(line tools/run 1)"
check "a sourced shell file: a # line first" "# $L: GPL-3.0-or-later" "$(line lib.sh 1)"
check "XML: after the declaration" "<!-- $L: GPL-3.0-or-later -->" "$(line res/other.xml.in 2)"
check "the AppStream metadata: its own licence" "<!-- $L: CC0-1.0 -->" "$(line res/metainfo.xml.in 2)"
check "XPM: after the XPM mark" "/* $L: GPL-3.0-or-later */" "$(line res/icon.xpm 2)"
check "a manual page: a roff comment" ".\\\" $L: GPL-3.0-or-later" "$(line packaging/X.1.in 1)"
check "CMake: a # line" "# $L: GPL-3.0-or-later" "$(line CMakeLists.txt 1)"
check "data and licence texts stay as they are" "" "$(git diff --name-only -- '*.json' LICENSE)"
git add -A
"$tool" >/dev/null
check "a second run changes nothing" "" "$(git diff --name-only)"
check "the check passes" 0 "$("$tool" --check >/dev/null 2>&1; echo $?)"
sed -i 1d main.cpp
check "without its line a file fails the check, by name" "  main.cpp" \
    "$("$tool" --check 2>&1 >/dev/null | grep -v '^add-spdx')"
exit "$failed"
