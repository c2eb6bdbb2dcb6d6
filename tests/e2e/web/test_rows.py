# SPDX-License-Identifier: GPL-3.0-or-later
"""The user's rows against the page in a real browser: real key and mouse
events through chromium's DevTools, read back from the screen and the page.
Each table is the rows of one rule; each row starts the program afresh."""
import pytest

from sessions import browser
import window

# The key rule, the dialog keys and the field's menu are rows of every
# system now: tests/e2e/test_keys.py, test_dead_keys.py, test_context_menu.py.


def _field_picture(program):
    x, y, w, h = window.control_rect(program.client, "Edit1")
    return program.look().crop((x, y, x + w, y + h)).tobytes()


# ------------------------------------------------------------- started again


def test_started_again_as_at_its_first_start(program):
    start = program.picture
    program.key("c")
    program.wait_ended(0)
    program.click_element("again")
    browser.wait_until("the window shown again", program.client_rect)
    program.client = program.client_rect()
    assert program.settle().tobytes() == start.tobytes()


# ------------------------------------------------------------- close routes

# (row, what the user does). Every route ends the program with exit code 0.
CLOSE = [
    ("c", lambda p: p.key("c")),
    ("C", lambda p: p.key("C")),
    ("Alt+C", lambda p: p.key("Alt+c")),
    ("Alt+C in the field", lambda p: (p.key("Shift+Tab"), p.key("Alt+c"))),
    ("c with a letter locked", lambda p: (p.click_control("Edit1"), p.key("K"), p.key("c"))),
    ("a click on Schließen", lambda p: p.click_control("BitBtn1")),
    ("Space on Schließen", lambda p: p.keys("Tab", "Space")),
    ("Enter on Schließen", lambda p: p.keys("Tab", "Enter")),
    # The close button of the frame Qt draws round the window: at the title
    # bar's right end, 8 pixels in from the client area's right edge and 13 above it.
    ("the title bar's close button",
     lambda p: p.click(p.client[0] + p.client[2] - 8, p.client[1] - 13)),
]


@pytest.mark.parametrize("route", [r[1] for r in CLOSE], ids=[r[0] for r in CLOSE])
def test_close_route(program, route):
    route(program)
    program.wait_ended(0)
    # The closed page shows no picture of the program any more.
    assert program.evaluate("document.querySelectorAll('#screen canvas').length") == 0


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


# ------------------------------------------------------------- pasted text

# (row, the browser's clipboard, the text whose paste looks the same, or None).
# Pasted text does not pass the key rule: the field takes it (its first
# character) and stays enabled, and the cipher leaves it. Ctrl+V itself is the
# key of code 22, which the rule rejects; in the browser it is what hands the
# browser's clipboard to the program (a paste event), and Shift+Insert then
# pastes it, as on the desktop.
PASTE = [
    ("Ä, which no key may type", "Ä", None),
    ("a lower-case letter", "k", None),
    ("10,000 characters: the first", "W" + "x" * 9999, "W"),
    ("Ω漢😀: Ω, as alone", "Ω漢😀", "Ω"),
]


def _paste(program, text):
    tools = program.tools
    tools.call("Browser.grantPermissions", origin=program.address.split("/page/")[0],
               permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    written = tools.call("Runtime.evaluate", awaitPromise=True, returnByValue=True,
                         expression=f"navigator.clipboard.writeText({text!r}).then(() => 'ok', String)")
    assert written["result"]["value"] == "ok"
    control = {"key": "Control", "code": "ControlLeft", "windowsVirtualKeyCode": 17}
    v = {"modifiers": browser.CTRL, "key": "v", "code": "KeyV", "windowsVirtualKeyCode": 86}
    tools.call("Input.dispatchKeyEvent", type="rawKeyDown", modifiers=browser.CTRL, **control)
    tools.call("Input.dispatchKeyEvent", type="rawKeyDown", commands=["paste"], **v)
    tools.call("Input.dispatchKeyEvent", type="keyUp", **v)
    tools.call("Input.dispatchKeyEvent", type="keyUp", modifiers=0, **control)
    program.key("Shift+Insert")


@pytest.fixture
def focused_page(program):
    # The clipboard is written only for a page that has the focus.
    program.tools.call("Emulation.setFocusEmulationEnabled", enabled=True)
    yield program
    program.tools.call("Emulation.setFocusEmulationEnabled", enabled=False)


@pytest.mark.parametrize("text,same_as", [r[1:] for r in PASTE], ids=[r[0] for r in PASTE])
def test_paste(focused_page, text, same_as):
    program = focused_page
    program.click_control("Edit1")
    _paste(program, text)
    # Tab takes the focus (and the caret) out of the field once the keys are handled.
    program.key("Tab")
    program.wait_focus("Button1")
    assert program.field() == "ink-enabled", "the paste left the field empty or locked"
    pasted = _field_picture(program)
    program.click_control("Button1")
    program.key("Tab")
    program.wait_focus("BitBtn1")
    assert _field_picture(program) == pasted, "the cipher changed the pasted text"
    if same_as:
        program.key("Escape")
        program.wait_field("empty")
        program.click_control("Edit1")
        _paste(program, same_as)
        program.key("Tab")
        program.wait_focus("Button1")
        assert _field_picture(program) == pasted


def test_ctrl_v_alone_pastes_nothing(focused_page):
    program = focused_page
    program.click_control("Edit1")
    _paste(program, "K")
    program.key("Tab")
    program.wait_focus("Button1")
    program.key("Escape")
    program.wait_field("empty")
    program.click_control("Edit1")
    # Ctrl+V again, now with the program's clipboard filled: code 22, rejected.
    program.key("Ctrl+v")
    program.key("Tab")
    program.wait_focus("Button1")
    assert program.field() == "empty"
