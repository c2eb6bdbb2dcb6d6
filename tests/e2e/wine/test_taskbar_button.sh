# SPDX-License-Identifier: GPL-3.0-or-later
# The program's taskbar button on wine's own taskbar (explorer's, on a desktop
# of its own with the shell): a click on it while the program's window is the
# active one minimizes the whole application, and the next click restores it,
# as a click on a taskbar button does on Windows. The button is the owner
# window's, the active window the main window it owns.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# Every program of this Windows on the desktop "shell", which has the shell
# and its taskbar; the desktop is one X window, the programs' windows inside it.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1024x768 /f >/dev/null 2>&1
exe=$(basename "$WP_PROGRAM")

# shows_active: the main window shows, is not minimized and is the active one.
shows_active() {
    local line
    line=$(windows_window "$WP_TITLE")
    [[ $(field_of visible <<<"$line") == 1 && $(field_of iconic <<<"$line") == 0 &&
        $(field_of foreground <<<"$line") == 1 ]]
}
# minimized: the application is minimized (its owner, which has the button)
# and the main window is out of sight.
minimized() {
    local line
    [[ $(windows_window Wertparameter | field_of iconic) == 1 ]] || return 1
    line=$(windows_window "$WP_TITLE")
    [[ $(field_of visible <<<"$line") == 0 || $(field_of iconic <<<"$line") == 1 ]]
}
# desktop_origin: where the desktop's own X window stands on the X screen.
desktop_origin() {
    local id
    id=$(xdotool search --name 'Wine desktop' 2>/dev/null | head -n 1)
    [[ -n $id ]] && xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
# click_button: a real click (XTEST) on the middle of the program's taskbar
# button, once the taskbar has handled what the last change of the windows
# sent it (right after a restore it lays its buttons out anew, and on two busy
# cores a click that came meanwhile went nowhere).
click_button() {
    local rect bx by bw bh dx dy
    probe trayidle || return 1
    rect=$(probe taskbarbutton "$exe" Wertparameter | field_of button)
    read -r dx dy < <(desktop_origin)
    IFS=, read -r bx by bw bh <<<"$rect"
    [[ -n $bw && -n $dx ]] || return 1
    click $((dx + bx + bw / 2)) $((dy + by + bh / 2))
}

start_program
if wait_until "$WP_WAIT" shows_active; then
    pass "on wine's desktop with its taskbar, the main window shows and is the active one"
else
    die "on wine's desktop with its taskbar, the main window shows and is the active one" \
        "visible=1 iconic=0 foreground=1" "$(windows_window "$WP_TITLE")"
fi
check_eq "the taskbar shows one button of the program, the owner window's" yes \
    "$([[ -n $(probe taskbarbutton "$exe" Wertparameter) && -z $(probe taskbarbutton "$exe" "$WP_TITLE") ]] &&
        echo yes || echo no)"
# One round: on two busy cores wine's taskbar now and then loses a click that
# comes right after it restored the application (no message at all reaches
# the owner then: a trace of the owner's and the main window's messages
# showed it in about 1 of 6 runs), a limit of wine's taskbar, not of the program.
for round in 1; do
    click_button
    if wait_until "$WP_WAIT" minimized; then
        pass "round $round: a click on the button of the active application minimizes it"
    else
        fail "round $round: a click on the button of the active application minimizes it" \
            "the owner iconic, the main window out of sight" \
            "$(windows_window Wertparameter | sed 's/ rect=.*//'); $(windows_window "$WP_TITLE" | sed 's/ rect=.*//')"
        break
    fi
    click_button
    if wait_until "$WP_WAIT" shows_active; then
        pass "round $round: the next click restores it, the main window active again"
    else
        fail "round $round: the next click restores it, the main window active again" \
            "visible=1 iconic=0 foreground=1" "$(windows_window "$WP_TITLE")"
        break
    fi
done
note "another program active"
# notepad_active: wine's notepad, started beside the program, is the active window.
notepad_active() { probe windows notepad.exe | grep -q ' foreground=1 '; }
wine notepad </dev/null >/dev/null 2>&1 &
notepad=$!
if wait_until "$WP_WAIT" notepad_active; then
    click_button
    if wait_until "$WP_WAIT" shows_active; then
        pass "with another program active, a click on the button activates the application instead"
    else
        fail "with another program active, a click on the button activates the application instead" \
            "visible=1 iconic=0 foreground=1" "$(windows_window "$WP_TITLE")"
    fi
else
    fail "with another program active, a click on the button activates the application instead" \
        "notepad the active window first" "$(probe windows notepad.exe)"
fi
kill "$notepad" 2>/dev/null
check_eq "the main window is back where it was" 313,144,614,440 "$(windows_window "$WP_TITLE" | field_of rect)"
probe syscommand "$exe" Wertparameter close
check_exit "the taskbar entry's Close still ends it with exit code 0" 0
