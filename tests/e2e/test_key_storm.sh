# SPDX-License-Identifier: GPL-3.0-or-later
# A storm of 10,000 key presses, as fast as xdotool sends them: letters, Tab,
# Escape, arrows, Enter and w, but nothing that closes the window. Afterwards
# the program runs, its window is there, the focus and the field are where the
# window's keyboard rules put them after every one of those keys in turn, and
# a reset with Escape, a click into the field and a letter still work.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

KEYS=10000
# This storm ends with a letter locked in the field and the focus on a button.
SEED=9

storm="$WP_TMP/storm.keys"
awk -v n="$KEYS" -v seed="$SEED" -v state="$WP_TMP/storm.state" \
    -f "$WP_SOURCE_DIR/tests/e2e/keystorm.awk" >"$storm"
read -r end_focus end_field end_letter <"$WP_TMP/storm.state"
note "the storm: $(wc -l <"$storm") keys; it ends with the focus on $end_focus, the field $end_field${end_letter:+ with $end_letter}"

start_program
wait_window "^$WP_TITLE"

started=${EPOCHREALTIME//[.,]/}
mapfile -t keys <"$storm"
xdotool key --delay 0 "${keys[@]}"
note "xdotool sent them in $(((${EPOCHREALTIME//[.,]/} - started) / 1000)) ms"
wait_quiet "$WP_PID" 60 || note "the program was still busy after 60 s"

if program_running; then
    pass "the program still runs after the storm"
else
    wait_exit 1
    die "the program still runs after the storm" "running" "ended with exit code $WP_STATUS"
fi
check_eq "its window is still shown" 1 "$(find_windows "^$WP_TITLE" | grep -c "^$WP_WIN\$")"
settle "$WP_WIN"

# Where the keys left the focus: the focused button wears its focus rectangle.
for button in Button1 BitBtn1 BitBtn2 BitBtn3; do
    mark=$(focus_mark "$WP_WIN" "$button")
    if [[ $button == "$end_focus" ]]; then
        check_ge "after the storm $button has the focus" "$WP_FOCUS_MARK" "$mark"
    else
        check_eq "after the storm $button has no focus rectangle" 0 "$mark"
    fi
done
case $end_field in
locked)
    check_field "after the storm the field is locked with a letter" letter-disabled
    save_field after-storm
    ;;
empty) check_field "after the storm the field is empty and enabled" empty-enabled ;;
esac

note "a reset, a click into the field and a letter"
key Escape
check_field "Escape empties and unlocks the field" empty-enabled
click_control "$WP_WIN" Edit1
key "${end_letter:-K}"
check_field "a letter typed into the field locks it" letter-disabled
if [[ $end_field == locked ]]; then
    settle "$WP_WIN"
    save_field typed-again
    check_eq "the storm's last accepted letter was $end_letter (the field's pixels equal a fresh $end_letter)" \
        "0 differing pixels" "$(differing_pixels "$WP_TMP/after-storm.png" "$WP_TMP/typed-again.png") differing pixels"
fi

key c
check_exit "c closes the window after the storm with exit code 0" 0
