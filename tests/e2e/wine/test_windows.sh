# SPDX-License-Identifier: GPL-3.0-or-later
# What only Windows knows of the program, read from inside Windows by the
# probe: which window owns which, which has a taskbar button, where they are;
# minimizing and restoring the whole application; the executable's resources,
# its subsystem and the DLLs it imports; the system's colours on the window.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

OBJDUMP=${OBJDUMP:-x86_64-w64-mingw32-objdump}

# window_field TITLE NAME: one value of the probe's line for a window.
window_field() { windows_window "$1" | field_of "$2"; }

# state_is TITLE NAME VALUE: the window's value is VALUE now.
state_is() { [[ $(window_field "$1" "$2") == "$3" ]]; }

# check_state WHAT TITLE NAME VALUE: waits for the window's value to become VALUE.
check_state() {
    if wait_until "$WP_WAIT" state_is "$2" "$3" "$4"; then
        pass "$1"
    else
        fail "$1" "$3=$4" "$(windows_window "$2")"
    fi
}

# executable name | application title
cases=(
    "Wertparameter.exe|Wertparameter"
    "DEMO.EXE|Demo"
    "Prozedur.Demo.exe|Prozedur"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name title <<<"$row"
    note "started as $name"
    start_program "$name" plain
    wait_window "^$WP_TITLE"
    main=$(windows_window "$WP_TITLE")
    owner=$(windows_window "$title")
    if [[ -z $owner ]]; then
        fail "$name: a top-level window titled \"$title\"" "the owner window" \
            "$(probe windows "$name" | sed 's/.*title=/title=/' | tr '\n' ' ')"
        stop_program
        continue
    fi
    pass "$name: a top-level window titled \"$title\""
    owner_handle=$(field_of window <<<"$owner")
    check_eq "$name: the main window is owned by \"$title\"" "$owner_handle" "$(field_of owner <<<"$main")"
    check_eq "$name: the owner window has no owner" 0000000000000000 "$(field_of owner <<<"$owner")"
    check_eq "$name: the main window has no taskbar button" 0 "$(field_of taskbar <<<"$main")"
    check_eq "$name: the owner window has the taskbar button" 1 "$(field_of taskbar <<<"$owner")"
    check_eq "$name: the program has one taskbar button" 1 \
        "$(probe windows "$name" | awk '/ taskbar=1 / {n++} END {print n + 0}')"
    if [[ $name == Wertparameter.exe ]]; then
        read -r sw sh < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
        check_eq "the owner window has no size and stands at the screen's centre" \
            "$((sw / 2)),$((sh / 2)),0,0" "$(field_of rect <<<"$owner")"
        check_eq "the main window's outer rectangle" "313,144,614,440" "$(field_of rect <<<"$main")"
    fi
    stop_program
done

note "minimizing and restoring the whole application"
start_program
wait_window "^$WP_TITLE"
exe=$(basename "$WP_PROGRAM")
probe syscommand "$exe" "$WP_TITLE" minimize
check_state "minimizing the main window minimizes the owner window" Wertparameter iconic 1
# Out of sight: hidden with its owner, or minimized itself, which parks it
# off the screen.
out_of_sight() {
    local line
    line=$(windows_window "$WP_TITLE")
    [[ $(field_of visible <<<"$line") == 0 || $(field_of iconic <<<"$line") == 1 ]]
}
if wait_until "$WP_WAIT" out_of_sight; then
    pass "the main window is then out of sight"
else
    fail "the main window is then out of sight" "visible=0 or iconic=1" "$(windows_window "$WP_TITLE")"
fi
check_state "the taskbar button stays" Wertparameter taskbar 1
probe syscommand "$exe" Wertparameter restore
check_state "restoring from the taskbar brings the main window back" "$WP_TITLE" visible 1
check_state "the main window is no longer minimized" "$WP_TITLE" iconic 0
check_state "the main window is back where it was" "$WP_TITLE" rect 313,144,614,440
check_state "the owner window is no longer minimized" Wertparameter iconic 0
probe syscommand "$exe" Wertparameter minimize
check_state "minimizing from the taskbar hides the main window" "$WP_TITLE" visible 0
probe syscommand "$exe" Wertparameter restore
check_state "and restoring from the taskbar shows it again" "$WP_TITLE" visible 1

note "the system menus, as the program opens them (Alt+Space)"
# menu_entries TITLE: how many entries the window's system menu shows: the
# bands of rows inside the menu that hold anything but its background, one
# per entry (the highlighted one included); separators are thinner.
menu_entries() {
    local rect x y w h
    rect=$(probe sysmenu "$exe" "$1" | field_of menu)
    [[ -n $rect ]] || return 0
    IFS=, read -r x y w h <<<"$rect"
    convert "$(screenshot "menu-$1")" -crop "$(geometry $((x + 3)) $((y + 3)) $((w - 6)) $((h - 6)))" \
        +repage -depth 8 txt:- | awk -F'[,: ]+' '
        NR == 1 {next}
        {colour = $0; sub(/^[^#]*#/, "", colour); colour = substr(colour, 1, 6); n[colour]++; row[$2, colour]++
         if ($2 > last) last = $2}
        END {
            for (c in n) if (n[c] > best) {best = n[c]; bg = c}
            for (r = 0; r <= last + 1; r++) {
                ink = 0
                for (k in row) {split(k, part, SUBSEP); if (part[1] == r && part[2] != bg) ink = 1}
                if (ink) run++; else {if (run >= 4) bands++; run = 0}
            }
            print bands + 0
        }'
    key Escape
}
# Wine adds an entry of its own, "About Wine", to every system menu: the main
# window's menu shows Restore, Move, Size, Minimize, Maximize, Close and it;
# the owner's (the taskbar entry's) must lack Move, Size and Maximize.
main_entries=$(menu_entries "$WP_TITLE")
owner_entries=$(menu_entries Wertparameter)
check_eq "the main window's system menu shows its seven entries" 7 "$main_entries"
check_eq "the owner window's system menu shows Restore, Minimize and Close only" \
    $((main_entries - 3)) "$owner_entries"

note "the system menus' items, read inside the program"
# menu_items TITLE: the commands of the window's system menu as the program
# holds them, each with its state ("restore:grayed minimize:enabled ...");
# the separators and wine's own entry (About Wine) left out.
menu_items() {
    probe menuitems "$exe" "$1" | awk '
        /text=&About Wine$/ || /^command=separator / {next}
        {sub(/^command=/, "", $1); sub(/^state=/, "", $2); items = items (items == "" ? "" : " ") $1 ":" $2}
        END {print items}'
}
# commands TITLE: only the commands.
commands() { menu_items "$1" | sed 's/:[a-z]*//g'; }
# items_are TITLE ITEMS: the open menu's items and states are ITEMS (Windows
# sets the states when the menu opens).
items_are() { [[ $(menu_items "$1") == "$2" ]]; }
# check_open_menu WHAT TITLE ITEMS: opens the window's system menu, waits for
# its items to read ITEMS, closes it again.
check_open_menu() {
    probe sysmenu "$exe" "$2" >/dev/null
    if wait_until "$WP_WAIT" items_are "$2" "$3"; then
        pass "$1"
    else
        fail "$1" "$3" "$(menu_items "$2")"
    fi
    key Escape
}
check_eq "the main window's system menu offers all six commands" \
    "restore move size minimize maximize close" "$(commands "$WP_TITLE")"
check_eq "the owner window's (the taskbar entry's) system menu offers Restore, Minimize and Close only" \
    "restore minimize close" "$(commands Wertparameter)"
check_open_menu "opened while the application shows, Restore is grayed, Minimize and Close are not" \
    Wertparameter "restore:grayed minimize:enabled close:enabled"
probe syscommand "$exe" Wertparameter minimize
check_state "the application is minimized" Wertparameter iconic 1
check_open_menu "opened while the application is minimized, Minimize is grayed, Restore and Close are not" \
    Wertparameter "restore:enabled minimize:grayed close:enabled"
probe syscommand "$exe" Wertparameter restore
check_state "and restored" "$WP_TITLE" visible 1
stop_program

note "the start requests of a shortcut (start /max, start /min)"
WP_LAUNCHER=(wine start /wait /max /unix)
start_program
check_state "started maximized, the window opens maximized" "$WP_TITLE" zoomed 1
probe syscommand "$exe" Wertparameter close
check_exit "started maximized, the taskbar entry's Close ends it with exit code 0" 0
WP_LAUNCHER=(wine start /wait /min /unix)
start_program
check_state "started minimized, the application is minimized" Wertparameter iconic 1
check_state "started minimized, the taskbar button is there" Wertparameter taskbar 1
if wait_until "$WP_WAIT" out_of_sight; then
    pass "started minimized, the main window is out of sight"
else
    fail "started minimized, the main window is out of sight" "visible=0 or iconic=1" \
        "$(windows_window "$WP_TITLE")"
fi
probe syscommand "$exe" Wertparameter restore
check_state "restored, the window shows in its normal state where it was designed" "$WP_TITLE" \
    rect 313,144,614,440
check_state "restored, the window is not maximized" "$WP_TITLE" zoomed 0
probe syscommand "$exe" Wertparameter close
check_exit "started minimized, the taskbar entry's Close ends it with exit code 0" 0
WP_LAUNCHER=(wine)

start_program
note "the system's colours"
wait_window "^$WP_TITLE"
read -r x y w h < <(client_geometry "$WP_WIN")
check_eq "the window's face is the system's button face" "$WP_BUTTON_FACE" \
    "$(main_colour "$(screenshot colours)" "$x" "$y" "$w" "$h" | cut -d' ' -f1)"
stop_program

note "the fonts: the system's own where it has them in a form that draws at the described size"
# ink_rows FILE X Y W H LIMIT: the rectangle's pixels as rows of '#' (darker
# than LIMIT, as the mean of red, green and blue) and '.', cut to the ink's
# bounding box: the form the probe's textink prints.
ink_rows() {
    convert "$1" -crop "$(geometry "$2" "$3" "$4" "$5")" +repage -depth 8 txt:- | awk -F'[(),: ]+' -v m="$6" '
        NR == 1 {next}
        {x = $1; y = $2; if (x > w) w = x; if (y > h) h = y
         if (($3 + $4 + $5) / 3 < m) {ink[x, y] = 1; if (!n++ || x < l) l = x; if (x > r) r = x
                                      if (n == 1 || y < t) t = y; if (y > b) b = y}}
        END {for (y = t; y <= b && n; y++) {row = ""; for (x = l; x <= r; x++) row = row (ink[x, y] ? "#" : "."); print row}}'
}
# ink_difference A B: the share, in percent, of the ink of two such pictures
# (laid on each other at their top left corners) that only one of them has.
# The same text in the same font differs by the smoothing of its edges
# (under a fifth for a large bold italic one), in another font by most of it.
ink_difference() {
    awk 'FNR == 1 {f++}
        {for (i = 1; i <= length($0); i++) if (substr($0, i, 1) == "#") ink[f, FNR, i] = 1
         if (FNR > rows) rows = FNR; if (length($0) > cols) cols = length($0)}
        END {for (y = 1; y <= rows; y++) for (x = 1; x <= cols; x++) {
                 a = ((1, y, x) in ink); b = ((2, y, x) in ink); if (a || b) u++; if (a != b) d++}
             print u ? int(100 * d / u + 0.5) : 100}' "$1" "$2"
}
# first_font NAME...: the first of the families that this Windows has.
first_font() {
    local name
    for name in "$@"; do
        [[ $(probe hasfont "$name") == yes ]] && { echo "$name"; return; }
    done
}
brightness() { IFS=, read -r r g b <<<"$1"; echo $(((r + g + b) / 3)); }
face=$(brightness "$WP_BUTTON_FACE")
# Wine has MS Sans Serif as Windows has it, in bitmaps of a few sizes, and no
# Times New Roman.
check_eq "this Windows has MS Sans Serif" yes "$(probe hasfont "MS Sans Serif")"
check_eq "this Windows has no Times New Roman" no "$(probe hasfont "Times New Roman")"
start_program
wait_window "^$WP_TITLE"
settle "$WP_WIN"
shot=$(screenshot fonts)
# control | its caption | region width | font of the description | height | style |
# text colour | the font it is drawn in
fonts=(
    "StaticText3|Zeichen eintragen|124|MS Sans Serif|-11|regular|0,0,0|$(first_font "Microsoft Sans Serif" "Liberation Sans")"
    "StaticText2|Prozeduranwendungen|370|Times New Roman|-27|bolditalic|0,128,0|Liberation Serif"
)
for row in "${fonts[@]}"; do
    IFS='|' read -r control caption width font height style colour drawn <<<"$row"
    read -r x y _ h < <(control_rect "$WP_WIN" "$control")
    limit=$((($(brightness "$colour") + face) / 2))
    ink_rows "$shot" "$x" "$y" "$width" "$h" "$limit" >"$WP_TMP/$control.shown"
    probe textink "$drawn" "$height" "$style" "$caption" >"$WP_TMP/$control.drawn"
    probe textink "$font" "$height" "$style" "$caption" >"$WP_TMP/$control.own"
    check_ge "$control's \"$caption\" (in $font) is drawn as Windows draws it in $drawn (% of ink alike)" \
        70 $((100 - $(ink_difference "$WP_TMP/$control.drawn" "$WP_TMP/$control.shown")))
done
check_ge "MS Sans Serif's own bitmaps look otherwise (% of ink that differs)" 30 \
    "$(ink_difference "$WP_TMP/StaticText3.own" "$WP_TMP/StaticText3.shown")"
stop_program

note "the executable"
resources=$(probe resources "$WP_PROGRAM")
check_eq "MAINICON is an icon resource" icon-group=MAINICON "$(grep '^icon-group=' <<<"$resources")"
check_eq "MAINICON: first its 32x32 picture, then 16, 48 and 256, all in 16 colours" \
    "mainicon=32x32 colours=16 bits=4 mainicon=16x16 colours=16 bits=4 mainicon=48x48 colours=16 bits=4 mainicon=256x256 colours=16 bits=4" \
    "$(grep '^mainicon=' <<<"$resources" | tr '\n' ' ' | sed 's/ $//')"
check_eq "MAINICON loaded at 32x32 has the pixels of res/mainicon.xpm" "0 differing pixels" \
    "$(paste -d ' ' <(probe iconpixels "$WP_PROGRAM") <(picture_pixels "$WP_SOURCE_DIR/res/mainicon.xpm") |
        awk 'NF != 2 || $1 != $2 {n++} END {print n + 0}') differing pixels"
check_eq "the version information names the product" ProductName=Wertparameter \
    "$(grep '^ProductName=' <<<"$resources")"
check_eq "the version information names the file" OriginalFilename=Wertparameter.exe \
    "$(grep '^OriginalFilename=' <<<"$resources")"
# The version of project(), with the numbers it leaves out as 0.
IFS=. read -r major minor patch _ <<<"$WP_VERSION"
check_eq "the file's version numbers are the project's" "file-version=$major.${minor:-0}.${patch:-0}.0" \
    "$(grep '^file-version=' <<<"$resources")"
for name in FileVersion ProductVersion; do
    check_eq "the version information's $name is the project's version" "$name=$WP_VERSION" \
        "$(grep "^$name=" <<<"$resources")"
done
note "the executable's resources, read from the file (wrestool, icotool)"
listing=$(wrestool -l "$WP_PROGRAM")
check_eq "its resources: four icon pictures, the group MAINICON, the version and the manifest" \
    "3 3 3 3 14=MAINICON 16 24=1 " \
    "$(sed -n "s/^--type=\([0-9]*\) --name=\([^ ]*\) .*/\1 \2/p" <<<"$listing" |
        awk '{printf "%s%s ", $1, ($1 == 3 ? "" : "=" $2)}' | sed "s/'//g; s/16=1 /16 /")"
check_eq "every resource is filed under German (0407)" "" "$(grep -v -- '--language=1031 ' <<<"$listing")"
check_eq "the version's strings are German in code page 1252 (block 040704E4)" 040704E4 \
    "$(wrestool -x --raw --type=16 "$WP_PROGRAM" | strings -el | grep -x -i 040704e4)"
wrestool -x --type=14 --name=MAINICON "$WP_PROGRAM" >"$WP_TMP/mainicon.ico"
check_eq "MAINICON in the file: 32x32 first, then 16, 48, 256, each of 4 bits in the 16 colours" \
    "32x32x4/16 16x16x4/16 48x48x4/16 256x256x4/16 " \
    "$(icotool -l "$WP_TMP/mainicon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\) --palette-size=\([0-9]*\).*/\1x\2x\3\/\4/p' | tr '\n' ' ')"
mkdir -p "$WP_TMP/icon"
cp "$WP_TMP/mainicon.ico" "$WP_TMP/icon/icon.ico"
icotool -x -o "$WP_TMP/icon" "$WP_TMP/icon/icon.ico"
picture_pixels "$WP_SOURCE_DIR/res/mainicon.xpm" >"$WP_TMP/icon/xpm.pixels"
# nearest EDGE: the XPM's pixels made EDGE square by nearest neighbour, the
# source pixel under each new pixel's centre (one on a line: the first).
nearest() {
    awk -v e="$1" '{p[NR - 1] = $1}
        function under(i) {return int(((2 * i + 1) * 32 + 2 * e - 1) / (2 * e)) - 1}
        END {for (y = 0; y < e; y++) for (x = 0; x < e; x++) print p[under(y) * 32 + under(x)]}' \
        "$WP_TMP/icon/xpm.pixels"
}
for row in "1|32|its very pixels" "2|16|drawn from them by nearest neighbour" \
    "3|48|drawn from them by nearest neighbour" "4|256|drawn from them by nearest neighbour"; do
    IFS='|' read -r index edge how <<<"$row"
    png=$(ls "$WP_TMP/icon/icon_${index}_${edge}x${edge}x4.png" 2>/dev/null)
    check_eq "MAINICON's ${edge}x$edge picture in the file: $how" "0 of $((edge * edge)) pixels differ" \
        "$(paste -d ' ' <([[ -n $png ]] && picture_pixels "$png") <(nearest "$edge") |
            awk 'NF != 2 || $1 != $2 {n++} END {print n + 0}') of $((edge * edge)) pixels differ"
done
wrestool -x --raw --type=24 --name=1 "$WP_PROGRAM" >"$WP_TMP/manifest.xml"
# The manifest's statements, one "name=value" a line, read by an XML parser.
manifest=$(python3 - "$WP_TMP/manifest.xml" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
local = lambda e: e.tag.rsplit('}', 1)[-1]
for e in root.iter():
    name = local(e)
    if name == 'requestedExecutionLevel':
        print('level=%s uiAccess=%s' % (e.get('level'), e.get('uiAccess')))
    elif name == 'supportedOS':
        print('supportedOS=%s' % e.get('Id'))
    elif name in ('dpiAware', 'dpiAwareness', 'longPathAware'):
        print('%s=%s' % (name, (e.text or '').strip()))
PY
)
check_eq "the manifest: the program runs with the user's own rights" "level=asInvoker uiAccess=false" \
    "$(grep '^level=' <<<"$manifest")"
# Windows 10 and 11 share the one identifier.
check_eq "the manifest: written for Windows 10 and 11" "supportedOS={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" \
    "$(grep '^supportedOS=' <<<"$manifest" | tr '\n' ' ' | sed 's/ $//')"
# What Qt 6.4 asks for at start-up (SetProcessDpiAwarenessContext per
# monitor v2, else SetProcessDpiAwareness per monitor), and the older form
# that Windows before 10 1607 reads.
check_eq "the manifest: per-monitor DPI awareness as Qt sets it (v2, else per monitor)" \
    "dpiAware=true/pm dpiAwareness=PerMonitorV2, PerMonitor" \
    "$(grep '^dpiAware' <<<"$manifest" | tr '\n' ' ' | sed 's/ $//')"
check_eq "the manifest: long paths" "longPathAware=true" "$(grep '^longPathAware=' <<<"$manifest")"
start_program
wait_window "^$WP_TITLE"
# (wine 8 knows no second version of per monitor: SetProcessDpiAwarenessContext
# with it fails there with ERROR_INVALID_PARAMETER, so it takes the manifest's
# fallback, per monitor, and reports v2=no)
awareness=$(probe dpiawareness "$(basename "$WP_PROGRAM")" "$WP_TITLE")
note "the window's DPI awareness as this Windows reports it: $awareness"
check_eq "running, the window is per-monitor DPI aware, as the manifest and Qt say" \
    "awareness=2" "$(field_of awareness <<<"$awareness" | sed 's/^/awareness=/')"
stop_program

headers=$("$OBJDUMP" -p "$WP_PROGRAM")
check_eq "a GUI program: no console window" "(Windows GUI)" \
    "$(awk '/^Subsystem/ {print $3, $4}' <<<"$headers")"
# The DLLs every Windows since 10 ships; anything else would have to lie
# beside the executable.
system_dlls=" advapi32 authz comdlg32 d3d11 d3d9 dwmapi dwrite dxgi gdi32 imm32 kernel32 msvcrt
    netapi32 ole32 oleaut32 shcore shell32 shlwapi user32 userenv uxtheme version winmm ws2_32
    wtsapi32 "
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers" | sed 's/\.dll$//')
others=
for dll in $imports; do
    [[ $dll == api-ms-win-* || $system_dlls == *" $dll "* || $system_dlls == *" $dll"$'\n'* ]] ||
        others+="$dll "
done
check_ge "the executable imports DLLs" 3 "$(wc -w <<<"$imports")"
check_eq "the executable imports only DLLs of Windows itself" "" "$others"
# Windows' known DLLs, which it takes from its own folder only, whatever lies
# beside the executable; the executable imports any other DLL late, after the
# start-up has narrowed the search (the planted DLLs below).
known_dlls=" advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32
    msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi
    user32 wldap32 ws2_32 "
unguarded_imports=
for dll in $imports; do
    [[ $dll == api-ms-win-* || $known_dlls == *" $dll "* || $known_dlls == *" $dll"$'\n'* ]] ||
        unguarded_imports+="$dll "
done
check_eq "at its start the executable imports only DLLs that Windows takes from its own folder" "" \
    "$unguarded_imports"

note "DLLs planted beside the executable under the names of Windows' own"
PLANTED=$WP_BUILD_DIR/planted.dll
# windows_path PATH: the path as the programs under wine see it.
windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
mkdir -p "$WP_TMP/control"
cp "$PLANTED" "$WP_TMP/control/"
check_eq "the planted DLL's code runs when it is loaded (the probe loads it)" \
    "loaded, planted-code-ran" \
    "$(probe load "$(windows_path "$WP_TMP/control/planted.dll")"), $(ls "$WP_TMP/control" | grep -x planted-code-ran)"
# Every DLL the executable imports that Windows does not keep among its
# "known" ones (which it takes from its own folder only) and that it would
# otherwise look for beside the executable first.
# shown_or_ended: the program's window shows, or the program is gone.
shown_or_ended() { ! program_running || state_is "$WP_TITLE" visible 1; }
unguarded=(authz d3d11 d3d9 dwmapi dwrite dxgi netapi32 userenv uxtheme version winmm wtsapi32)
for dll in "${unguarded[@]}"; do
    dir=$WP_TMP/planted-$dll
    mkdir -p "$dir"
    cp "$WP_PROGRAM" "$dir/"
    cp "$PLANTED" "$dir/$dll.dll"
    start_executable "$dir/$(basename "$WP_PROGRAM")"
    # (a program that took the DLL fails on its first call into it, and may
    # hang in wine's debugger)
    if wait_until "$WP_WAIT" shown_or_ended && state_is "$WP_TITLE" visible 1; then
        wait_window "^$WP_TITLE"
        key c
        wait_exit
    else
        stop_program
        WP_STATUS="none, its window did not show"
    fi
    if [[ -e $dir/planted-code-ran ]]; then
        fail "a $dll.dll planted beside the executable is not loaded" "no planted-code-ran" \
            "its code ran (exit code: $WP_STATUS)"
    else
        check_eq "a $dll.dll planted beside the executable is not loaded: c ends the program with exit code 0" \
            0 "$WP_STATUS"
    fi
done
