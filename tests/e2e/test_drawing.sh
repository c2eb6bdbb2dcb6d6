# SPDX-License-Identifier: GPL-3.0-or-later
# The window as the classic desktop draws it, read back from the screen: the
# field's sunken edge with its four lines, the window colour it keeps when a
# letter locks it, the dark rim of the focused button, and the window icon,
# whose background lets the title bar show through.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WP_DARK_SHADOW="0 0 0"
WP_SHADOW="128 128 128"
WP_HIGHLIGHT="255 255 255"
WP_LIGHT="223 223 223"
WP_FACE="192 192 192"

# ring_off FILE X Y W H "R G B" "R G B": the pixels of the one-pixel ring round
# the rectangle that are not the first colour (top and left line) or the
# second (bottom and right line, which hold the bottom-left and top-right
# corners).
ring_off() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 tl br
    read -r -a tl <<<"$6"
    read -r -a br <<<"$7"
    echo $(((w - 1) - $(count_colour "$file" "$x" "$y" $((w - 1)) 1 "${tl[@]}") +
        (h - 1) - $(count_colour "$file" "$x" "$y" 1 $((h - 1)) "${tl[@]}") +
        w - $(count_colour "$file" "$x" $((y + h - 1)) "$w" 1 "${br[@]}") +
        h - $(count_colour "$file" $((x + w - 1)) "$y" 1 "$h" "${br[@]}")))
}

# count_reddish FILE X Y W H: pixels whose red exceeds their green and blue by
# more than 50.
count_reddish() {
    histogram "$1" "$2" "$3" "$4" "$5" | awk '$2 - $3 > 50 && $2 - $4 > 50 {n += $1} END {print n + 0}'
}

# check_ring WHAT FILE CONTROL INSET "R G B" "R G B": the ring INSET pixels
# inside a control's edge has the two colours.
check_ring() {
    local x y w h
    read -r x y w h < <(control_rect "$WP_WIN" "$3" "$4")
    check_eq "$1" "0 pixels off" "$(ring_off "$2" "$x" "$y" "$w" "$h" "$5" "$6") pixels off"
}

# check_field_edge WHEN FILE: the sunken edge of the field, both its rings.
check_field_edge() {
    check_ring "$1 the field's outer edge is shadow top and left, highlight bottom and right" \
        "$2" Edit1 0 "$WP_SHADOW" "$WP_HIGHLIGHT"
    check_ring "$1 the field's inner edge is dark shadow top and left, light bottom and right" \
        "$2" Edit1 1 "$WP_DARK_SHADOW" "$WP_LIGHT"
}

start_program
wait_window "^$WP_TITLE"
settle "$WP_WIN"

note "at start: the field empty and enabled, the focus on Cäsar-Chiffre"
shot=$(screenshot start)
check_field_edge "at start" "$shot"
check_ring "the focused Cäsar-Chiffre wears a dark rim" "$shot" Button1 0 \
    "$WP_DARK_SHADOW" "$WP_DARK_SHADOW"
check_ring "inside its rim the focused Cäsar-Chiffre is raised" "$shot" Button1 1 \
    "$WP_HIGHLIGHT" "$WP_DARK_SHADOW"
check_ge "the focused Cäsar-Chiffre shows its dotted focus rectangle too" "$WP_FOCUS_MARK" \
    "$(focus_mark "$WP_WIN" Button1)"
for button in BitBtn2 BitBtn3 BitBtn1; do
    check_ring "$button without the focus has no rim: its raised edge is outermost" "$shot" \
        "$button" 0 "$WP_HIGHLIGHT" "$WP_DARK_SHADOW"
done

note "Tab: the rim goes with the focus"
key Tab
settle "$WP_WIN"
shot=$(screenshot tab)
check_ring "after Tab the focused Schließen wears the dark rim" "$shot" BitBtn1 0 \
    "$WP_DARK_SHADOW" "$WP_DARK_SHADOW"
check_ring "after Tab Cäsar-Chiffre has no rim" "$shot" Button1 0 "$WP_HIGHLIGHT" "$WP_DARK_SHADOW"
check_ring "after Tab Cäsar-Chiffre's face has its inner edge" "$shot" Button1 1 "$WP_FACE" "$WP_SHADOW"

note "K typed into the field locks it"
click_control "$WP_WIN" Edit1
key K
check_field "the locked field keeps the window colour and shows its letter in grey" letter-disabled
settle "$WP_WIN"
check_field_edge "locked," "$(screenshot locked)"
save_field locked

note "the window icon in the title bar"
# The title bar: the frame above the client area. An opaque icon background,
# the classic teal, would show there; a transparent one lets the bar through.
read -r cx cy cw _ < <(client_geometry "$WP_WIN")
read -r left right top _ < <(frame_extents "$WP_WIN")
if [[ -n $top && $top -gt 4 ]]; then
    shot=$(screenshot titlebar)
    bar=($((cx - left)) $((cy - top)) $((cw + left + right)) "$top")
    check_eq "no teal of an icon background shows in the title bar" 0 \
        "$(count_colour "$shot" "${bar[@]}" 0 128 128)"
    # The window manager scales the icon down, blending its colours; the
    # maroon strap stays clearly red on the blue of the title bar.
    check_ge "the title bar shows the wristwatch's strap" 10 "$(count_reddish "$shot" "${bar[@]}")"
    crop "$shot" "${bar[@]}" "$WP_TMP/titlebar-only.png"
else
    fail "the window has a title bar" "a top frame extent of more than 4 pixels" "${top:-none}"
fi

key Escape
check_field "Escape opens the field again" empty-enabled
key c
check_exit "C closes the window" 0
