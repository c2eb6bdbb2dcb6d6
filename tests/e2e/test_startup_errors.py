# SPDX-License-Identifier: GPL-3.0-or-later
"""When the main window cannot be made, the program shows an error box
titled "Anwendungsfehler" and ends with exit code 1 once it is confirmed.
The two programs here run the real main block with a window unit whose
description is missing or broken (tests/e2e/failing_window)."""
import pytest

from sessions.startup import BOX_TITLE, SYSTEM, TITLE, error_box, red_pixels

pytestmark = pytest.mark.cannot("web", "the programs with a missing or a broken window "
                                "description are built for Linux and Windows only")


def _edges(session):
    """A classic button's dark bottom edge and light top edge, in the
    system's colours."""
    if SYSTEM == "windows":
        return session.syscolor(21), session.syscolor(20)
    return (0, 0, 0), (255, 255, 255)


def ok_button_centre(shell, dark, light):
    """The middle of the button in the box's middle column, found from
    below: its dark bottom edge, then the light top edge above it (a classic
    button's face holds neither); None while there is none."""
    x, y, w, h = shell.session.client_geometry(shell.window)
    column = list(shell.look((x + w // 2, y, 1, h)).getdata())
    bottom = next((i for i in range(h - 1, -1, -1) if column[i] == dark), None)
    if not bottom:
        return None
    top = next((i for i in range(bottom - 1, -1, -1) if column[i] == light), None)
    if top is None or bottom - top <= 4:
        return None
    return x + w // 2, y + (top + bottom) // 2


def confirm_enter(shell):
    shell.key("Enter")


def confirm_click(shell):
    dark, light = _edges(shell.session)
    centre = shell.session.wait("an OK button in the box's middle column",
                                lambda: ok_button_centre(shell, dark, light))
    shell.click(*centre)


# what is wrong with the description: (program, how the box is confirmed)
CASES = {
    "a missing description, confirmed with Enter": ("MissingDescription", confirm_enter),
    "a broken description, confirmed with a click on OK": ("BrokenDescription", confirm_click),
}


@pytest.mark.parametrize("name, confirm", CASES.values(), ids=CASES.keys())
def test_the_window_cannot_be_made(desktop_session, name, confirm):
    s = desktop_session
    colours = s.colours() if SYSTEM == "windows" else None
    shell = error_box(s, name, colours)
    assert s.title(shell.window) == BOX_TITLE
    assert s.windows_of(None, TITLE) == [], "a main window is shown"
    assert shell.running(), "the program did not wait for the box to be confirmed"
    confirm(shell)
    shell.wait_ended(1)


@pytest.mark.known_failure("windows", "Qt 6.8 takes the box's icon from the shell's stock "
                           "icons (SHGetStockIconInfo), which wine 8 answers with a document's "
                           "icon for each")
@pytest.mark.parametrize("name", [name for name, _ in CASES.values()])
def test_the_box_shows_the_error_icon(desktop_session, name):
    s = desktop_session
    colours = s.colours() if SYSTEM == "windows" else None
    shell = error_box(s, name, colours)
    client = s.client_geometry(shell.window)
    reds = []
    try:
        s.wait("the error icon in the box", lambda: reds.append(red_pixels(shell.look(client)))
               or reds[-1] >= 40)
    except AssertionError:
        raise AssertionError(f"the box shows {reds[-1]} red pixels, no error icon") from None
    finally:
        confirm_enter(shell)
    shell.wait_ended(1)
