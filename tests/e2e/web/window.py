# SPDX-License-Identifier: GPL-3.0-or-later
"""What the rows read off the program's window, whatever system shows it:
where each control lies (from tools/control-places, as the X11 scripts take
it), the field's state and the focus rectangle, read from a screenshot the
way tests/e2e/lib.sh reads them on X11."""
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

# The classic colours: a field's inside, a button's face.
WINDOW_COLOUR = (255, 255, 255)
# Below INK a pixel is a character's ink, below BLACK darker than grey
# disabled text (see field_state in tests/e2e/lib.sh).
INK_LIMIT = 224
BLACK_LIMIT = 100
# The least count of dark pixels in a button's side strips that is a focus rectangle.
FOCUS_MARK = 8


def control_places():
    """{name: (x, y, width, height)} in the client area, from the description."""
    out = subprocess.run([os.path.join(ROOT, "tools", "control-places")], check=True,
                         capture_output=True, text=True).stdout
    places = {}
    for line in out.splitlines():
        name, *numbers = line.split()
        places[name] = tuple(int(n) for n in numbers)
    return places


PLACES = control_places()


def control_rect(client, name, inset=0):
    """Where control name lies on the screen, its edge inset by inset pixels."""
    cx, cy = client[0], client[1]
    x, y, w, h = PLACES[name]
    return cx + x + inset, cy + y + inset, w - 2 * inset, h - 2 * inset


def centre(client, name):
    x, y, w, h = control_rect(client, name)
    return x + w // 2, y + h // 2


def _dark(picture, rect, limit):
    x, y, w, h = rect
    region = picture.crop((x, y, x + w, y + h))
    return sum(1 for r, g, b in region.getdata() if r < limit and g < limit and b < limit)


def field_state(picture, client):
    """'empty' (the window colour only), 'ink-enabled' (a black character) or
    'letter-disabled' (a grey one), or a description of what else it shows."""
    x, y, w, h = control_rect(client, "Edit1", 4)
    region = picture.crop((x, y, x + w, y + h))
    pixels = list(region.getdata())
    white = sum(1 for p in pixels if p == WINDOW_COLOUR) * 100 // len(pixels)
    ink = _dark(picture, (x, y, w, h), INK_LIMIT)
    black = _dark(picture, (x, y, w, h), BLACK_LIMIT)
    if white == 100 and ink == 0:
        return "empty"
    if white >= 80 and ink >= 10 and black >= 5:
        return "ink-enabled"
    if white >= 80 and ink >= 10 and black == 0:
        return "letter-disabled"
    return f"{white}% white, {ink} ink pixels, {black} black"


def focus_mark(picture, client, name):
    """Dark pixels in two strips just inside a button's left and right edges."""
    x, y, w, h = control_rect(client, name)
    return (_dark(picture, (x + 2, y + 4, 4, h - 8), 100)
            + _dark(picture, (x + w - 6, y + 4, 4, h - 8), 100))


BUTTONS = ("Button1", "BitBtn1", "BitBtn2", "BitBtn3")


def focused_button(picture, client):
    """The one button that shows a focus rectangle, or None."""
    marked = [b for b in BUTTONS if focus_mark(picture, client, b) >= FOCUS_MARK]
    return marked[0] if len(marked) == 1 else None if not marked else tuple(marked)
