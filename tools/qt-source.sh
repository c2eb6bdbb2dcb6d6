# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tools/windows-qt and tools/wasm-qt: where the Qt builds are
# cached, Debian's qt6-base source of the host's version (fetched once into
# that cache and shared by both), and the parts of Qt both builds leave out.

# The parts of Qt the program does not use: whole modules, the widgets and
# dialogs it never shows, and the image formats it never reads. Leaving
# them out makes each cross build of Qt compile about a third less; the two
# builds are half of a first "make test" on a small machine. The input
# dialog and the file system model stay, since Qt's own umbrella headers
# include them, as do the tool bar and the menu bar, which Qt's
# removed_api.cpp includes.
wp_qt_unused=(
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_tablewidget=OFF
    -DFEATURE_treewidget=OFF
    -DFEATURE_listwidget=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_splitter=OFF
    -DFEATURE_gestures=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
)

# The cache folder: $WP_CACHE_DIR, else /var/cache/wertparameter when writable
# (root, CI), else ${XDG_CACHE_HOME:-~/.cache}/wertparameter.
wp_qt_cache() {
    local cache
    if [[ -n "${WP_CACHE_DIR:-}" ]]; then
        cache=$WP_CACHE_DIR
    elif mkdir -p /var/cache/wertparameter 2>/dev/null && [[ -w /var/cache/wertparameter ]]; then
        cache=/var/cache/wertparameter
    else
        cache=${XDG_CACHE_HOME:-$HOME/.cache}/wertparameter
    fi
    mkdir -p "$cache"
    echo "$cache"
}

# Prints the unpacked source tree of qt6-base VERSION below CACHE/src/VERSION,
# fetching it first when it is not there. The caller holds its build's lock;
# the source has a lock of its own, since two builds of different keys share it.
wp_qt_source() {
    local cache=$1 version=$2 upstream srcroot srcdir
    upstream=${version%%+*}
    upstream=${upstream#*:}
    srcroot="$cache/src/$version"
    exec 8>"$cache/.qt-source.lock"
    flock 8
    # apt-get source needs a deb-src entry; add one beside the existing binary
    # sources (same mirrors, suites and keys) when none is there. A system
    # that has one may still lack its lists (mmdebstrap's root drops them
    # after the install): those are refreshed first.
    if [[ ! -f "$srcroot/.qt6-base-$version-unpacked" ]]; then
        local sudo=()
        [[ $(id -u) -ne 0 ]] && sudo=(sudo)
        if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $version\$" &&
            grep -qs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
            log "refreshing the package lists for qt6-base's source"
            "${sudo[@]}" apt-get update -q >&2
        fi
        if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $version\$"; then
            local list=/etc/apt/sources.list.d/wertparameter-deb-src.sources src
            log "adding $list and refreshing the package lists"
            src=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null \
                | awk 'BEGIN { RS = ""; ORS = "\n\n" }
                       /(^|\n)Types:[^\n]*deb( |\n|$)/ && !/(^|\n)Enabled: *no/ {
                           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }')
            if [[ -z "$src" && -f /etc/apt/sources.list ]]; then
                src=$(grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /')
                list=/etc/apt/sources.list.d/wertparameter-deb-src.list
            fi
            [[ -n "$src" ]] || { log "no Debian source list to derive a deb-src entry from"; return 1; }
            printf '%s\n' "$src" | "${sudo[@]}" tee "$list" >/dev/null
            "${sudo[@]}" apt-get update -q >&2
            apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $version\$" \
                || { log "qt6-base $version is not available as source"; return 1; }
        fi
        rm -rf "$srcroot"
        mkdir -p "$srcroot"
        log "fetching qt6-base $version source"
        (cd "$srcroot" && apt-get source -q "qt6-base=$version" >&2)
        touch "$srcroot/.qt6-base-$version-unpacked"
    fi
    exec 8>&-
    srcdir="$srcroot/qt6-base-$upstream+dfsg"
    [[ -d "$srcdir" ]] || srcdir=$(find "$srcroot" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    [[ -d "$srcdir" ]] || { log "no qt6-base source tree in $srcroot"; return 1; }
    echo "$srcdir"
}
