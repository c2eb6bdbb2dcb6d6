# SPDX-License-Identifier: GPL-3.0-or-later
"""The user's rows against the page in a real browser: real key and mouse
events through chromium's DevTools, read back from the screen and the page.
Each table is the rows of one rule; each row starts the program afresh."""
import pytest

from sessions import browser
import window

# ------------------------------------------------------------- the key rule

# (row, keys typed into the empty field, accepted). An accepted key locks the
# field; a rejected one leaves it empty and enabled, so that a B typed after it
# shows exactly as a B typed alone.
KEY_RULE = [
    ("A, the first letter", ["A"], True),
    ("Z, the last letter", ["Z"], True),
    ("K", ["K"], True),
    ("a in lower case", ["a"], False),
    ("z in lower case", ["z"], False),
    ("@, the code before A", ["@"], False),
    ("[, the code after Z", ["["], False),
    ("the digit 5", ["5"], False),
    ("the space", ["Space"], False),
    ("Enter", ["Enter"], False),
    ("the umlaut Ä", ["Ä"], False),
    ("the umlaut Ö", ["Ö"], False),
    ("the umlaut Ü", ["Ü"], False),
    ("the umlaut ä", ["ä"], False),
    ("ß", ["ß"], False),
    ("dead ^ then e: ê", ["Dead^", "ê"], False),
    ("dead ^ then A: Â", ["Dead^", "Â"], False),
    ("dead ´ then E: É", ["Dead´", "É"], False),
    # A letter without a precomposed character in code page 1252: the keyboard
    # gives the accent's own character, then the letter, each through the rule.
    ("dead ^ then K: ^ and K, the K locks", ["Dead^", "^", "K"], True),
    ("dead ´ then K: ´ and K, the K locks", ["Dead´", "´", "K"], True),
    ("dead ´ then Space: the accent alone", ["Dead´", "´"], False),
]


def _field_picture(program):
    x, y, w, h = window.control_rect(program.client, "Edit1")
    return program.look().crop((x, y, x + w, y + h)).tobytes()


@pytest.mark.parametrize("keys,accepted", [r[1:] for r in KEY_RULE], ids=[r[0] for r in KEY_RULE])
def test_key_rule(program, keys, accepted):
    program.click_control("Edit1")
    program.keys(*keys)
    if accepted:
        program.wait_field("letter-disabled")
        locked = _field_picture(program)
        # Locked: a click does not put the focus back into the field, and a
        # key goes nowhere. Tab then shows the focus on the first button,
        # after the key has been handled.
        program.click_control("Edit1")
        program.key("B")
        program.key("Tab")
        program.wait_focus("Button1")
        assert _field_picture(program) == locked
    else:
        program.key("B")
        program.wait_field("letter-disabled")
        after = _field_picture(program)
        program.key("Escape")
        program.wait_field("empty")
        program.click_control("Edit1")
        program.key("B")
        program.wait_field("letter-disabled")
        assert after == _field_picture(program), "the rejected key left something in the field"


def test_backspace_locks_the_empty_field(program):
    program.click_control("Edit1")
    program.key("Backspace")
    # Locked and still empty: a letter typed after a click does not reach it.
    program.click_control("Edit1")
    program.key("B")
    program.key("Tab")
    program.wait_focus("Button1")
    assert program.field() == "empty"
    program.key("Escape")
    program.click_control("Edit1")
    program.key("B")
    program.wait_field("letter-disabled")


# ------------------------------------------------------- focus and dialog keys

# (row, keys from the start, where the focus is then). "Edit1": in the field,
# which a K typed next then locks.
FOCUS = [
    ("at the start", [], "Button1"),
    ("Tab", ["Tab"], "BitBtn1"),
    ("Tab twice", ["Tab", "Tab"], "BitBtn2"),
    ("Tab three times", ["Tab"] * 3, "BitBtn3"),
    ("Tab four times", ["Tab"] * 4, "Edit1"),
    ("Tab five times, round", ["Tab"] * 5, "Button1"),
    ("Shift+Tab", ["Shift+Tab"], "Edit1"),
    ("Shift+Tab twice", ["Shift+Tab"] * 2, "BitBtn3"),
    ("Right", ["Right"], "BitBtn1"),
    ("Down", ["Down"], "BitBtn1"),
    ("Left, round", ["Left"], "BitBtn3"),
    ("Up, round", ["Up"], "BitBtn3"),
    ("Right four times, round", ["Right"] * 4, "Button1"),
    ("a letter other than C and W", ["K"], "Button1"),
]


@pytest.mark.parametrize("keys,focus", [r[1:] for r in FOCUS], ids=[r[0] for r in FOCUS])
def test_focus(program, keys, focus):
    program.keys(*keys)
    if focus == "Edit1":
        program.key("K")
        program.wait_field("letter-disabled")
        assert program.focused() is None
    else:
        program.wait_focus(focus)
        assert program.field() == "empty"


# (row, keys with a letter locked in the field, the field then). Rows that
# leave the letter end with Tab, whose focus on the first button shows that
# the keys before it have been handled.
WITH_A_LETTER = [
    ("Escape resets", ["Escape"], "empty"),
    ("W resets", ["w"], "empty"),
    ("Shift+W resets", ["W"], "empty"),
    ("Alt+W resets", ["Alt+w"], "empty"),
    ("Enter on Abbrechen resets", ["Tab", "Tab", "Tab", "Enter"], "empty"),
    ("Space on Wiederholen resets", ["Tab"] * 4 + ["Space"], "empty"),
    ("Shift+Escape clicks nothing", ["Shift+Escape", "Tab"], "letter-disabled"),
    ("Enter on the window does nothing", ["Enter", "Tab"], "letter-disabled"),
    ("another letter goes nowhere", ["X", "Tab"], "letter-disabled"),
]


@pytest.mark.parametrize("keys,field", [r[1:] for r in WITH_A_LETTER],
                         ids=[r[0] for r in WITH_A_LETTER])
def test_keys_with_a_letter(program, keys, field):
    program.click_control("Edit1")
    program.key("K")
    program.wait_field("letter-disabled")
    locked = _field_picture(program)
    program.keys(*keys)
    if field == "empty":
        program.wait_field("empty")
    else:
        program.wait_focus("Button1")
        assert _field_picture(program) == locked


def test_escape_and_alt_w_in_the_field(program):
    program.key("Shift+Tab")
    program.key("Escape")
    program.key("K")
    program.wait_field("letter-disabled")
    program.key("Escape")
    program.wait_field("empty")
    program.key("Shift+Tab")
    program.key("Alt+w")
    program.key("K")
    program.wait_field("letter-disabled")


# ------------------------------------------------------------- started again


def test_started_again_as_at_its_first_start(program):
    start = program.picture
    program.key("c")
    program.wait_ended(0)
    program.click_element("again")
    browser.wait_until("the window shown again", program.client_rect)
    program.client = program.client_rect()
    assert program.settle().tobytes() == start.tobytes()


# ------------------------------------------------------------- the error box


def test_error_box(broken_page):
    page = broken_page
    page.open()
    # The box: the error icon's red on the screen.
    browser.wait_until("the error box", lambda: _red(page.screenshot()) > 50)
    assert page.state() == "läuft"
    page.key("Enter")
    page.wait_ended(1)


def _red(picture):
    return sum(1 for r, g, b in picture.getdata() if r >= 192 and g <= 64 and b <= 64)


# ------------------------------------------------------ the Linux window's looks

# How much of a control's rectangle may differ from the Linux window's (a
# channel off by more than 64): text drawn without fontconfig's settings moves
# an edge pixel here and there (1.3 % of the smallest heading at most, 0.2 %
# of a button); a control missing, moved or in another colour or font differs
# in far more.
LOOKS_LIMIT = 0.03


def test_the_window_looks_as_on_linux(program, linux_window):
    cx, cy, cw, ch = program.client
    shot = program.picture
    report = {}
    for name, (x, y, w, h) in window.PLACES.items():
        a = linux_window.crop((x, y, x + w, y + h)).getdata()
        b = shot.crop((cx + x, cy + y, cx + x + w, cy + y + h)).getdata()
        off = sum(1 for p, q in zip(a, b) if max(abs(p[i] - q[i]) for i in range(3)) > 64)
        report[name] = off / (w * h)
    worst = {n: f"{v:.3f}" for n, v in report.items() if v > LOOKS_LIMIT}
    assert not worst, f"controls that differ from the Linux window's: {worst}; all: {report}"


# ------------------------------------------------------------- the field's menu


def test_context_menu(program):
    before = program.picture
    x, y = program.at("Edit1")
    program.click(x, y, button="right")
    # The menu opens at the click, over the group box below the field (the
    # click puts the focus into the field, whose caret blinks).
    below = (x, y + 14, 110, 100)
    left, top, w, h = below
    under = before.crop((left, top, left + w, top + h)).tobytes()
    browser.wait_until("the field's menu", lambda: program.screenshot(below).tobytes() != under)
    program.key("Escape")
    browser.wait_until("the menu closed", lambda: program.screenshot(below).tobytes() == under)
    # The program goes on taking input, the focus in the field.
    program.key("K")
    program.wait_field("letter-disabled")


def test_shift_f10_opens_the_fields_menu(program):
    program.click_control("Edit1")
    before = program.look()
    x, y, w, h = window.control_rect(program.client, "Edit1")
    # The menu opens at the field's text cursor, over the group box below it.
    below = (x, y + h + 2, w, 100)
    left, top, bw, bh = below
    under = before.crop((left, top, left + bw, top + bh)).tobytes()
    program.key("Shift+F10")
    browser.wait_until("the field's menu", lambda: program.screenshot(below).tobytes() != under)
    program.key("Escape")
    browser.wait_until("the menu closed", lambda: program.screenshot(below).tobytes() == under)
    program.key("K")
    program.wait_field("letter-disabled")


def test_shift_f10_on_a_button_opens_nothing(program):
    # At the start the focus is on "Cäsar-Chiffre"; Shift+F10 there opens no
    # menu: the Tab after it then moves the focus on as always (a menu would
    # have taken it), and the window shows as before.
    before = program.look()
    program.key("Shift+F10")
    program.key("Tab")
    program.wait_focus("BitBtn1")
    program.key("Shift+Tab")
    program.wait_focus("Button1")
    assert program.look().tobytes() == before.tobytes()


# ---------------------------------------------------- a browser that cannot run it

# (row, what the browser lacks, made so before the page's own script runs).
LACKING = [
    ("no WebAssembly", "WebAssembly", "delete window.WebAssembly;"),
    ("no WebGL", "WebGL", "HTMLCanvasElement.prototype.getContext = function () { return null; };"),
]


@pytest.mark.parametrize("missing,script", [r[1:] for r in LACKING], ids=[r[0] for r in LACKING])
def test_a_browser_that_cannot_run_it(chromium, server, missing, script):
    added = chromium.call("Page.addScriptToEvaluateOnNewDocument", source=script)
    try:
        page = browser.Page(chromium, server + "page/index.html")
        page.open()
        browser.wait_until("the page's message", lambda: page.state() == "nicht-unterstützt")
        assert page.message().startswith(
            f"Dieser Browser kann das Programm nicht ausführen: Ihm fehlt {missing}.")
        assert page.evaluate("document.querySelectorAll('#screen canvas').length") == 0
    finally:
        chromium.call("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])
