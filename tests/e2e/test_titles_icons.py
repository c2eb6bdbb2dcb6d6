# SPDX-License-Identifier: GPL-3.0-or-later
"""What the window system shows of the program: the window's caption and its
wristwatch icon, and the application's one taskbar entry, which belongs to
a separate owner window titled after the executable and carrying MAINICON.
Read from the X server's window properties, where the window manager and a
taskbar read them (on Windows, wine puts Windows' own there)."""
import os
import shutil

import pytest
from PIL import Image

from sessions import screen, x11
from sessions.desktop import DesktopProgram

# (The browser's rows have a conftest of their own beside these: nothing is
# taken from either by import.)
SYSTEM = os.environ.get("WP_SYSTEM", "x11")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
EXECUTABLE = "Wertparameter.exe" if SYSTEM == "windows" else "Wertparameter"

pytestmark = pytest.mark.cannot("web", "a page has no window properties of its own; "
                                "the browser's window carries them")

WRISTWATCH = os.path.join(ROOT, "res", "wristwatch.xpm")
MAINICON = os.path.join(ROOT, "res", "mainicon.xpm")


def icon_differences(session, window, path):
    """How many of the 32x32 icon's pixels differ from the picture's; a
    description of what is there instead when the window has no such icon."""
    shown = x11.icon_pixels(session, window, 32)
    if shown is None:
        return "no 32x32 _NET_WM_ICON"
    wanted = screen.argb_pixels(Image.open(path))
    return sum(a != b for a, b in zip(shown, wanted)) + abs(len(shown) - len(wanted))


def skips_taskbar(session, window):
    return "_NET_WM_STATE_SKIP_TASKBAR" in session.atom_names(window, "_NET_WM_STATE")


def owner_of(program):
    """The managed window that leads the main window's group. The program
    names it just after mapping its windows, so this waits for it."""
    session = program.session

    def managed_leader():
        leader = session.group_leader(program.window)
        return leader if leader in session.client_list() else None

    return session.wait("a group leader the window manager manages", managed_leader)


def started_as(session, places, tmp_path, name, folder):
    """The program, run under name from a folder of the row's own: a copy of
    it, or a symbolic link to it for the folder "links"; without a name the
    built program itself."""
    built = os.path.join(os.environ.get("WP_BUILD_DIR", os.path.join(ROOT, "build")), EXECUTABLE)
    path = built
    if name:
        place = tmp_path / folder
        place.mkdir()
        path = str(place / name)
        if folder == "links":
            os.symlink(built, path)
        else:
            shutil.copy(built, path)
    if SYSTEM == "windows":
        return DesktopProgram(session, ["wine", path], places, colours=session.colours()).start()
    return DesktopProgram(session, [path], places).start()


def test_main_window(desktop_session, places, tmp_path):
    program = started_as(desktop_session, places, tmp_path, "", "")
    session, main = program.session, program.window
    found = {
        "_NET_WM_NAME": session.title(main),
        "differing pixels of the 32x32 icon from wristwatch.xpm":
            icon_differences(session, main, WRISTWATCH),
        "skips the taskbar": skips_taskbar(session, main),
    }
    assert found == {
        "_NET_WM_NAME": DesktopProgram.TITLE,
        "differing pixels of the 32x32 icon from wristwatch.xpm": 0,
        "skips the taskbar": True,
    }


# (executable name, folder it runs from, the owner window's title). Empty:
# the built program itself.
NAMES = [
    ("", "", "Wertparameter"),
    ("DEMO.EXE", "plain", "Demo"),
    ("Demo.exe", "plain", "Demo"),
    ("Prozedur.Demo.exe", "plain", "Prozedur"),
    ("wERTPARAMETER", "plain", "wertparameter"),
    ("Wertparameter", "Lehr.gang.v2", "Wertparameter"),
    (".versteckt", "plain", ""),
    ("DEMO.EXE", "links", "Demo"),
    ("Prozedur.Demo.exe", "links", "Prozedur"),
]


@pytest.mark.parametrize("name,folder,title", NAMES,
                         ids=[f"{f}/{n}" if f else "Wertparameter" for n, f, _ in NAMES])
def test_owner_window(desktop_session, places, tmp_path, name, folder, title):
    program = started_as(desktop_session, places, tmp_path, name, folder)
    session = program.session
    owner = owner_of(program)
    assert owner != program.window, "the main window leads its own group: no owner window"
    taskbar = [w for w in session.client_list()
               if (session.window_property(w, "_NET_WM_PID") or [None])[0] == program.process.pid
               and not skips_taskbar(session, w)]
    found = {
        "_NET_WM_NAME": session.title(owner),
        "WM_NAME": session.text_property(owner, "WM_NAME"),
        "differing pixels of the 32x32 icon from mainicon.xpm":
            icon_differences(session, owner, MAINICON),
        "skips the taskbar": skips_taskbar(session, owner),
        "the program's taskbar entries": taskbar,
    }
    assert found == {
        "_NET_WM_NAME": title,
        "WM_NAME": title,
        "differing pixels of the 32x32 icon from mainicon.xpm": 0,
        "skips the taskbar": False,
        "the program's taskbar entries": [owner],
    }
