# SPDX-License-Identifier: GPL-3.0-or-later
# Every way a pupil with a German keyboard gets a character towards the field
# meets the key rule and the limit of one character: dead keys and the Compose
# key (with and without an input method in the environment), typing and
# pasting with the caret before a character or over a selection, Backspace on
# a selection, Ctrl+Backspace, and clicks with the other mouse buttons.
#
# The field is read back from the screen with the focus moved off it, so that
# no text cursor blinks in it: "Ready" is an empty field that then takes a K.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

command -v xclip >/dev/null || die "xclip is there" "xclip on the PATH" "none; 'make deps' installs it"
command -v setxkbmap >/dev/null || die "setxkbmap is there" "setxkbmap on the PATH" "none; 'make deps' installs it"

# The German layout with the right Alt key as Compose, on this script's own X server.
setxkbmap de || die "setxkbmap de" "the German layout" "setxkbmap failed"
setxkbmap -option compose:ralt || die "setxkbmap -option compose:ralt" "Compose on the right Alt" "setxkbmap failed"
layout=$(setxkbmap -query | awk '$1 == "layout:" {print $2} $1 == "options:" {print $2}' | paste -sd ' ')
check_eq "the X server has the German layout with Compose on the right Alt key" "de compose:ralt" "$layout"

# ---------------------------------------------------------------- helpers

# field_ink: the dark pixels of a character inside the field, whatever its colour.
field_ink() {
    local _ ink
    read -r _ _ ink _ < <(field_state "$WP_WIN")
    echo "$ink"
}
field_blank() { field_is "$WP_WIN" empty-enabled; }
field_inked() { (($(field_ink) >= 10)); }

# focus_off: Tab leaves the field (or the window itself) for Cäsar-Chiffre.
focus_off() {
    key Tab
    wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" Button1 ||
        fail "$1: Tab then moves the focus to Cäsar-Chiffre" "its focus rectangle" "none"
    settle "$WP_WIN"
}

# reset_field: Escape empties and unlocks the field.
reset_field() {
    key Escape
    wait_until "$WP_WAIT" field_blank ||
        die "Escape empties the field" "an empty field" "$(field_state "$WP_WIN")"
}

# check_ready WHAT: the field is empty, and a click into it and K show the K:
# it is still enabled. Leaves the field reset.
check_ready() {
    if wait_until 2 field_blank; then
        pass "$1: the field stays empty"
    else
        fail "$1: the field stays empty" "white and no dark pixels" "$(field_state "$WP_WIN")"
    fi
    reset_field
    click_control "$WP_WIN" Edit1
    key K
    if wait_until "$WP_WAIT" field_inked; then
        pass "$1: the field is still enabled (it then takes a K)"
    else
        fail "$1: the field is still enabled (it then takes a K)" "the K's dark pixels" "$(field_state "$WP_WIN")"
    fi
    reset_field
}

# check_empty_locked WHAT: the field is empty and disabled: a click into it
# and K leave it empty. Leaves the field reset.
check_empty_locked() {
    if wait_until "$WP_WAIT" field_blank; then
        pass "$1: the field is empty"
    else
        fail "$1: the field is empty" "white and no dark pixels" "$(field_state "$WP_WIN")"
    fi
    click_control "$WP_WIN" Edit1
    key K
    focus_off "$1"
    if field_blank; then
        pass "$1: the field is locked (a K then does not show)"
    else
        fail "$1: the field is locked (a K then does not show)" "an empty field" "$(field_state "$WP_WIN")"
    fi
    reset_field
}

CLIP_PID=
_clipboard_holds() { [[ $(timeout 5 xclip -selection clipboard -o 2>/dev/null) == "$1" ]]; }
set_clipboard() {
    [[ -n $CLIP_PID ]] && xsession_end "$CLIP_PID"
    printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
    CLIP_PID=$!
    WP_PIDS+=("$CLIP_PID")
    wait_until "$WP_WAIT" _clipboard_holds "$1" ||
        die "xclip serves the clipboard" "the text set" "something else"
}

# picture NAME KEYS...: into the field, the keys (a "paste:TEXT" pastes TEXT
# with Shift+Insert), the focus off, the field's picture as NAME.png.
picture() {
    local name=$1 k
    shift
    click_control "$WP_WIN" Edit1
    for k in "$@"; do
        if [[ $k == paste:* ]]; then
            set_clipboard "${k#paste:}"
            key shift+Insert
        else
            key "$k"
        fi
    done
    focus_off "$name"
    save_field "$name"
}

# same_as WHAT NAME REFERENCE: two pictures of the field are alike.
same_as() {
    check_eq "$1" "0 differing pixels" "$(differing_pixels "$WP_TMP/$2.png" "$WP_TMP/$3.png") differing pixels"
}

# ---------------------------------------------------------------- 1: dead keys and Compose

# keys | what they make
composed=(
    "dead_circumflex shift+a|dead ^ then A (Â, 194)"
    "dead_acute shift+e|dead ´ then E (É, 201)"
    "dead_circumflex space|dead ^ then space (^, 94)"
    "Multi_key shift+a shift+e|Compose A E (Æ, 198)"
    "Multi_key shift+a shift+a|Compose A A (Å, 197)"
    "Multi_key o o|Compose o o (°, 176)"
    "dead_circumflex|dead ^ alone"
    "Multi_key|Compose alone"
)

for environment in "" "QT_IM_MODULE=none"; do
    note "dead keys and Compose, started with ${environment:-the environment as it is}"
    if [[ -n $environment ]]; then
        export "${environment?}"
    else
        unset QT_IM_MODULE
    fi
    start_program
    wait_window "^$WP_TITLE"
    for row in "${composed[@]}"; do
        IFS='|' read -r keys what <<<"$row"
        label="${environment:+$environment: }$what"
        click_control "$WP_WIN" Edit1
        # shellcheck disable=SC2086 # the keys are words
        key $keys
        focus_off "$label"
        check_ready "$label"
    done
    stop_program
done
unset QT_IM_MODULE

# ---------------------------------------------------------------- 2-4

start_program
wait_window "^$WP_TITLE"

note "references: the pictures of a pasted k and Q, of a typed A, of a k locked by Backspace"
picture k-pasted paste:k
reset_field
picture q-pasted paste:Q
reset_field
picture a-typed shift+a
reset_field
# Backspace before the k deletes nothing, but is accepted and locks the field.
picture k-locked paste:k Home BackSpace
check_ge "the reference: a k locked by Backspace at its start shows" 10 "$(field_ink)"
reset_field

note "2: the limit of one character, wherever the caret stands"
picture home-a paste:k Home shift+a
same_as "paste k, Home, A: the field keeps the k and locks" home-a k-locked
reset_field
picture end-a paste:k End shift+a
same_as "paste k, End, A: the field keeps the k and locks" end-a k-locked
reset_field
picture home-paste paste:k Home paste:Q
same_as "paste k, Home, paste Q: the paste inserts nothing, the field keeps the k" home-paste k-pasted
reset_field
picture over-a paste:k shift+Home shift+a
same_as "paste k, select it, A: the A replaces the k and locks the field" over-a a-typed
reset_field
picture over-paste paste:k shift+Home paste:Q
same_as "paste k, select it, paste Q: the Q replaces the k" over-paste q-pasted
reset_field
picture over-long-paste paste:k shift+Home paste:QRS
same_as "paste k, select it, paste QRS: only the Q goes in" over-long-paste q-pasted
reset_field

note "3: Backspace on a selection"
click_control "$WP_WIN" Edit1
set_clipboard k
key shift+Insert shift+Home BackSpace
check_empty_locked "paste k, select it, Backspace: Empty-locked"

note "4: Ctrl+Backspace, and the other mouse buttons"
click_control "$WP_WIN" Edit1
key ctrl+BackSpace
focus_off "Ctrl+Backspace"
check_ready "Ctrl+Backspace (127) is rejected"

# With a letter locked in the field the focus is on the window itself, where
# Enter does nothing; a click that moved the focus to a button would let Enter click it.
for button in 3:BitBtn3 2:BitBtn2; do
    number=${button%%:*}
    name=${button#*:}
    what="mouse button $number on $name"
    click_control "$WP_WIN" Edit1
    key shift+k
    wait_until "$WP_WAIT" field_inked || fail "$what: K locks the field first" "the K" "$(field_state "$WP_WIN")"
    read -r x y w h < <(control_rect "$WP_WIN" "$name")
    timeout 5 xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
    xdotool click "$number"
    wait_quiet "$WP_PID" 5
    settle "$WP_WIN"
    check_eq "$what: the focus stays off the button (no focus rectangle)" 0 "$(focus_mark "$WP_WIN" "$name")"
    check_ge "$what clicks nothing: the field keeps its K" 10 "$(field_ink)"
    key Return
    wait_quiet "$WP_PID" 5
    settle "$WP_WIN"
    check_ge "$what, then Enter: nothing is clicked, the field keeps its K" 10 "$(field_ink)"
    reset_field
done

key c
check_exit "c closes the window with exit code 0" 0
