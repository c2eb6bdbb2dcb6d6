# SPDX-License-Identifier: GPL-3.0-or-later
# The program takes no command line and is not scaled twice: Qt's own options
# after the program's name, and Qt's scaling settings in the environment,
# change nothing of where the window opens, how large it is or how it looks.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

log="$WP_TMP/with-options.log"
env --default-signal=INT,QUIT QT_SCALE_FACTOR=2 QT_SCREEN_SCALE_FACTORS=2 QT_ENABLE_HIGHDPI_SCALING=1 \
    "$WP_PROGRAM" -platform offscreen -style fusion -reverse -geometry 200x100+0+0 \
    </dev/null >"$log" 2>&1 &
WP_PID=$!
WP_PIDS+=("$WP_PID")

# On the offscreen platform no window would show on this X server at all.
wait_window "^$WP_TITLE"
pass "the window shows on the X server despite -platform offscreen"

read -r left top width height < <(outer_geometry "$WP_WIN")
check_eq "the outer frame's left edge, -geometry notwithstanding" 313 "$left"
check_eq "the outer frame's top edge, -geometry notwithstanding" 144 "$top"
check_eq "the outer width, not scaled by QT_SCALE_FACTOR" 614 "$width"
check_eq "the outer height, not scaled by QT_SCALE_FACTOR" 440 "$height"

# Not mirrored by -reverse and not drawn by another style: the focused
# Cäsar-Chiffre wears its focus rectangle where the description puts it.
if wait_until "$WP_WAIT" has_focus_mark "$WP_WIN" Button1; then
    pass "Button1 shows its focus rectangle at its own place"
else
    fail "Button1 shows its focus rectangle at its own place" "at least $WP_FOCUS_MARK dark pixels" \
        "$(focus_mark "$WP_WIN" Button1)"
fi

key c
check_exit "c closes the window" 0
