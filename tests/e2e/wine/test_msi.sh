# SPDX-License-Identifier: GPL-3.0-or-later
# The installer as a school's administrator uses it, silently (msiexec /qn):
# what the MSI says of itself (msiinfo), installing it for the machine, the
# files, the Start-menu shortcut and the entry under installed programs as
# Windows has them, the installed program started through its shortcut for
# the typical use, an upgrade from an installer of a lower version, and the
# uninstall, after which nothing of it is left in the Windows: files,
# shortcut and registry, compared with what was there before.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

: "${WP_MSI:?WP_MSI must name the installer}" "${WP_MSI_OLDER:?WP_MSI_OLDER must name the older installer}"
# The shell's link handler would write menu entries into the Linux user's
# home, outside this Windows.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Wertparameter"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Wertparameter.lnk"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
publisher=$(sed -n 's/^set(WP_PUBLISHER "\(.*\)")$/\1/p' "$WP_SOURCE_DIR/CMakeLists.txt")

# property MSI NAME: a value of the installer's Property table.
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v n="$2" '$1 == n {print $2}'; }
# windows_path PATH: the path as the programs under wine see it.
windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# msiexec ARGS...: the installer service, its exit code as its own; its log in the test's folder.
msiexec() { wine msiexec "$@" /l*v "$(windows_path "$WP_TMP")\\msiexec.$((++msi_runs)).log" </dev/null >/dev/null 2>&1; }
msi_runs=0
# reg_value KEY NAME: a value as reg query prints it, or nothing.
reg_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v n="$2" '$1 == n {sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print; exit}'
}
# entries_of CODE: the uninstall entries of the program (by its display name).
our_entries() {
    wine reg query "$uninstall" /s 2>/dev/null | tr -d '\r' |
        awk '/^HKEY_/ {key = $0} $1 == "DisplayName" && $NF == "Wertparameter" {print key}'
}
# listing NAME: what this Windows holds, in NAME.files and NAME.keys: every
# file and folder of drive C:, and every registry key and value name of the
# machine and the user (as reg export writes them).
listing() {
    (cd "$drive" && find . -mindepth 1 | LC_ALL=C sort) >"$WP_TMP/$1.files"
    : >"$WP_TMP/$1.keys"
    local root
    for root in HKLM HKCU; do
        wine reg export "$root" "$(windows_path "$WP_TMP")\\$1.$root.reg" /y >/dev/null 2>&1
        iconv -f UTF-16LE -t UTF-8 "$WP_TMP/$1.$root.reg" 2>/dev/null | tr -d '\r' |
            awk '/^\[/ {key = $0; print key; next} /^"/ {split($0, p, "\"="); print key p[1] "\""}' \
                >>"$WP_TMP/$1.keys"
    done
    LC_ALL=C sort -u -o "$WP_TMP/$1.keys" "$WP_TMP/$1.keys"
}
# packed GUID: the form the installer service files a GUID under in the registry.
packed() {
    local g=${1//[\{\}-]/}
    local a=${g:0:8} b=${g:8:4} c=${g:12:4} d=${g:16:16} out
    out="$(rev <<<"$a")$(rev <<<"$b")$(rev <<<"$c")"
    local i
    for ((i = 0; i < 16; i += 2)); do out+="${d:i+1:1}${d:i:1}"; done
    echo "$out"
}

note "what the installer says of itself (msiinfo)"
check_eq "the installer's product is Wertparameter" Wertparameter "$(property "$WP_MSI" ProductName)"
check_eq "its version is the project's" "$WP_VERSION" "$(property "$WP_MSI" ProductVersion)"
check_eq "its publisher is the project's" "$publisher" "$(property "$WP_MSI" Manufacturer)"
check_eq "it installs for the whole machine (ALLUSERS=1)" 1 "$(property "$WP_MSI" ALLUSERS)"
check_eq "it is a 64-bit installer" x64 "$(msiinfo suminfo "$WP_MSI" | sed -n 's/^Template: \([^;]*\);.*/\1/p')"
upgrade=$(property "$WP_MSI" UpgradeCode)
check_eq "the older installer has the same upgrade code" "$upgrade" "$(property "$WP_MSI_OLDER" UpgradeCode)"
check_eq "and a lower version" 0.0.1 "$(property "$WP_MSI_OLDER" ProductVersion)"
product=$(property "$WP_MSI" ProductCode)
older=$(property "$WP_MSI_OLDER" ProductCode)
[[ -n $product && $product != "$older" ]] && pass "the two are different products" ||
    fail "the two are different products" "two product codes" "$product and $older"
# (the upgrade code's rows: an older version is found and replaced, its
# features carried over; a newer one is only detected, and refuses the install)
check_eq "it replaces an older version and does not install over a newer one" \
    "min= max=$WP_VERSION attributes=1 property=WIX_UPGRADE_DETECTED;min=$WP_VERSION max= attributes=2 property=WIX_DOWNGRADE_DETECTED;" \
    "$(msiinfo export "$WP_MSI" Upgrade | tr -d '\r' | awk -F'\t' -v u="$upgrade" \
        'NR > 3 && $1 == u {print "min=" $2 " max=" $3 " attributes=" $5 " property=" $7}' |
        LC_ALL=C sort | tr '\n' ';')"
check_eq "it puts the shortcut Wertparameter straight into the Start menu's programs" \
    "ProgramMenuFolder Wertparameter [INSTALLDIR]Wertparameter.exe" \
    "$(msiinfo export "$WP_MSI" Shortcut | tr -d '\r' | awk -F'\t' 'NR > 3 {print $2, $3, $5}')"

note "the Windows before"
listing before
check_eq "before: no program folder" no "$([[ -e $folder ]] && echo yes || echo no)"

note "installing the older version, then the current one over it"
msiexec /i "$(windows_path "$WP_MSI_OLDER")" /qn
check_eq "msiexec /i (the older version) /qn succeeds" 0 "$?"
check_eq "the older version is listed under installed programs" 0.0.1 \
    "$(reg_value "$uninstall\\$older" DisplayVersion)"
msiexec /i "$(windows_path "$WP_MSI")" /qn
check_eq "msiexec /i $(basename "$WP_MSI") /qn succeeds over it" 0 "$?"
check_eq "the upgrade leaves one entry under installed programs, the current version's" \
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product" "$(our_entries)"

note "what is installed"
files=$(cd "$folder" 2>/dev/null && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
check_eq "Program Files\\Wertparameter holds the program, its read-me and its licence" \
    "LIESMICH.txt LIZENZ.txt Wertparameter.exe " "$files"
check_eq "the installed program is the built one, under its own name" "" \
    "$(cmp "$folder/Wertparameter.exe" "$WP_BUILD_DIR/Wertparameter.exe" 2>&1)"
check_eq "the Start menu of all users has the shortcut Wertparameter" yes \
    "$([[ -f $shortcut ]] && echo yes || echo no)"
# Wine's installer service takes the user's Start menu for ProgramMenuFolder
# even for a per-machine install (tests/e2e/known-failures); the rest is
# checked on the shortcut wherever it put it.
[[ -f $shortcut ]] || shortcut="$drive/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Wertparameter.lnk"
link=$(probe shortcut "$(windows_path "$shortcut")")
check_eq "the shortcut starts the installed program" \
    'target=C:\Program Files\Wertparameter\Wertparameter.exe' "$(grep '^target=' <<<"$link")"
check_eq "the shortcut starts it without arguments" "arguments=" "$(grep '^arguments=' <<<"$link")"
check_eq "the shortcut starts it in its folder" 'workdir=C:\Program Files\Wertparameter\' \
    "$(grep '^workdir=' <<<"$link")"
# With no icon of its own, the shell shows the one of the program it starts.
check_eq "the shortcut shows the program's icon" "icon=,0" "$(grep '^icon=' <<<"$link")"
entry="$uninstall\\$product"
check_eq "installed programs: the name" Wertparameter "$(reg_value "$entry" DisplayName)"
check_eq "installed programs: the version" "$WP_VERSION" "$(reg_value "$entry" DisplayVersion)"
check_eq "installed programs: the publisher" "$publisher" "$(reg_value "$entry" Publisher)"
# Installed programs shows an installer's product with its product icon,
# which the installer service keeps in a folder of its own.
icon=$(reg_value "HKLM\\Software\\Classes\\Installer\\Products\\$(packed "$product")" ProductIcon)
icon_file=$(winepath -u "$icon" 2>/dev/null | tr -d '\r')
wrestool -x --type=14 --name=MAINICON "$folder/Wertparameter.exe" >"$WP_TMP/mainicon.ico" 2>/dev/null
check_eq "installed programs: the icon is the installed program's MAINICON, picture for picture" \
    "$(ico_pictures "$WP_TMP/mainicon.ico" | tr '\n' ' ')" \
    "$([[ -n $icon_file && -f $icon_file ]] && ico_pictures "$icon_file" | tr '\n' ' ' || echo "no file ($icon)")"
check_eq "installed programs: no Modify (there is nothing to choose)" 0x1 "$(reg_value "$entry" NoModify)"

note "the installed program, started through its shortcut as from the Start menu"
# The typical use, as its own script runs it, with the shortcut as the program.
if WP_PROGRAM=$shortcut bash "$WP_SOURCE_DIR/tests/e2e/test_typical_use.sh" >"$WP_TMP/typical.log" 2>&1; then
    pass "the typical use, started through the shortcut ($(tail -n 1 "$WP_TMP/typical.log"))"
else
    fail "the typical use, started through the shortcut" "every check passes" \
        "$(grep -v '^ok' "$WP_TMP/typical.log" | tr '\n' ' ')"
fi
WP_PROGRAM=$shortcut
WP_LAUNCHER=(wine start /wait /unix)
start_program
wait_window "^$WP_TITLE"
check_eq "started through the shortcut, its taskbar entry is titled Wertparameter" 1 \
    "$(windows_window Wertparameter | field_of taskbar)"
key c
check_exit "c closes the installed program with exit code 0" 0

note "uninstalling"
msiexec /x "$(windows_path "$WP_MSI")" /qn
check_eq "msiexec /x $(basename "$WP_MSI") /qn succeeds" 0 "$?"
listing after
check_eq "no file or folder is left that was not there before" "" \
    "$(LC_ALL=C comm -13 "$WP_TMP/before.files" "$WP_TMP/after.files" |
        grep -i -e wertparameter -e "${product//[\{\}]/}" -e "${older//[\{\}]/}" | tr '\n' ' ')"
# Every GUID of the two installers, as they are and packed: the installer
# service's own records of a product are filed under them.
guids=("$product" "$older" "$upgrade")
while read -r guid; do guids+=("$guid"); done < <(msiinfo export "$WP_MSI" Component | tr -d '\r' |
    awk -F'\t' 'NR > 3 {print $2}')
patterns=(-e wertparameter)
for guid in "${guids[@]}"; do
    patterns+=(-e "${guid//[\{\}]/}" -e "$(packed "$guid")")
done
check_eq "no registry key or value is left that names the program or its installer" "" \
    "$(LC_ALL=C comm -13 "$WP_TMP/before.keys" "$WP_TMP/after.keys" | grep -i "${patterns[@]}" | tr '\n' ' ')"
check_eq "no registry key or value of it is left that was there before either" "" \
    "$(grep -i "${patterns[@]}" "$WP_TMP/after.keys" | tr '\n' ' ')"
new_files=$(LC_ALL=C comm -13 "$WP_TMP/before.files" "$WP_TMP/after.files" | wc -l)
new_keys=$(LC_ALL=C comm -13 "$WP_TMP/before.keys" "$WP_TMP/after.keys" | wc -l)
note "new in this Windows since before (the installer service's own, kept as on Windows): $new_files files and folders, $new_keys keys and values"
LC_ALL=C comm -13 "$WP_TMP/before.files" "$WP_TMP/after.files" | sed 's/^/#   file: /'
LC_ALL=C comm -13 "$WP_TMP/before.keys" "$WP_TMP/after.keys" | sed 's/^/#   key:  /' | head -n 60
