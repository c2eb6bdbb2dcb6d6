# SPDX-License-Identifier: GPL-3.0-or-later
"""A dead key in the field, then a key: a letter whose accented form is a
character of code page 1252 gives that one character (É, which the key rule
refuses); any other letter, Space or a second dead key gives the accent on
its own (refused) and then the key's character, which the key rule takes as
if typed alone. No letter is lost after an accent key.

Each row types the dead key, the key, then Q, and reads which letter the
field locked on: the letter itself when the pair gave two characters, Q when
it gave one (refused, so the field was still open for the Q). The pictures
of each letter typed alone are the references. The keyboard is set before
the program starts (Windows takes its layout from the X server then)."""
import string

import pytest

import conftest
from sessions.screen import BUTTONS, FIELD

CIPHER = BUTTONS[0]

# The capitals whose accented form is in code page 1252, per dead key.
IN_CODE_PAGE = {
    "Dead´": "AEIOUY",
    "Dead`": "AEIOU",
    "Dead^": "AEIOU",
    "Dead¨": "AEIOUY",
    "Dead~": "ANO",
}

# Wine 8's keyboard driver, which gives the Windows program its characters,
# drops a letter that has no accented form after a dead key: the field then
# takes the Q typed next. (The Windows program takes its dead keys from
# Windows' own keyboard handling, so this is wine's, not the program's.)
WINE_DROPS = {
    "Dead^": "BCDFGHJKLMNPRSTVWXYZ",
    "Dead´": "BCDFGHKLMNPRSTVWXZ",
    "Dead`": "BCDFGHJKLNPRSTVWXYZ",
    # (of the letters the French and US-international rows sample)
    "Dead¨": "CHJKVWZ",
    "Dead~": "CVWZ",
}
WINE_DROPS_WHY = ("wine 8's keyboard driver, which gives the Windows program its characters, "
                  "drops a letter that has no accented form after a dead key: the field then "
                  "takes the Q typed next (the Windows program takes its dead keys from "
                  "Windows' own keyboard handling, so this is wine's, not the program's)")

LAYOUTS = {"de": ("de", None), "fr": ("fr", None), "us intl": ("us", "intl")}
# Where a layout's rows do not run, and why.
LAYOUT_MARKS = {
    "de": [],
    "fr": [pytest.mark.cannot("web", "the page's keyboard is a German one")],
}
LAYOUT_MARKS["us intl"] = LAYOUT_MARKS["fr"]
# (wine takes its keyboard layout from the X server when it starts, as the
# rows here do, so every layout runs there too)


def row(layout, keys, expected, marks=()):
    # A dead key by its accent: "de: ^ K, then Q: K".
    typed = " ".join(k.replace("Dead", "") for k in keys)
    name = f"{layout}: {typed}, then Q: {expected}"
    return pytest.param(layout, keys, expected, id=name, marks=[*LAYOUT_MARKS[layout], *marks])


def every_capital(layout, dead, letters=string.ascii_uppercase, wine=True):
    rows = []
    for letter in letters:
        expected = "Q" if letter in IN_CODE_PAGE[dead] else letter
        marks = []
        if wine and letter in WINE_DROPS.get(dead, ""):
            marks.append(pytest.mark.known_failure("windows", WINE_DROPS_WHY))
        rows.append(row(layout, [dead, letter], expected, marks))
    return rows


ROWS = [
    # The German layout: ^, ´ and ` with every capital and Space.
    *(r for dead in ("Dead^", "Dead´", "Dead`")
      for r in every_capital("de", dead) + [row("de", [dead, "Space"], "Q")]),
    # A second dead key gives both accents, and the letter after them goes in.
    row("de", ["Dead´", "Dead´", "K"], "K"),
    row("de", ["Dead^", "Dead´", "E"], "E", [pytest.mark.known_failure(
        "windows", "wine 8's keyboard driver delivers no E after ^ then ´ either: "
        "the field takes the Q typed next")]),
    row("de", ["Dead`", "Dead^", "A"], "A", [pytest.mark.known_failure(
        "windows", "wine 8's keyboard driver delivers no A after ` then ^ either: "
        "the field takes the Q typed next")]),
    # A small letter with its accent is refused as the small letter is.
    row("de", ["Dead^", "e"], "Q"),
    # The French layout: ^ and ¨ with a sample of capitals.
    *(r for dead in ("Dead^", "Dead¨") for r in every_capital("fr", dead, "AEYZWHJK")),
    row("fr", ["Dead^", "Space"], "Q"),
    # The US-international layout: ´ ` ^ ¨ ~ with a sample of capitals.
    *(r for dead in ("Dead´", "Dead`", "Dead^", "Dead¨", "Dead~")
      for r in every_capital("us intl", dead, "AOCWZV")),
    row("us intl", ["Dead~", "N"], "Q"),
    row("us intl", ["Dead´", "Space"], "Q"),
]


@pytest.fixture(scope="module")
def typists(request, places, tmp_path_factory):
    """typist(layout): the program started on the layout's keyboard, kept
    for the rows of that layout (they come one layout after another)."""
    held = {}

    def close():
        program, session = held.pop("program"), held.pop("session")
        if program.running():
            # c closes the window.
            program.key("c")
            program.wait_ended(0)
        if session:
            session.close()

    def typist(layout):
        if held.get("layout") != layout or not held["program"].running():
            if "program" in held:
                close()
            folder = str(tmp_path_factory.mktemp("dead-keys"))
            held["program"], held["session"] = conftest.start_shared(
                request, places, folder, LAYOUTS[layout] if conftest.SYSTEM != "web" else None)
            held["program"].references = {}
            held["layout"] = layout
        return held["program"]

    yield typist
    if "program" in held:
        close()


def typed(program, *keys):
    """Into the empty field, the keys; the picture of the field once it has
    locked on a letter and every key has been handled: Tab from the window,
    where the lock leaves the focus, then shows it on Cäsar-Chiffre."""
    # (from an empty field, whatever a failed row before left)
    program.key("Escape")
    program.wait_field("empty")
    program.click_into_field()
    program.keys(*keys)
    program.wait_field("letter-disabled")
    program.key("Tab")
    program.wait_focus(CIPHER)
    picture = program.field_picture()
    program.key("Escape")
    program.wait_field("empty")
    return picture


def reference(program, letter):
    if letter not in program.references:
        program.references[letter] = typed(program, letter)
    return program.references[letter]


@pytest.mark.parametrize("layout,keys,expected", ROWS)
def test_dead_key(typists, layout, keys, expected):
    program = typists(layout)
    wanted = reference(program, expected)
    seen = typed(program, *keys, "Q")
    if seen != wanted:
        # (the row's own letters typed alone too, to name what the field took)
        for key in keys:
            if len(key) == 1 and key in string.ascii_uppercase:
                reference(program, key)
        others = [letter for letter, picture in program.references.items() if picture == seen]
        pytest.fail(f"the field locked on {others[0] if others else 'something else'}, "
                    f"not {expected}")
