# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds of the running program on the accessibility
bus (AT-SPI, read with pyatspi): the application by its title and a German
description, the main window as its one window (the hidden owner window of
the taskbar entry is the application, not a window of its own), every
button with the keys that click it, every action named and described in
German; and the press action working as a click does.

The session has a bus of its own with the accessibility bus a desktop
starts for its screen reader. pyatspi finds the bus from the environment
when it is imported, so the reader runs as a program of that session."""
import os
import re
import subprocess

import pytest

from sessions import desktop, screen, x11

pytestmark = pytest.mark.only("x11")

HERE = os.path.dirname(os.path.abspath(__file__))
ATSPI = os.path.join(HERE, "sessions", "atspi.py")
APP = "Wertparameter"
DESCRIPTION = "Lernprogramm zur Übergabe eines Zeichens an eine Prozedur als Wertparameter"


@pytest.fixture
def reader(tmp_path, places):
    """The program on a session with the accessibility bus, and a function
    that asks the screen reader's tool on it."""
    session = x11.Session(str(tmp_path / "x"), accessibility=True)
    build = os.environ.get("WP_BUILD_DIR", os.path.join(HERE, "..", "..", "build"))
    program = desktop.DesktopProgram(session, [os.path.join(build, "Wertparameter")], places).start()

    def ask(*args):
        done = subprocess.run(["/usr/bin/python3", ATSPI, args[0], APP, *args[1:]], env=session.env,
                              capture_output=True, text=True, timeout=60)
        assert done.returncode == 0, f"atspi.py {' '.join(args)}: {done.stderr}"
        return done.stdout.rstrip("\n")

    yield program, ask
    session.close()


def _children(tree):
    """The lines one level in: the application's children."""
    return [line.strip() for line in tree.splitlines() if re.match(r"^  [^ ]", line)]


def _press_line(tree, button):
    """The first action line under the button."""
    lines = [line.strip() for line in tree.splitlines()]
    at = lines.index(f'ROLE_PUSH_BUTTON "{button}"')
    return next(line for line in lines[at + 1:] if line.startswith('action "'))


# (button, the keys that click it)
PRESS_KEYS = [
    ("Cäsar-Chiffre", ""),
    ("Schließen", "C;Alt+C"),
    ("Abbrechen", "Escape"),
    ("Wiederholen", "W;Alt+W"),
]


def test_the_tree(reader):
    program, ask = reader
    tree = ask("tree")
    lines = tree.splitlines()
    assert lines[0] == f'ROLE_APPLICATION "{APP}" - {DESCRIPTION}'
    assert _children(tree) == [f'ROLE_FRAME "{program.title}"'], "the application's one window"
    presses = {b: _press_line(tree, b) for b, _ in PRESS_KEYS}
    assert presses == {b: f'action "Drücken" "Klickt die Schaltfläche" keys "{keys}"'
                       for b, keys in PRESS_KEYS}
    actions = [line.strip() for line in lines if line.strip().startswith('action "')]
    assert actions, "no action on the bus"
    english = [a for a in actions if re.search(
        r'action "(Press|SetFocus|ShowMenu|Toggle)"|"(Triggers the action|Sets the focus|'
        r'Shows the menu)"', a)]
    assert english == [], "actions named or described in English"
    assert [a for a in actions if re.match(r'action "[^"]*" ""', a)] == [], \
        "actions without a description"
    # Only the press of a button has keys: the one that clicks it sets no focus.
    assert [a for a in actions if re.match(r'action "Fokus setzen" .* keys "[^"]+"', a)] == []


def test_pressing(reader):
    program, ask = reader
    program.click_control(screen.FIELD)
    program.key("K")
    session = program.session
    session.wait("the field to hold the K", lambda: ask("text", screen.FIELD) == "K")
    # Pressed by the screen reader, "Wiederholen" empties the field as a click does.
    assert ask("press", "Wiederholen") == "done"
    session.wait("the field to be empty", lambda: ask("text", screen.FIELD) == "")
    program.wait_field("empty")
    assert ask("press", "Schließen") == "done"
    program.wait_ended(0)
