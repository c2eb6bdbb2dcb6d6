# SPDX-License-Identifier: GPL-3.0-or-later
# The Corresponding Source that "make package" leaves beside the zip and the
# installer, read from the files themselves: the program's tarball holds
# every file of the tree under one folder, and Qt's folder holds Debian's
# source package as it was fetched (every file the .dsc names, with the
# checksum it names) and how the Qt in the program was built.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

: "${WP_SOURCE_TARBALL:?}" "${WP_QT_SOURCE:?}" "${WP_QT_PREFIX:?}"
folder="Wertparameter-$WP_VERSION"
names=$(tar tzf "$WP_SOURCE_TARBALL" 2>/dev/null)
check_eq "the program's source lies in one folder $folder/" "" "$(grep -v "^$folder/" <<<"$names")"
tree=$(cd "$WP_SOURCE_DIR" && git ls-files | while IFS= read -r f; do [[ -e $f ]] && echo "$folder/$f"; done | LC_ALL=C sort)
check_eq "it holds every file of the tree, and nothing else" "" \
    "$(diff <(echo "$tree") <(LC_ALL=C sort <<<"$names") | grep '^[<>]' | head -n 5 | tr '\n' ' ')"
for file in CMakeLists.txt tools/windows-qt packaging/windows/Wertparameter.wxs; do
    check_eq "its $file is the tree's" "" \
        "$(cmp <(tar xzf "$WP_SOURCE_TARBALL" -O "$folder/$file") "$WP_SOURCE_DIR/$file" 2>&1)"
done

dsc=$(ls "$WP_QT_SOURCE"/*.dsc 2>/dev/null | head -n 1)
check_eq "Qt's source: Debian's source package of the Qt that is built in" \
    "$(head -n 1 "$WP_QT_PREFIX/.wertparameter-complete" | sed 's/^qt6-base /Source: qt6-base Version: /')" \
    "$([[ -n $dsc ]] && awk '/^Source:/ {s = $0} /^Version:/ {v = $0} END {print s, v}' "$dsc")"
# Every file the .dsc names, with its size and SHA-256 as the .dsc gives them.
bad=$(awk '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0} on {print $1, $2, $3}' "$dsc" |
    while read -r sum size name; do
        [[ -f $WP_QT_SOURCE/$name && $(stat -c %s "$WP_QT_SOURCE/$name") == "$size" &&
            $(sha256sum "$WP_QT_SOURCE/$name" | cut -d' ' -f1) == "$sum" ]] || echo "$name"
    done)
count=$(awk '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0} on {n++} END {print n + 0}' "$dsc")
check_ge "the .dsc names the upstream tarball and Debian's changes" 2 "$count"
check_eq "each file the .dsc names is there, as it was fetched (size and SHA-256)" "" "$bad"
# The options the cached Qt was built with, as its build recorded them.
missing=
for option in $(sed -n 2p "$WP_QT_PREFIX/.wertparameter-complete"); do
    grep -q -- "    $option " "$WP_QT_SOURCE/BUILD.txt" || missing+="$option "
done
check_eq "BUILD.txt gives every option the built Qt was configured with" "" "$missing"
check_eq "BUILD.txt gives the toolchain file the built Qt was made with" "" \
    "$(diff <(sed -n '/^The toolchain file/,$p' "$WP_QT_SOURCE/BUILD.txt" | tail -n +3) \
        "$WP_QT_PREFIX/share/wertparameter/mingw-w64-x86_64.cmake" | head -n 3)"
