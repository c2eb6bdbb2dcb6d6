# SPDX-License-Identifier: GPL-3.0-or-later
"""What only the page has: starting the program again from the closed page,
the error box of a window that cannot be made, the window drawn as the Linux
program draws it, the Qt it runs on, a browser without WebGL, and a browser
that cannot run the program at all."""
import os
import subprocess

import pytest
from PIL import Image

import conftest
from sessions import browser

pytestmark = pytest.mark.only("web")


@pytest.fixture
def broken_page(chromium, web_server, places):
    return browser.Program(chromium, web_server + "broken/index.html", places)


@pytest.fixture(scope="session")
def linux_window(tmp_path_factory):
    """The Linux window's client area at 96 pixels per inch as the program
    draws it, written by the Linux build's screenshot program into a folder
    of this run's own."""
    folder = str(tmp_path_factory.mktemp("linux-window"))
    subprocess.run([os.path.join(conftest.linux_build(), "tests", "window", "screenshots"), folder],
                   check=True, stdout=subprocess.DEVNULL,
                   env={**os.environ, "QT_QPA_PLATFORM": "offscreen", "QT_ENABLE_HIGHDPI_SCALING": "0"})
    return Image.open(os.path.join(folder, "form-96dpi.png")).convert("RGB")


def test_started_again_as_at_its_first_start(program):
    start = program.picture
    program.key("c")
    program.wait_ended(0)
    program.click_element("again")
    browser.wait_until("the window shown again", program.client_rect)
    program.client = program.client_rect()
    assert program.settle().tobytes() == start.tobytes()


def _red(picture):
    return sum(1 for r, g, b in picture.getdata() if r >= 192 and g <= 64 and b <= 64)


def test_error_box(broken_page):
    page = broken_page
    page.open()
    # The box: the error icon's red on the screen.
    browser.wait_until("the error box", lambda: _red(page.screenshot()) > 50)
    assert page.state() == "läuft"
    page.key("Enter")
    page.wait_ended(1)


# How much of a control's rectangle may differ from the Linux window's (a
# channel off by more than 64): text drawn without fontconfig's settings moves
# an edge pixel here and there (1.3 % of the smallest heading at most, 0.2 %
# of a button); a control missing, moved or in another colour or font differs
# in far more.
LOOKS_LIMIT = 0.03


def test_the_window_looks_as_on_linux(program, linux_window, places):
    cx, cy, _, _ = program.client
    shot = program.picture
    report = {}
    # Every control the Linux program publishes, the window's frame aside.
    for name, (x, y, w, h) in places.items():
        if name.startswith("ROLE_FRAME|"):
            continue
        a = linux_window.crop((x, y, x + w, y + h)).getdata()
        b = shot.crop((cx + x, cy + y, cx + x + w, cy + y + h)).getdata()
        off = sum(1 for p, q in zip(a, b) if max(abs(p[i] - q[i]) for i in range(3)) > 64)
        report[name] = off / (w * h)
    worst = {n: f"{v:.3f}" for n, v in report.items() if v > LOOKS_LIMIT}
    assert len(report) >= 12, f"too few controls to compare: {sorted(report)}"
    assert not worst, f"controls that differ from the Linux window's: {worst}; all: {report}"


def test_the_window_stands_at_its_place(program):
    # The outer frame, Qt's title bar and border included, where the form
    # puts it on the screen; the client area inside it (4 pixels round, 26
    # above).
    assert program.window_frames() == [(313, 144, 614, 440)]
    assert program.client == (317, 170, 606, 410)


# The Qt for WebAssembly that ui/platform/wasm's workarounds were checked
# with: once the page runs on another, this row fails, and each workaround
# that names the version is checked again.
CHECKED_QT = "6.8.2"


def test_the_qt_its_workarounds_were_checked_with(program):
    assert program.qt_version() == CHECKED_QT


# Qt for WebAssembly (6.8.2) draws the window through the canvases' 2D
# contexts: a browser without WebGL runs it as any other.
NO_WEBGL = """(function () {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/i.test(kind) ? null : get.call(this, kind, ...rest);
    };
})();"""


def test_a_browser_without_webgl(chromium, web_server, places):
    added = chromium.call("Page.addScriptToEvaluateOnNewDocument", source=NO_WEBGL)
    try:
        page = browser.Program(chromium, web_server + "page/index.html", places)
        page.start()
        assert page.evaluate("String(document.createElement('canvas').getContext('webgl'))") == "null"
        assert page.running() and page.canvases() > 0
        page.key("c")
        page.wait_ended(0)
    finally:
        chromium.call("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])


# ------------------------------------------------------------- plain Qt
# What Qt for WebAssembly does by itself, on a plain Qt page
# (tests/e2e/web/PlainQtPage.cpp): the behaviour ui/platform/wasm makes up
# for. When one of these rows fails, the code it names has become dead weight.


def plain_page(chromium, web_server, query=""):
    page = browser.Page(chromium, web_server + "plain/index.html" + query)
    page.open()
    browser.wait_until("the plain window shown",
                       lambda: page.evaluate("document.body.dataset.frameShown || ''"))
    return page


def test_plain_qt_frames_a_hidden_window_in_nothing(chromium, web_server):
    # WasmShell.cpp's WasmPlacement: the frame is known once the window shows.
    page = plain_page(chromium, web_server)
    assert page.evaluate("document.body.dataset.frameHidden") == "0,0,0,0"
    assert page.evaluate("document.body.dataset.frameShown") == "4,26,4,4"


# Qt's input context keeps a hidden text input of its own on the page's body.
QT_TEXT_INPUTS = "document.querySelectorAll('body > input').length"


def test_plain_qt_takes_keys_through_an_input_context(chromium, web_server, program):
    # WasmStartup.cpp's QT_IM_MODULE: the program's page has no such input.
    assert program.evaluate(QT_TEXT_INPUTS) == 0
    assert plain_page(chromium, web_server).evaluate(QT_TEXT_INPUTS) == 1


def test_plain_qt_drops_the_keys_after_a_menu(chromium, web_server):
    # WasmStartup.cpp's PopupFocus: without an input context, as the program
    # runs, a key typed after the line edit's menu has closed reaches no
    # window; a click gives the window the keys again.
    page = plain_page(chromium, web_server, "?im=none")

    def shown_windows():
        return len(page.window_frames(framed=False))

    # The line edit is the window's client area, inside Qt's frame.
    x, y, w, h = page.window_frames()[0]
    field = (x + w // 2, y + 26 + (h - 30) // 2)
    page.click(*field, button="right")
    browser.wait_until("the line edit's menu", lambda: shown_windows() == 2)
    page.key("Escape")
    browser.wait_until("the menu closed", lambda: shown_windows() == 1)
    page.key("K")
    page.click(*field)
    page.key("L")
    browser.wait_until("the L typed", lambda: page.evaluate("document.body.dataset.text || ''"))
    assert page.evaluate("document.body.dataset.text") == "L"


# (row, what the browser lacks, made so before the page's own script runs).
LACKING = [
    ("no WebAssembly", "WebAssembly", "delete window.WebAssembly;"),
]


@pytest.mark.parametrize("missing,script", [r[1:] for r in LACKING], ids=[r[0] for r in LACKING])
def test_a_browser_that_cannot_run_it(chromium, web_server, missing, script):
    added = chromium.call("Page.addScriptToEvaluateOnNewDocument", source=script)
    try:
        page = browser.Page(chromium, web_server + "page/index.html")
        page.open()
        browser.wait_until("the page's message", lambda: page.state() == "nicht-unterstützt")
        assert page.message().startswith(
            f"Dieser Browser kann das Programm nicht ausführen: Ihm fehlt {missing}.")
        assert page.canvases() == 0
    finally:
        chromium.call("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])
