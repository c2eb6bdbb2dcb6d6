# SPDX-License-Identifier: GPL-3.0-or-later
# A dead key in the field, then a key: a letter whose accented form is a
# character of code page 1252 gives that one character (É, refused by the key
# rule); any other letter, Space or a second dead key gives the accent on its
# own (refused) and then the key's character, which the key rule takes as if
# typed alone. No letter is lost after an accent key.
#
# Each row types the dead key, the key, then Q, and reads which letter the
# field locked on: the letter itself when the pair gave two characters, Q
# when it gave one (refused, so the field was still open for the Q). The
# pictures of each letter typed alone are the references.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

command -v setxkbmap >/dev/null || die "setxkbmap is there" "setxkbmap on the PATH" "none; 'make deps' installs it"

field_inked() {
    local _ ink
    read -r _ _ ink _ < <(field_state "$WP_WIN")
    ((ink >= 10))
}
field_blank() { field_is "$WP_WIN" empty-enabled; }

reset_field() {
    key Escape
    wait_until "$WP_WAIT" field_blank ||
        die "Escape empties the field" "an empty field" "$(field_state "$WP_WIN")"
}

# locked_picture NAME KEYS...: into the field, the keys; once the field holds
# a letter and the program has done with the keys, its picture as NAME.png.
locked_picture() {
    local name=$1
    shift
    click_control "$WP_WIN" Edit1
    key "$@"
    wait_until "$WP_WAIT" field_inked || note "$name: the field shows no letter"
    wait_quiet "$WP_PID" 5
    save_field "$name"
    reset_field
}

# reference LETTER: the picture of the field locked on LETTER typed alone.
reference() {
    [[ -e $WP_TMP/ref-$1.png ]] || locked_picture "ref-$1" "shift+${1,,}"
}

# row LAYOUT DEAD_KEYS... KEY EXPECTED: the dead key(s) and the key, then Q;
# the field is locked on EXPECTED (a capital, or Q for "one refused character").
row() {
    local layout=$1 expected=${*: -1} name
    local keys=("${@:2:$#-2}")
    name="$ROW_PREFIX$layout: ${keys[*]} then Q: the field locks on $expected"
    reference "$expected"
    locked_picture "row" "${keys[@]}" shift+q
    local saw
    saw=$(differing_pixels "$WP_TMP/row.png" "$WP_TMP/ref-$expected.png")
    if [[ $saw == 0 ]]; then
        pass "$name"
    else
        # Which letter it is, if any of the references seen so far.
        local other found=
        for other in "$WP_TMP"/ref-?.png; do
            [[ $(differing_pixels "$WP_TMP/row.png" "$other") == 0 ]] && found=${other: -5:1}
        done
        if [[ -n $found ]]; then
            fail "$name" "the field locked on $expected" "the field locked on $found"
        else
            fail "$name" "the field locked on $expected" "$saw pixels differ from $expected"
        fi
    fi
}

# Under wine the rows are named as its own, for tests/e2e/known-failures.
ROW_PREFIX=
[[ $WP_SYSTEM == windows ]] && ROW_PREFIX="wine: "
# The layouts to try: all three unless WP_DEAD_KEY_LAYOUTS names fewer.
LAYOUTS=${WP_DEAD_KEY_LAYOUTS:-de fr us-intl}

# The capitals whose accented form is in code page 1252, per accent.
declare -A in_codepage=(
    [dead_acute]="A E I O U Y"
    [dead_grave]="A E I O U"
    [dead_circumflex]="A E I O U"
    [dead_diaeresis]="A E I O U Y"
    [dead_tilde]="A N O"
)

# every_capital LAYOUT DEAD...: the dead key with each capital and with Space.
every_capital() {
    local layout=$1 dead letter
    shift
    for dead in "$@"; do
        for letter in {A..Z}; do
            if [[ " ${in_codepage[$dead]} " == *" $letter "* ]]; then
                row "$layout" "$dead" "shift+${letter,,}" Q
            else
                row "$layout" "$dead" "shift+${letter,,}" "$letter"
            fi
        done
        row "$layout" "$dead" space Q
    done
}

# use_layout LAYOUT [VARIANT]: the X server's keyboard, checked.
use_layout() {
    setxkbmap "$@" || die "setxkbmap $*" "the layout" "setxkbmap failed"
    local now
    now=$(setxkbmap -query | awk '$1 == "layout:" {l = $2} $1 == "variant:" {v = $2} END {print l (v ? " " v : "")}')
    check_eq "the X server has the layout $*" "$*" "$now"
}

# with_layout LAYOUT [VARIANT]: the layout set, then the program started on
# it (under wine, Windows takes its keyboard layout from the X server when it
# starts).
with_layout() {
    use_layout "$@"
    start_program
    wait_window "^$WP_TITLE"
}
# done_with_layout: c closes the window.
done_with_layout() {
    key c
    check_exit "$1: c closes the window with exit code 0" 0
}

german() {
    with_layout de
    note "the German layout: ^, ´ and \` with every capital and Space"
    every_capital de dead_circumflex dead_acute dead_grave
    note "the German layout: a second dead key gives both accents, and the letter after them goes in"
    row de dead_acute dead_acute shift+k K
    row de dead_circumflex dead_acute shift+e E
    row de dead_grave dead_circumflex shift+a A
    done_with_layout de
}

french() {
    local letter
    with_layout fr
    note "the French layout: ^ and ¨ with a sample of capitals"
    for letter in A E Y; do
        row fr dead_circumflex "shift+${letter,,}" "$([[ $letter == Y ]] && echo Y || echo Q)"
        row fr dead_diaeresis "shift+${letter,,}" Q
    done
    for letter in Z W H J K; do
        row fr dead_circumflex "shift+${letter,,}" "$letter"
        row fr dead_diaeresis "shift+${letter,,}" "$letter"
    done
    row fr dead_circumflex space Q
    done_with_layout fr
}

us_international() {
    local dead letter
    with_layout us intl
    note "the US-international layout: ´ \` ^ ¨ ~ with a sample of capitals"
    for dead in dead_acute dead_grave dead_circumflex dead_diaeresis dead_tilde; do
        for letter in A O; do
            row "us intl" "$dead" "shift+${letter,,}" Q
        done
        for letter in C W Z V; do
            row "us intl" "$dead" "shift+${letter,,}" "$letter"
        done
    done
    row "us intl" dead_tilde shift+n Q
    row "us intl" dead_acute space Q
    done_with_layout "us intl"
}

for layout in $LAYOUTS; do
    case $layout in
    de) german ;;
    fr) french ;;
    us-intl) us_international ;;
    *) die "WP_DEAD_KEY_LAYOUTS names the layouts" "de, fr or us-intl" "$layout" ;;
    esac
done
