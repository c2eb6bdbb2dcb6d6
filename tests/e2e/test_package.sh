# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a classroom machine gets it: what it holds and what
# it asks for, lintian's verdict on it, its desktop entry and AppStream
# metainfo as the validators and the catalogue composer see them, its icons,
# its documentation, and the program started from the installed desktop
# entry, with the window, the taskbar entry and the close of the built program.
#
# As root the package is installed with dpkg (and removed again afterwards
# when it was not installed before); otherwise, or with WP_PACKAGE_EXTRACT=1,
# it is unpacked into a folder of the test's own with dpkg-deb.
#
# From the environment (ctest sets these): WP_DEB, the package file that the
# fixture e2e.package_build made; WP_APP_ID, the application id; WP_VERSION,
# the version of project().
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

: "${WP_DEB:?WP_DEB must name the package file}"
: "${WP_APP_ID:?WP_APP_ID must name the application id}"
: "${WP_VERSION:?WP_VERSION must name the version}"
MAINICON="$WP_SOURCE_DIR/res/mainicon.xpm"
EXECUTABLE=Wertparameter

for tool in dpkg-deb desktop-file-validate appstreamcli identify lintian man; do
    command -v "$tool" >/dev/null || die "$tool is at hand" "$tool on PATH" "missing; 'make deps' installs it"
done
[[ -s $WP_DEB ]] || die "the package exists" "$WP_DEB" "no such file; 'make package' makes it"

# ---------------------------------------------------------------- the package file

package=$(dpkg-deb -f "$WP_DEB" Package)
check_eq "the package's name" wertparameter "$package"
check_eq "the package's section" education "$(dpkg-deb -f "$WP_DEB" Section)"
version=$(dpkg-deb -f "$WP_DEB" Version)
if [[ $version =~ ^${WP_VERSION//./\\.}-[0-9]+$ ]]; then
    pass "the package's version is the project's, with a Debian revision"
else
    fail "the package's version is the project's, with a Debian revision" "$WP_VERSION-N" "$version"
fi
maintainer=$(dpkg-deb -f "$WP_DEB" Maintainer)
if [[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]]; then
    pass "the package names a maintainer with an address"
else
    fail "the package names a maintainer with an address" "Name <address>" "${maintainer:-none}"
fi
# Names kept for examples and tests (RFC 2606) never reach anyone.
if [[ $maintainer =~ (\.(example|invalid|test|localhost)|@example\.(com|net|org))\>$ ]]; then
    fail "the maintainer's address can receive mail" "a real domain" "$maintainer"
else
    pass "the maintainer's address can receive mail"
fi
description=$(dpkg-deb -f "$WP_DEB" Description)
check_ge "the package's description has a synopsis and a long text" 3 "$(wc -l <<<"$description")"

# Depends: the fonts by hand, the libraries as dpkg-shlibdeps found them.
depends=$(dpkg-deb -f "$WP_DEB" Depends)
note "Depends: $depends"
for dep in fonts-liberation2 libc6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1; do
    if [[ ", $depends," =~ ,\ ${dep}[\ ,] ]]; then
        pass "the package depends on $dep"
    else
        fail "the package depends on $dep" "$dep in Depends" "${depends:-no Depends}"
    fi
done

# What the package holds: the program (one executable, nothing under
# /usr/lib), its manual page, its desktop entry, metainfo and icons, its
# copyright and changelog, the one lintian override.
ICON_SIZES="16 24 32 48 64 128 256"
expected_files=$( (
    printf '%s\n' \
        "./usr/bin/$EXECUTABLE" \
        "./usr/share/applications/$WP_APP_ID.desktop" \
        "./usr/share/doc/$package/changelog.Debian.gz" \
        "./usr/share/doc/$package/copyright" \
        "./usr/share/lintian/overrides/$package" \
        "./usr/share/man/man1/$EXECUTABLE.1.gz" \
        "./usr/share/metainfo/$WP_APP_ID.metainfo.xml"
    for size in $ICON_SIZES; do
        echo "./usr/share/icons/hicolor/${size}x$size/apps/$WP_APP_ID.png"
    done
) | sort)
files=$(dpkg-deb -c "$WP_DEB" | awk '$1 !~ /^d/ {print $NF}' | sort)
check_eq "the package holds exactly the program, its documentation and its desktop files" \
    "$(tr '\n' ' ' <<<"$expected_files")" "$(tr '\n' ' ' <<<"$files")"

# lintian, Debian's package checker: no error and no warning. Its findings of
# every kind are shown; the overrides the package carries are listed too, and
# only the one for the changelog's missing Debian bug may be there.
lintian_out=$(lintian --show-overrides --tag-display-limit 0 "$WP_DEB" 2>&1 | grep -v '^running with root privileges')
[[ -n $lintian_out ]] && note "lintian: $(tr '\n' ' ' <<<"$lintian_out")"
check_eq "lintian finds no error and no warning" "" "$(grep -E '^[EW]: ' <<<"$lintian_out" | tr '\n' ' ')"
check_eq "lintian overrides only the missing Debian bug of the first release" \
    "initial-upload-closes-no-bugs" "$(awk '/^O: / {print $3}' <<<"$lintian_out" | sort -u | tr '\n' ' ' | sed 's/ $//')"

# ---------------------------------------------------------------- installing it

root=
installed_before=
if [[ $(id -u) -eq 0 && -z ${WP_PACKAGE_EXTRACT:-} ]]; then
    # One installed copy per machine: a second build's run of this test (another
    # clone tested at the same time) waits until this one has removed its copy,
    # instead of testing or purging a package that is not its own.
    exec 9>/run/lock/wertparameter-package-test
    flock 9
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == "install ok installed" ]] && installed_before=yes
    # dpkg itself waits for nothing: another install running on this machine
    # (its lock taken) is waited out, for a minute at most.
    for _ in $(seq 1 120); do
        dpkg -i "$WP_DEB" >"$WP_TMP/dpkg-install.log" 2>&1 && break
        grep -q 'lock' "$WP_TMP/dpkg-install.log" || break
        sleep 0.5
    done
    if [[ $(dpkg-query -W -f='${Status} ${Version}' "$package" 2>/dev/null) == "install ok installed $(dpkg-deb -f "$WP_DEB" Version)" ]]; then
        pass "dpkg installs the package with its dependencies met"
    else
        die "dpkg installs the package with its dependencies met" "$package installed" "$(tail -n 5 "$WP_TMP/dpkg-install.log")"
    fi
    remove_package() {
        stop_program
        if [[ -n $installed_before ]]; then
            note "the package was installed before this test: it stays installed, as this build"
            return
        fi
        if dpkg --purge "$package" >"$WP_TMP/dpkg-purge.log" 2>&1 && [[ ! -e /usr/bin/$EXECUTABLE ]]; then
            pass "dpkg removes the package and its program again"
        else
            fail "dpkg removes the package and its program again" "no /usr/bin/$EXECUTABLE" \
                "$(tail -n 3 "$WP_TMP/dpkg-purge.log")"
        fi
    }
else
    root="$WP_TMP/root"
    note "not installing as root: unpacking the package into $root"
    dpkg-deb -x "$WP_DEB" "$root" || die "dpkg-deb unpacks the package" "$root/usr" "dpkg-deb failed"
    remove_package() { :; }
fi
# Removed again however the script ends, before lib.sh's own summary.
_package_on_exit() {
    local status=$?
    remove_package
    (exit "$status")
    _wp_on_exit
}
trap _package_on_exit EXIT
share="$root/usr/share"
bindir="$root/usr/bin"

# ---------------------------------------------------------------- desktop entry and metainfo

desktop="$share/applications/$WP_APP_ID.desktop"
metainfo="$share/metainfo/$WP_APP_ID.metainfo.xml"
[[ -r $desktop ]] || die "the desktop entry is installed" "$desktop" "no such file"
[[ -r $metainfo ]] || die "the metainfo is installed" "$metainfo" "no such file"

# validator WHAT COMMAND...: the validator accepts the file; its words are shown either way.
validator() {
    local what=$1 out
    shift
    if out=$("$@" 2>&1); then
        pass "$what"
    else
        fail "$what" "accepted" "$(tr '\n' ' ' <<<"$out")"
    fi
    [[ -n $out ]] && note "$*: $(tr '\n' ' ' <<<"$out")"
}
validator "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
validator "appstreamcli accepts the metainfo, pedantic hints included" \
    appstreamcli validate --pedantic --no-net "$metainfo"

# The software centre's catalogue, composed from the installed tree as a
# distribution's archive does it: one entry, no hint of any kind, and the
# cached icons in the sizes software centres show.
catalogue="$WP_TMP/catalogue"
if [[ -n $root ]]; then tree=$root; else tree="$WP_TMP/installed" && dpkg-deb -x "$WP_DEB" "$tree"; fi
if out=$(appstreamcli compose --no-net --result-root="$catalogue" --hints-dir="$catalogue/hints" \
    --origin="$package" "$tree" 2>&1); then
    pass "appstreamcli composes a catalogue from the installed tree"
else
    fail "appstreamcli composes a catalogue from the installed tree" "success" "$(tr '\n' ' ' <<<"$out")"
fi
check_eq "the composer has no hint about the package" "Hints: []" \
    "$(awk '/^- Unit: / {unit = 1; next} unit && /Hints:/ {print $1, $2; exit}' "$catalogue/hints/$package.hints.yaml" 2>&1)"
entry=$(zcat "$catalogue/usr/share/swcatalog/xml/$package.xml.gz" 2>/dev/null)
check_eq "the catalogue holds the application by its lower-case id" "<id>$WP_APP_ID</id>" \
    "$(grep -o '<id>[^<]*</id>' <<<"$entry" | tr '\n' ' ' | sed 's/ $//')"
for size in 64 128; do
    cached=no
    if [[ -s $catalogue/usr/share/swcatalog/icons/$package/${size}x$size/$WP_APP_ID.png &&
        $entry == *"<icon type=\"cached\" width=\"$size\" height=\"$size\">"* ]]; then
        cached=yes
    fi
    check_eq "the catalogue caches the ${size}x$size icon" yes "$cached"
done
check_eq "the catalogue's release is the project's version" "<release type=\"stable\" version=\"$WP_VERSION\"" \
    "$(grep -o '<release [^>]*version="[^"]*"' <<<"$entry" | head -n 1)"
check_eq "the catalogue names the licence" "<project_license>GPL-3.0-or-later</project_license>" \
    "$(grep -o '<project_license>[^<]*</project_license>' <<<"$entry")"

# German first, English as the translation: the untranslated name, summary
# and paragraphs are German, and each has an English counterpart.
german_summary=$(sed -n 's:.*<summary>\([^<]*\)</summary>.*:\1:p' "$metainfo")
english_summary=$(sed -n 's:.*<summary xml\:lang="en">\([^<]*\)</summary>.*:\1:p' "$metainfo")
if [[ $german_summary =~ (ä|ö|ü|ß|\ (der|die|das|eines|einer|zur|als)\ ) && -n $english_summary &&
    ! $english_summary =~ (ä|ö|ü|ß) ]]; then
    pass "the metainfo's summary is German, with an English translation"
else
    fail "the metainfo's summary is German, with an English translation" "German, then xml:lang=en" \
        "'$german_summary' / '${english_summary:-none}'"
fi
check_eq "every German paragraph has an English one" \
    "$(grep -c '^ *<p>$' "$metainfo")" "$(grep -c '^ *<p xml:lang="en">$' "$metainfo")"

# desktop_key KEY: the untranslated value of KEY in the [Desktop Entry] group.
desktop_key() {
    awk -v key="$1" '
        /^\[/ {group = $0; next}
        group == "[Desktop Entry]" {
            i = index($0, "=")
            if (i && substr($0, 1, i - 1) == key) {print substr($0, i + 1); exit}
        }' "$desktop"
}

check_eq "the desktop entry's Type" Application "$(desktop_key Type)"
check_eq "the desktop entry's Name" Wertparameter "$(desktop_key Name)"
comment=$(desktop_key Comment)
# Words only German has, or German articles and prepositions, as a sign of the language.
if [[ $comment =~ (ä|ö|ü|Ä|Ö|Ü|ß|\ (der|die|das|des|eines|einer|an|als|mit|und)\ ) ]]; then
    pass "the desktop entry's Comment is German"
else
    fail "the desktop entry's Comment is German" "a German sentence" "${comment:-no Comment}"
fi
categories=$(desktop_key Categories)
if [[ ";$categories" == *";Education;"* ]]; then
    pass "the desktop entry is in the category Education"
else
    fail "the desktop entry is in the category Education" "Education in Categories" "${categories:-no Categories}"
fi

# The program takes no command line: Exec is the program's name alone,
# without arguments, field codes or quotes.
exec_line=$(desktop_key Exec)
read -ra exec_words <<<"$exec_line"
if ((${#exec_words[@]} == 1)) && [[ $exec_line != *[%\"\'\\]* ]]; then
    pass "the desktop entry's Exec has no arguments"
else
    fail "the desktop entry's Exec has no arguments" "the program's name alone" "Exec=$exec_line"
fi
command=${exec_words[0]:-}

# The installed program comes first on PATH, as on a machine that has it in /usr/bin.
export PATH="$bindir:$PATH"
check_eq "Exec names the installed program" "$bindir/$EXECUTABLE" "$(command -v "$command")"
check_eq "TryExec names the installed program" "$bindir/$EXECUTABLE" "$(command -v "$(desktop_key TryExec)")"

icon_name=$(desktop_key Icon)
icon="$share/icons/hicolor/32x32/apps/$icon_name.png"
if [[ -n $icon_name && $icon_name != */* && -r $icon ]]; then
    pass "the desktop entry's Icon is the installed theme icon"
else
    fail "the desktop entry's Icon is the installed theme icon" \
        "a name whose PNG is in ${share#"$root"}/icons/hicolor/32x32/apps" "Icon=$icon_name"
fi
# Each size from MAINICON: 32 its very pixels; the larger ones every pixel
# repeated (ImageMagick's -sample picks the pixel under each centre, as
# nearest neighbour does), so they must match exactly; the smaller ones the
# mean of the pixels each covers (-scale averages), up to rounding.
for size in $ICON_SIZES; do
    png="$share/icons/hicolor/${size}x$size/apps/$icon_name.png"
    check_eq "the ${size}x$size icon is a PNG of that size" "PNG ${size}x$size" \
        "$(identify -format '%m %wx%h' "$png" 2>&1)"
    if ((size >= 32)); then
        expected_pixels() { convert "$MAINICON" -sample "${size}x$size" "$WP_TMP/expected.png" &&
            picture_pixels "$WP_TMP/expected.png"; }
        tolerance=0
    else
        expected_pixels() { convert "$MAINICON" -scale "${size}x$size" "$WP_TMP/expected.png" &&
            picture_pixels "$WP_TMP/expected.png"; }
        tolerance=1
    fi
    differing=$(paste -d ' ' <(picture_pixels "$png") <(expected_pixels) | awk -v t="$tolerance" '
        function channel(v, i) { return int(v / 256 ^ i) % 256 }
        NF != 2 {n++; next}
        {for (i = 0; i < 4; i++) {d = channel($1, i) - channel($2, i); if (d > t || d < -t) {n++; next}}}
        END {print n + 0}')
    how=reduced
    ((size == 32)) && how=itself
    ((size > 32)) && how="enlarged pixel by pixel"
    check_eq "the ${size}x$size icon is MAINICON $how" "0 differing pixels" "$differing differing pixels"
done

# The documentation: the manual page in German names the program and its
# version, says it takes no arguments and lists its exit codes and keys.
manpage="$share/man/man1/$EXECUTABLE.1.gz"
page=$(MANWIDTH=200 man -l "$manpage" 2>"$WP_TMP/man.err" | col -b)
check_eq "man renders the manual page without a warning" "" "$(cat "$WP_TMP/man.err")"
for heading in NAME ÜBERSICHT BESCHREIBUNG OPTIONEN TASTEN EXIT-STATUS; do
    if grep -qx "$heading" <<<"$page"; then
        pass "the manual page has the section $heading"
    else
        fail "the manual page has the section $heading" "$heading" "$(grep -E '^[A-ZÄÖÜ-]+$' <<<"$page" | tr '\n' ' ')"
    fi
done
check_eq "the manual page's footer names the version" 1 \
    "$(tail -n 3 <<<"$page" | grep -c "$EXECUTABLE $WP_VERSION")"
if grep -q "nimmt keine Argumente" <<<"$page" && grep -qE '^ +0( |$)' <<<"$page" && grep -qE '^ +1( |$)' <<<"$page" &&
    grep -q "Alt+C" <<<"$page" && grep -q "Esc" <<<"$page"; then
    pass "the manual page says it takes no arguments and lists exit codes 0 and 1 and the keys"
else
    fail "the manual page says it takes no arguments and lists exit codes 0 and 1 and the keys" \
        "those lines" "$(head -c 300 <<<"$page")"
fi
copyright="$share/doc/$package/copyright"
check_eq "the copyright file is machine-readable and names GPL-3.0+" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/ GPL-3.0+" \
    "$(head -n 1 "$copyright") $(awk '/^License: / {print $2; exit}' "$copyright")"
# The Windows program's version resource carries the same version.
check_eq "the Windows version resource has the project's version" 2 \
    "$(grep -cE "VALUE \"(File|Product)Version\", \"$WP_VERSION\"" "$WP_BUILD_DIR/res/version.rc")"
changelog_head=$(zcat "$share/doc/$package/changelog.Debian.gz" | head -n 1)
check_eq "the changelog begins with this version" "$package ($version) unstable; urgency=medium" "$changelog_head"

# The metainfo names the same application, desktop entry and icon.
xml_text() { sed -n "s:.*<$1[^>]*>\([^<]*\)</$1>.*:\1:p" "$metainfo" | head -n 1; }
check_eq "the metainfo's id" "$WP_APP_ID" "$(xml_text id)"
check_eq "the metainfo launches the desktop entry" "$WP_APP_ID.desktop" "$(xml_text launchable)"
check_eq "the metainfo's icon is the desktop entry's" "$icon_name" "$(xml_text icon)"
check_eq "the metainfo's binary is the desktop entry's" "$command" "$(xml_text binary)"
check_eq "the metainfo's newest release is the project's version" "$WP_VERSION" \
    "$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -n 1)"

# ---------------------------------------------------------------- started from its entry

note "starting Exec=$exec_line"
start_executable "$command"
wait_window "^$WP_TITLE"
main=$WP_WIN
check_eq "the started process is the installed program" "$bindir/$EXECUTABLE" "$(readlink "/proc/$WP_PID/exe")"
check_eq "the main window's _NET_WM_NAME" "$WP_TITLE" "$(window_name "$main")"

owner=$(owner_of "$main")
if [[ -n $owner && $owner != "$main" ]]; then
    pass "the main window's group is led by a separate owner window"
    check_eq "the owner window's _NET_WM_NAME" Wertparameter "$(window_name "$owner")"
    check_icon "the owner window" "$owner" "$MAINICON"
    # Desktops tie the taskbar entry to the desktop entry through WM_CLASS.
    wm_class=$(prop "$owner" WM_CLASS)
    wm_class=${wm_class##*, }
    check_eq "the owner window's WM_CLASS is the entry's StartupWMClass" \
        "\"$(desktop_key StartupWMClass)\"" "$wm_class"
else
    fail "the main window's group is led by a separate owner window" \
        "a group leader in WM_HINTS naming another window" "${owner:-no group leader}"
fi

key c
check_exit "c closes the installed program with exit code 0" 0

# ---------------------------------------------------------------- the same checks as the built one

# The installed program passes the end-to-end rows the built one passes,
# each row on an X server of its own: the rows take the program from
# WP_BUILD_DIR and WP_PROGRAM, here the folder it is installed in.
for rows in typical_use close_routes placement titles_icons no_command_line; do
    if WP_SYSTEM=x11 WP_BUILD_DIR="$bindir" WP_PROGRAM="$bindir/$EXECUTABLE" \
        WP_E2E_BIN_DIR="$WP_BUILD_DIR/tests/e2e" /usr/bin/python3 -m pytest -p no:cacheprovider -q -rsx \
        --basetemp="$WP_TMP/installed-$rows" "$WP_SOURCE_DIR/tests/e2e/test_$rows.py" \
        >"$WP_TMP/installed-$rows.log" 2>&1; then
        pass "the installed program passes $rows"
    else
        fail "the installed program passes $rows" "every row passes" \
            "$(grep -E '^(FAILED|ERROR)|^_+ (test|ERROR)' "$WP_TMP/installed-$rows.log" | head -n 3 | tr '\n' ' ')"
    fi
done
