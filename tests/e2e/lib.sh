# SPDX-License-Identifier: GPL-3.0-or-later
# Shell helpers for the end-to-end test scripts: start the program, find its
# windows, read their properties, drive them through XTEST (real key strokes
# and clicks, never events sent to one window) and read the screen back.
#
# Sourced by each script, which the harness runs with DISPLAY set to an X
# server of its own. Every wait is bounded. A check that fails says what it
# expected and what it saw, and the script goes on, so that one run shows every
# failing check; the script's exit status says whether any failed.

# shellcheck source=../../tools/xsession.sh
source "$WP_SOURCE_DIR/tools/xsession.sh"
# The input (key, click, click_control), the controls' places (WP_CONTROL,
# control_rect, client_geometry) and wait_quiet.
# shellcheck source=../../tools/xtest-input.sh
source "$WP_SOURCE_DIR/tools/xtest-input.sh"

# The system the program is built for: "x11", or "windows" for the Windows
# build, whose programs run under wine (with the harness's own WINEPREFIX) and
# whose probe reads from inside Windows what the X server does not know.
WP_SYSTEM=${WP_SYSTEM:-x11}
WP_EXE_SUFFIX=
WP_LAUNCHER=()
if [[ $WP_SYSTEM == windows ]]; then
    WP_EXE_SUFFIX=.exe
    WP_LAUNCHER=(wine)
    WP_PROBE=${WP_PROBE:-$WP_BUILD_DIR/probe.exe}
    # WP_PROGRAM may be a shortcut (.lnk), started as the Start menu starts it:
    # through the shell, which starts the program in a process of its own.
    [[ ${WP_PROGRAM:-} == *.lnk ]] && WP_LAUNCHER=(wine start /wait /unix)
fi
# The program under test: the built one, or another (the installed one) when given.
WP_PROGRAM="${WP_PROGRAM:-$WP_BUILD_DIR/Wertparameter$WP_EXE_SUFFIX}"
WP_TITLE="Funktionen in ihrer Anwendung"
# How long anything may take to happen: a window to appear, a click to show.
WP_WAIT=${WP_WAIT:-10}

WP_PASSED=0
WP_FAILED=0
WP_KNOWN=0
WP_PIDS=()
WP_PID=
WP_WIN=
WP_STATUS=
WP_SCRIPT=$(basename "$0" .sh)
WP_SCRIPT=${WP_SCRIPT#test_}
WP_KNOWN_FAILURES="$WP_SOURCE_DIR/tests/e2e/known-failures"

# ---------------------------------------------------------------- reporting

note() { printf '# %s\n' "$*"; }

# known_failure WHAT: the reason, when tests/e2e/known-failures lists this
# check of this script as failing for now.
known_failure() {
    local script pattern reason
    [[ -r $WP_KNOWN_FAILURES ]] || return 1
    while IFS='|' read -r script pattern reason; do
        script=$(echo "$script" | xargs)
        [[ -z $script || $script == \#* || $script != "$WP_SCRIPT" ]] && continue
        pattern=$(echo "$pattern" | sed 's/^ *//; s/ *$//')
        # shellcheck disable=SC2053
        if [[ $1 == $pattern ]]; then
            echo "$reason" | sed 's/^ *//'
            return 0
        fi
    done <"$WP_KNOWN_FAILURES"
    return 1
}

# pass WHAT. A check that is listed as failing and passes is a failure too:
# the list must say what is wrong now, not what once was. Only a check listed
# as "intermittent: ..." may pass as well as fail.
pass() {
    local reason
    if reason=$(known_failure "$1") && [[ $reason != intermittent:* ]]; then
        WP_FAILED=$((WP_FAILED + 1))
        printf 'FAIL - %s\n    expected: to fail, as known-failures says (%s)\n    saw:      it passes: take it off tests/e2e/known-failures\n' \
            "$1" "$reason"
        return
    fi
    WP_PASSED=$((WP_PASSED + 1))
    printf 'ok - %s\n' "$1"
}

# fail WHAT EXPECTED SAW
fail() {
    local reason verdict=FAIL
    if reason=$(known_failure "$1"); then
        WP_KNOWN=$((WP_KNOWN + 1))
        verdict="known failure ($reason)"
    else
        WP_FAILED=$((WP_FAILED + 1))
    fi
    printf '%s - %s\n    expected: %s\n    saw:      %s\n' "$verdict" "$1" "$2" "$3"
    screenshot "failed-$((WP_FAILED + WP_KNOWN))" >/dev/null 2>&1
}

# check_eq WHAT EXPECTED ACTUAL
check_eq() {
    if [[ $3 == "$2" ]]; then pass "$1"; else fail "$1" "$2" "$3"; fi
}

# check_ge WHAT MINIMUM ACTUAL: a count of at least MINIMUM.
check_ge() {
    if [[ $3 =~ ^[0-9]+$ ]] && (($3 >= $2)); then
        pass "$1"
    else
        fail "$1" "at least $2" "$3"
    fi
}

# die WHAT EXPECTED SAW: a failure after which the script cannot go on.
die() {
    WP_KNOWN_FAILURES=/dev/null fail "$@"
    exit 1
}

# _wp_child PID: the process is a child of this script (an id of one that
# ended long ago may be another program's by now).
_wp_child() {
    local stat state ppid
    stat=$(<"/proc/$1/stat") 2>/dev/null || return 1
    read -r state ppid _ <<<"${stat##*) }"
    [[ $ppid == "$$" ]]
}

_wp_on_exit() {
    local status=$?
    local pid
    for pid in "${WP_PIDS[@]}"; do
        xsession_alive "$pid" && _wp_child "$pid" && xsession_end "$pid"
    done
    ((WP_KNOWN)) && printf '# %d known failures, listed in tests/e2e/known-failures\n' "$WP_KNOWN"
    printf '%d passed, %d failed\n' "$WP_PASSED" "$WP_FAILED"
    if ((status == 0 && WP_FAILED > 0)); then
        exit 1
    fi
    exit "$status"
}
trap _wp_on_exit EXIT

# The controls' places come from the window description the program shows.
load_controls "$WP_SOURCE_DIR/window/Unit1.json" ||
    die "the controls' places are read from window/Unit1.json" "tools/control-places prints them" "it failed"

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds, at most SECONDS.
wait_until() { xsession_poll "$@"; }

# ---------------------------------------------------------------- processes

# start_executable PATH: starts a program with the signal dispositions a
# terminal would give it (a background job of a script ignores SIGINT), and
# sets WP_PID. Its output goes to a log in the test's folder.
start_executable() {
    local log
    log="$WP_TMP/$(basename "$1").${#WP_PIDS[@]}.log"
    WP_RUNNING=$1
    env --default-signal=INT,QUIT "${WP_LAUNCHER[@]}" "$1" </dev/null >"$log" 2>&1 &
    WP_PID=$!
    WP_PIDS+=("$WP_PID")
    WP_STATUS=
    WP_WIN=
}

# start_program [NAME [FOLDER]]: starts the program; given a NAME, a copy of
# it by that name in FOLDER, a folder of the test's own (the title comes from
# the name it runs under).
start_program() {
    if (($# == 0)); then
        start_executable "$WP_PROGRAM"
        return
    fi
    local dir="$WP_TMP/${2:-copies}"
    mkdir -p "$dir"
    # The folder "links" holds symbolic links to the program instead of copies.
    if [[ ${2:-} == links ]]; then
        ln -sf "$WP_PROGRAM" "$dir/$1"
    else
        cp "$WP_PROGRAM" "$dir/$1"
    fi
    start_executable "$dir/$1"
}

program_running() { xsession_alive "$WP_PID"; }

# wait_exit [SECONDS]: waits for the program to end and sets WP_STATUS to its
# exit code ("running" when it did not end in time; then it is killed).
wait_exit() {
    if wait_until "${1:-$WP_WAIT}" xsession_gone "$WP_PID"; then
        # (bash's own note on a job ended by a signal is not wanted here)
        { wait "$WP_PID"; } 2>/dev/null
        WP_STATUS=$?
    else
        WP_STATUS=running
        xsession_end "$WP_PID"
    fi
}

# check_exit WHAT CODE: the program ends, in time, with exit code CODE.
check_exit() {
    wait_exit
    case $WP_STATUS in
    running) fail "$1" "the program ends with exit code $2" "still running after $WP_WAIT s" ;;
    "$2") pass "$1" ;;
    *)
        local how="exit code $WP_STATUS"
        ((WP_STATUS > 128)) && how+=" (killed by signal $(kill -l $((WP_STATUS - 128))))"
        fail "$1" "exit code $2" "$how"
        ;;
    esac
}

# stop_program: ends the program, whatever state it is in; checks nothing.
stop_program() {
    xsession_alive "$WP_PID" && xsession_end "$WP_PID"
    return 0
}

# ---------------------------------------------------------------- windows

# _window_arg WINDOW: xprop's way of naming a window; "root" for the root window.
_window_arg() {
    if [[ $1 == root ]]; then echo -root; else echo "-id $1"; fi
}

# prop WINDOW NAME [FORMAT]: the value of a property as xprop prints it after
# " = ", or nothing when the window lacks it.
prop() {
    local out
    # shellcheck disable=SC2046
    out=$(xprop $(_window_arg "$1") -notype ${3:+"$3"} "$2" 2>/dev/null) || return 0
    [[ $out == *" = "* ]] || return 0
    printf '%s\n' "${out#* = }"
}

# prop_window WINDOW NAME: a window-valued property, as a decimal id.
prop_window() {
    local out
    # shellcheck disable=SC2046
    out=$(xprop $(_window_arg "$1") -notype "$2" 2>/dev/null) || return 0
    [[ $out == *"window id # "* ]] || return 0
    out=${out##*window id # }
    printf '%d\n' "${out%%,*}"
}

# group_leader WINDOW: the leader of the window's group (WM_HINTS), as a decimal id.
group_leader() {
    local out
    out=$(xprop -id "$1" WM_HINTS 2>/dev/null | grep -o 'group leader: 0x[0-9a-fA-F]*') || return 0
    printf '%d\n' "${out##* }"
}

# owner_of WINDOW: the managed window that leads WINDOW's group. The program
# names it just after mapping its windows, so this waits for it a while.
owner_of() {
    wait_until "$WP_WAIT" _led_by_managed "$1"
    group_leader "$1"
}
_led_by_managed() {
    local leader
    leader=$(group_leader "$1")
    [[ -n $leader ]] && client_list | grep -qx "$leader"
}

# window_name WINDOW: _NET_WM_NAME without its quotes.
window_name() {
    local v
    v=$(prop "$1" "${2:-_NET_WM_NAME}")
    v=${v#\"}
    printf '%s\n' "${v%\"}"
}

# has_state WINDOW ATOM: _NET_WM_STATE holds ATOM.
has_state() {
    local state
    state=$(prop "$1" _NET_WM_STATE)
    [[ ", $state," == *", $2,"* ]]
}

# client_list: the windows the window manager manages, as decimal ids.
client_list() {
    local out id
    out=$(xprop -root -notype _NET_CLIENT_LIST 2>/dev/null)
    [[ $out == *"window id # "* ]] || return 0
    out=${out#*window id # }
    for id in ${out//,/ }; do
        printf '%d\n' "$id"
    done
}

active_window() { prop_window root _NET_ACTIVE_WINDOW; }

# find_windows TITLE_REGEX: the program's visible windows whose title matches.
find_windows() {
    xdotool search --all --onlyvisible --pid "$WP_PID" --name "$1" 2>/dev/null
}

# wait_window TITLE_REGEX: waits for the program's window with this title to
# show, framed by the window manager and active, and sets WP_WIN. The regex
# is anchored at the start only: the exact title is a check of its own.
wait_window() {
    # One search at a time, again and again: a single waiting search ends at
    # once when a window it looks at goes away meanwhile (wine makes and drops
    # windows of its own while a program starts).
    if ! wait_until "$WP_WAIT" _find_window "$1"; then
        local saw="no such window after $WP_WAIT s"
        program_running || saw="the program ended first"
        # What Windows itself has of the program then, for the log.
        [[ $WP_SYSTEM == windows ]] && note "Windows has: $(probe windows "$(basename "$WP_RUNNING")" | tr '\n' ';')"
        die "a window titled /$1/ appears" "a visible window of process $WP_PID" "$saw"
    fi
    wait_until "$WP_WAIT" _framed "$WP_WIN" ||
        die "the window manager frames the window" "_NET_FRAME_EXTENTS on $WP_WIN" "none"
    wait_until "$WP_WAIT" _is_active "$WP_WIN" ||
        die "the window becomes the active one" "_NET_ACTIVE_WINDOW $WP_WIN" "$(active_window)"
    settle "$WP_WIN"
}

_find_window() {
    # A program the shell started from a shortcut runs in a process not ours:
    # its window is found by its title alone (the X server is the script's own).
    local owner=(--pid "$WP_PID")
    [[ $WP_RUNNING == *.lnk ]] && owner=()
    WP_WIN=$(xdotool search --all --onlyvisible "${owner[@]}" --name "$1" 2>/dev/null | head -n 1)
    [[ -n $WP_WIN ]]
}
_framed() { [[ -n $(prop "$1" _NET_FRAME_EXTENTS) ]]; }
_is_active() { [[ $(active_window) == "$1" ]]; }

# frame_extents WINDOW: "left right top bottom" of the window manager's frame.
frame_extents() {
    local v
    v=$(prop "$1" _NET_FRAME_EXTENTS)
    printf '%s\n' "${v//,/}"
}

# stable_geometry READER: what READER (outer_geometry, placed_geometry) says of
# WP_WIN once it holds still: the window manager may move or resize a window
# just after mapping it.
stable_geometry() {
    local last now
    last=$("$1" "$WP_WIN")
    for _ in $(seq 1 50); do
        sleep 0.1
        now=$("$1" "$WP_WIN")
        [[ $now == "$last" ]] && break
        last=$now
    done
    echo "$last"
}

# outer_geometry WINDOW: "left top width height" of the window, frame included.
outer_geometry() {
    local x y w h l r t b
    read -r x y w h < <(client_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    [[ -n $x && -n $l ]] || return 0
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# placed_geometry WINDOW: "left top width height" of the window's outer frame
# in the terms of the system the program is built for: the window manager's
# frame on X11, the window's own rectangle inside Windows.
placed_geometry() {
    if [[ $WP_SYSTEM == windows ]]; then
        windows_window "$(window_name "$1")" | field_of rect | tr ',' ' '
    else
        outer_geometry "$1"
    fi
}

# probe ARGS...: the Windows probe (tests/e2e/wine/probe.cpp), its output
# without the console's carriage returns.
probe() {
    wine "$WP_PROBE" "$@" </dev/null 2>/dev/null | tr -d '\r'
}

# windows_window TITLE: the probe's line for the program's top-level window
# titled TITLE, as Windows sees it (owner, taskbar button, rectangles, styles).
windows_window() {
    local exe
    exe=$(basename "$WP_RUNNING")
    # (a shortcut named after the program it starts)
    [[ $exe == *.lnk ]] && exe=${exe%.lnk}.exe
    probe windows "$exe" | awk -v t="title=$1" 'index($0, t) && substr($0, index($0, t)) == t'
}

# field_of NAME: the value of NAME=... in a probe line on standard input.
field_of() {
    tr ' ' '\n' | sed -n "s/^$1=//p" | head -n 1
}

# _icon_values WINDOW: the numbers of _NET_WM_ICON, one a line: for each
# picture its width, its height, then its pixels row by row.
_icon_values() {
    prop "$1" _NET_WM_ICON 32c | tr -d ' ' | tr ',' '\n' | grep -v '^$'
}

# icon_sizes WINDOW: the sizes in _NET_WM_ICON, one "WxH" a line.
icon_sizes() {
    _icon_values "$1" | awk '{v[NR] = $1}
        END {for (i = 1; i + 1 <= NR; i += 2 + v[i] * v[i + 1]) print v[i] "x" v[i + 1]}'
}

# icon_pixels WINDOW SIZE: the SIZE x SIZE picture of _NET_WM_ICON, one ARGB
# value (decimal) a line, fully transparent pixels as 0.
icon_pixels() {
    _icon_values "$1" | awk -v size="$2" '{v[NR] = $1}
        END {
            for (i = 1; i + 1 <= NR; i += 2 + v[i] * v[i + 1]) {
                if (v[i] != size || v[i + 1] != size) continue
                for (k = i + 2; k < i + 2 + size * size && k <= NR; k++)
                    print (v[k] < 16777216) ? 0 : v[k]
                exit
            }
        }'
}

# picture_pixels FILE: the same for a picture file (our XPM resources).
picture_pixels() {
    convert "$1" -alpha on -depth 8 rgba:- | od -An -v -tu1 -w4 | awk '
        {print ($4 == 0) ? 0 : sprintf("%.0f", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3)}'
}

# ico_pictures FILE.ico: the pictures of an icon file in their order, one
# "WxH CHECKSUM" a line, the checksum that of its pixels as RGBA (icotool).
ico_pictures() {
    local dir png
    dir=$(mktemp -d "$WP_TMP/ico.XXXXXX")
    cp "$1" "$dir/icon.ico"
    icotool -x -o "$dir" "$dir/icon.ico" 2>/dev/null
    for png in $(cd "$dir" && ls icon_*.png | sort -t_ -k2 -n); do
        echo "$(identify -format %wx%h "$dir/$png") $(convert "$dir/$png" -depth 8 rgba:- | md5sum | cut -c1-32)"
    done
}

# check_icon WHAT WINDOW PICTURE: the window carries a 32x32 icon with
# exactly the pixels of PICTURE.
check_icon() {
    local sizes
    sizes=$(icon_sizes "$2" | tr '\n' ' ')
    if [[ " $sizes" != *" 32x32 "* ]]; then
        fail "$1 has a 32x32 _NET_WM_ICON" "a 32x32 icon" "sizes: ${sizes:-no _NET_WM_ICON}"
        fail "$1's icon is $(basename "$3")" "the pixels of $3" "no 32x32 icon"
        return
    fi
    pass "$1 has a 32x32 _NET_WM_ICON"
    local differing
    differing=$(paste -d ' ' <(icon_pixels "$2" 32) <(picture_pixels "$3") |
        awk 'NF != 2 || $1 != $2 {n++} END {print n + 0}')
    check_eq "$1's icon is $(basename "$3")" "0 differing pixels" "$differing differing pixels"
}

# ---------------------------------------------------------------- the screen

# screenshot NAME: the whole screen as NAME.png in the test's folder; prints its path.
screenshot() {
    local file="$WP_TMP/$1.png"
    import -window root "$file" && printf '%s\n' "$file"
}

# geometry X Y W H: ImageMagick's form of a rectangle.
geometry() { echo "${3}x${4}+${1}+${2}"; }

# histogram FILE X Y W H: "count r g b" for each colour in the rectangle.
histogram() {
    convert "$1" -crop "$(geometry "$2" "$3" "$4" "$5")" +repage -depth 8 -format %c histogram:info:- |
        awk '{n = $1; sub(/:$/, "", n); s = $0; sub(/^[^(]*\(/, "", s); sub(/\).*$/, "", s)
              split(s, c, ","); print n, c[1] + 0, c[2] + 0, c[3] + 0}'
}

# count_colour FILE X Y W H R G B: pixels of exactly that colour.
count_colour() {
    histogram "$1" "$2" "$3" "$4" "$5" | awk -v r="$6" -v g="$7" -v b="$8" '
        $2 == r && $3 == g && $4 == b {n += $1} END {print n + 0}'
}

# count_dark FILE X Y W H LIMIT: pixels whose channels all lie below LIMIT.
count_dark() {
    histogram "$1" "$2" "$3" "$4" "$5" | awk -v m="$6" '
        $2 < m && $3 < m && $4 < m {n += $1} END {print n + 0}'
}

# count_red FILE X Y W H: strongly red pixels (an error icon's).
count_red() {
    histogram "$1" "$2" "$3" "$4" "$5" | awk '
        $2 >= 192 && $3 <= 64 && $4 <= 64 {n += $1} END {print n + 0}'
}

# main_colour FILE X Y W H: "r,g,b share%" of the commonest colour.
main_colour() {
    histogram "$1" "$2" "$3" "$4" "$5" | awk '
        {t += $1; if ($1 > best) {best = $1; c = $2 "," $3 "," $4}}
        END {if (t) printf "%s %d%%\n", c, int(100 * best / t)}'
}

# crop FILE X Y W H OUT: cuts a rectangle out into its own picture.
crop() {
    convert "$1" -crop "$(geometry "$2" "$3" "$4" "$5")" +repage "$6"
}

# differing_pixels A B: how many pixels two pictures of one size differ in.
differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{print $1 + 0}'
}

# settle WINDOW: waits until the window's pixels stop changing (two captures
# in a row alike), so that a check reads what the program finished drawing.
settle() {
    local x y w h prev="$WP_TMP/settle.a.png" cur="$WP_TMP/settle.b.png"
    read -r x y w h < <(client_geometry "$1")
    [[ -n $w ]] || return 0
    import -window root -crop "$(geometry "$x" "$y" "$w" "$h")" +repage "$prev" 2>/dev/null
    local deadline=$((${EPOCHREALTIME//[.,]/} + WP_WAIT * 1000000))
    while ((${EPOCHREALTIME//[.,]/} < deadline)); do
        sleep 0.1
        import -window root -crop "$(geometry "$x" "$y" "$w" "$h")" +repage "$cur" 2>/dev/null
        [[ $(differing_pixels "$prev" "$cur") == 0 ]] && return 0
        mv "$cur" "$prev"
    done
    note "window $1 kept changing for $WP_WAIT s"
}

# focus_mark WINDOW CONTROL: dark pixels of a focus rectangle in two narrow
# strips just inside a button's left and right edges, clear of its picture
# and caption: some 18 when the button has the focus, none when not.
focus_mark() {
    local file x y w h
    file=$(screenshot "focus")
    read -r x y w h < <(control_rect "$1" "$2")
    echo $(($(count_dark "$file" $((x + 2)) $((y + 4)) 4 $((h - 8)) 100) +
        $(count_dark "$file" $((x + w - 6)) $((y + 4)) 4 $((h - 8)) 100)))
}

# The least focus_mark that counts as a focus rectangle.
WP_FOCUS_MARK=8

has_focus_mark() { (($(focus_mark "$1" "$2") >= WP_FOCUS_MARK)); }

# ---------------------------------------------------------------- the field

# The system's colours of a button face and of a field: the classic scheme's
# on X11, and in Windows whatever the system says (the program takes them).
WP_BUTTON_FACE="192,192,192"
WP_WINDOW_COLOUR="255,255,255"
# A button's bottom and right edge, and its top and left one.
WP_BUTTON_DARK="0,0,0"
WP_BUTTON_LIGHT="255,255,255"
# The brightness limits of field_state: below WP_INK_LIMIT a pixel is a
# character's ink (clearly darker than the window colour: a thin grey stem
# between two pixels is light), below WP_BLACK_LIMIT it is darker than the
# disabled text colour, grey, which has none. In Windows they lie at the same
# places between the system's own colours of a field, of its text and of
# disabled text.
WP_INK_LIMIT=224
WP_BLACK_LIMIT=100
if [[ $WP_SYSTEM == windows ]]; then
    WP_BUTTON_FACE=$(probe syscolor 15)
    WP_WINDOW_COLOUR=$(probe syscolor 5)
    WP_BUTTON_DARK=$(probe syscolor 21)
    WP_BUTTON_LIGHT=$(probe syscolor 20)
    read -r WP_INK_LIMIT WP_BLACK_LIMIT < <(
        IFS=, read -r wr wg wb <<<"$WP_WINDOW_COLOUR"
        IFS=, read -r gr gg gb <<<"$(probe syscolor 17)"
        IFS=, read -r tr tg tb <<<"$(probe syscolor 8)"
        window=$(((wr + wg + wb) / 3)) grey=$(((gr + gg + gb) / 3)) text=$(((tr + tg + tb) / 3))
        echo $((window - (window - grey) / 4)) $((grey - (grey - text) / 4))
    )
fi

# field_state WINDOW: "<commonest colour> <share>% <ink> <black>" of the
# field's inside, clear of its sunken edge, where ink counts the pixels of a
# character (all that is clearly darker than the window colour: a thin grey
# stem between two pixels is light) and black those darker than the disabled
# text colour, grey, which has none.
field_state() {
    local file x y w h
    file=$(screenshot field)
    read -r x y w h < <(control_rect "$1" Edit1 4)
    echo "$(main_colour "$file" "$x" "$y" "$w" "$h") $(count_dark "$file" "$x" "$y" "$w" "$h" "$WP_INK_LIMIT")" \
        "$(count_dark "$file" "$x" "$y" "$w" "$h" "$WP_BLACK_LIMIT")"
}

# field_is WINDOW STATE: the field is "empty-enabled" (white, no ink),
# "ink-enabled" (white, with a black character), "letter-disabled" (white,
# with a grey character): disabled, the field keeps the window colour. An
# empty locked field looks like an empty enabled one; "empty" is either.
field_is() {
    local colour share ink black
    read -r colour share ink black < <(field_state "$1")
    share=${share%\%}
    case $2 in
    empty-enabled) [[ $colour == "$WP_WINDOW_COLOUR" && $share == 100 && $ink == 0 ]] ;;
    empty | empty-enabled) [[ $colour == "$WP_WINDOW_COLOUR" && $share == 100 && $ink == 0 ]] ;;
    ink-enabled) [[ $colour == "$WP_WINDOW_COLOUR" && $share -ge 80 && $ink -ge 10 && $black -ge 5 ]] ;;
    letter-disabled) [[ $colour == "$WP_WINDOW_COLOUR" && $share -ge 80 && $ink -ge 10 && $black == 0 ]] ;;
    *) return 1 ;;
    esac
}

# check_field WHAT STATE: waits for the field of WP_WIN to reach STATE.
check_field() {
    local want colour share ink black
    case $2 in
    empty | empty-enabled) want="white ($WP_WINDOW_COLOUR) 100% and no ink" ;;
    ink-enabled) want="white ($WP_WINDOW_COLOUR) at least 80%, at least 10 ink pixels, 5 of them black" ;;
    letter-disabled) want="white ($WP_WINDOW_COLOUR) at least 80%, at least 10 ink pixels, none black (grey text)" ;;
    esac
    if wait_until "$WP_WAIT" field_is "$WP_WIN" "$2"; then
        pass "$1"
    else
        read -r colour share ink black < <(field_state "$WP_WIN")
        fail "$1" "$want" "$colour $share, $ink ink pixels, $black of them black"
    fi
}

# save_field NAME: the field of WP_WIN, edge included, as NAME.png in the test's folder.
save_field() {
    local x y w h
    read -r x y w h < <(control_rect "$WP_WIN" Edit1)
    crop "$(screenshot "field-$1")" "$x" "$y" "$w" "$h" "$WP_TMP/$1.png"
}
