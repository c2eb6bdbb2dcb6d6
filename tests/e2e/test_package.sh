# The Debian package as a classroom machine gets it: what it holds and what
# it asks for, its desktop entry and AppStream metainfo as the validators see
# them, its icon, and the program started from the installed desktop entry,
# with the window, the taskbar entry and the close of the built program.
#
# As root the package is installed with dpkg (and removed again afterwards
# when it was not installed before); otherwise, or with WP_PACKAGE_EXTRACT=1,
# it is unpacked into a folder of the test's own with dpkg-deb.
#
# From the environment (ctest sets these): WP_DEB, the package file that the
# fixture e2e.package_build made; WP_APP_ID, the application id.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

: "${WP_DEB:?WP_DEB must name the package file}"
: "${WP_APP_ID:?WP_APP_ID must name the application id}"
MAINICON="$WP_SOURCE_DIR/res/mainicon.xpm"
EXECUTABLE=Wertparameter

for tool in dpkg-deb desktop-file-validate appstreamcli identify; do
    command -v "$tool" >/dev/null || die "$tool is at hand" "$tool on PATH" "missing; 'make deps' installs it"
done
[[ -s $WP_DEB ]] || die "the package exists" "$WP_DEB" "no such file; 'make package' makes it"

# ---------------------------------------------------------------- the package file

package=$(dpkg-deb -f "$WP_DEB" Package)
check_eq "the package's name" wertparameter "$package"
check_eq "the package's section" education "$(dpkg-deb -f "$WP_DEB" Section)"
maintainer=$(dpkg-deb -f "$WP_DEB" Maintainer)
if [[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]]; then
    pass "the package names a maintainer with an address"
else
    fail "the package names a maintainer with an address" "Name <address>" "${maintainer:-none}"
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

# What the package holds: the program, its desktop entry, metainfo and icon, nothing else.
expected_files=$(printf '%s\n' \
    "./usr/bin/$EXECUTABLE" \
    "./usr/share/applications/$WP_APP_ID.desktop" \
    "./usr/share/icons/hicolor/32x32/apps/$WP_APP_ID.png" \
    "./usr/share/metainfo/$WP_APP_ID.metainfo.xml" | sort)
files=$(dpkg-deb -c "$WP_DEB" | awk '$1 !~ /^d/ {print $NF}' | sort)
check_eq "the package holds exactly the program and its desktop files" \
    "$(tr '\n' ' ' <<<"$expected_files")" "$(tr '\n' ' ' <<<"$files")"

# ---------------------------------------------------------------- installing it

root=
installed_before=
if [[ $(id -u) -eq 0 && -z ${WP_PACKAGE_EXTRACT:-} ]]; then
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
validator "appstreamcli accepts the metainfo" appstreamcli validate --no-net "$metainfo"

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
check_eq "the icon is a 32x32 PNG" "PNG 32x32" "$(identify -format '%m %wx%h' "$icon" 2>&1)"
differing=$(paste -d ' ' <(picture_pixels "$icon") <(picture_pixels "$MAINICON") |
    awk 'NF != 2 || $1 != $2 {n++} END {print n + 0}')
check_eq "the icon has the pixels of mainicon.xpm" "0 differing pixels" "$differing differing pixels"

# The metainfo names the same application, desktop entry and icon.
xml_text() { sed -n "s:.*<$1[^>]*>\([^<]*\)</$1>.*:\1:p" "$metainfo" | head -n 1; }
check_eq "the metainfo's id" "$WP_APP_ID" "$(xml_text id)"
check_eq "the metainfo launches the desktop entry" "$WP_APP_ID.desktop" "$(xml_text launchable)"
check_eq "the metainfo's icon is the desktop entry's" "$icon_name" "$(xml_text icon)"
check_eq "the metainfo's binary is the desktop entry's" "$command" "$(xml_text binary)"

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

# The installed program passes the end-to-end checks the built one passes,
# each script on an X server of its own.
for script in typical_use close_routes placement titles_icons no_command_line; do
    if WP_PROGRAM="$bindir/$EXECUTABLE" WP_SCRIPT_TIMEOUT=100 \
        bash "$WP_SOURCE_DIR/tests/e2e/harness.sh" "$WP_SOURCE_DIR/tests/e2e/test_$script.sh" \
        >"$WP_TMP/installed-$script.log" 2>&1; then
        pass "the installed program passes $script"
    else
        fail "the installed program passes $script" "every check passes" \
            "$(grep -E '^FAIL' "$WP_TMP/installed-$script.log" | head -n 3 | tr '\n' ' ')"
    fi
done
