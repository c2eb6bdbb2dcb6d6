# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the window opens and how far it can be sized. It opens in its
normal state at its designed place and outer size, the frame included:
left 313, top 144, 614 by 440 (on Windows the frame is the one Windows
itself puts round the window), counted from the main monitor's top-left
corner when there are several. It can be sized within limits: never smaller
than the frame its title bar needs, its client area never larger than the
screen.

Neither the window manager nor the program says when it has done moving a
window it has just mapped, so the geometry is read once a round trip through
both has left it as it was."""
import os
import subprocess

import pytest

from sessions import x11
from sessions.desktop import DesktopProgram

pytestmark = pytest.mark.cannot("web", "the page's window has no place on a desktop and no "
                                "frame of a window manager")

# (The browser's rows have a conftest of their own beside these: nothing is
# taken from either by import.)
SYSTEM = os.environ.get("WP_SYSTEM", "x11")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

PLACE = (313, 144, 614, 440)
STATES = ("_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT",
          "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN")


def windows_rect(program):
    """The window's own rectangle inside Windows, its frame included."""
    exe = os.path.basename(program.argv[-1])
    for line in program.session.probe("windows", exe).splitlines():
        if line.endswith(f" title={DesktopProgram.TITLE}"):
            fields = dict(f.split("=", 1) for f in line.split(" ") if "=" in f)
            return tuple(int(v) for v in fields["rect"].split(","))
    return None


def placed(program, wanted):
    """The outer frame in the terms of the program's system, once it stands
    where it is wanted or what it read last: the window manager's frame on
    X11, the window's own rectangle inside Windows."""
    session = program.session
    reader = (lambda _: windows_rect(program)) if SYSTEM == "windows" else session.outer_geometry
    return session.settled(reader, program.window, wanted)


# A wrong place has shown up only now and then: several starts.
@pytest.mark.parametrize("start", [1, 2, 3, 4], ids=lambda n: f"start {n}")
def test_opens_at_its_place(program, start):
    session = program.session
    assert placed(program, PLACE) == PLACE, f"frame extents {session.frame_extents(program.window)}"
    shown = set(session.atom_names(program.window, "_NET_WM_STATE"))
    assert shown.isdisjoint(STATES), f"_NET_WM_STATE = {sorted(shown)}"


# ------------------------------------------------------------ monitors

def set_monitors(session, monitors):
    """Lays the X screen out in monitors, as xrandr writes them (NAME=GEOMETRY,
    the main one's name starting with *)."""
    listed = subprocess.run(["xrandr", "--listmonitors"], env=session.env, check=True,
                            capture_output=True, text=True).stdout.splitlines()[1:]
    for line in listed:
        subprocess.run(["xrandr", "--delmonitor", line.split()[1].strip("*+")], env=session.env,
                       capture_output=True)
    for monitor in monitors:
        name, geometry = monitor.split("=")
        subprocess.run(["xrandr", "--setmonitor", name, geometry, "none"], env=session.env,
                       check=True, capture_output=True)


@pytest.fixture
def wide_session(tmp_path):
    """Room for two monitors side by side on one X screen."""
    session = x11.Session(str(tmp_path / "x"), screen="2560x1024x24")
    yield session
    session.close()


# (layout, the main monitor's x, y, width, height, the monitors)
LAYOUTS = [
    ("main monitor right of a projector", (1024, 0, 1280, 1024),
     ["L=1024/270x768/203+0+0", "*R=1280/338x1024/270+1024+0"]),
    ("main monitor at 1280,0, another at 0,200", (1280, 0, 1280, 1024),
     ["L=1280/338x768/203+0+200", "*R=1280/338x1024/270+1280+0"]),
    ("main monitor at 0,0", (0, 0, 1280, 1024),
     ["*L=1280/338x1024/270+0+0", "R=1280/338x768/203+1280+0"]),
]


@pytest.mark.cannot("windows", "the monitors xrandr --setmonitor lays out do not reach Windows "
                    "under wine: there the window opens at 313,144 of the whole X screen and "
                    "the owner window in its middle, whatever the layout")
@pytest.mark.parametrize("main,monitors", [r[1:] for r in LAYOUTS], ids=[r[0] for r in LAYOUTS])
def test_monitors(wide_session, places, main, monitors):
    set_monitors(wide_session, monitors)
    built = os.path.join(os.environ.get("WP_BUILD_DIR", os.path.join(ROOT, "build")),
                         "Wertparameter")
    program = DesktopProgram(wide_session, [built], places).start()
    mx, my, mw, mh = main
    wanted = (mx + 313, my + 144, 614, 440)
    assert placed(program, wanted) == wanted
    # The owner window of the taskbar entry stands on the main monitor too.
    def managed_leader():
        leader = wide_session.group_leader(program.window)
        return leader if leader in wide_session.client_list() else None

    owner = wide_session.wait("a group leader the window manager manages", managed_leader)
    ox, oy, _, _ = wide_session.client_geometry(owner)
    assert mx <= ox < mx + mw and my <= oy < my + mh, f"the owner window at {ox},{oy}"


# ------------------------------------------------------------ limits

# The smallest frame, as the classic sizeable frame has it: room for the
# title bar's buttons and the start of its caption.
MIN_W, MIN_H = 112, 27


def size_request(program, width, height):
    """Asks the window manager for that client size, as a drag of the
    window's border does (wmctrl -e's _NET_MOVERESIZE_WINDOW); comes back
    with the outer geometry once the window has changed and settled."""
    session, window = program.session, program.window
    before = session.outer_geometry(window)
    session.client_message(window, "_NET_MOVERESIZE_WINDOW",
                           [1 << 10 | 1 << 11, 0, 0, width, height])
    session.wait(f"the window to change after asking for {width}x{height}",
                 lambda: session.outer_geometry(window) != before)
    return session.settled(session.outer_geometry, window)


def at_least_the_smallest_frame(program, outer):
    return outer[2] >= MIN_W and outer[3] >= MIN_H


def within_the_screen(program, outer):
    g = program.session.root.get_geometry()
    client = program.session.client_geometry(program.window)
    return client[2] <= g.width and client[3] <= g.height


def the_size_asked_for(width, height):
    return lambda program, outer: program.session.client_geometry(program.window)[2:] == (
        width, height)


# (row, the client size asked for, what the window then is)
LIMITS = [
    pytest.param(20, 10, at_least_the_smallest_frame, id="20x10 keeps the smallest frame"),
    pytest.param(1, 1, at_least_the_smallest_frame, id="1x1 keeps the smallest frame"),
    pytest.param(100, 1, at_least_the_smallest_frame, id="100x1 keeps the smallest frame"),
    pytest.param(5000, 5000, within_the_screen, id="5000x5000 stays within the screen",
                 marks=pytest.mark.known_failure(
                     "x11", "X11 states no largest size of a window, and one put into the "
                     "window's size hints (WM_NORMAL_HINTS) makes fluxbox offer no maximize at "
                     "all (window_managers: \"fluxbox: the title bar offers MAXIMIZE_HORZ\" "
                     "failed with it), which the window must offer; openbox then sizes the "
                     "client area to what is asked. On Windows the system itself bounds the "
                     "tracking size (SM_CXMAXTRACK)")),
    pytest.param(400, 300, the_size_asked_for(400, 300), id="400x300 in between is given"),
]


@pytest.mark.cannot("windows", "under wine the X window manager sizes the window, and wine "
                    "states no least size for it (its WM_NORMAL_HINTS hold the place alone): "
                    "Windows' own least tracking size bounds a drag inside Windows only")
@pytest.mark.parametrize("width,height,holds", LIMITS)
def test_size_limits(program, width, height, holds):
    outer = size_request(program, width, height)
    assert holds(program, outer), (f"outer {outer}, client "
                                   f"{program.session.client_geometry(program.window)}")
    # Sized, it still closes as ever.
    program.key("c")
    program.wait_ended(0)
