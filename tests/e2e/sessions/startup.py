# SPDX-License-Identifier: GPL-3.0-or-later
"""What the start-up rows share: where the helper programs lie, the lines
the program writes when it has no display or loses it, and the program
started as a desktop starts it, on a display of the row's choosing, waited
for until its window shows where it belongs."""
import os
import resource
import subprocess

from .desktop import DesktopProgram
from .processes import Process, _terminal_signals
from .waits import Timeout

SYSTEM = os.environ.get("WP_SYSTEM", "x11")
TITLE = DesktopProgram.TITLE
NO_DISPLAY_LINE = "Es konnte keine X-Anzeige geöffnet werden"
BROKEN_LINE = "Die Verbindung zur X-Anzeige ist abgebrochen."
BOX_TITLE = "Anwendungsfehler"
# Where the window's outer frame stands on a 1280x1024 screen, in any start.
OUTER = (313, 144, 614, 440)


def build_dir():
    return os.path.abspath(os.environ.get("WP_BUILD_DIR", "build"))


def program():
    """The program under test: the built one, or another (the installed one)
    named by WP_PROGRAM."""
    return os.environ.get("WP_PROGRAM") or os.path.join(
        build_dir(), "Wertparameter.exe" if SYSTEM == "windows" else "Wertparameter")


def helper(name):
    """A helper program of the rows (tests/e2e): in the Linux build's folder
    of them, in the Windows build's own folder."""
    if SYSTEM == "windows":
        return os.path.join(os.environ.get("WP_E2E_BIN_DIR", build_dir()), name + ".exe")
    return os.path.join(os.environ.get("WP_E2E_BIN_DIR", os.path.join(build_dir(), "tests", "e2e")),
                        name)


def launcher(path):
    return ["wine", path] if SYSTEM == "windows" else [path]


class Closing(Process):
    """A start with some of the standard streams closed (the numbers in
    closed) or given as files or pipes, and under resource limits ((limit,
    value) pairs for resource.setrlimit): what a desktop's launcher may leave."""

    def __init__(self, argv, env, log, closed=(), stdin=subprocess.DEVNULL, stdout=None,
                 stderr=None, limits=()):
        self.argv = [str(a) for a in argv]
        self.log = str(log)
        self._err = open(self.log, "wb")
        self._out = open(self.log + ".out", "wb")

        def prepare():
            _terminal_signals()
            for fd in closed:
                os.close(fd)
            for limit, value in limits:
                resource.setrlimit(limit, (value, value))

        self.popen = subprocess.Popen(self.argv, env=env, stdin=stdin,
                                      stdout=self._out if stdout is None else stdout,
                                      stderr=self._err if stderr is None else stderr,
                                      preexec_fn=prepare)
        self.pid = self.popen.pid


def shown(session, process, title=TITLE):
    """The process's window, once it shows (framed and active); an error
    that says how the program ended when it ends first."""
    shell = DesktopProgram(session, [process.argv[0]], {}, title=title)
    shell.process = process
    shell.wait_window(title)
    return shell


def wait_outer(session, window):
    """Waits for the window's outer frame to stand where it belongs."""
    try:
        session.wait(f"the outer frame at {OUTER}", lambda: session.outer_geometry(window) == OUTER)
    except Timeout:
        raise AssertionError(f"the outer frame stands at {session.outer_geometry(window)}, "
                             f"not {OUTER}") from None


def use_and_close(session, process):
    """The window shows where it belongs; c closes it, exit code 0."""
    shell = shown(session, process)
    wait_outer(session, shell.window)
    shell.key("c")
    code = process.wait()
    assert code == 0, f"c ends the program with {code}, not 0; {process.stderr()[:300]}"
    return shell


def printed(process):
    return (process.stderr() + process.stdout())[:300]


def red_pixels(picture):
    """Strongly red pixels: an error icon's."""
    return sum(1 for r, g, b in picture.getdata() if r >= 192 and g <= 64 and b <= 64)


def error_box(session, name, colours=None):
    """A helper program whose window cannot be made, started: its error box
    shown, framed and active."""
    from . import screen
    shell = DesktopProgram(session, launcher(helper(name)), {}, colours or screen.CLASSIC,
                           title=BOX_TITLE)
    shell.launch()
    shell.wait_window()
    return shell
