# SPDX-License-Identifier: GPL-3.0-or-later
"""The program under the window managers a school's Linux desktops run, each
on an X server of its own with a real taskbar (tint2, or the window
manager's own): the frame's place, one taskbar entry with the application's
title and icon, minimize and maximize on the title bar, minimizing the whole
application and restoring it where it was, Alt+Tab to another window and
back every time, and exit code 0 by every route of closing.

One desktop a window manager serves all of its rows, one after another; each
row starts the program anew, so that no row leans on what one before left."""
import os
import subprocess

import pytest
from PIL import Image

import conftest
from sessions import desktop, screen, x11
from sessions.waits import Timeout

pytestmark = pytest.mark.only("x11")

APP_TITLE = "Wertparameter"
MAINICON = os.path.join(conftest.ROOT, "res", "mainicon.xpm")
# Where the window stands, frame included, under every window manager.
PLACE = (313, 144, 614, 440)

# window manager: its taskbar, tint2, or None for the window manager's own
DESKTOPS = {"openbox": "tint2", "xfwm4": "tint2", "fluxbox": None, "icewm": None, "mutter": "tint2"}


class Desktops:
    """The session of one window manager at a time: the rows come grouped by
    window manager, so each desktop is brought up once."""

    def __init__(self, tmp_path_factory):
        self.factory = tmp_path_factory
        self.wm, self.session, self.failed = None, None, {}

    def get(self, wm):
        if wm in self.failed:
            pytest.fail(f"the desktop {wm} did not start: {self.failed[wm]}")
        if wm != self.wm:
            self.close()
            self.wm = wm
            # With many X servers on the machine a fresh one is now and then
            # gone before its window manager connects; such a start is tried
            # once more.
            errors = []
            for attempt in ("first", "again"):
                try:
                    self.session = x11.Session(str(self.factory.mktemp(f"{wm}-{attempt}")), wm=wm,
                                               panel=DESKTOPS[wm])
                    break
                except (RuntimeError, Timeout) as e:
                    errors.append(str(e))
            else:
                self.failed[wm] = "; ".join(errors)
                pytest.fail(f"the desktop {wm} did not start: {self.failed[wm]}")
        return self.session

    def close(self):
        if self.session:
            self.session.close()
        self.session = None


@pytest.fixture(scope="module")
def desktops(tmp_path_factory):
    held = Desktops(tmp_path_factory)
    yield held
    held.close()


class Desk:
    """The program started on a desktop, with its main window and the owner
    window that leads its group, and the taskbar's rules."""

    def __init__(self, session, places, panel):
        self.session = session
        self.panel = panel
        # A compositing window manager (mutter) shows on the screen a copy of
        # each window that it keeps itself; mutter 43 on Xvfb now and then
        # keeps showing an older one (seen after Alt+Tab: the button's focus
        # drawn in the window, the screen showing the picture before it for
        # as long as it was watched). What the program drew is read from its
        # window.
        self.program = desktop.DesktopProgram(session, [conftest.program_path()], places,
                                              own_picture=True)
        try:
            self.program.launch()
            self.win = self.program.wait_window()
            self.wait_focus()
            self.pid = self.program.process.pid
            s = session
            self.owner = s.wait(f"a window of the program titled {APP_TITLE}", lambda: next(
                (w for w in self.program_windows() if s.title(w) == APP_TITLE), None))
        except BaseException:
            self.end()
            raise

    def client_list(self):
        return self.session.window_property(self.session.root, "_NET_CLIENT_LIST") or []

    def program_windows(self):
        """The windows of the program the window manager manages."""
        return [w for w in self.client_list()
                if (self.session.window_property(w, "_NET_WM_PID") or [None])[0] == self.pid]

    def has_state(self, window, state):
        return state in self.session.atom_names(window, "_NET_WM_STATE")

    def taskbar_entries(self):
        """Those the taskbar shows. No taskbar shows a window set to skip it;
        tint2 (its window_is_hidden) shows no window either that is transient
        for one it shows, if the window has any _NET_WM_STATE."""
        listed = [w for w in self.program_windows() if not self.has_state(w, "_NET_WM_STATE_SKIP_TASKBAR")]
        s = self.session
        return [w for w in listed
                if not (self.panel == "tint2" and s.atom_names(w, "_NET_WM_STATE")
                        and (s.window_property(w, "WM_TRANSIENT_FOR") or [None])[0] in listed)]

    def hidden(self, window):
        return not self.session.viewable(window) or self.has_state(window, "_NET_WM_STATE_HIDDEN")

    def shown_and_active(self):
        return (self.session.viewable(self.win) and not self.has_state(self.win, "_NET_WM_STATE_HIDDEN")
                and self.session.active_window() == self.win)

    def place(self, wanted):
        """The frame's place once it reads wanted, or what it read last."""
        return self.session.settled(self.session.outer_geometry, self.win, wanted)

    def wait_taskbar(self):
        seen = []

        def one_entry():
            seen[:] = self.taskbar_entries()
            return seen == [self.owner]

        try:
            self.session.wait("the taskbar entries", one_entry)
        except Timeout:
            pass
        return seen

    def wait_focus(self):
        """The focus on Cäsar-Chiffre, as its focus rectangle shows it; the
        screen is kept when it never shows."""
        def shown():
            return self.program.focused() == "Cäsar-Chiffre"

        try:
            self.session.wait("the focus on Cäsar-Chiffre", shown)
        except Timeout as e:
            path = os.path.join(self.session.folder, "focus.png")
            self.session.screenshot().save(path)
            raise AssertionError(f"{e}; the focus seen on {self.program.focused()}, "
                                 f"active {self.session.active_window()} (the window {self.win}); "
                                 f"the screen in {path}") from None

    def owner_takes_focus(self):
        """The owner window as the program leaves it while the application
        is inactive: taking the focus (WM_HINTS input, WM_TAKE_FOCUS), so
        that a click on the taskbar entry reaches it, and shown to pagers;
        False as it leaves it while active: no focus, and skipping the pager
        where the window manager knows that state (xfwm4's switcher lists
        what a pager shows), so that a task switcher goes past it; None in
        between, the program or the window manager not done with it yet."""
        s = self.session
        hints = s.window_property(self.owner, "WM_HINTS") or [0, 0]
        # (the input field counts where the flags say it is set)
        takes = bool(hints[0] & 1 and hints[1]) and "WM_TAKE_FOCUS" in s.atom_names(self.owner, "WM_PROTOCOLS")
        if "_NET_WM_STATE_SKIP_PAGER" in s.atom_names(s.root, "_NET_SUPPORTED") and \
                self.has_state(self.owner, "_NET_WM_STATE_SKIP_PAGER") == takes:
            return None
        return takes

    def tool(self, *argv):
        subprocess.run(argv, env=self.session.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def end(self):
        """Ends the program, and waits until the window manager has dropped
        its windows from its list: the next row's program gets the same
        window numbers, and a window manager that cleans up after an old
        window late does so on the new one's (mutter under load deleted the
        new main window's states while the program was starting, so that it
        showed in the taskbar beside the owner, 13 times in 40 runs). The
        window managers drop a window from the list in the same step as
        they clean up after it."""
        self.program.process.end()
        s = self.session
        ours = {w for w in (self.program.window, getattr(self, "owner", None)) if w}
        s.wait(lambda: f"the window manager to drop the program's windows (still listed: "
                       f"{sorted(ours.intersection(self.client_list()))}; the window manager "
                       f"{'running' if s.wm.running() else 'ended: ' + s.wm.stderr()[-300:]})",
               lambda: not ours.intersection(self.client_list()))


def wait_saying(session, what, probe, state):
    """session.wait, saying what was seen last when the state never came."""
    try:
        return session.wait(what, probe)
    except Timeout as e:
        raise AssertionError(f"{e}; saw {state()}") from None


# ---------------------------------------------------------------- the rows

def frame_place(d):
    assert d.place(PLACE) == PLACE


def one_taskbar_entry(d):
    s = d.session
    shown = d.wait_taskbar()
    assert shown == [d.owner], (
        f"the taskbar shows {shown}, not the owner {d.owner} alone; the window {d.win}: states "
        f"{s.atom_names(d.win, '_NET_WM_STATE')}, transient for "
        f"{s.window_property(d.win, 'WM_TRANSIENT_FOR')}")
    assert d.session.title(d.owner) == APP_TITLE


def no_call_for_attention(d):
    # A window manager that gives a window mapped beside an active one no
    # focus may mark it as demanding attention: the taskbar entry would call
    # for the user, and a switcher go to it first.
    d.wait_taskbar()
    d.wait_focus()
    calls = d.session.settled(lambda w: d.has_state(w, "_NET_WM_STATE_DEMANDS_ATTENTION"), d.owner,
                              wanted=False)
    assert calls is False, f"the owner's states: {d.session.atom_names(d.owner, '_NET_WM_STATE')}"


def no_later_call_for_attention(d):
    # A window manager may mark it later, as mutter does once it shows the
    # window: here the mark comes as a pager asks for it (EWMH: add, the
    # state, from a pager), and the program takes it off again.
    d.wait_taskbar()
    d.wait_focus()
    d.session.client_message(d.owner, "_NET_WM_STATE",
                             [1, d.session.atom("_NET_WM_STATE_DEMANDS_ATTENTION"), 0, 2])
    calls = d.session.settled(lambda w: d.has_state(w, "_NET_WM_STATE_DEMANDS_ATTENTION"), d.owner,
                              wanted=False)
    assert calls is False, (f"a later call for attention stays: the owner's states: "
                            f"{d.session.atom_names(d.owner, '_NET_WM_STATE')}")


def taskbar_icon(d):
    sizes = x11.icon_sizes(d.session, d.owner)
    assert (32, 32) in sizes, f"no 32x32 _NET_WM_ICON on the owner window: {sizes}"
    shown = x11.icon_pixels(d.session, d.owner, 32)
    wanted = screen.argb_pixels(Image.open(MAINICON))
    differing = sum(1 for a, b in zip(shown, wanted) if a != b)
    assert differing == 0, f"{differing} pixels of the taskbar icon differ from mainicon.xpm"


def offers(action):
    def row(d):
        # The program sets up its windows' states just after mapping them,
        # and again once it sees what the window manager offers: the action
        # is waited for.
        offered = []

        def offering():
            offered[:] = d.session.atom_names(d.win, "_NET_WM_ALLOWED_ACTIONS")
            return f"_NET_WM_ACTION_{action}" in offered

        wait_saying(d.session, f"{action} offered", offering, lambda: f"offered: {offered}")
    return row


def minimize_and_restore(d):
    place = d.place(PLACE)
    # What the title bar's minimize button asks of the window manager, then
    # what a taskbar entry's click asks for.
    for what, target in (("minimizing the window", d.win), ("minimizing from the taskbar", d.owner)):
        d.tool("xdotool", "windowminimize", str(target))
        # (a window manager drops the states of a window it withdraws
        # before it takes the window off its list; the taskbar's click comes
        # once the program has handled it, its owner taking the focus again)
        wait_saying(d.session, f"{what}: the window and the owner hidden, the taskbar entry kept",
                    lambda: d.hidden(d.win) and d.hidden(d.owner) and d.taskbar_entries() == [d.owner]
                    and d.owner_takes_focus() is True,
                    lambda: f"window hidden {d.hidden(d.win)}, owner hidden {d.hidden(d.owner)}, "
                            f"taskbar entries {d.taskbar_entries()} (owner {d.owner}), "
                            f"the owner taking the focus {d.owner_takes_focus()}")
        d.tool("wmctrl", "-i", "-a", str(d.owner))
        wait_saying(d.session, f"restoring after {what}: the window shown and active", d.shown_and_active,
                    lambda: f"viewable {d.session.viewable(d.win)}, "
                            f"states {d.session.atom_names(d.win, '_NET_WM_STATE')}, "
                            f"active {d.session.active_window()} (the window {d.win})")
        assert d.place(place) == place, f"restoring after {what} puts the window elsewhere"


def alt_tab(d):
    s = d.session
    other_program = s.start(["xmessage", "-name", "wp-other", "-geometry", "+900+600", "Ein anderes Fenster"],
                            "xmessage")
    try:
        # (xmessage names no process on its window: it is found by its class)
        other = s.wait("the other window", lambda: next(
            (w for w in d.client_list() if s.wm_class(w) == "wp-other"), None))
        # Alt+Tab goes to the window used before the active one. The other
        # window is made that one: shown (mutter shows a new window, and may
        # give it the focus, only in a later pass of its loop, after requests
        # that came in between), then active, then the program's window.
        s.wait("the other window framed and shown", lambda: s.frame_extents(other) and s.viewable(other))
        d.tool("wmctrl", "-i", "-a", str(other))
        wait_saying(s, "the other window active",
                    lambda: s.active_window() == other and _has_input_focus(s, other),
                    lambda: f"active {s.active_window()} (the other {other}, the program's {d.win})")
        d.tool("wmctrl", "-i", "-a", str(d.win))
        wait_saying(s, "the program's window active",
                    lambda: s.active_window() == d.win and _has_input_focus(s, d.win)
                    and d.owner_takes_focus() is False,
                    lambda: f"active {s.active_window()} (the other {other}, the program's {d.win}), "
                            f"the keyboard's focus in it {_has_input_focus(s, d.win)}, "
                            f"the owner taking the focus {d.owner_takes_focus()}")
        d.wait_focus()
        # Each press comes once the program has handled the last change, as
        # a person's would. What shows it: while the application is inactive
        # its owner window takes the focus (WM_HINTS input and WM_TAKE_FOCUS,
        # so that a click on the taskbar entry reaches it), while it is
        # active the owner gives it up and the button shows its focus.
        for round in range(1, 5):
            s.key("alt+Tab")
            wait_saying(s, f"round {round}: after Alt+Tab the other window active, the program inactive",
                        lambda: s.active_window() == other and _has_input_focus(s, other)
                        and d.owner_takes_focus() is True,
                        lambda: f"active {s.active_window()} (the other {other}, the program's {d.win}), "
                                f"the owner taking the focus {d.owner_takes_focus()}")
            s.key("alt+Tab")
            wait_saying(s, f"round {round}: after Alt+Tab the program's window active",
                        lambda: s.active_window() == d.win and _has_input_focus(s, d.win)
                        and d.owner_takes_focus() is False,
                        lambda: f"active {s.active_window()} (the other {other}, the program's {d.win}, "
                                f"its owner {d.owner}), the owner taking the focus {d.owner_takes_focus()}")
            d.wait_focus()
    finally:
        other_program.end()


def _has_input_focus(session, window):
    """X's keyboard focus lies in window or a window inside it."""
    focus = session.x.get_input_focus().focus
    if not hasattr(focus, "query_tree"):
        return False
    try:
        while focus.id != session.root.id:
            if focus.id == window:
                return True
            focus = focus.query_tree().parent
    except Exception:
        return False
    return False


def closes_by(how):
    def row(d):
        how(d)
        d.program.wait_ended(0)
    return row


ROWS = {
    "the outer frame stands at 313,144 sized 614x440": frame_place,
    f"one taskbar entry, the owner window, titled {APP_TITLE}": one_taskbar_entry,
    "the taskbar entry calls for no attention while the program is active": no_call_for_attention,
    "a later call for attention is taken off while the program is active": no_later_call_for_attention,
    "the taskbar entry's icon is mainicon.xpm": taskbar_icon,
    "the title bar offers MINIMIZE": offers("MINIMIZE"),
    "the title bar offers MAXIMIZE_HORZ": offers("MAXIMIZE_HORZ"),
    "the title bar offers MAXIMIZE_VERT": offers("MAXIMIZE_VERT"),
    "minimizing hides the whole application, restoring brings it back where it was": minimize_and_restore,
    "Alt+Tab goes to the other window and back, 4 times of 4": alt_tab,
    "c closes the program with exit code 0": closes_by(lambda d: d.program.key("c")),
    "Alt+F4 closes the program with exit code 0": closes_by(lambda d: d.session.key("alt+F4")),
    "the delete request to the window closes the program with exit code 0":
        closes_by(lambda d: d.tool("wmctrl", "-i", "-c", str(d.win))),
    "the taskbar entry's close closes the program with exit code 0":
        closes_by(lambda d: d.tool("wmctrl", "-i", "-c", str(d.owner))),
}

KNOWN_FAILURES = {
    ("fluxbox", "a later call for attention is taken off while the program is active"):
        "fluxbox 1.3.7 keeps a call for attention that a pager asked for until the window gets the "
        "focus: it takes no request to drop the state (the program's request leaves "
        "_NET_WM_STATE_DEMANDS_ATTENTION on the owner), and it never marks the owner itself",
    ("xfwm4", "the title bar offers MINIMIZE"):
        "the title bar does show the minimize button: once the main window stops skipping the taskbar "
        "xfwm4 4.18 redraws its frame (clientUpdateNetState, frameQueueDraw) and frame.c draws the hide "
        "button where CLIENT_CAN_HIDE_WINDOW holds; but xfwm4 writes _NET_WM_ALLOWED_ACTIONS, which this "
        "check reads, only in clientSetNetActions, called from clientFrame, clientShowSingle and the "
        "maximize and tile functions, not on a change of _NET_WM_STATE_SKIP_TASKBAR, so the published "
        "list lacks MINIMIZE until the window is next shown or maximized",
}


def _rows():
    for wm in DESKTOPS:
        for name in ROWS:
            reason = KNOWN_FAILURES.get((wm, name))
            marks = [pytest.mark.known_failure("x11", reason)] if reason else []
            yield pytest.param(wm, name, marks=marks, id=f"{wm}: {name}")


@pytest.mark.parametrize("wm, row", _rows())
def test_window_manager(desktops, places, wm, row):
    session = desktops.get(wm)
    d = Desk(session, places, DESKTOPS[wm])
    try:
        ROWS[row](d)
    finally:
        d.end()
