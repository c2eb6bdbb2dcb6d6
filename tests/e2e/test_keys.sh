# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard as a user meets it, by real key strokes: which keys the field
# takes (capital letters and Backspace) and which it drops, the keys Escape,
# W and C, and the Tab order through the buttons and the field.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# type_into_field KEY...: a click into the field, then the keys.
type_into_field() {
    click_control "$WP_WIN" Edit1
    key "$@"
}

# reset: Escape empties and unlocks the field wherever the focus is.
reset() {
    key Escape
    wait_until "$WP_WAIT" field_is "$WP_WIN" empty-enabled ||
        fail "Escape empties and unlocks the field" "an empty white field" "$(field_state "$WP_WIN")"
}

start_program
wait_window "^$WP_TITLE"

note "the K every dropped key is compared with"
type_into_field K
check_field "K is taken and locks the field" letter-disabled
settle "$WP_WIN"
save_field K
reset

note "taken: the capital letters from A to Z, and Backspace"
# xdotool key | what it is
taken=("A|A, the first letter" "Z|Z, the last letter" "shift+m|Shift+m, a capital M")
for row in "${taken[@]}"; do
    IFS='|' read -r keys what <<<"$row"
    type_into_field "$keys"
    check_field "$what is taken and locks the field" letter-disabled
    settle "$WP_WIN"
    save_field "taken-${keys//+/-}"
    check_ge "$what shows another letter than K (pixels differ)" 10 \
        "$(differing_pixels "$WP_TMP/K.png" "$WP_TMP/taken-${keys//+/-}.png")"
    reset
done
# A locked empty field looks like an open one: the K after Backspace shows
# which it is, since a locked field takes no key. The Tab after it is the
# barrier: keys are handled in order, so once it has put the focus on
# "Cäsar-Chiffre" (from the window itself, where the lock left it), the K
# has been handled too.
type_into_field BackSpace K Tab
if wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" Button1; then
    check_field "Backspace in the empty field is taken: the field locks, still empty, and takes no K" empty
else
    fail "Backspace in the empty field: the Tab after it reaches Cäsar-Chiffre" "its focus mark" \
        "$(focus_mark "$WP_WIN" Button1) dark pixels"
fi
reset

note "dropped: each key is followed by K, which must then stand alone in the field"
# xdotool key | what it is
dropped=(
    "a|a, a small letter"
    "z|z"
    "at|@, the character just before A"
    "bracketleft|[, the character just after Z"
    "1|the digit 1"
    "space|the space"
    "Adiaeresis|the umlaut Ä"
    "Return|Enter"
    "shift+Escape|Shift+Escape (its character 27)"
)
for row in "${dropped[@]}"; do
    IFS='|' read -r keys what <<<"$row"
    type_into_field "$keys" K
    check_field "after $what, K is still taken" letter-disabled
    settle "$WP_WIN"
    save_field "dropped-${keys//+/-}"
    check_eq "$what is dropped: the field shows K alone" "0 differing pixels" \
        "$(differing_pixels "$WP_TMP/K.png" "$WP_TMP/dropped-${keys//+/-}.png") differing pixels"
    reset
done

note "Escape and W reset the field from the locked state; the focus is on the window then"
type_into_field Q
check_field "Q locks the field" letter-disabled
key w
check_field "w, the accelerator of Wiederholen, empties and unlocks the field" empty-enabled
type_into_field Q
check_field "Q locks the field again" letter-disabled
key Escape
check_field "Escape empties and unlocks the field" empty-enabled

note "Tab order: Cäsar-Chiffre, Schließen, Abbrechen, Wiederholen, the field, and round again"
# Restarted, so that the focus is where the window puts it at first.
stop_program
start_program
wait_window "^$WP_TITLE"
for control in Button1 BitBtn1 BitBtn2 BitBtn3; do
    if wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" "$control"; then
        pass "the focus reaches $control"
    else
        fail "the focus reaches $control" "its focus rectangle" "$(focus_mark "$WP_WIN" "$control") dark pixels"
    fi
    key Tab
done
# The fifth stop is the field: a letter typed now lands in it.
key K
check_field "the fifth Tab stop is the field: K typed there locks it" letter-disabled
key Escape
check_field "Escape unlocks the field again" empty-enabled
type_into_field Tab
if wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" Button1; then
    pass "Tab in the field goes round to Cäsar-Chiffre"
else
    fail "Tab in the field goes round to Cäsar-Chiffre" "its focus rectangle" \
        "$(focus_mark "$WP_WIN" Button1) dark pixels"
fi
key shift+Tab
key K
check_field "Shift+Tab from Cäsar-Chiffre goes back to the field" letter-disabled

note "C, the accelerator of Schließen, in upper case"
key C
check_exit "C closes the window and the program ends with exit code 0" 0
