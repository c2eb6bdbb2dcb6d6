# SPDX-License-Identifier: GPL-3.0-or-later
"""Every way of closing the window ends the program with exit code 0; Escape
is not one of them. Each route gets a freshly started program, on every
system that has the route: a desktop's window manager and signals, Windows'
taskbar and log-off, the frame Qt draws round the window in the browser."""
import os
import signal

import pytest

import conftest

from sessions.desktop import DesktopProgram
from sessions.screen import FIELD

SYSTEM = os.environ.get("WP_SYSTEM", "x11")

NO_WINDOW_MANAGER, SIGNALS = conftest.NO_WINDOW_MANAGER, conftest.SIGNALS
WINDOWS_OWN = (
    pytest.mark.cannot("x11", "a taskbar entry's system command and the log-off messages are "
                       "Windows' own; a Linux session ends a program by a signal"),
    pytest.mark.cannot("web", "a taskbar entry's system command and the log-off messages are "
                       "Windows' own; the page has neither"),
)


def tab_to_close(program):
    """One Tab goes from Cäsar-Chiffre to Schließen."""
    program.key("Tab")
    program.wait_focus("Schließen")


def click_title_close(program):
    """The title bar's close button, where each system puts it."""
    if SYSTEM == "web":
        # The frame Qt draws round the window: at the title bar's right end,
        # 8 pixels in from the client area's right edge and 13 above it.
        x, y, w, _ = program.client
        program.click(x + w - 8, y - 13)
        return
    # The window manager's frame (wine's windows are framed by it too): the
    # rightmost of openbox's stock title bar, a square as high as the title
    # bar, inside the right border.
    session = program.session
    x, y, w, _ = session.outer_geometry(program.window)
    _, right, top, _ = session.frame_extents(program.window)
    program.click(x + w - right - top // 2, y + top // 2)


def taskbar_close(program):
    # The taskbar entry belongs to the owner window, titled after the
    # executable; its Close is a system command posted to that window.
    exe = os.path.basename(program.argv[-1])
    program.session.probe("syscommand", exe, os.path.splitext(exe)[0], "close")


def log_off(program):
    # Logging off asks every window, then tells it the session ends.
    exe = os.path.basename(program.argv[-1])
    answer = program.session.probe("endsession", exe, DesktopProgram.TITLE).strip()
    assert answer == "query=yes", f"at log-off the program agrees at once; it answered {answer!r}"


def row(name, route, *marks):
    return pytest.param(route, id=name, marks=marks)


CLOSES = [
    row("a click on Schließen", lambda p: p.click_control("Schließen")),
    row("Tab to Schließen, then Space", lambda p: (tab_to_close(p), p.key("Space"))),
    row("Tab to Schließen, then Enter", lambda p: (tab_to_close(p), p.key("Enter"))),
    row("the accelerator c", lambda p: p.key("c")),
    row("the accelerator C", lambda p: p.key("C")),
    row("Alt+c", lambda p: p.key("Alt+c")),
    row("Alt+c in the field", lambda p: (p.key("Shift+Tab"), p.key("Alt+c"))),
    row("c with a letter locked in the field",
        lambda p: (p.click_into_field(), p.key("K"), p.wait_field("letter-disabled"), p.key("c"))),
    row("the title bar's close button", click_title_close),
    row("Alt+F4", lambda p: p.key("Alt+F4"),
        pytest.mark.cannot("web", "the browser keeps Alt+F4 for its own window")),
    row("the window manager's delete request (_NET_CLOSE_WINDOW)",
        lambda p: p.session.close_request(p.window), pytest.mark.cannot("web", NO_WINDOW_MANAGER)),
    *[row(name, lambda p, n=number: p.process.signal(n), *SIGNALS)
      for name, number in (("SIGTERM", signal.SIGTERM), ("SIGINT", signal.SIGINT),
                           ("SIGHUP", signal.SIGHUP))],
    row("the taskbar entry's Close (the owner window's system command)", taskbar_close,
        *WINDOWS_OWN),
    row("logging off (WM_QUERYENDSESSION, then WM_ENDSESSION)", log_off, *WINDOWS_OWN),
]


def shows_window(program):
    """The program's window is still there for its user."""
    if SYSTEM == "web":
        return program.canvases() > 0
    return bool(program.session.windows_of(program.process.pid, DesktopProgram.TITLE))


@pytest.mark.parametrize("route", CLOSES)
def test_close_route(program, route):
    route(program)
    program.wait_ended(0)
    assert not shows_window(program), "the window is still shown after the program ended"


# Escape clicks Abbrechen and nothing else, and a capital C typed into the
# field is a letter: the window stays. After Escape, a letter typed next
# reaching the field shows that the keys before it have been handled; the C
# shows so itself.
STAYS = [
    pytest.param(lambda p: p.key("Escape"), True, id="Escape with the focus on Cäsar-Chiffre"),
    pytest.param(lambda p: (p.click_into_field(), p.key("Escape")), True,
                 id="Escape with the focus in the field"),
    pytest.param(lambda p: (p.key("Shift+Tab"), p.key("C"), p.wait_field("letter-disabled")),
                 False, id="C typed into the field locks it"),
]


@pytest.mark.parametrize("action,then_a_letter", STAYS)
def test_stays_open(program, action, then_a_letter):
    action(program)
    if then_a_letter:
        program.click_into_field()
        program.key("K")
        program.wait_field("letter-disabled")
    assert program.running(), "the program has ended"
    assert shows_window(program), "the program runs without its window"
