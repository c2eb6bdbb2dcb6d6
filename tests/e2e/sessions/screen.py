# SPDX-License-Identifier: GPL-3.0-or-later
"""What the rows read off the program's window from a picture of the screen,
whatever system shows it: the field's state and which button shows a focus
rectangle. Places are the controls' rectangles in the client area by their
accessible names, as the accessibility bus publishes them."""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))

FIELD = "Zeichen eintragen"
BUTTONS = ("Cäsar-Chiffre", "Schließen", "Abbrechen", "Wiederholen")


class Colours:
    """The system's colours the readings compare with: a field's inside and
    the brightness limits between it, disabled (grey) text and text. Below
    ink a pixel is a character's ink (clearly darker than the window colour:
    a thin grey stem between two pixels is light); below black it is darker
    than the grey of disabled text, which has none."""

    def __init__(self, window=(255, 255, 255), grey=(128, 128, 128), text=(0, 0, 0)):
        self.window = tuple(window)
        w, g, t = (sum(c) // 3 for c in (window, grey, text))
        self.ink = w - (w - g) // 4
        self.black = g - (g - t) // 4


CLASSIC = Colours()

# The least count of dark pixels in a button's side strips that is a focus rectangle.
FOCUS_MARK = 8


def read_places(env, application="Wertparameter"):
    """{name: (x, y, width, height)} on the screen of every named object of
    the running application, from the accessibility bus of env: a button or
    the field by its name, anything else as "role|name" (the role as
    pyatspi's constant names it: "ROLE_FRAME|Wertparameter")."""
    out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "atspi.py"), "places", application],
                         env=env, capture_output=True, text=True, check=True).stdout
    places = {}
    for line in out.splitlines():
        x, y, w, h, named = line.split(" ", 4)
        role, name = named.split("|", 1)
        key = name if role in ("ROLE_PUSH_BUTTON", "ROLE_TEXT") else named
        places.setdefault(key, (int(x), int(y), int(w), int(h)))
    return places


def published_places(env):
    """read_places once the program has put every button and the field on
    the bus, else None."""
    try:
        found = read_places(env)
    except subprocess.CalledProcessError:
        return None
    return found if all(n in found for n in BUTTONS + (FIELD,)) else None


def in_client(places, client):
    """The places counted from the client area's corner."""
    cx, cy = client[0], client[1]
    return {n: (x - cx, y - cy, w, h) for n, (x, y, w, h) in places.items()}


def _dark(picture, rect, limit):
    x, y, w, h = rect
    region = picture.crop((x, y, x + w, y + h))
    return sum(1 for r, g, b in region.getdata() if r < limit and g < limit and b < limit)


def field_state(picture, rect, colours=CLASSIC):
    """'empty' (the window colour only), 'ink-enabled' (a black character) or
    'letter-disabled' (a grey one), or a description of what else it shows.
    rect is the field's on the picture; its sunken edge is left out."""
    x, y, w, h = rect[0] + 4, rect[1] + 4, rect[2] - 8, rect[3] - 8
    pixels = list(picture.crop((x, y, x + w, y + h)).getdata())
    white = sum(1 for p in pixels if p == colours.window) * 100 // len(pixels)
    ink = _dark(picture, (x, y, w, h), colours.ink)
    black = _dark(picture, (x, y, w, h), colours.black)
    if white == 100 and ink == 0:
        return "empty"
    if white >= 80 and ink >= 10 and black >= 5:
        return "ink-enabled"
    if white >= 80 and ink >= 10 and black == 0:
        return "letter-disabled"
    return f"{white}% white, {ink} ink pixels, {black} black"


def focus_mark(picture, rect):
    """Dark pixels in two strips just inside a button's left and right edges,
    clear of its picture and caption: some 18 with the focus, none without."""
    x, y, w, h = rect
    return (_dark(picture, (x + 2, y + 4, 4, h - 8), 100)
            + _dark(picture, (x + w - 6, y + 4, 4, h - 8), 100))


def focused_button(picture, rects):
    """The one button that shows a focus rectangle, None for none, or a tuple
    of several. rects: {button: its rect on the picture}."""
    marked = [b for b in BUTTONS if focus_mark(picture, rects[b]) >= FOCUS_MARK]
    return marked[0] if len(marked) == 1 else None if not marked else tuple(marked)


def argb_pixels(picture):
    """A picture's pixels as _NET_WM_ICON holds them: one ARGB number a pixel,
    row by row, a fully transparent one as 0."""
    return [0 if a == 0 else a << 24 | r << 16 | g << 8 | b
            for r, g, b, a in picture.convert("RGBA").getdata()]


class Readings:
    """What a row asks of the program's window, the same on every system:
    where a control lies, what the field and the buttons show, and waits for
    those states. The program gives places (by accessible name, in the client
    area), client (the client area on its screen), colours, look(rect) (a
    picture of its screen), click(x, y) and wait(what, probe)."""

    colours = CLASSIC

    def rect(self, name, inset=0):
        """Where the control name lies on the screen, its edge inset."""
        x, y, w, h = self.places[name]
        cx, cy = self.client[0], self.client[1]
        return cx + x + inset, cy + y + inset, w - 2 * inset, h - 2 * inset

    def at(self, name):
        x, y, w, h = self.rect(name)
        return x + w // 2, y + h // 2

    def click_control(self, name):
        self.click(*self.at(name))

    def click_into_field(self):
        """A click into the open field while a button has the focus; returns
        once no button shows the focus any more, the click handled."""
        self.click_control(FIELD)
        self.wait("the focus in the field", lambda: self.focused() is None)

    def field(self):
        return field_state(self.look(), self.rect(FIELD), self.colours)

    def field_picture(self):
        return self.look(self.rect(FIELD)).tobytes()

    def focused(self):
        return focused_button(self.look(), {b: self.rect(b) for b in BUTTONS})

    def wait_field(self, state):
        seen = []

        def reached():
            seen[:] = [self.field()]
            return seen[0] == state

        self.wait(lambda: f"the field {state} (it showed {seen[0]})", reached)

    def wait_focus(self, button):
        seen = []

        def reached():
            seen[:] = [self.focused(), self.field()]
            return seen[0] == button

        self.wait(lambda: f"the focus on {button} (it was on {seen[0]!r}, the field {seen[1]})",
                  reached)

    def wait_picture(self, what, rect, probe):
        """Waits until probe(picture of rect) holds."""
        return self.wait(what, lambda: probe(self.look(rect)))
