# SPDX-License-Identifier: GPL-3.0-or-later
# A reproducible storm of key presses for the window, as xdotool key names,
# one a line, with the state it must leave the window in. Used by the key
# storm and the close-race checks.
#
#   awk -v n=COUNT -v seed=SEED -v state=FILE -f keystorm.awk
#
# The mix: capital and small letters (never C or c, which close the window),
# Tab, Escape, the four arrows, Enter and w. Enter on Schließen would close
# the window too, so the storm follows the window's keyboard rules as it goes
# and sends Enter only while the focus is elsewhere. At the end FILE gets one
# line: the control that has the focus (Button1, BitBtn1, BitBtn2, BitBtn3,
# Edit1, or none for the window itself), the field's state (empty or locked)
# and the letter in a locked field.
#
# The rules followed:
# - Tab goes round Button1, BitBtn1, BitBtn2, BitBtn3, Edit1, skipping a
#   locked field; from the window itself it goes to Button1.
# - The arrows on a button go round the four buttons in the same order
#   (Right and Down forwards); in the field and on the window they move nothing.
# - Enter clicks the focused button: Cäsar-Chiffre changes nothing that shows,
#   Abbrechen and Wiederholen empty and unlock the field.
# - Escape empties and unlocks the field wherever the focus is; so does w (or W)
#   when the focus is not in the field.
# - In the empty field a capital letter is taken: the field locks with it and
#   the focus goes to the window itself. Small letters are swallowed there.

function next_stop(from, forward,    i, k, c) {
    # From the window itself, forwards starts at the first tab stop.
    i = (from == "none") ? (forward ? 0 : 6) : stop_index[from]
    for (k = 1; k <= 5; k++) {
        i = forward ? i % 5 + 1 : (i + 3) % 5 + 1
        c = stops[i]
        if (c != from && !(c == "Edit1" && field == "locked"))
            return c
    }
    return from
}

function next_button(from, forward,    i) {
    i = stop_index[from]
    return stops[forward ? i % 4 + 1 : (i + 2) % 4 + 1]
}

function reset_field() {
    field = "empty"
    letter = ""
}

function press(k,    up) {
    if (k == "Tab") {
        focus = next_stop(focus, 1)
    } else if (k == "Left" || k == "Up" || k == "Right" || k == "Down") {
        if (focus != "Edit1" && focus != "none")
            focus = next_button(focus, k == "Right" || k == "Down")
    } else if (k == "Return") {
        if (focus == "BitBtn2" || focus == "BitBtn3")
            reset_field()
    } else if (k == "Escape") {
        reset_field()
    } else if (focus == "Edit1") {
        if (k ~ /^[A-Z]$/) {
            field = "locked"
            letter = k
            focus = "none"
        }
    } else if (k == "w" || k == "W") {
        reset_field()
    }
    print k
}

BEGIN {
    split("Button1 BitBtn1 BitBtn2 BitBtn3 Edit1", stops, " ")
    split("Left Right Up Down", arrows, " ")
    for (i = 1; i <= 5; i++)
        stop_index[stops[i]] = i
    upper = "ABDEFGHIJKLMNOPQRSTUVWXYZ"
    lower = "abdefghijklmnopqrstuvwxyz"
    focus = "Button1"
    reset_field()
    srand(seed)
    for (count = 0; count < n; count++) {
        r = rand()
        if (r < 0.15)
            k = substr(upper, int(rand() * length(upper)) + 1, 1)
        else if (r < 0.35)
            k = substr(lower, int(rand() * length(lower)) + 1, 1)
        else if (r < 0.52)
            k = "Tab"
        else if (r < 0.60)
            k = "Escape"
        else if (r < 0.76)
            k = arrows[int(rand() * 4) + 1]
        else if (r < 0.90)
            k = "Return"
        else
            k = "w"
        # Enter on Schließen would close the window: step off it instead.
        if (k == "Return" && focus == "BitBtn1")
            k = "Right"
        press(k)
    }
    print focus, field, letter > state
}
