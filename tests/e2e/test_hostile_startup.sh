# SPDX-License-Identifier: GPL-3.0-or-later
# Start-ups as a school's desktops give them, and as anyone who can write
# beside the program may arrange them: no display or one that dies, Qt
# settings, plugins and variables planted for it, signals in its first
# milliseconds, closed or broken standard streams, no session bus. The
# program starts the same every time, writes nothing anywhere, lets nothing
# planted run and ends with the exit code the situation calls for.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PLANTED_PLUGIN="$WP_E2E_BIN_DIR/libPlantedImageFormat.so"
[[ -r $PLANTED_PLUGIN ]] || die "the planted plugin is built" "$PLANTED_PLUGIN" "missing"
NO_DISPLAY_LINE="Es konnte keine X-Anzeige geöffnet werden"
BROKEN_LINE="Die Verbindung zur X-Anzeige ist abgebrochen."

# pause MS: waits that many milliseconds without starting a process (sleep's
# own start would take some): a read that nothing ever answers, timed out.
mkfifo "$WP_TMP/never"
exec {never}<>"$WP_TMP/never"
pause() { read -r -t "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))" -u "$never"; }

# start_env LOG ARG...: starts env(1) with ARG... (changes to the environment,
# then the program), stdin from /dev/null, stdout to LOG.out, stderr to LOG.
start_env() {
    local log=$1
    shift
    env --default-signal=INT,QUIT "$@" </dev/null >"$log.out" 2>"$log" &
    WP_PID=$!
    WP_PIDS+=("$WP_PID")
    WP_STATUS=
    WP_WIN=
}

# check_silent WHAT LOG: the program wrote nothing to stderr or stdout.
check_silent() {
    local text
    text=$(cat "$2" "$2.out" 2>/dev/null | head -c 300 | tr '\n' ' ')
    check_eq "$1: nothing is printed" "" "$text"
}

# window_shows WHAT: the program's window appears; when it does not (the
# program ended or hangs), that is one failed check, the program is ended
# and the script goes on with the next case.
window_shows() {
    _window_or_end() { ! program_running || xdotool search --all --onlyvisible --pid "$WP_PID" \
        --name "^$WP_TITLE" >/dev/null 2>&1; }
    wait_until "$WP_WAIT" _window_or_end
    if program_running && xdotool search --all --onlyvisible --pid "$WP_PID" --name "^$WP_TITLE" \
        >/dev/null 2>&1; then
        wait_window "^$WP_TITLE"
        return 0
    fi
    local saw="no window after $WP_WAIT s"
    program_running || saw="the program ended first"
    wait_exit 1
    [[ $WP_STATUS != running ]] && saw+=", exit code $WP_STATUS"
    fail "$1: the window shows" "a window titled \"$WP_TITLE\"" "$saw"
    return 1
}

# use_and_close WHAT: the window shows where it belongs, c closes it, exit code 0.
use_and_close() {
    window_shows "$1" || return 0
    check_eq "$1: the window's outer frame stands at 313,144 sized 614x440" "313 144 614 440" \
        "$(outer_geometry "$WP_WIN")"
    key c
    check_exit "$1: c ends the program with exit code 0" 0
}

# copy_program DIR: a copy of the program in a folder of its own.
copy_program() {
    mkdir -p "$1"
    cp "$WP_PROGRAM" "$1/Wertparameter"
}

# ------------------------------------------------------------ no display

# check_no_display WHAT LOG: exit code 1 and exactly the one German line.
check_no_display() {
    wait_exit
    local how="exit code $WP_STATUS"
    [[ $WP_STATUS =~ ^[0-9]+$ ]] && ((WP_STATUS > 128)) && how+=" (signal $(kill -l $((WP_STATUS - 128))))"
    check_eq "$1: exit code 1" "exit code 1" "$how"
    check_eq "$1: stderr holds one line" 1 "$(wc -l <"$2")"
    if grep -q "$NO_DISPLAY_LINE" "$2"; then
        pass "$1: the line says no X display could be opened: $(head -n 1 "$2")"
    else
        fail "$1: the line says no X display could be opened" "\"$NO_DISPLAY_LINE\"" \
            "$(head -c 300 "$2" | tr '\n' ' ')"
    fi
}

note "no DISPLAY"
start_env "$WP_TMP/unset-display.log" -u DISPLAY "$WP_PROGRAM"
check_no_display "without DISPLAY" "$WP_TMP/unset-display.log"

note "a DISPLAY that nothing serves"
start_env "$WP_TMP/unserved-display.log" DISPLAY=:4711 "$WP_PROGRAM"
check_no_display "with DISPLAY=:4711, which no server serves" "$WP_TMP/unserved-display.log"

# The server dies while the program starts, at any moment of its first 40 ms:
# before it connects, while Qt sets up its connection and its screens, or
# once its window shows. Each try ends with exit code 1 and one German line:
# that no display could be opened, or, once the program had one, that the
# connection broke. A crash inside Qt's set-up is a lost display too.
# The doomed servers take display numbers far above those that the other
# scripts' servers choose (the lowest free ones): killed, a number is free
# again, and a server of a script running beside this one must not take it
# before the program, started before the kill, has tried to connect.
outcomes=()
for ((try = 0; try < 100; try++)); do
    delay=$((try * 41 / 100))
    : >"$WP_TMP/doomed.display"
    for ((attempt = 0; attempt < 20; attempt++)); do
        Xvfb ":$((2000 + RANDOM % 6000))" -displayfd 3 -screen 0 640x480x24 -nolisten tcp \
            3>"$WP_TMP/doomed.display" >/dev/null 2>&1 &
        doomed=$!
        WP_PIDS+=("$doomed")
        _doomed_up() { [[ -s $WP_TMP/doomed.display ]] || ! xsession_alive "$doomed"; }
        wait_until "$WP_WAIT" _doomed_up
        [[ -s $WP_TMP/doomed.display ]] && break
        { wait "$doomed"; } 2>/dev/null
    done
    doomed_display=":$(tr -dc 0-9 <"$WP_TMP/doomed.display")"
    wait_until "$WP_WAIT" env DISPLAY="$doomed_display" xdpyinfo >/dev/null 2>&1
    DISPLAY="$doomed_display" "$WP_PROGRAM" </dev/null >"$WP_TMP/doomed.log.out" 2>"$WP_TMP/doomed.log" &
    WP_PID=$!
    WP_PIDS+=("$WP_PID")
    pause "$delay"
    kill -KILL "$doomed"
    { wait "$doomed"; } 2>/dev/null
    wait_exit
    line=$(head -c 300 "$WP_TMP/doomed.log" | tr '\n' '|')
    if [[ $WP_STATUS == 1 && $(wc -l <"$WP_TMP/doomed.log") == 1 ]] &&
        { [[ $line == *"$NO_DISPLAY_LINE"* ]] || [[ $line == *"$BROKEN_LINE"* ]]; }; then
        outcomes+=("exit 1 and a German line")
    else
        outcomes+=("at $delay ms exit $WP_STATUS: $line")
    fi
done
check_eq "the X server killed 0 to 40 ms after the start: exit code 1 and one German line, 100 of 100 tries" \
    "100 times exit 1 and a German line" \
    "$(printf '%s\n' "${outcomes[@]}" | sort | uniq -c | awk '{n = $1; $1 = ""; printf "%s%s times%s", (NR > 1 ? ", " : ""), n, $0}')"

# ------------------------------------------------------------ planted beside it

note "a qt.conf beside the executable that points Qt's plugins at an empty folder"
copy_program "$WP_TMP/qtconf"
mkdir -p "$WP_TMP/qtconf/empty"
printf '[Paths]\nPrefix=%s\nPlugins=empty\n' "$WP_TMP/qtconf" >"$WP_TMP/qtconf/qt.conf"
start_env "$WP_TMP/qtconf.log" "$WP_TMP/qtconf/Wertparameter"
use_and_close "with a planted qt.conf"
check_silent "with a planted qt.conf" "$WP_TMP/qtconf.log"

# check_not_run WHAT MARKER: the planted library's code never ran.
check_not_run() {
    if [[ -e $2 ]]; then
        fail "$1: the planted library's code does not run" "no $(basename "$2")" "it ran: $2 exists"
    else
        pass "$1: the planted library's code does not run"
    fi
}

note "a plugin library in imageformats/ beside the executable"
copy_program "$WP_TMP/planted"
mkdir -p "$WP_TMP/planted/imageformats"
cp "$PLANTED_PLUGIN" "$WP_TMP/planted/imageformats/"
start_env "$WP_TMP/planted.log" "$WP_TMP/planted/Wertparameter"
use_and_close "with a plugin planted in imageformats/"
check_not_run "with a plugin planted in imageformats/" "$WP_TMP/planted/imageformats/planted-code-ran"

# ------------------------------------------------------------ Qt's variables

note "QT_PLUGIN_PATH naming a folder with the plugin"
mkdir -p "$WP_TMP/pluginpath/imageformats"
cp "$PLANTED_PLUGIN" "$WP_TMP/pluginpath/imageformats/"
start_env "$WP_TMP/pluginpath.log" QT_PLUGIN_PATH="$WP_TMP/pluginpath" "$WP_PROGRAM"
use_and_close "with QT_PLUGIN_PATH"
check_not_run "with QT_PLUGIN_PATH" "$WP_TMP/pluginpath/imageformats/planted-code-ran"

# listening_sockets PID: the TCP ports the process listens on, one a line.
listening_sockets() {
    local inodes
    inodes=$(find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
    [[ -n $inodes ]] || return 0
    awk -v list="$(echo "$inodes" | tr '\n' ' ')" '
        BEGIN {n = split(list, a, " "); for (i = 1; i <= n; i++) mine[a[i]] = 1}
        FNR > 1 && $4 == "0A" && ($10 in mine) {n = split($2, p, ":"); print p[n]}' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null | while read -r hex; do echo $((16#$hex)); done
}

note "QT_QPA_PLATFORM=vnc"
start_env "$WP_TMP/vnc.log" QT_QPA_PLATFORM=vnc "$WP_PROGRAM"
# (on the VNC platform no window shows on the X display: the port is looked for while waiting)
_started_somewhere() {
    [[ -n $(listening_sockets "$WP_PID") ]] || ! program_running ||
        xdotool search --all --onlyvisible --pid "$WP_PID" --name "^$WP_TITLE" >/dev/null 2>&1
}
wait_until "$WP_WAIT" _started_somewhere
check_eq "with QT_QPA_PLATFORM=vnc: the program listens on no TCP port" "" \
    "$(listening_sockets "$WP_PID" | tr '\n' ' ')"
use_and_close "with QT_QPA_PLATFORM=vnc"
check_silent "with QT_QPA_PLATFORM=vnc" "$WP_TMP/vnc.log"

# window_picture NAME: the window's inside, as drawn, into NAME.png in the test's folder.
window_picture() {
    local x y w h
    read -r x y w h < <(client_geometry "$WP_WIN")
    import -window root -crop "$(geometry "$x" "$y" "$w" "$h")" +repage "$WP_TMP/$1.png"
}

note "QT_FONT_DPI=192 (the density stays the desktop's, 96)"
start_env "$WP_TMP/plain.log" "$WP_PROGRAM"
if window_shows "a start as usual"; then
    window_picture plain
    key c
    wait_exit
fi
start_env "$WP_TMP/fontdpi.log" QT_FONT_DPI=192 "$WP_PROGRAM"
if window_shows "with QT_FONT_DPI=192"; then
    window_picture fontdpi
    # (pictures of different sizes would not compare at all: compare's own words then)
    differing=$(compare -metric AE "$WP_TMP/plain.png" "$WP_TMP/fontdpi.png" null: 2>&1)
    check_eq "with QT_FONT_DPI=192: the window is drawn as in a start as usual (pixels differing)" 0 \
        "$differing"
fi
use_and_close "with QT_FONT_DPI=192"

note "Qt's logging turned on by variables"
start_env "$WP_TMP/logging-variables.log" QT_LOGGING_RULES='*=true' QT_DEBUG_PLUGINS=1 \
    QT_FATAL_WARNINGS=1 "$WP_PROGRAM"
use_and_close "with QT_LOGGING_RULES='*=true', QT_DEBUG_PLUGINS=1, QT_FATAL_WARNINGS=1"
check_silent "with Qt's logging variables" "$WP_TMP/logging-variables.log"

note "Qt's logging turned on by a qtlogging.ini in the user's settings"
mkdir -p "$WP_TMP/logconfig/QtProject"
printf '[Rules]\n*=true\n' >"$WP_TMP/logconfig/QtProject/qtlogging.ini"
start_env "$WP_TMP/logging-file.log" XDG_CONFIG_HOME="$WP_TMP/logconfig" "$WP_PROGRAM"
use_and_close "with a qtlogging.ini"
check_silent "with a qtlogging.ini" "$WP_TMP/logging-file.log"

# ------------------------------------------------------------ signals at the start

# A termination signal ends the program as a close does, exit code 0, as soon
# as its window shows, and at the moments right after that (the owner window
# and the taskbar entry are still being made). Every try must end with 0; a
# try that hangs is killed and counted.
for signal in TERM INT HUP; do
    for delay in 0 5 10; do
        codes=()
        for ((try = 0; try < 5; try++)); do
            start_env "$WP_TMP/early-$signal.log" "$WP_PROGRAM"
            _shown() { ! program_running || [[ -n $(find_windows "^$WP_TITLE") ]]; }
            wait_until "$WP_WAIT" _shown
            pause "$delay"
            kill -"$signal" "$WP_PID" 2>/dev/null
            wait_exit
            codes+=("$WP_STATUS")
        done
        check_eq "SIG$signal ${delay} ms after the window shows: exit code 0 in 5 of 5 tries" \
            "5 times 0" "$(printf '%s\n' "${codes[@]}" | sort | uniq -c | awk '{printf "%s%s times %s", (NR > 1 ? ", " : ""), $1, $2}')"
    done
done

# ------------------------------------------------------------ standard streams

# A desktop that starts the program without a runtime folder: Qt would warn.
for stream in 0 1 2; do
    name=(stdin stdout stderr)
    note "${name[$stream]} closed, XDG_RUNTIME_DIR unset"
    case $stream in
    0) env --default-signal=INT,QUIT -u XDG_RUNTIME_DIR "$WP_PROGRAM" <&- >/dev/null 2>&1 & ;;
    1) env --default-signal=INT,QUIT -u XDG_RUNTIME_DIR "$WP_PROGRAM" </dev/null >&- 2>/dev/null & ;;
    2) env --default-signal=INT,QUIT -u XDG_RUNTIME_DIR "$WP_PROGRAM" </dev/null >/dev/null 2>&- & ;;
    esac
    WP_PID=$!
    WP_PIDS+=("$WP_PID")
    use_and_close "with ${name[$stream]} closed"
done

note "stderr a pipe whose reader has gone, XDG_RUNTIME_DIR unset"
exec {readerless}> >(exec true)
sleep 0.2
env --default-signal=INT,QUIT,PIPE -u XDG_RUNTIME_DIR "$WP_PROGRAM" </dev/null >/dev/null \
    2>&"$readerless" &
WP_PID=$!
WP_PIDS+=("$WP_PID")
exec {readerless}>&-
use_and_close "with stderr a pipe without a reader"

# ------------------------------------------------------------ no session bus

note "no session bus, no runtime folder, an empty home and temporary folder"
# On an X server of its own: a bus that the bus library started for a program
# of an earlier case would be found through the display, and none started anew.
harness_display=$DISPLAY
xsession_start "$WP_TMP/nobus-session" ||
    die "without a session bus: an X server of its own starts" "Xvfb and openbox" "see above"
mark="wp-no-bus-$$-$RANDOM"
mkdir -p "$WP_TMP/nobus/home" "$WP_TMP/nobus/tmp"
start_env "$WP_TMP/nobus.log" -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME \
    -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$WP_TMP/nobus/home" TMPDIR="$WP_TMP/nobus/tmp" \
    WP_CHECK_MARK="$mark" "$WP_PROGRAM"
use_and_close "without a session bus"
check_silent "without a session bus" "$WP_TMP/nobus.log"
left=()
for dir in /proc/[0-9]*; do
    grep -qzx "WP_CHECK_MARK=$mark" "$dir/environ" 2>/dev/null &&
        left+=("$(tr '\0' ' ' <"$dir/cmdline")")
done
check_eq "without a session bus: no process it started outlives it" "" "${left[*]}"
check_eq "without a session bus: nothing is written to its home or temporary folder" "" \
    "$(cd "$WP_TMP/nobus" && find home tmp -mindepth 1 | tr '\n' ' ')"

# What the program holds TMPDIR at /dev/null for while Qt starts: plain Qt,
# with no runtime folder named, still makes one in the temporary folder.
mkdir -p "$WP_TMP/plain/tmp"
start_env "$WP_TMP/plain.log" -u XDG_RUNTIME_DIR TMPDIR="$WP_TMP/plain/tmp" "$WP_E2E_BIN_DIR/PlainQt"
_plain_shown() { ! program_running || [[ -n $(find_windows "^PlainQt") ]]; }
wait_until "$WP_WAIT" _plain_shown
stop_program
check_eq "plain Qt 6.4 without a runtime folder still makes one in TMPDIR (the program holds TMPDIR while Qt starts)" \
    "runtime-$(id -un)" "$(cd "$WP_TMP/plain/tmp" && find . -mindepth 1 -maxdepth 1 -printf '%f ' | sed 's/ $//')"
xsession_stop
export DISPLAY=$harness_display
