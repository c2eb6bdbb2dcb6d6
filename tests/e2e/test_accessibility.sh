# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds of the running program on the accessibility bus
# (AT-SPI, read with pyatspi): the application by its title and a German
# description, the main window as its one window (the hidden owner window of
# the taskbar entry is the application, not a window of its own), every
# button with the keys that click it, every action named and described in
# German; and the press action working as a click does.
#
# The script runs under a session bus of its own, with the accessibility bus
# that a desktop starts for its screen reader.
if [[ -z ${WP_ATSPI_SESSION:-} ]]; then
    WP_ATSPI_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ATSPI="$WP_SOURCE_DIR/tests/e2e/sessions/atspi.py"
# pyatspi is Debian's, for Debian's Python, whatever python3 comes first on PATH.
PYTHON=/usr/bin/python3
LAUNCHER=/usr/libexec/at-spi-bus-launcher
APP=Wertparameter
DESCRIPTION="Lernprogramm zur Übergabe eines Zeichens an eine Prozedur als Wertparameter"

[[ -x $LAUNCHER ]] || die "the accessibility bus can be started" "$LAUNCHER" "missing; 'make deps' installs at-spi2-core"
"$PYTHON" -c 'import pyatspi' 2>/dev/null ||
    die "pyatspi is at hand" "$PYTHON with pyatspi" "missing; 'make deps' installs python3-pyatspi"

"$LAUNCHER" --launch-immediately >"$WP_TMP/at-spi-bus-launcher.log" 2>&1 &
WP_PIDS+=($!)
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_until "$WP_WAIT" a11y_bus_up ||
    die "the accessibility bus is up" "org.a11y.Bus on the session bus" "$(cat "$WP_TMP/at-spi-bus-launcher.log")"

# As a desktop does when its screen reader is on: the bus says accessibility
# is wanted. (A variable of Qt's would not do: the program reads none.)
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
    >/dev/null 2>&1 || die "accessibility is switched on" "org.a11y.Status.IsEnabled set" "refused"
start_program
wait_window "^$WP_TITLE"

atspi() { "$PYTHON" "$ATSPI" "$@" 2>&1; }
tree=$(atspi tree "$APP")
printf '%s\n' "$tree" >"$WP_TMP/tree.txt"
note "the accessible tree:"
while IFS= read -r line; do note "  $line"; done <<<"$tree"

# ---------------------------------------------------------------- the application

check_eq "the application is named by its title, with a German description" \
    "application \"$APP\" - $DESCRIPTION" "$(head -n 1 <<<"$tree")"
# Its children: the lines one level in.
check_eq "the application's one window is the main window" \
    "frame \"$WP_TITLE\"" "$(grep -E '^  [^ ]' <<<"$tree" | sed 's/^ *//' | paste -sd '|')"

# ---------------------------------------------------------------- the buttons

# press_line BUTTON: the first action line under the button BUTTON.
press_line() {
    awk -v b="push button \"$1\"" '
        found && /action "/ {sub(/^ +/, ""); print; exit}
        {line = $0; sub(/^ +/, "", line)} line == b {found = 1}' <<<"$tree"
}
while IFS='|' read -r button keys; do
    check_eq "\"$button\" is pressed with the keys $keys" \
        "action \"Drücken\" \"Klickt die Schaltfläche\" keys \"$keys\"" "$(press_line "$button")"
done <<'EOF'
Cäsar-Chiffre|
Schließen|C;Alt+C
Abbrechen|Escape
Wiederholen|W;Alt+W
EOF

# Nothing in the tree is named or described in Qt's English.
english=$(grep -E 'action "(Press|SetFocus|ShowMenu|Toggle)"|"(Triggers the action|Sets the focus|Shows the menu)"' <<<"$tree")
check_eq "no action is named or described in English" "" "$(paste -sd '|' <<<"$english")"
check_eq "every action has a description" "" "$(grep -E '^ *action "[^"]*" ""' <<<"$tree" | paste -sd '|')"
# Only the press of a button has keys: the one that clicks it sets no focus.
check_eq "no other action claims a button's keys" "" \
    "$(grep -E '^ *action "Fokus setzen" .* keys "[^"]+"' <<<"$tree" | paste -sd '|')"

# ---------------------------------------------------------------- pressing

# A letter typed, then "Wiederholen" pressed by the screen reader: the field
# is empty again, as after a click.
field_text() { atspi text "$APP" "Zeichen eintragen"; }
field_holds() { [[ $(field_text) == "$1" ]]; }
click_control "$WP_WIN" Edit1
key K
wait_until "$WP_WAIT" field_holds K
check_eq "the field holds the letter typed" K "$(field_text)"
check_eq "the screen reader presses \"Wiederholen\"" done "$(atspi press "$APP" Wiederholen)"
wait_until "$WP_WAIT" field_holds ""
check_eq "the field is empty after the press" "" "$(field_text)"
check_eq "the screen reader presses \"Schließen\"" done "$(atspi press "$APP" Schließen)"
check_exit "the press of \"Schließen\" ends the program with exit code 0" 0
