# SPDX-License-Identifier: GPL-3.0-or-later
# Pasted text (Shift+Insert) does not pass the key rule, but the field's limit
# of one character still holds: a paste of 10,000 characters leaves only the
# first and the field enabled. Characters outside code page 1252 show as the
# first of them, crash nothing, and "Cäsar-Chiffre" leaves the field as it is.
# Each picture of the field is taken with the focus moved off it by Tab, so
# that no text cursor blinks in it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

command -v xclip >/dev/null || die "xclip is there" "xclip on the PATH" "none; 'make deps' installs it"

CLIP_PID=

# _clipboard_holds TEXT: the clipboard hands out exactly TEXT.
_clipboard_holds() {
    [[ $(timeout 5 xclip -selection clipboard -o 2>/dev/null) == "$1" ]]
}

# set_clipboard TEXT: an xclip of our own owns the clipboard and serves TEXT.
set_clipboard() {
    [[ -n $CLIP_PID ]] && xsession_end "$CLIP_PID"
    printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
    CLIP_PID=$!
    WP_PIDS+=("$CLIP_PID")
    wait_until "$WP_WAIT" _clipboard_holds "$1" ||
        die "xclip serves the clipboard" "the text set" "something else"
}

# paste_into_field NAME: clicks into the field, pastes with Shift+Insert,
# moves the focus on with Tab and keeps the field's picture as NAME.png.
paste_into_field() {
    click_control "$WP_WIN" Edit1
    key shift+Insert Tab
    wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" Button1 ||
        fail "$1: Tab from the field moves the focus to Cäsar-Chiffre" "its focus rectangle" "none"
    settle "$WP_WIN"
    save_field "$1"
}

# reset_field: Escape empties and unlocks the field.
reset_field() {
    key Escape
    wait_until "$WP_WAIT" field_is "$WP_WIN" empty-enabled ||
        die "Escape empties the field" "an empty, enabled field" "$(field_state "$WP_WIN")"
}

# same_field WHAT A B: the field's pictures A and B are alike.
same_field() {
    check_eq "$1" "0 differing pixels" "$(differing_pixels "$WP_TMP/$2.png" "$WP_TMP/$3.png") differing pixels"
}

start_program
wait_window "^$WP_TITLE"

note "a long paste: W and 9,999 M"
set_clipboard W
paste_into_field one-w
check_field "a pasted W shows in the field, which stays enabled (white)" ink-enabled
reset_field
long="W$(printf 'M%.0s' $(seq 1 9999))"
check_eq "the long text has 10,000 characters" 10000 "${#long}"
set_clipboard "$long"
paste_into_field long
check_field "after the paste of 10,000 characters the field is enabled (white) and shows a character" ink-enabled
same_field "the field holds only the first of the 10,000 characters (its pixels equal a paste of W)" one-w long
click_control "$WP_WIN" Edit1
key K
check_field "the field still takes a key afterwards: K passes the key rule and locks it" letter-disabled
reset_field

note "characters outside code page 1252"
set_clipboard "Ω"
paste_into_field omega
check_field "a pasted Ω shows in the field" ink-enabled
reset_field
set_clipboard "Ω漢😀"
paste_into_field mixed
check_field "after pasting Ω漢😀 the field is enabled and shows a character" ink-enabled
same_field "the field shows the first of them, Ω (its pixels equal a paste of Ω)" omega mixed

# The click has been handled once the Tab queued behind it has moved the focus on.
cipher_and_compare() {
    click_control "$WP_WIN" Button1
    key Tab
    wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" BitBtn1 ||
        fail "$1: Tab after the click moves the focus to Schließen" "its focus rectangle" "none"
    settle "$WP_WIN"
    save_field "$1-ciphered"
    same_field "$2" "$1" "$1-ciphered"
    if program_running; then pass "$1: the program runs on"; else fail "$1: the program runs on" "running" "ended"; fi
}
cipher_and_compare mixed "Cäsar-Chiffre leaves the pasted Ω as it was (field pixels unchanged)"
reset_field

note "a character beyond 16 bits alone"
set_clipboard "😀"
paste_into_field emoji
cipher_and_compare emoji "Cäsar-Chiffre leaves a pasted 😀, or what the one-character limit kept of it, as it was"
reset_field

note "the field still takes a letter"
click_control "$WP_WIN" Edit1
key K
check_field "after the pastes a K typed into the field locks it" letter-disabled
key c
check_exit "c closes the window after the pastes with exit code 0" 0
