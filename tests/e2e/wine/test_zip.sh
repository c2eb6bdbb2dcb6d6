# SPDX-License-Identifier: GPL-3.0-or-later
# The zip that "make package" leaves for Windows, as a teacher uses it: its
# files unpacked into a folder of their own (a USB stick, say), the program
# starts from there with nothing beside it, and ends with exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

: "${WP_ZIP:?WP_ZIP must name the zip}"
stick="$WP_TMP/stick"
mkdir -p "$stick"
if python3 -m zipfile -e "$WP_ZIP" "$stick" 2>"$WP_TMP/unzip.log"; then
    pass "the zip unpacks"
else
    die "the zip unpacks" "python3 -m zipfile -e $WP_ZIP" "$(cat "$WP_TMP/unzip.log")"
fi

top=$(cd "$stick" && find . -mindepth 1 -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
check_eq "at the zip's top: the program, its licence and the read-me for teachers" \
    "LICENSE LIESMICH.txt Wertparameter.exe " "$top"
check_eq "the licence is the program's own" "" "$(cmp "$stick/LICENSE" "$WP_SOURCE_DIR/LICENSE" 2>&1)"
check_eq "Qt's licence goes with the program linked against it" yes \
    "$([[ -s $stick/Qt-Lizenzen/LGPL-3.0-only.txt ]] && echo yes || echo no)"
check_eq "the read-me is German text in UTF-8 that names the program's file" yes \
    "$(iconv -f UTF-8 -t UTF-8 "$stick/LIESMICH.txt" >/dev/null 2>&1 &&
        grep -q 'Großbuchstaben' "$stick/LIESMICH.txt" &&
        grep -q 'Wertparameter.exe' "$stick/LIESMICH.txt" && echo yes || echo no)"
check_eq "the program in the zip is the built one" "" \
    "$(cmp "$stick/Wertparameter.exe" "$WP_BUILD_DIR/Wertparameter.exe" 2>&1)"

WP_PROGRAM="$stick/Wertparameter.exe"
start_program
wait_window "^$WP_TITLE"
check_eq "started from the unpacked folder, its taskbar entry is titled Wertparameter" 1 \
    "$(windows_window Wertparameter | field_of taskbar)"
key c
check_exit "c closes the program from the unpacked folder with exit code 0" 0
