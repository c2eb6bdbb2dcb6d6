# SPDX-License-Identifier: GPL-3.0-or-later
"""Keys and clicks while the only error box the program can show at start,
"Anwendungsfehler" (a window description that cannot be read), is open:
none of them closes it or crashes the program, and Enter then confirms it
and the program ends with exit code 1. Left out are the keys that confirm a
message box by design: Enter, Space, Escape and Alt+F4.

That the program has handled what was sent is seen from its answers to the
window manager's ping (_NET_WM_PING): it answers in the order the events
came, so once two pings sent after the input have come back (the second
from a later round of its event loop), the input before them is handled."""
import subprocess

import pytest
from Xlib import X, display as xdisplay
from Xlib.protocol import event

from sessions.startup import BOX_TITLE, TITLE, error_box, red_pixels
from sessions.waits import wait_until

pytestmark = pytest.mark.only("x11")

KEYS = ["a", "b", "x", "y", "z", "q", "Q", "A", "Z", "1", "9", "0", "Tab", "shift+Tab",
        "ISO_Left_Tab", "Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next", "BackSpace",
        "Delete", "Insert", "F1", "F2", "F10", "ctrl+a", "alt+a", "shift+a", "minus", "period",
        "comma"]


def handled(session, window):
    """Waits until the program has handled every event sent to it before."""
    x = xdisplay.Display(session.display)
    try:
        root = x.screen().root
        # (Qt sends its answer to the root, to those who listen for its own changes)
        root.change_attributes(event_mask=X.StructureNotifyMask)
        protocols, ping = x.intern_atom("WM_PROTOCOLS"), x.intern_atom("_NET_WM_PING")
        target = x.create_resource_object("window", window)
        for stamp in (1, 2):
            target.send_event(event.ClientMessage(window=target, client_type=protocols,
                                                  data=(32, [ping, stamp, window, 0, 0])),
                              event_mask=0)
            x.flush()

            def answered():
                while x.pending_events():
                    e = x.next_event()
                    if e.type == X.ClientMessage and e.client_type == protocols \
                            and list(e.data[1][:2]) == [ping, stamp]:
                        return True
                return False

            wait_until(f"the program's answer to ping {stamp}", answered, every=0.005)
    finally:
        x.close()


def keys(session, names):
    subprocess.run(["xdotool", "key", "--delay", "0", *names], env=session.env, check=True)


def still_waiting(shell, drawn):
    """The program runs, its box is open and looks as before the input: no
    button of it is held down for a click that comes later (a message box
    clicks its button for a key some 100 ms after it showed it pressed)."""
    s = shell.session
    assert shell.running(), f"the program ended: {shell.process.wait(0)}"
    assert s.windows_of(shell.process.pid, BOX_TITLE) == [shell.window], "the box has gone"
    assert shell.look(s.client_geometry(shell.window)).tobytes() == drawn, \
        "the box looks otherwise than before the input"


def test_input_leaves_the_box_open(desktop_session):
    s = desktop_session
    shell = error_box(s, "MissingDescription")
    bx, by, bw, bh = s.outer_geometry(shell.window)
    client = s.client_geometry(shell.window)
    # (active, it draws its button's focus rectangle once it has handled that)
    handled(s, shell.window)
    s.wait("the box drawn, its error icon shown", lambda: red_pixels(shell.look(client)) >= 40)
    drawn = shell.look(client).tobytes()

    keys(s, KEYS * 3)
    handled(s, shell.window)
    still_waiting(shell, drawn)

    # Clicks all over the screen outside the box (not on its frame: its
    # title bar has the close button), then on its text.
    for y in (40, 300, 560, 820, 1000):
        for x in (40, 330, 620, 910, 1240):
            if not (bx - 5 <= x <= bx + bw + 5 and by - 5 <= y <= by + bh + 5):
                s.click(x, y)
    cx, cy = s.client_geometry(shell.window)[:2]
    for dx, dy in ((4, 4), (12, 6), (6, 12)):
        s.click(cx + dx, cy + dy)
    keys(s, KEYS)
    # The last click was on the box, so it has the keyboard for the Enter.
    s.wait("the box active again after a click on it", lambda: s.active_window() == shell.window)
    handled(s, shell.window)
    still_waiting(shell, drawn)
    assert s.windows_of(None, TITLE) == [], "a main window is shown"

    shell.key("Enter")
    shell.wait_ended(1)
