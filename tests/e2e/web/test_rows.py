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
