# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's taskbar button on wine's own taskbar (explorer's, on a
desktop of its own with the shell): a click on it while the program's window
is the active one minimizes the whole application, and the next click
restores it, as a click on a taskbar button does on Windows; with another
program active, a click activates the application instead. The button is
the owner window's, the active window the main window it owns."""
import os

import pytest

from sessions import desktop, wine
from sessions.processes import describe_exit

pytestmark = pytest.mark.only("windows")

TITLE = desktop.DesktopProgram.TITLE
EXE = "Wertparameter.exe"
# Where the main window stands and how large it is, outer edge, as designed.
DESIGNED = "313,144,614,440"


def shows_active(window):
    """The main window shows, is not minimized and is the active one."""
    return window["visible"] == "1" and window["iconic"] == "0" and window["foreground"] == "1"


class Taskbar:
    """The program on the desktop "shell", which has the shell and its
    taskbar; the desktop is one X window, the programs' windows inside it."""

    def __init__(self, session):
        self.s = session
        for key, name, value in ((r"HKCU\Software\Wine\Explorer", "Desktop", "shell"),
                                 (r"HKCU\Software\Wine\Explorer\Desktops", "shell", "1024x768")):
            done = session.wine("reg", "add", key, "/v", name, "/d", value, "/f")
            assert done.returncode == 0, f"wine reg add {key} {name}: {done.returncode}"
        program = os.path.join(os.environ["WP_BUILD_DIR"], EXE)
        self.process = session.start(["wine", program], log_name=EXE)
        self.clicks = 0

    def main(self):
        return self.s.window(EXE, TITLE)

    def active(self):
        main = self.main()
        return main is not None and shows_active(main)

    def minimized(self):
        """The application is minimized (its owner, which has the button) and
        the main window is out of sight."""
        owner, main = self.s.window(EXE, "Wertparameter"), self.main()
        return (owner is not None and owner["iconic"] == "1" and main is not None
                and (main["visible"] == "0" or main["iconic"] == "1"))

    def button(self, title="Wertparameter"):
        """The window's button on the taskbar, (x, y, w, h) on the desktop, or None."""
        lines = [line for line in self.s.probe("taskbarbutton", EXE, title).splitlines() if line]
        if not lines:
            return None
        return tuple(int(v) for v in wine.fields(lines[0])["button"].split(","))

    def desktop_origin(self):
        """Where the desktop's own X window stands on the X screen."""
        for window in self.s.top_level_windows():
            if "Wine desktop" in (self.s.title(window) or "") and self.s.viewable(window):
                return self.s.client_geometry(window)[:2]
        return None

    def click_button(self):
        """A real click near the middle of the program's taskbar button, once
        the taskbar has handled what the last change of the windows sent it
        (right after a restore it lays its buttons out anew, and on two busy
        cores a click that came meanwhile went nowhere). Each click lands
        16 pixels beside the one before: two clicks within the double-click
        time at one spot are a double click, which wine's taskbar does not
        take as a click (on two cores the restoring click came that soon
        after the minimizing one, and the program heard nothing of it)."""
        self.s.probe("trayidle")
        rect, origin = self.button(), self.desktop_origin()
        assert rect and origin, f"the taskbar button {rect}, the desktop at {origin}"
        x, y, w, h = rect
        self.clicks += 1
        beside = 8 if self.clicks % 2 else -8
        self.s.click(origin[0] + x + w // 2 + beside, origin[1] + y + h // 2)

    def wait(self, what, holds):
        seen = []

        def reached():
            seen[:] = [self.main()]
            return holds()

        try:
            self.s.wait(what, reached)
        except AssertionError as timeout:
            raise AssertionError(f"{timeout}; the main window: {seen}") from None


def test_taskbar_button_minimizes_restores_and_activates(desktop_session):
    bar = Taskbar(desktop_session)
    bar.wait("on wine's desktop with its taskbar, the main window shows and is the active one",
             bar.active)
    # (once the taskbar has handled what the new windows sent it)
    desktop_session.probe("trayidle")
    assert bar.button() is not None and bar.button(TITLE) is None, \
        "the taskbar shows one button of the program, the owner window's"
    # One round: on two busy cores wine's taskbar now and then loses a click
    # that comes right after it restored the application (no message at all
    # reaches the owner then: a trace of the owner's and the main window's
    # messages showed it in about 1 of 6 runs), a limit of wine's taskbar,
    # not of the program.
    bar.click_button()
    bar.wait("a click on the button of the active application minimizes it", bar.minimized)
    bar.click_button()
    bar.wait("the next click restores it, the main window active again",
             bar.active)

    # another program active: wine's notepad, started beside the program
    notepad = desktop_session.start(["wine", "notepad"], log_name="notepad")
    desktop_session.wait("notepad the active window first", lambda: any(
        w.get("foreground") == "1" for w in desktop_session.windows("notepad.exe")))
    bar.click_button()
    bar.wait("with another program active, a click on the button activates the application instead",
             bar.active)
    notepad.end()
    assert bar.main()["rect"] == DESIGNED, "the main window is back where it was"
    desktop_session.probe("syscommand", EXE, "Wertparameter", "close")
    code = bar.process.wait()
    assert code == 0, f"the taskbar entry's Close still ends it: {describe_exit(code)}"
