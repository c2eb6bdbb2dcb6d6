# SPDX-License-Identifier: GPL-3.0-or-later
# The lesson as a user goes through it: type a letter, cipher it, reset, type
# again, close with C. Read back from the screen: the field's pixels.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_program
wait_window "^$WP_TITLE"

note "1: the window opens"
check_field "at start the field is empty and enabled (white)" empty-enabled
check_ge "at start Cäsar-Chiffre has the focus (its focus rectangle shows)" "$WP_FOCUS_MARK" \
    "$(focus_mark "$WP_WIN" Button1)"
for other in BitBtn1 BitBtn2 BitBtn3; do
    check_eq "at start $other has no focus rectangle" 0 "$(focus_mark "$WP_WIN" "$other")"
done

note "2: click into the field and type K"
click_control "$WP_WIN" Edit1
key K
check_field "after K the field shows a letter and is disabled (white, grey letter)" letter-disabled
settle "$WP_WIN"
save_field before-cipher

note "3: click Cäsar-Chiffre"
click_control "$WP_WIN" Button1
# The click has been handled once the button has taken the focus.
wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" Button1 ||
    fail "the click moves the focus to Cäsar-Chiffre" "its focus rectangle" "$(focus_mark "$WP_WIN" Button1) dark pixels"
settle "$WP_WIN"
save_field after-cipher
check_eq "after Cäsar-Chiffre the field's pixels are as before" "0 differing pixels" \
    "$(differing_pixels "$WP_TMP/before-cipher.png" "$WP_TMP/after-cipher.png") differing pixels"

note "4: press Escape"
key Escape
check_field "after Escape the field is empty and enabled again (white)" empty-enabled

note "again: click into the field and type Q"
click_control "$WP_WIN" Edit1
key Q
check_field "after Q the field shows a letter and is disabled (white, grey letter)" letter-disabled
settle "$WP_WIN"
save_field after-q
check_ge "the field shows Q, not the K of before (pixels differ)" 10 \
    "$(differing_pixels "$WP_TMP/before-cipher.png" "$WP_TMP/after-q.png")"

note "5: press c"
key c
check_exit "c closes the window and the program ends with exit code 0" 0
