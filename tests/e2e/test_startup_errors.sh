# SPDX-License-Identifier: GPL-3.0-or-later
# When the main window cannot be created, the program shows an error box
# titled "Anwendungsfehler" and ends with exit code 1 once it is confirmed.
# The two programs here run the real main block with a window unit whose
# description is missing or broken (tests/e2e/failing_window).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BOX_TITLE="Anwendungsfehler"

# ok_button_centre WINDOW: the middle of the button in the box's middle
# column, found from below: its dark bottom edge, then the light top edge
# above it (a classic button's face holds neither).
ok_button_centre() {
    local x y w h file
    read -r x y w h < <(client_geometry "$1")
    file=$(screenshot box)
    convert "$file" -crop "$(geometry $((x + w / 2)) "$y" 1 "$h")" +repage -depth 8 txt:- |
        awk -v x=$((x + w / 2)) -v top="$y" -v dark="$WP_BUTTON_DARK" -v light="$WP_BUTTON_LIGHT" -F'[,:() ]+' '
            NR > 1 {c[$2] = $3 "," $4 "," $5; if ($2 > last) last = $2}
            END {
                for (b = last; b >= 0 && c[b] != dark; b--) ;
                for (t = b - 1; t >= 0 && c[t] != light; t--) ;
                if (b > 0 && t >= 0 && b - t > 4) print x, top + int((t + b) / 2)
            }'
}

confirm_enter() { key Return; }
confirm_click() {
    local x y
    read -r x y < <(ok_button_centre "$WP_WIN")
    if [[ -z $x ]]; then
        fail "the box shows an OK button in its middle" "a button's edges in the middle column" "none"
        key Return
        return
    fi
    click "$x" "$y"
}

# program | how the box is confirmed | what is wrong with the description
cases=(
    "MissingDescription|confirm_enter|a missing description (confirmed with Enter)"
    "BrokenDescription|confirm_click|a broken description (confirmed with a click on OK)"
)

for row in "${cases[@]}"; do
    IFS='|' read -r program confirm what <<<"$row"
    note "$what"
    start_executable "$WP_E2E_BIN_DIR/$program$WP_EXE_SUFFIX"
    wait_window "^$BOX_TITLE"
    check_eq "$program: the error box's _NET_WM_NAME" "$BOX_TITLE" "$(window_name "$WP_WIN")"
    read -r x y w h < <(client_geometry "$WP_WIN")
    check_ge "$program: the box shows the error icon (red pixels)" 40 \
        "$(count_red "$(screenshot "box-$program")" "$x" "$y" "$w" "$h")"
    check_eq "$program: no main window is shown" "" "$(find_windows "^$WP_TITLE")"
    if program_running; then
        pass "$program: the program waits for the box to be confirmed"
    else
        fail "$program: the program waits for the box to be confirmed" "still running" "ended"
    fi
    "$confirm"
    check_exit "$program: after the box the program ends with exit code 1" 1
done
