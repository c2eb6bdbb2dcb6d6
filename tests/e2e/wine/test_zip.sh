# SPDX-License-Identifier: GPL-3.0-or-later
# The zip that "make package" leaves for Windows, as a teacher uses it: read
# from the zip's own listing, one folder Wertparameter-VERSION with the
# program, the read-me for teachers and the licences, texts with Windows'
# line endings; its files unpacked into a folder of their own (a USB stick,
# say), the program starts from there with nothing beside it, and ends with
# exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

: "${WP_ZIP:?WP_ZIP must name the zip}"
folder="Wertparameter-$WP_VERSION"
# zip_names: every name in the zip, one a line, as its directory lists it.
zip_names() { python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$WP_ZIP"; }
names=$(zip_names)
check_eq "everything in the zip lies in the one folder $folder/" "" "$(grep -v "^$folder/" <<<"$names")"
top=$(sed -n "s|^$folder/\([^/]*\)$|\1|p" <<<"$names" | grep -v '^$' | LC_ALL=C sort | tr '\n' ' ')
check_eq "in the folder: the program, its licence and the read-me for teachers" \
    "LIESMICH.txt LIZENZ.txt Wertparameter.exe " "$top"
check_ge "Qt's licences go with the program linked against it, in Qt-Lizenzen/" 1 \
    "$(grep -c "^$folder/Qt-Lizenzen/LGPL-3.0-only\.txt$" <<<"$names")"

stick="$WP_TMP/stick"
mkdir -p "$stick"
if python3 -m zipfile -e "$WP_ZIP" "$stick" 2>"$WP_TMP/unzip.log"; then
    pass "the zip unpacks"
else
    die "the zip unpacks" "python3 -m zipfile -e $WP_ZIP" "$(cat "$WP_TMP/unzip.log")"
fi
dir="$stick/$folder"
# lf_only FILE: how many of its lines end in a bare LF, without the CR before it.
lf_only() { grep -c $'[^\r]$\|^$' "$1" || true; }
for text in LIESMICH.txt LIZENZ.txt Qt-Lizenzen/LGPL-3.0-only.txt; do
    check_eq "$text has Windows' line endings (CRLF) throughout" 0 "$(lf_only "$dir/$text")"
done
check_eq "the licence is the program's own, with Windows' line endings" "" \
    "$(cmp <(tr -d '\r' <"$dir/LIZENZ.txt") "$WP_SOURCE_DIR/LICENSE" 2>&1)"
check_eq "the read-me is German text in UTF-8 that names the program's file, the installer and the source" yes \
    "$(iconv -f UTF-8 -t UTF-8 "$dir/LIESMICH.txt" >/dev/null 2>&1 &&
        grep -q 'Großbuchstaben' "$dir/LIESMICH.txt" &&
        grep -q 'Wertparameter.exe' "$dir/LIESMICH.txt" &&
        grep -q "Wertparameter-$WP_VERSION.msi" "$dir/LIESMICH.txt" &&
        grep -q "Wertparameter-$WP_VERSION-Quelltext.tar.gz" "$dir/LIESMICH.txt" && echo yes || echo no)"
check_eq "the program in the zip is the built one" "" \
    "$(cmp "$dir/Wertparameter.exe" "$WP_BUILD_DIR/Wertparameter.exe" 2>&1)"

WP_PROGRAM="$dir/Wertparameter.exe"
start_program
wait_window "^$WP_TITLE"
check_eq "started from the unpacked folder, its taskbar entry is titled Wertparameter" 1 \
    "$(windows_window Wertparameter | field_of taskbar)"
key c
check_exit "c closes the program from the unpacked folder with exit code 0" 0
