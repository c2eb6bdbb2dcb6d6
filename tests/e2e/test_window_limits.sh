# SPDX-License-Identifier: GPL-3.0-or-later
# The window can be sized, within limits: never smaller than the frame its
# title bar needs for its buttons and the start of its caption (112 by 27
# pixels, frame included, as the classic sizeable frame has it), its client
# area never larger than the screen that holds it. The window manager is asked to size the
# window, as a drag of its border does; the place and size at start stay.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

MIN_W=112
MIN_H=27
read -r SCREEN_W SCREEN_H < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

size_is_not() { [[ $(outer_geometry "$WP_WIN") != "$1" ]]; }

# size_request WIDTH HEIGHT: asks the window manager for that client size;
# waits until the window has changed from what it was.
size_request() {
    local before
    before=$(outer_geometry "$WP_WIN")
    wmctrl -i -r "$WP_WIN" -e "0,-1,-1,$1,$2"
    wait_until "$WP_WAIT" size_is_not "$before" || note "the size request $1x$2 changed nothing"
    wait_quiet "$WP_PID" 5
}

start_program
wait_window "^$WP_TITLE"
read -r left top width height < <(outer_geometry "$WP_WIN")
check_eq "at start the outer frame stands at 313,144 sized 614x440" "313 144 614 440" "$left $top $width $height"

note "shrinking"
for request in "20 10" "1 1" "100 1"; do
    read -r rw rh <<<"$request"
    size_request "$rw" "$rh"
    read -r _ _ width height < <(outer_geometry "$WP_WIN")
    check_ge "a client size of ${rw}x$rh asked for: the outer width stays at least $MIN_W" "$MIN_W" "$width"
    check_ge "a client size of ${rw}x$rh asked for: the outer height stays at least $MIN_H" "$MIN_H" "$height"
    size_request 614 400
done

note "growing"
size_request 5000 5000
read -r _ _ width height < <(client_geometry "$WP_WIN")
if ((width <= SCREEN_W && height <= SCREEN_H)); then
    pass "a client size of 5000x5000 asked for: the client area stays within the screen's ${SCREEN_W}x$SCREEN_H"
else
    fail "a client size of 5000x5000 asked for: the client area stays within the screen's ${SCREEN_W}x$SCREEN_H" \
        "at most ${SCREEN_W}x$SCREEN_H" "${width}x$height"
fi

note "in between, the size asked for is the size given"
size_request 400 300
read -r _ _ cw ch < <(client_geometry "$WP_WIN")
check_eq "a client size of 400x300 asked for is given" "400x300" "${cw}x$ch"

key c
check_exit "c closes the window with exit code 0" 0
