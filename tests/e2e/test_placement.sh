# SPDX-License-Identifier: GPL-3.0-or-later
# The window opens in its normal state at its designed place and outer size,
# the window manager's frame included: left 313, top 144, 614 by 440. Checked
# over several starts, because a wrong place has shown up only now and then.
# On Windows the frame is the one Windows itself puts round the window.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

STARTS=4

for start in $(seq 1 "$STARTS"); do
    start_program
    wait_window "^$WP_TITLE"

    read -r left top width height < <(stable_geometry placed_geometry)
    read -r l r t b < <(frame_extents "$WP_WIN")
    note "start $start: frame extents left $l, right $r, top $t, bottom $b"
    check_eq "start $start: the outer frame's left edge" 313 "$left"
    check_eq "start $start: the outer frame's top edge" 144 "$top"
    check_eq "start $start: the outer width, frame included" 614 "$width"
    check_eq "start $start: the outer height, frame included" 440 "$height"

    state=$(prop "$WP_WIN" _NET_WM_STATE)
    for atom in _NET_WM_STATE_MAXIMIZED_HORZ _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN; do
        if has_state "$WP_WIN" "$atom"; then
            fail "start $start: the window opens without $atom" "no $atom" "_NET_WM_STATE = $state"
        else
            pass "start $start: the window opens without $atom"
        fi
    done
    stop_program
done
