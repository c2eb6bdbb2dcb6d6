# SPDX-License-Identifier: GPL-3.0-or-later
"""Closing while keys are still being handled: several close routes in
quick succession, Escape and c back to back, and a close request or SIGTERM
in the middle of a storm of keys. Each ends the program, in time, with exit
code 0 and nothing but that exit: no crash, no hang."""
import os
import random
import signal
import subprocess

import pytest

import conftest
from sessions.desktop import x_chord

SYSTEM = os.environ.get("WP_SYSTEM", "x11")

NO_WINDOW_MANAGER, SIGNALS = conftest.NO_WINDOW_MANAGER, conftest.SIGNALS


def back_to_back(p, *chords):
    """Keys with no pause between them (on a desktop, xdotool's --delay 0)."""
    if SYSTEM == "web":
        p.keys(*chords)
        return
    subprocess.run(["xdotool", "key", "--delay", "0", *(x_chord(c) for c in chords)],
                   env=p.session.env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def close_key(p):
    back_to_back(p, "c")


def close_request(p):
    p.session.close_request(p.window)


def close_signal(p):
    p.process.signal(signal.SIGTERM)


# The tab stops in their order, and the buttons the arrows go round.
STOPS = ("Cäsar-Chiffre", "Schließen", "Abbrechen", "Wiederholen", "field")


def storm_keys(count, seed):
    """count X key names that never close the window: capital and small
    letters but C and c, Tab, Escape, the arrows, Enter and w. Enter on
    Schließen would close it, so the focus is followed by the window's
    keyboard rules and Enter sent only while it is elsewhere."""
    chance = random.Random(seed)
    upper = "ABDEFGHIJKLMNOPQRSTUVWXYZ"
    focus, locked, keys = "Cäsar-Chiffre", False, []
    for _ in range(count):
        r = chance.random()
        key = (chance.choice(upper) if r < 0.15 else chance.choice(upper.lower()) if r < 0.35 else
               "Tab" if r < 0.52 else "Escape" if r < 0.60 else
               chance.choice(("Left", "Right", "Up", "Down")) if r < 0.76 else
               "Return" if r < 0.90 else "w")
        if key == "Return" and focus == "Schließen":
            key = "Right"
        if key == "Tab":
            # From the window itself (a locked field gave the focus away) Tab
            # starts at the first stop; a locked field is no stop.
            i = -1 if focus is None else STOPS.index(focus)
            for _ in range(5):
                i = (i + 1) % 5
                if not (STOPS[i] == "field" and locked):
                    break
            focus = STOPS[i]
        elif key in ("Left", "Right", "Up", "Down"):
            if focus not in (None, "field"):
                step = 1 if key in ("Right", "Down") else -1
                focus = STOPS[(STOPS.index(focus) + step) % 4]
        elif key == "Return":
            locked = locked and focus not in ("Abbrechen", "Wiederholen")
        elif key == "Escape":
            locked = False
        elif focus == "field":
            if key in upper:
                locked, focus = True, None
        elif key == "w":
            locked = False
        keys.append(key)
    return keys


def storm_then(close):
    """3,000 keys typed into the window; close is done once the first of
    them has shown on the screen, while the rest still come."""
    def race(p):
        session = p.session
        x, y, w, h = p.client
        start = session.screenshot((x, y, w, h)).tobytes()
        storm = subprocess.Popen(["xdotool", "key", "--delay", "0", *storm_keys(3000, 1)],
                                 env=session.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            session.wait("the storm to show on the window",
                         lambda: session.screenshot((x, y, w, h)).tobytes() != start)
            close(p)
        finally:
            # The rest of the storm goes nowhere once the window is gone.
            storm.wait()
    return race


def row(name, race, *marks):
    return pytest.param(race, id=name, marks=marks)


RACES = [
    row("c, the delete request and SIGTERM in quick succession",
        lambda p: (close_key(p), close_request(p), close_signal(p)), *SIGNALS),
    row("SIGTERM, c and the delete request in quick succession",
        lambda p: (close_signal(p), close_key(p), close_request(p)), *SIGNALS),
    row("the delete request, SIGTERM and c in quick succession",
        lambda p: (close_request(p), close_signal(p), close_key(p)), *SIGNALS),
    row("c and the delete request in quick succession",
        lambda p: (close_key(p), close_request(p)), pytest.mark.cannot("web", NO_WINDOW_MANAGER)),
    row("the delete request and c in quick succession",
        lambda p: (close_request(p), close_key(p)), pytest.mark.cannot("web", NO_WINDOW_MANAGER)),
    row("Escape and c back to back", lambda p: back_to_back(p, "Escape", "c")),
    row("c and Escape back to back", lambda p: back_to_back(p, "c", "Escape")),
    row("the delete request in the middle of 3,000 keys", storm_then(close_request),
        pytest.mark.cannot("web", NO_WINDOW_MANAGER)),
    row("SIGTERM in the middle of 3,000 keys", storm_then(close_signal),
        *SIGNALS),
]


@pytest.mark.parametrize("race", RACES)
def test_close_race(program, race):
    race(program)
    program.wait_ended(0)
