# SPDX-License-Identifier: GPL-3.0-or-later
"""The keyboard as a user meets it, by real key strokes: which keys the
field takes (the capital letters, and Backspace, which locks it empty) and
which it drops, the keys that reset it, the Tab order and the arrows through
the buttons, and the keys that stay in the field. Read back from the screen:
the field's pixels and the buttons' focus rectangles.

A key that changes nothing that shows is followed by one that does: keys are
handled in order, so once the later one shows, the earlier one has been
handled too. The usual one is Tab from the window itself (where a locked
field leaves the focus): it puts the focus on "Cäsar-Chiffre"."""

import pytest

import conftest
from sessions.screen import BUTTONS, FIELD

CIPHER, CLOSE, CANCEL, AGAIN = BUTTONS
# The Tab order, round and round.
TAB_ORDER = (CIPHER, CLOSE, CANCEL, AGAIN, FIELD)


@pytest.fixture(scope="module")
def shared(request, places, tmp_path_factory):
    """One start of the program for the rows of a table that each leave the
    field empty again; started anew when a row has ended it. The keyboard
    is a German one, which has the umlauts and ß on keys of their own (on
    another, xdotool maps a spare key for each a moment, and after the first
    such change the program may miss the keys that follow)."""
    held = {}

    def get():
        if held and held["program"].running():
            return held["program"]
        if held.get("session"):
            held["session"].close()
        folder = str(tmp_path_factory.mktemp("keys"))
        held["program"], held["session"] = conftest.start_shared(request, places, folder, "de")
        return held["program"]

    yield get
    if held.get("session"):
        held["session"].close()


def reset(program):
    """Escape empties and unlocks the field wherever the focus is."""
    program.key("Escape")
    program.wait_field("empty")


def locked_picture(program):
    """The locked field's picture once every key before has been handled:
    Tab from the window puts the focus on Cäsar-Chiffre."""
    program.key("Tab")
    program.wait_focus(CIPHER)
    return program.field_picture()


def reference(program, letter):
    """The field locked on letter typed alone (kept per start)."""
    refs = program.__dict__.setdefault("_references", {})
    if letter not in refs:
        reset(program)
        program.click_into_field()
        program.key(letter)
        program.wait_field("letter-disabled")
        refs[letter] = locked_picture(program)
        reset(program)
    return refs[letter]


# ------------------------------------------------------------- the key rule

# (row, keys typed into the empty field, the capital it locks on, or None
# when the keys are dropped: then a K typed after them must stand alone).
KEY_RULE = [
    ("A, the first letter", ["A"], "A"),
    ("Z, the last letter", ["Z"], "Z"),
    ("K", ["K"], "K"),
    pytest.param(["Shift+m"], "M", id="Shift+m, a capital M", marks=pytest.mark.cannot(
        "web", "the page's key events carry the text named, and Shift+m names m")),
    ("a, a small letter", ["a"], None),
    ("z in lower case", ["z"], None),
    ("@, the character just before A", ["@"], None),
    ("[, the character just after Z", ["["], None),
    ("the digit 1", ["1"], None),
    ("the digit 5", ["5"], None),
    ("the space", ["Space"], None),
    ("Enter", ["Enter"], None),
    ("Shift+Escape, its character 27", ["Shift+Escape"], None),
    ("the umlaut Ä", ["Ä"], None),
    ("the umlaut Ö", ["Ö"], None),
    ("the umlaut Ü", ["Ü"], None),
    ("the umlaut ä", ["ä"], None),
    ("ß", ["ß"], None),
]


def _rows(table):
    """Plain rows (name, values...) as pytest's, marked ones as they are."""
    return [pytest.param(*r[1:], id=r[0]) if type(r) is tuple else r for r in table]


@pytest.mark.parametrize("keys,letter", _rows(KEY_RULE))
def test_key_rule(shared, keys, letter):
    program = shared()
    alone = reference(program, "K")
    # (from an empty field, whatever a failed row before left)
    reset(program)
    program.click_into_field()
    if letter:
        program.keys(*keys)
        program.wait_field("letter-disabled")
        locked = program.field_picture()
        # Locked: a click does not put the focus back into the field, and a
        # key goes nowhere.
        program.click_control(FIELD)
        program.key("B")
        assert locked_picture(program) == locked, "a B reached the locked field"
        if letter != "K":
            assert locked != alone, f"the field shows K, not {letter}"
    else:
        program.keys(*keys, "K")
        program.wait_field("letter-disabled")
        assert locked_picture(program) == alone, "the dropped key left something in the field"
    reset(program)


def test_backspace_locks_the_empty_field(shared):
    program = shared()
    reset(program)
    program.click_into_field()
    program.key("Backspace")
    # A locked empty field looks like an open one: a K after a click shows
    # which it is, as a locked field takes no key. The Tab after it reaches
    # Cäsar-Chiffre either way (from the window, where the lock or the K
    # leaves the focus), so once it shows there, the K has been handled.
    program.click_control(FIELD)
    program.keys("K", "Tab")
    program.wait_focus(CIPHER)
    assert program.field() == "empty", "the K went into the field: Backspace did not lock it"
    # Escape unlocks it again.
    reset(program)
    program.click_into_field()
    program.key("K")
    program.wait_field("letter-disabled")
    reset(program)


# ------------------------------------------------------- focus and the arrows

def from_cipher(program):
    """The field empty and the focus on Cäsar-Chiffre, as at the start: the
    rows below count from there."""
    reset(program)
    program.click_control(CIPHER)
    program.wait_focus(CIPHER)


def test_the_focus_at_the_start(program):
    program.wait_focus(CIPHER)
    assert program.field() == "empty"
    # The focus shows on Cäsar-Chiffre from the start: four Tabs and a K
    # lock the field from there alone.
    program.keys(*["Tab"] * 4, "K")
    program.wait_field("letter-disabled")


# (row, keys from Cäsar-Chiffre with the field empty, where the focus is then).
FOCUS = [
    ("Tab", ["Tab"], CLOSE),
    ("Tab twice", ["Tab"] * 2, CANCEL),
    ("Tab three times", ["Tab"] * 3, AGAIN),
    ("Tab four times: the field", ["Tab"] * 4, FIELD),
    ("Tab five times, round", ["Tab"] * 5, CIPHER),
    ("Shift+Tab: the field", ["Shift+Tab"], FIELD),
    ("Shift+Tab twice", ["Shift+Tab"] * 2, AGAIN),
    ("Shift+Tab back from the field", ["Tab"] * 4 + ["Shift+Tab"], AGAIN),
    ("Right", ["Right"], CLOSE),
    ("Down", ["Down"], CLOSE),
    ("Left, round", ["Left"], AGAIN),
    ("Up, round", ["Up"], AGAIN),
    ("Right four times, round", ["Right"] * 4, CIPHER),
    ("a letter other than C and W", ["K"], CIPHER),
    ("a click into the field", ["click"], FIELD),
    ("a click into the field, then Tab: round", ["click", "Tab"], CIPHER),
    ("a click into the field, then Shift+Tab", ["click", "Shift+Tab"], AGAIN),
]


@pytest.mark.parametrize("keys,focus", _rows(FOCUS))
def test_focus(shared, keys, focus):
    program = shared()
    from_cipher(program)
    for key in keys:
        if key == "click":
            program.click_control(FIELD)
            # Handled once the caret shows (black, in the open field).
            program.wait_field("ink-enabled")
        else:
            program.key(key)
    if focus == FIELD:
        program.key("K")
        program.wait_field("letter-disabled")
        assert program.focused() is None, "a button still shows the focus"
        return
    program.wait_focus(focus)
    assert program.field() == "empty"
    # The focus may have shown there before the keys were all handled: as
    # many Tabs as lead from there to the field, and a K, lock the field
    # from that button alone, and only once every key before is handled.
    program.keys(*["Tab"] * (TAB_ORDER.index(FIELD) - TAB_ORDER.index(focus)), "K")
    program.wait_field("letter-disabled")


# ------------------------------------------------------------ with a letter

# (row, keys with a letter locked in the field, the field then). Rows that
# leave the letter end with Tab, whose focus on Cäsar-Chiffre shows that the
# keys before it have been handled.
WITH_A_LETTER = [
    ("Escape resets", ["Escape"], "empty"),
    ("w, the accelerator of Wiederholen, resets", ["w"], "empty"),
    ("Shift+W resets", ["W"], "empty"),
    ("Alt+W resets", ["Alt+w"], "empty"),
    ("Enter on Abbrechen resets", ["Tab"] * 3 + ["Enter"], "empty"),
    ("Space on Wiederholen resets", ["Tab"] * 4 + ["Space"], "empty"),
    ("Shift+Escape clicks nothing", ["Shift+Escape", "Tab"], "letter-disabled"),
    ("Enter on the window does nothing", ["Enter", "Tab"], "letter-disabled"),
    ("another letter goes nowhere", ["X", "Tab"], "letter-disabled"),
]


@pytest.mark.parametrize("keys,field", _rows(WITH_A_LETTER))
def test_keys_with_a_letter(shared, keys, field):
    program = shared()
    reset(program)
    program.click_into_field()
    program.key("Q")
    program.wait_field("letter-disabled")
    locked = program.field_picture()
    program.keys(*keys)
    if field == "empty":
        program.wait_field("empty")
        # Unlocked: the field takes a letter again.
        program.click_control(FIELD)
        program.key("K")
        program.wait_field("letter-disabled")
    else:
        program.wait_focus(CIPHER)
        assert program.field_picture() == locked
    reset(program)


# ------------------------------------------------------------- in the field

# (row, keys with the focus in the empty field, the letter they lock it on).
IN_THE_FIELD = [
    ("Escape leaves the focus in the field", ["Escape", "K"], "K"),
    ("Alt+W leaves the focus in the field", ["Alt+w", "K"], "K"),
    ("w is a letter there, dropped", ["w", "K"], "K"),
    ("C is a letter there: it locks the field and closes nothing", ["C"], "C"),
]


@pytest.mark.parametrize("keys,letter", _rows(IN_THE_FIELD))
def test_keys_in_the_field(shared, keys, letter):
    program = shared()
    from_cipher(program)
    program.key("Shift+Tab")
    program.keys(*keys)
    program.wait_field("letter-disabled")
    seen = locked_picture(program)
    assert program.running(), "the program ended"
    # The same letter typed alone looks the same.
    assert seen == reference(program, letter)
    reset(program)


def test_c_closes_the_window_from_a_locked_field(program):
    program.click_control(FIELD)
    program.key("K")
    program.wait_field("letter-disabled")
    program.key("C")
    program.wait_ended(0)
