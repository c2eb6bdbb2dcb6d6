# SPDX-License-Identifier: GPL-3.0-or-later
"""Every way a pupil with a German keyboard gets a character towards the
field meets the key rule and the limit of one character: dead keys and the
Compose key (with and without an input method in the environment), pasted
text of every kind (by Shift+Insert and, on X, by the middle button), typing and pasting with the caret before a character or
over a selection, Backspace on a selection, Ctrl+Backspace and Ctrl+V, and
clicks with the other mouse buttons.

Pasted text does not pass the key rule: the field takes its first character
and stays enabled, and the cipher leaves it as it is. Each picture of the
field is taken with the focus moved off it by Tab, once the focus rectangle
shows on the button, so that no text cursor blinks in it and every key
before the Tab has been handled.

How the clipboard is filled is the system's: on X (the Linux program, and
the Windows one under wine, whose clipboard follows X's) a clipboard owner of
the row's own on the session; in the browser its clipboard, which Ctrl+V
hands to the program, written through the DevTools."""
import os
import subprocess

import pytest

from sessions import browser, screen

SYSTEM = os.environ.get("WP_SYSTEM", "x11")
FIELD = screen.FIELD
CIPHER = "Cäsar-Chiffre"

# ------------------------------------------------------------- helpers


@pytest.fixture
def keyboard(request):
    """The German layout with Compose on the right Alt key on the row's X
    server, set before the program starts; param: QT_IM_MODULE for it, or
    None for the environment without one."""
    if SYSTEM != "web":
        session = request.getfixturevalue("desktop_session")
        subprocess.run(["setxkbmap", "de", "-option", "compose:ralt"], env=session.env, check=True)
        query = subprocess.run(["setxkbmap", "-query"], env=session.env, check=True,
                               capture_output=True, text=True).stdout
        settings = dict(line.split(":", 1) for line in query.splitlines() if ":" in line)
        assert (settings["layout"].strip(), settings.get("options", "").strip()) == \
            ("de", "compose:ralt"), f"the X server's keyboard: {query}"
        session.env.pop("QT_IM_MODULE", None)
        if getattr(request, "param", None):
            session.env["QT_IM_MODULE"] = request.param
    return getattr(request, "param", None)


class XClipboard:
    """An owner of an X selection on the program's session that hands out
    one text, as a user's editor does once something is copied."""

    def __init__(self, session):
        self.session = session
        self.owners = {}

    def fill(self, text, selection="clipboard"):
        if selection in self.owners:
            self.owners.pop(selection).end()
        owner = self.session.start(["xclip", "-selection", selection, "-i", "-quiet"], "xclip",
                                   stdin=subprocess.PIPE)
        owner.popen.stdin.write(text.encode("utf-8"))
        owner.popen.stdin.close()
        self.owners[selection] = owner

        def serves():
            out = subprocess.run(["xclip", "-selection", selection, "-o"], env=self.session.env,
                                 capture_output=True, timeout=10)
            return out.returncode == 0 and out.stdout.decode("utf-8", "replace") == text

        self.session.wait(f"the {selection} selection to hand out the text", serves)


@pytest.fixture(autouse=True)
def focus_emulation(request):
    """In the browser, the focus emulation a row's clipboard asked for ends
    with the row: the rows after it find the page as it is."""
    tools = request.getfixturevalue("chromium") if SYSTEM == "web" else None
    yield
    if tools:
        tools.call("Emulation.setFocusEmulationEnabled", enabled=False)


def fill_clipboard(program, text):
    """The system's clipboard holds text, ready for the program to paste."""
    if SYSTEM == "web":
        tools = program.tools
        # The clipboard is written only for a page that has the focus.
        tools.call("Emulation.setFocusEmulationEnabled", enabled=True)
        tools.call("Browser.grantPermissions", origin=program.address.split("/page/")[0],
                   permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        written = tools.call("Runtime.evaluate", awaitPromise=True, returnByValue=True,
                             expression=f"navigator.clipboard.writeText({text!r})"
                                        ".then(() => 'ok', String)")
        assert written["result"]["value"] == "ok"
        # Ctrl+V hands the browser's clipboard to the program (a paste
        # event); the program itself sees the key of code 22, which the key
        # rule rejects.
        control = {"key": "Control", "code": "ControlLeft", "windowsVirtualKeyCode": 17}
        v = {"modifiers": browser.CTRL, "key": "v", "code": "KeyV", "windowsVirtualKeyCode": 86}
        tools.call("Input.dispatchKeyEvent", type="rawKeyDown", modifiers=browser.CTRL, **control)
        tools.call("Input.dispatchKeyEvent", type="rawKeyDown", commands=["paste"], **v)
        tools.call("Input.dispatchKeyEvent", type="keyUp", **v)
        tools.call("Input.dispatchKeyEvent", type="keyUp", modifiers=0, **control)
        return
    program.clipboard = getattr(program, "clipboard", None) or XClipboard(program.session)
    program.clipboard.fill(text)


def paste(program, text, way="Shift+Insert"):
    """Pastes text into the field: by Shift+Insert from the clipboard, or
    by the middle button from the X selection of the last text selected."""
    if way == "middle":
        program.clipboard = getattr(program, "clipboard", None) or XClipboard(program.session)
        program.clipboard.fill(text, "primary")
        program.click(*program.at(FIELD), button="middle")
    else:
        fill_clipboard(program, text)
        program.key(way)


def enter(program, steps):
    """Into the field, the steps: chords, or "paste:TEXT" to paste TEXT."""
    program.click_into_field()
    for step in steps:
        if step.startswith("paste:"):
            paste(program, step[len("paste:"):])
        else:
            program.key(step)


def wait_for(program, what, probe):
    """Waits for probe to hold: on a desktop woken by the X server's events."""
    if SYSTEM == "web":
        return browser.wait_until(what, probe)
    return program.session.wait(what, probe)


def focus_off(program):
    program.key("Tab")
    program.wait_focus(CIPHER)


def reset(program):
    program.key("Escape")
    program.wait_field("empty")


def picture_of(program, steps):
    """The field's picture after the steps, the focus moved off it; the
    field is reset afterwards."""
    enter(program, steps)
    focus_off(program)
    picture = program.field_picture()
    reset(program)
    return picture


def check_field(program, state):
    """The field as state says, with the focus moved off it:
    "empty-enabled" (empty, and a K then locks it), "empty-locked" (empty,
    and a K then does not show), or a field_state reading."""
    if state == "empty-locked":
        # A locked field holds no caret, and the focus is on the window
        # itself, from where the Tab below reaches the first button.
        program.wait_field("empty")
        enter(program, ["K"])
        focus_off(program)
        assert program.field() == "empty", "the field took a K: it was not locked"
        return
    focus_off(program)
    if state == "empty-enabled":
        assert program.field() == "empty"
        reset(program)
        enter(program, ["K"])
        program.wait_field("letter-disabled")
    else:
        assert program.field() == state


# ------------------------------------------------------------- keys that make nothing

NO_COMPOSE = {"windows": "Windows has no Compose key",
              "web": "a browser's keyboard has no Compose key"}


def composed(row, keys):
    return pytest.param(keys, id=row, marks=[pytest.mark.cannot(s, r) for s, r in NO_COMPOSE.items()])


# (row, keys typed into the empty field). Each makes a character the key
# rule rejects, or none: the field stays empty and enabled.
REJECTED = [
    pytest.param(["Dead^", "A"], id="dead ^ then A: Â"),
    pytest.param(["Dead´", "E"], id="dead ´ then E: É"),
    pytest.param(["Dead^", "Space"], id="dead ^ then space: ^"),
    composed("Compose A E: Æ", ["Multi_key", "A", "E"]),
    composed("Compose A A: Å", ["Multi_key", "A", "A"]),
    composed("Compose o o: °", ["Multi_key", "o", "o"]),
    pytest.param(["Dead^"], id="dead ^ alone", marks=pytest.mark.known_failure(
        "windows", "under wine 8 the first Tab after a lone dead key moves no focus: the "
        "field keeps the focus until a second Tab (wine's keyboard driver gives the Windows "
        "program its keys)")),
    composed("Compose alone", ["Multi_key"]),
    pytest.param(["Ctrl+Backspace"], id="Ctrl+Backspace: code 127"),
]

INPUT_METHODS = [
    pytest.param(None, id="the environment as it is"),
    pytest.param("none", id="QT_IM_MODULE=none",
                 marks=pytest.mark.only("x11")),
]


@pytest.mark.parametrize("keyboard", INPUT_METHODS, indirect=True)
@pytest.mark.parametrize("keys", REJECTED)
def test_keys_that_make_no_letter(keyboard, program, keys):
    enter(program, keys)
    check_field(program, "empty-enabled")


def test_ctrl_v_pastes_nothing(program):
    # Ctrl+V is the key of code 22, which the rule rejects, whatever the
    # clipboard holds; Shift+Insert then shows that it held something.
    fill_clipboard(program, "K")
    enter(program, ["Ctrl+v"])
    focus_off(program)
    assert program.field() == "empty"
    enter(program, ["Shift+Insert"])
    check_field(program, "ink-enabled")


# ------------------------------------------------------------- pasted text

# (row, text pasted into the empty field, the text whose paste looks the
# same, or None). The field takes the first character, kept whole even when
# it lies beyond 16 bits, and stays enabled.
PASTE = [
    ("a W", "W", None),
    ("a lower-case letter", "k", None),
    ("Ä, which no key may type", "Ä", None),
    ("10,000 characters: the first", "W" + "M" * 9999, "W"),
    ("Ω, outside code page 1252", "Ω", None),
    ("Ω漢😀: Ω, as alone", "Ω漢😀", "Ω"),
    ("😀, beyond 16 bits", "😀", None),
]


NO_SELECTION = "no selection of the last text selected, which the middle button pastes on X"
WAYS = [
    pytest.param("Shift+Insert", id="Shift+Insert"),
    pytest.param("middle", id="the middle button", marks=[
        pytest.mark.cannot("windows", f"Windows has {NO_SELECTION}"),
        pytest.mark.cannot("web", f"a browser has {NO_SELECTION}")]),
]


@pytest.mark.parametrize("way", WAYS)
@pytest.mark.parametrize("text,same_as", [r[1:] for r in PASTE], ids=[r[0] for r in PASTE])
def test_paste(program, text, same_as, way):
    program.click_into_field()
    paste(program, text, way)
    focus_off(program)
    assert program.field() == "ink-enabled", "the paste left the field empty or locked"
    pasted = program.field_picture()
    # The cipher leaves the pasted text; its click has been handled once
    # the Tab after it shows the focus on the next button.
    program.click_control(CIPHER)
    program.key("Tab")
    program.wait_focus("Schließen")
    assert program.field_picture() == pasted, "the cipher changed the pasted text"
    assert program.running()
    if same_as:
        program.key("Escape")
        program.wait_field("empty")
        program.click_control(FIELD)
        paste(program, same_as, way)
        focus_off(program)
        assert program.field_picture() == pasted
        program.click_control(FIELD)
    # The field still takes a key: K passes the key rule and locks it,
    # though the limit keeps it out.
    enter(program, ["K"])
    program.wait_field("letter-disabled")
    program.key("c")
    program.wait_ended(0)


# ------------------------------------------------------------- the limit of one

K_LOCKED = ["paste:k", "Home", "Backspace"]

# (row, steps into the empty field, the field's state then, the steps whose
# picture it shows, or None).
LIMIT = [
    ("paste k, Home, Backspace: deletes nothing, but locks", K_LOCKED, "letter-disabled", None),
    ("paste k, Home, A: the field keeps the k and locks", ["paste:k", "Home", "A"],
     "letter-disabled", K_LOCKED),
    ("paste k, End, A: the field keeps the k and locks", ["paste:k", "End", "A"],
     "letter-disabled", K_LOCKED),
    ("paste k, Home, paste Q: the paste inserts nothing", ["paste:k", "Home", "paste:Q"],
     "ink-enabled", ["paste:k"]),
    ("paste k, select it, A: the A replaces the k and locks", ["paste:k", "Shift+Home", "A"],
     "letter-disabled", ["A"]),
    ("paste k, select it, paste Q: the Q replaces the k", ["paste:k", "Shift+Home", "paste:Q"],
     "ink-enabled", ["paste:Q"]),
    ("paste k, select it, paste QRS: only the Q goes in",
     ["paste:k", "Shift+Home", "paste:QRS"], "ink-enabled", ["paste:Q"]),
    ("paste k, select it, Backspace: empty and locked", ["paste:k", "Shift+Home", "Backspace"],
     "empty-locked", None),
]


@pytest.mark.parametrize("steps,state,like", [r[1:] for r in LIMIT], ids=[r[0] for r in LIMIT])
def test_limit_of_one(program, steps, state, like):
    enter(program, steps)
    check_field(program, state)
    if like:
        shown = program.field_picture()
        reset(program)
        assert picture_of(program, like) == shown


# ------------------------------------------------------------- the other mouse buttons

# (row, mouse button, the button clicked with it, a key that then moves the
# focus, the button it moves it to). With a letter locked in the field the
# focus is on the window itself, where Enter does nothing; a click that
# clicked the button would empty the field, one that gave it the focus would
# let Enter click it, and the key would move the focus on from it to another
# button than from the window itself.
OTHER_BUTTONS = [
    ("the right button on Wiederholen", "right", "Wiederholen", "Shift+Tab", "Wiederholen"),
    ("the middle button on Abbrechen", "middle", "Abbrechen", "Tab", "Cäsar-Chiffre"),
]


@pytest.mark.parametrize("mouse,button,away,then", [r[1:] for r in OTHER_BUTTONS],
                         ids=[r[0] for r in OTHER_BUTTONS])
def test_other_mouse_buttons_click_nothing(program, mouse, button, away, then):
    enter(program, ["K"])
    program.wait_field("letter-disabled")
    locked = program.field_picture()
    assert program.focused() is None
    program.click(*program.at(button), button=mouse)
    program.key("Enter")
    # The focus shows on a button once the click and Enter before the key
    # have been handled.
    program.key(away)
    seen = []

    def moved():
        seen[:] = [program.focused()]
        return seen[0] is not None

    wait_for(program, f"the focus on a button after {away}", moved)
    assert seen[0] == then, f"the {mouse} click gave {button} the focus"
    assert program.field_picture() == locked, f"the {mouse} click or Enter clicked {button}"
