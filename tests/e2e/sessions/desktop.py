# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on a desktop (Linux on an X session, or Windows under wine on
one) as the rows meet it: started, its window shown, driven by real keys and
clicks, read back from the screen. The browser's program (browser.py) answers
the same questions, so that one row runs on every system."""
import os

from PIL import Image

from . import screen

# Keys by the rows' names ("Shift+Tab", "Alt+w", "Enter", "Dead^", "Ä") as
# X names them.
X_KEYS = {
    "Enter": "Return", "Space": "space", "Backspace": "BackSpace", "Shift": "shift", "Alt": "alt",
    "Ctrl": "ctrl", "Dead^": "dead_circumflex", "Dead´": "dead_acute", "Dead`": "dead_grave",
    "Ä": "Adiaeresis", "Ö": "Odiaeresis", "Ü": "Udiaeresis", "ä": "adiaeresis",
    "ö": "odiaeresis", "ü": "udiaeresis", "ß": "ssharp", "@": "at", "[": "bracketleft",
    "]": "bracketright", "^": "asciicircum", "´": "acute", " ": "space", "+": "plus",
}


def x_chord(chord):
    *mods, name = chord.split("+") if chord != "+" else ["+"]
    return "+".join([X_KEYS.get(m, m) for m in mods] + [X_KEYS.get(name, name)])


class DesktopProgram(screen.Readings):
    """One start of the program on a desktop session. title: the window's
    title (it comes from the name the program runs under)."""

    TITLE = "Funktionen in ihrer Anwendung"
    # False where the program runs in a process not ours (a shortcut the
    # shell starts): its window is then found by its title alone.
    OWN_PROCESS = True

    def __init__(self, session, argv, places, colours=screen.CLASSIC, title=TITLE, own_picture=False):
        """own_picture: read the window's own picture rather than the screen."""
        self.session = session
        self.own_picture = own_picture
        self.argv = argv
        self.places = places
        self.colours = colours
        self.title = title
        self.window = None
        self._client = None

    @property
    def client(self):
        """(x, y, width, height) of the client area on the screen, where it
        lies now: a window manager may move the window after showing it
        (fluxbox once it is active, weston under load), and a reading at the
        first place would look at two windows' parts. The last place known
        once the window is gone."""
        if self.window:
            self._client = self.session.client_geometry(self.window) or self._client
        return self._client

    @client.setter
    def client(self, place):
        self._client = place

    # ------------------------------------------------------------ life

    def launch(self):
        """Starts it and comes back at once."""
        self.process = self.session.start(self.argv, log_name=os.path.basename(str(self.argv[-1])))
        return self

    def start(self):
        """Starts it and waits for its window: shown, framed, active, drawn."""
        self.launch()
        self.wait_window()
        self.wait_focus("Cäsar-Chiffre")
        return self

    def wait_window(self, title=None):
        title = title or self.title
        s = self.session

        def shown():
            if not self.OWN_PROCESS:
                found = s.windows_of(None, title)
                return found[0] if found else None
            if not self.process.running():
                raise AssertionError(f"the program ended before its window showed: "
                                     f"{self.process.wait(0)}; {self.process.stderr()[:300]}")
            found = s.windows_of(self.process.pid, title)
            return found[0] if found else None

        self.window = s.wait(f"a window titled {title!r}", shown)
        s.wait("the window framed", lambda: s.frame_extents(self.window))
        s.wait("the window active", lambda: s.active_window() == self.window)
        self.client = s.client_geometry(self.window)
        return self.window

    def wait_ended(self, exit_code):
        code = self.process.wait()
        assert code == exit_code, f"the program ended with {code}, not {exit_code}"

    # ------------------------------------------------------------ input

    def key(self, chord):
        self.session.key(x_chord(chord))

    def keys(self, *chords):
        if chords:
            self.session.key(*(x_chord(c) for c in chords))

    def click(self, x, y, button="left"):
        self.session.click(x, y, {"left": 1, "middle": 2, "right": 3}[button])

    # ------------------------------------------------------------ readings

    def look(self, rect=None):
        if not self.own_picture:
            return self.session.screenshot(rect)
        s = self.session
        g = s.root.get_geometry()
        picture = Image.new("RGB", (g.width, g.height))
        picture.paste(s.window_picture(self.window), self.client[:2])
        if not rect:
            return picture
        x, y, w, h = rect
        return picture.crop((x, y, x + w, y + h))

    def wait(self, what, probe):
        return self.session.wait(what, probe)

    def running(self):
        return self.process.running()

    def key_burst(self, *chords):
        """Keys one right after the other, as fast as the input goes."""
        if chords:
            self.session.key_burst(*(x_chord(c) for c in chords))


# The dead keys of the French and the US-international layouts, too.
X_KEYS.update({"Dead¨": "dead_diaeresis", "Dead~": "dead_tilde"})
