# SPDX-License-Identifier: GPL-3.0-or-later
"""A Wayland session with XWayland and Qt's Wayland plugin installed: the
program still runs on X11, on XWayland's display, where its window can be
placed and focused as on any X desktop.

Two weston sessions. A headless one, as a session without a screen of its
own starts it. Then weston on an X server of the rows' own as its screen (its
X11 backend): that one has a seat, so keys typed on that X server reach
weston as a user's do and weston hands them to the window it gave the
keyboard, and the screen as the user sees it is that X server's picture.
(Headless weston has no seat: no window there, of any program, is ever given
the keyboard.)"""
import os
import re
import signal
import subprocess

import pytest
from PIL import ImageChops, ImageDraw
from Xlib import display as xdisplay, ext as xext

import conftest
from sessions import desktop, x11
from sessions.processes import Process
from sessions.waits import Timeout, wait_until

pytestmark = pytest.mark.only("x11")

# Where the window stands, frame included, on an X desktop.
PLACE = (313, 144, 614, 440)
# One colour behind the windows and no panel (its clock would change the
# picture): whatever differs from the empty screen is a window.
WESTON_INI = """[shell]
panel-position=none
background-color=0xff204060
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""
BACKGROUND = (0x20, 0x40, 0x60)


class OnDisplay(x11.Session):
    """The session's readers on an X display that someone else runs
    (XWayland's, or weston's screen); keys and pictures go through seen, the
    screen the user looks at, when given."""

    def __init__(self, folder, display, env, seen=None):
        self.folder, self.display, self.env, self.seen = folder, display, env, seen
        self.processes = []
        self._held = []
        self._watch_root()

    def connect(self):
        # python3-xlib 0.33 fails to take up RANDR's events where XWayland
        # numbers them after an extension it already knows; no row needs it.
        everything = xext.__extensions__
        xext.__extensions__ = [e for e in everything if e[0] != "RANDR"]
        try:
            return xdisplay.Display(self.display)
        finally:
            xext.__extensions__ = everything

    def key(self, *keysyms):
        if self.seen:
            self.seen.key(*keysyms)
        else:
            super().key(*keysyms)

    def screenshot(self, rect=None):
        return self.seen.screenshot(rect) if self.seen else super().screenshot(rect)

    def close(self):
        for process in reversed(self.processes):
            process.end()
        self.disconnect()


class Weston:
    """weston with XWayland, its Wayland socket wp-NAME, its log in folder; on
    the X server screen (a display name) as its screen when given."""

    def __init__(self, folder, name, backend, screen=None, extra=()):
        self.folder = folder
        runtime = os.path.join(folder, f"{name}-runtime")
        os.makedirs(runtime, exist_ok=True)
        os.chmod(runtime, 0o700)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "WAYLAND_DISPLAY",
                             "XAUTHORITY", "QT_SCALE_FACTOR", "QT_QPA_PLATFORM", "DISPLAY")}
        env = {**base, "XDG_RUNTIME_DIR": runtime, **({"DISPLAY": screen} if screen else {})}
        self.log = os.path.join(folder, f"{name}.log")
        self.process = Process(["weston", "--xwayland", f"--socket=wp-{name}", "--width=1280",
                                "--height=1024", "--idle-time=0", f"--backend={backend}", *extra],
                               env, self.log)
        try:
            number = wait_until(f"weston ({name}) to start XWayland", self._xwayland)
        except Timeout as e:
            self.process.end()
            raise AssertionError(f"{e}; its log: {self._read()[-300:]}") from None
        # As a Wayland session starts programs: nothing asks Qt for a platform.
        self.env = {**base, "DISPLAY": number, "WAYLAND_DISPLAY": f"wp-{name}", "XDG_RUNTIME_DIR": runtime,
                    "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8",
                    "XDG_CONFIG_HOME": os.path.join(folder, "config"),
                    "XDG_CACHE_HOME": os.path.join(folder, "cache")}
        self.display = number

    def _read(self):
        with open(self.log, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def _xwayland(self):
        if not self.process.running():
            raise AssertionError(f"weston ended: {self._read()[-300:]}")
        found = re.search(r"xserver listening on display (:[0-9]+)", self._read())
        return found.group(1) if found else None

    def close(self):
        self.process.end()


def differing(a, b):
    """How many pixels two pictures of one size differ in."""
    r, g, b_ = ImageChops.difference(a, b).split()
    return a.width * a.height - ImageChops.lighter(ImageChops.lighter(r, g), b_).histogram()[0]


def program_window(session, program):
    """The program's window on XWayland's display, as weston shows it."""
    def shown():
        if not program.process.running():
            raise AssertionError(f"the program ended: {program.process.wait(0)}; "
                                 f"{program.process.stderr()[:300]}")
        found = [w for w in session.windows_of(program.process.pid, program.title)]
        return found[0] if found else None

    try:
        program.window = session.wait(f"a window titled {program.title!r} on XWayland's X display", shown)
    except Timeout as e:
        raise AssertionError(f"{e} (none: Qt chose Wayland?)") from None
    program.client = session.client_geometry(program.window)
    return program.window


# ---------------------------------------------------------------- headless

def test_headless_weston(tmp_path, places):
    weston = Weston(str(tmp_path), "headless", "headless-backend.so")
    session = OnDisplay(str(tmp_path), weston.display, weston.env)
    try:
        program = desktop.DesktopProgram(session, [conftest.program_path()], places).launch()
        program_window(session, program)
        program.process.signal(signal.SIGTERM)
        program.wait_ended(0)
    finally:
        session.close()
        weston.close()


# ---------------------------------------------------------------- with a seat and a screen

class Seat:
    """weston on an X server of its own as its screen, the empty screen's
    picture, and XWayland's display read through the session's readers."""

    def __init__(self, folder):
        self.server = x11.XServer(os.path.join(folder, "screen"))
        self.weston = None
        self.screen = OnDisplay(folder, self.server.display, {**os.environ, "DISPLAY": self.server.display})
        ini = os.path.join(folder, "weston.ini")
        with open(ini, "w") as f:
            f.write(WESTON_INI)
        self.weston = Weston(folder, "seat", "x11-backend.so", self.server.display,
                             ("--use-pixman", f"--config={ini}"))
        # (weston's own X window fills that screen at 0,0: XWayland's
        # coordinates are the screen's)
        s = self.screen
        s.wait("weston's window on its screen", lambda: any(
            (s.title(w) or "").startswith("Weston Compositor")
            for w in s.root.query_tree().children))
        # Weston's screen shows its background (and weston's pointer in a corner).
        s.wait("weston's screen to show its background", lambda: self._background())
        self.empty = s.screenshot()
        self.session = OnDisplay(folder, self.weston.display, self.weston.env, seen=self.screen)

    def wait_empty(self):
        """Waits until weston's screen is empty again, bar its pointer: the
        window of a program that has ended stays on it until weston has
        heard of that from XWayland, under load long enough for the next
        row's screen to show it beside the new window."""
        pointer = 32 * 32
        self.screen.wait("weston's screen empty again",
                         lambda: differing(self.screen.screenshot(), self.empty) < pointer)

    def _background(self):
        colours = self.screen.screenshot().getcolors(1 << 16) or []
        count = sum(n for n, c in colours if c == BACKGROUND)
        return count * 100 >= 90 * 1280 * 1024

    def start(self, places):
        program = desktop.DesktopProgram(self.session, [conftest.program_path()], places).launch()
        program_window(self.session, program)
        return program

    def client_on_screen(self, program, shown=True):
        """Most of the window's client area differs from the empty screen there."""
        x, y, w, h = self.session.client_geometry(program.window)
        box = (x, y, x + w, y + h)
        now = self.screen.screenshot().crop(box)
        return (differing(now, self.empty.crop(box)) > w * h // 2) == shown

    def outside_frame_differs(self, program):
        """Pixels that differ from the empty screen outside the main window
        and its frame's shadow (40 pixels round its client area, 60 above)."""
        x, y, w, h = self.session.client_geometry(program.window)
        pictures = []
        for picture in (self.empty, self.screen.screenshot()):
            masked = picture.copy()
            ImageDraw.Draw(masked).rectangle((x - 40, y - 60, x + w + 40, y + h + 40), fill=(0, 0, 0))
            pictures.append(masked)
        return differing(*pictures)

    def frame_place(self, program):
        """Where the frame stands as the window manager states it, or what is
        known of the window without it."""
        place = self.session.outer_geometry(program.window)
        if place:
            return place
        x, y, w, h = self.session.client_geometry(program.window)
        return f"client area at {x},{y} sized {w}x{h}, no frame stated (_NET_FRAME_EXTENTS)"

    def tool(self, *argv):
        subprocess.run(argv, env=self.session.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def group_leader(self, window):
        hints = self.session.window_property(window, "WM_HINTS") or []
        return hints[8] if len(hints) > 8 and hints[0] & (1 << 6) else None

    def close(self):
        if hasattr(self, "session"):
            self.session.close()
        if self.weston:
            self.weston.close()
        self.screen.close()
        self.server.stop()


@pytest.fixture(scope="module")
def seat(tmp_path_factory):
    held = Seat(str(tmp_path_factory.mktemp("seat")))
    yield held
    held.close()


def shown_drawn(seat, program):
    """The window on the screen and drawn, the focus on Cäsar-Chiffre."""
    seat.session.wait("the window on weston's screen", lambda: seat.client_on_screen(program))
    program.wait_focus("Cäsar-Chiffre")


def keys_right_after_start(seat, program):
    # Right after the start, no click: the window is the active one, with the
    # focus on Cäsar-Chiffre, so a letter typed goes to the button, which
    # lets it pass, and C closes the program.
    program.wait_focus("Cäsar-Chiffre")
    program.keys("K", "c")
    program.wait_ended(0)


def only_its_window(seat, program):
    shown_drawn(seat, program)
    assert seat.outside_frame_differs(program) == 0, "pixels outside the window differ from the empty screen"
    program.key("c")
    program.wait_ended(0)


def frame_place(seat, program):
    shown_drawn(seat, program)
    assert seat.frame_place(program) == PLACE


def drawn_frame(seat, program):
    """The window's rectangle on weston's screen, frame included, as weston
    draws it: from the client area outwards while the pixels are its
    frame's greys (the shadow beyond is the background's colour, darker)."""
    x, y, w, h = seat.session.client_geometry(program.window)
    shot = seat.screen.screenshot().convert("RGB")

    def reach(x0, y0, dx, dy):
        n = 0
        while True:
            r, g, b = shot.getpixel((x0 + dx * (n + 1), y0 + dy * (n + 1)))
            if not (r == g == b and r >= 150):
                return n
            n += 1

    # (a column of the title bar between its icon and its title)
    middle, column = y + h // 2, x + 80
    left, right = reach(x, middle, -1, 0), reach(x + w - 1, middle, 1, 0)
    top, bottom = reach(column, y, 0, -1), reach(column, y + h - 1, 0, 1)
    return x - left, y - top, w + left + right, h + top + bottom


def frame_size(seat, program):
    shown_drawn(seat, program)
    drawn = drawn_frame(seat, program)[2:]
    stated = seat.session.frame_extents(program.window)
    if stated:
        assert drawn == PLACE[2:], f"weston draws the window {drawn}, frame included; it states {stated}"
    else:
        # weston 10 states no frame: the client area is the classic frame's.
        client = seat.session.client_geometry(program.window)[2:]
        assert client == (PLACE[2] - 8, PLACE[3] - 27), f"the client area {client}, drawn {drawn}"
    program.key("c")
    program.wait_ended(0)


def minimize(seat, program):
    """What a title bar's minimize button asks of an X window manager."""
    seat.tool("xdotool", "windowminimize", str(program.window))
    try:
        seat.session.wait("the window gone from the screen",
                          lambda: seat.client_on_screen(program, shown=False))
    except Timeout as e:
        raise AssertionError(f"{e}: it still shows") from None


def minimizing_hides(seat, program):
    shown_drawn(seat, program)
    minimize(seat, program)


def restoring(seat, program):
    shown_drawn(seat, program)
    place = seat.frame_place(program)
    try:
        minimize(seat, program)
    except AssertionError as e:
        raise AssertionError(f"a minimized window to restore: it never hid ({e})") from None
    # What a taskbar entry's click asks for.
    seat.tool("wmctrl", "-i", "-a", str(seat.group_leader(program.window) or program.window))
    seat.session.wait("the window on the screen again", lambda: seat.client_on_screen(program))
    program.wait_focus("Cäsar-Chiffre")
    assert seat.frame_place(program) == place, "restoring puts the window elsewhere"
    program.key("c")
    program.wait_ended(0)


WESTON_FRAME = (
    "weston's X window manager (10 and 14) leaves a window where it was created, not where it is "
    "moved before mapping (weston 10 states no frame at all: no _NET_FRAME_EXTENTS, no answer to "
    "_NET_REQUEST_FRAME_EXTENTS); the program's window is created before its place is set")
def _weston_version():
    try:
        out = subprocess.run(["weston", "--version"], capture_output=True, text=True).stdout
    except OSError:
        return 0
    found = re.search(r"weston (\d+)", out)
    return int(found.group(1)) if found else 0


# weston 10 is Debian 12's, 14 Debian 13's: what their X window managers do differs.
WESTON = _weston_version()
WESTON_MINIMIZE = (
    "weston 10's X window manager offers no minimize button to X windows and ignores their "
    "WM_CHANGE_STATE request: it cannot minimize them at all")
WESTON_RESTORE = (
    "follows from the row before: under weston 10 an X window is never minimized, so there is "
    "nothing to restore" if WESTON < 14 else
    "weston 14 minimizes the window, but the request to activate the program's group leader "
    "(_NET_ACTIVE_WINDOW, what a taskbar's click sends) does not show it again; whether weston "
    "or the program is at fault is not yet known")

SEAT_ROWS = [
    pytest.param(keys_right_after_start, id="at start Cäsar-Chiffre has the focus; K and c typed right "
                 "after, no click: c closes the program with exit code 0"),
    pytest.param(only_its_window, id="nothing of the program shows but its window; c closes the program "
                 "with exit code 0"),
    pytest.param(frame_size, id="the window is drawn 614x440, frame included, where weston states its frame; "
                 "c closes it with exit code 0"),
    pytest.param(frame_place, id="the outer frame stands at 313,144 sized 614x440",
                 marks=pytest.mark.known_failure("x11", WESTON_FRAME)),
    pytest.param(minimizing_hides, id="minimizing from the title bar hides the window",
                 marks=[pytest.mark.known_failure("x11", WESTON_MINIMIZE)] if WESTON < 14 else []),
    pytest.param(restoring, id="restoring brings the window back where it was; c closes it with exit code 0",
                 marks=pytest.mark.known_failure("x11", WESTON_RESTORE)),
]


@pytest.mark.parametrize("row", SEAT_ROWS)
def test_weston_with_a_seat(seat, places, row):
    program = seat.start(places)
    try:
        row(seat, program)
    finally:
        program.process.end()
        seat.wait_empty()
