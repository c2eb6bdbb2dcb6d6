# SPDX-License-Identifier: GPL-3.0-or-later
"""What only the page has: starting the program again from the closed page,
the error box of a window that cannot be made, the window drawn as the Linux
program draws it, and a browser that cannot run the program at all."""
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


# (row, what the browser lacks, made so before the page's own script runs).
LACKING = [
    ("no WebAssembly", "WebAssembly", "delete window.WebAssembly;"),
    ("no WebGL", "WebGL", "HTMLCanvasElement.prototype.getContext = function () { return null; };"),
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
        assert page.evaluate("document.querySelectorAll('#screen canvas').length") == 0
    finally:
        chromium.call("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])
