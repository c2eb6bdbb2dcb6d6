# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as the classic desktop draws it, read back from the screen:
the field's sunken edge with its four lines, the window colour it keeps when
a letter locks it, the dark rim of the focused button, and the window icon,
whose background lets the title bar show through."""
import os

from sessions import screen

SYSTEM = os.environ.get("WP_SYSTEM", "x11")
FIELD = screen.FIELD

# The classic three-dimensional colours, and their indices for GetSysColor.
CLASSIC = {"dark shadow": ((0, 0, 0), 21), "shadow": ((128, 128, 128), 16),
           "highlight": ((255, 255, 255), 20), "light": ((223, 223, 223), 22),
           "face": ((192, 192, 192), 15)}


def colours(program):
    """The edges' colours of the program's system by name."""
    if SYSTEM == "windows":
        return {name: program.session.syscolor(index) for name, (_, index) in CLASSIC.items()}
    return {name: rgb for name, (rgb, _) in CLASSIC.items()}


def ring_off(picture, rect, top_left, bottom_right):
    """The pixels of the one-pixel ring round rect that are not top_left
    (top and left line) or bottom_right (bottom and right line, which hold
    the bottom-left and top-right corners)."""
    x, y, w, h = rect
    px = picture.load()
    ring = ([((x + i, y), top_left) for i in range(w - 1)]
            + [((x, y + j), top_left) for j in range(1, h - 1)]
            + [((x + i, y + h - 1), bottom_right) for i in range(w)]
            + [((x + w - 1, y + j), bottom_right) for j in range(h - 1)])
    return sum(1 for at, colour in ring if px[at] != tuple(colour))


def check_rings(program, rings):
    """rings: (what, control, inset, top-left colour, bottom-right colour);
    every ring has its two colours."""
    c = colours(program)
    picture = program.look()
    off = {what: ring_off(picture, program.rect(name, inset), c[tl], c[br])
           for what, name, inset, tl, br in rings}
    assert off == {what: 0 for what in off}, "pixels off their colour, by ring"


FIELD_EDGE = [
    ("the field's outer edge: shadow, highlight", FIELD, 0, "shadow", "highlight"),
    ("the field's inner edge: dark shadow, light", FIELD, 1, "dark shadow", "light"),
]


def test_at_start(program):
    # The field empty and enabled, the focus on Cäsar-Chiffre.
    assert program.field() == "empty"
    check_rings(program, FIELD_EDGE + [
        ("the focused Cäsar-Chiffre's dark rim", "Cäsar-Chiffre", 0, "dark shadow", "dark shadow"),
        ("inside its rim Cäsar-Chiffre is raised", "Cäsar-Chiffre", 1, "highlight", "dark shadow"),
    ] + [(f"{b} without the focus: its raised edge outermost", b, 0, "highlight", "dark shadow")
         for b in ("Abbrechen", "Wiederholen", "Schließen")])
    assert program.focused() == "Cäsar-Chiffre", "no dotted focus rectangle on Cäsar-Chiffre"


def test_the_rim_goes_with_the_focus(program):
    program.key("Tab")
    program.wait_focus("Schließen")
    check_rings(program, [
        ("the focused Schließen's dark rim", "Schließen", 0, "dark shadow", "dark shadow"),
        ("Cäsar-Chiffre has no rim", "Cäsar-Chiffre", 0, "highlight", "dark shadow"),
        ("Cäsar-Chiffre's face has its inner edge", "Cäsar-Chiffre", 1, "face", "shadow"),
    ])


def test_the_locked_field(program):
    program.click_into_field()
    program.key("K")
    # The locked field keeps the window colour and shows its letter in grey.
    program.wait_field("letter-disabled")
    check_rings(program, FIELD_EDGE)
    program.key("Escape")
    program.wait_field("empty")
    program.key("c")
    program.wait_ended(0)


def _reddish(picture):
    return sum(1 for r, g, b in picture.getdata() if r - g > 50 and r - b > 50)


def title_bar(program):
    """A picture of the title bar: the window manager's frame above the
    client area on a desktop; in the browser, where the page draws the
    frame itself, all of its screen above the client area."""
    cx, cy, cw, _ = program.client
    if SYSTEM == "web":
        return program.look((0, 0, 1024, cy))
    session = program.session
    left, right, top, _ = session.frame_extents(program.window)
    assert top > 4, "the window has no title bar"
    return session.screenshot((cx - left, cy - top, cw + left + right, top))


def test_the_icon_in_the_title_bar(program):
    bar = title_bar(program)
    # An opaque icon background, the classic teal, would show there; a
    # transparent one lets the bar through.
    assert sum(1 for p in bar.getdata() if p == (0, 128, 128)) == 0, "teal in the title bar"
    # The icon is scaled down, blending its colours; the maroon strap stays
    # clearly red on the blue of the title bar.
    assert _reddish(bar) >= 10, "no wristwatch strap in the title bar"
