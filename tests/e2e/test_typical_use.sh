# The lesson as a user goes through it: type a letter, cipher it, reset, type
# again, close with C. Read back from the screen: the field's pixels.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WHITE="255,255,255"

# The field's inside, clear of its sunken edge.
field_inside() { control_rect "$WP_WIN" Edit1 4; }

# field_state: "<background> <share>% <ink> <black>" of the field's inside
# now, where ink counts the pixels of a character (all clearly darker than
# the window colour) and black those darker than the disabled text colour.
field_state() {
    local file x y w h
    file=$(screenshot field)
    read -r x y w h < <(field_inside)
    echo "$(main_colour "$file" "$x" "$y" "$w" "$h") $(count_dark "$file" "$x" "$y" "$w" "$h" 224)" \
        "$(count_dark "$file" "$x" "$y" "$w" "$h" 100)"
}

# field_is STATE: the field is "empty-enabled" (white, no ink) or
# "letter-disabled" (still white, with the grey pixels of a letter).
field_is() {
    local colour share ink black
    read -r colour share ink black < <(field_state)
    share=${share%\%}
    case $1 in
    empty-enabled) [[ $colour == "$WHITE" && $share == 100 && $ink == 0 ]] ;;
    letter-disabled) [[ $colour == "$WHITE" && $share -ge 80 && $ink -ge 10 && $black == 0 ]] ;;
    esac
}

# check_field WHAT STATE: waits for the field to reach STATE.
check_field() {
    local want
    case $2 in
    empty-enabled) want="white ($WHITE) 100% and no ink" ;;
    letter-disabled) want="white ($WHITE) at least 80%, at least 10 ink pixels, none black (grey text)" ;;
    esac
    if wait_until "$WP_WAIT" field_is "$2"; then
        pass "$1"
    else
        local colour share ink black
        read -r colour share ink black < <(field_state)
        fail "$1" "$want" "$colour $share, $ink ink pixels, $black of them black"
    fi
}

save_field() {
    local x y w h
    read -r x y w h < <(control_rect "$WP_WIN" Edit1)
    crop "$(screenshot "field-$1")" "$x" "$y" "$w" "$h" "$WP_TMP/$1.png"
}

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
