# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard's ways to a context menu: the Menu key and Shift+F10 open the
# field's own menu, the same menu either way; on a button neither opens one.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# popup_menus: "id widthxheight" of each menu the program shows: a window of
# its own that the window manager does not manage (override-redirect), so one
# of the root window's own children, and shown.
popup_menus() {
    local w info
    for w in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
        [[ $(prop "$w" _NET_WM_PID) == "$WP_PID" ]] || continue
        info=$(xwininfo -id "$w" 2>/dev/null)
        if [[ $info == *"Map State: IsViewable"* && $info == *"Override Redirect State: yes"* ]]; then
            read -r _ _ width height < <(client_geometry "$w")
            echo "$w ${width}x$height"
        fi
    done
}
menu_shown() { [[ -n $(popup_menus) ]]; }
no_menu() { [[ -z $(popup_menus) ]]; }

# menu_by WHAT KEYS...: the keys with the focus where it is now; prints the
# menu's size, or nothing when none shows. Closes the menu again.
menu_by() {
    local what=$1
    shift
    key "$@"
    if wait_until "$WP_WAIT" menu_shown; then
        popup_menus | head -n 1 | cut -d ' ' -f 2
        key Escape
        wait_until "$WP_WAIT" no_menu || die "$what: Escape closes the menu" "no menu" "$(popup_menus)"
    fi
}

seen() { if [[ -n $1 ]]; then echo "a menu"; else echo "no menu"; fi; }

start_program
wait_window "^$WP_TITLE"

note "on the field"
click_control "$WP_WIN" Edit1
by_menu_key=$(menu_by "the Menu key on the field" Menu)
check_eq "the Menu key on the field opens its menu" "a menu" "$(seen "$by_menu_key")"
click_control "$WP_WIN" Edit1
by_shift_f10=$(menu_by "Shift+F10 on the field" shift+F10)
check_eq "Shift+F10 on the field opens its menu" "a menu" "$(seen "$by_shift_f10")"
if [[ -n $by_menu_key && -n $by_shift_f10 ]]; then
    check_eq "Shift+F10 opens the same menu as the Menu key (its size)" "$by_menu_key" "$by_shift_f10"
fi

note "on a button: no menu"
for button in Button1 BitBtn3; do
    click_control "$WP_WIN" "$button"
    # (BitBtn3 resets the field; the click moves the focus to the button either way)
    wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" "$button" ||
        die "a click on $button gives it the focus" "its focus rectangle" "none"
    for keys in Menu shift+F10; do
        key "$keys"
        wait_quiet "$WP_PID" 5
        check_eq "$keys on $button opens no menu" "" "$(popup_menus)"
        check_ge "$keys on $button: the focus stays on it" "$WP_FOCUS_MARK" "$(focus_mark "$WP_WIN" "$button")"
    done
done

key c
check_exit "c closes the window with exit code 0" 0
