# SPDX-License-Identifier: GPL-3.0-or-later
"""A storm of 10,000 key presses, as fast as the input goes: letters, Tab,
Escape, arrows, Enter and w, but nothing that closes the window. All along
the focus and the field are where the window's keyboard rules put them
after every one of those keys in turn; afterwards the program runs, its
window is there, and a reset with Escape, a click into the field and a
letter still work.

The storm goes in bursts, each ending on a key that leads to a state (the
button with the focus, the field locked or not) that none of the burst's
keys before it lead to: once the window shows that state, every key of the
burst has been handled, and it is the state the rules say."""
import random


from sessions import screen
from sessions.screen import BUTTONS, FIELD

CIPHER, CLOSE, CANCEL, AGAIN = BUTTONS
STOPS = (CIPHER, CLOSE, CANCEL, AGAIN, FIELD)
WINDOW = None  # the focus on the window itself (where a locked field leaves it)

KEYS = 10000
SEED = 2
# The longest burst: past it a burst ends on the last new state it reached.
BURST = 300
ARROWS = ("Left", "Right", "Up", "Down")
UPPER = "ABDEFGHIJKLMNOPQRSTUVWXYZ"  # never C, which closes the window


class Window:
    """The window's keyboard rules, followed key by key.
    - Tab goes round the stops, skipping a locked field; from the window
      itself it goes to Cäsar-Chiffre.
    - The arrows on a button go round the four buttons in the same order
      (Right and Down forwards); in the field and on the window they move
      nothing.
    - Enter clicks the focused button: Cäsar-Chiffre changes nothing that
      shows, Abbrechen and Wiederholen empty and unlock the field.
    - Escape empties and unlocks the field wherever the focus is; so does w
      when the focus is not in the field.
    - In the empty field a capital letter is taken: the field locks with it
      and the focus goes to the window itself. Small letters are dropped."""

    def __init__(self):
        self.focus = CIPHER
        self.letter = None  # the letter a locked field shows

    def tab(self):
        if self.focus is WINDOW:
            return CIPHER
        i = STOPS.index(self.focus)
        for step in range(1, len(STOPS)):
            stop = STOPS[(i + step) % len(STOPS)]
            if not (stop == FIELD and self.letter):
                return stop
        return self.focus

    def press(self, key):
        if key == "Tab":
            self.focus = self.tab()
        elif key in ARROWS:
            if self.focus in BUTTONS:
                step = 1 if key in ("Right", "Down") else -1
                self.focus = BUTTONS[(BUTTONS.index(self.focus) + step) % len(BUTTONS)]
        elif key == "Enter":
            if self.focus in (CANCEL, AGAIN):
                self.letter = None
        elif key == "Escape":
            self.letter = None
        elif self.focus == FIELD:
            if key in UPPER:
                self.letter = key
                self.focus = WINDOW
        elif key in ("w", "W"):
            self.letter = None

    def shows(self):
        """What a picture tells: the button with the focus (None for the
        field or the window) and whether the field is locked."""
        return (self.focus if self.focus in BUTTONS else None, bool(self.letter))


def keys_of(count, seed):
    """count keys of the mix, drawn with seed."""
    pick = random.Random(seed)
    window = Window()
    keys = []
    while len(keys) < count:
        r = pick.random()
        if r < 0.15:
            key = pick.choice(UPPER)
        elif r < 0.35:
            key = pick.choice(UPPER.lower())
        elif r < 0.52:
            key = "Tab"
        elif r < 0.60:
            key = "Escape"
        elif r < 0.76:
            key = pick.choice(ARROWS)
        elif r < 0.90:
            key = "Enter"
        else:
            key = "w"
        # Enter on Schließen would close the window: step off it instead.
        if key == "Enter" and window.focus == CLOSE:
            key = "Right"
        window.press(key)
        keys.append(key)
    return keys


def storm(count, seed):
    """[(keys of a burst, what the window shows after it)], at least count
    keys in all, and the window after them by the rules."""
    keys = keys_of(count + 2 * BURST, seed)
    window = Window()
    bursts, start, sent = [], 0, 0
    while sent < count:
        seen, cut = {window.shows()}, None
        trial = Window()
        trial.focus, trial.letter = window.focus, window.letter
        for i in range(start, len(keys)):
            trial.press(keys[i])
            if trial.shows() not in seen:
                seen.add(trial.shows())
                cut = i + 1
            if cut and (i + 1 - start >= BURST or sent + i + 1 - start >= count):
                break
        burst = keys[start:cut]
        for key in burst:
            window.press(key)
        bursts.append((burst, window.shows()))
        sent += len(burst)
        start = cut
    return bursts, window


def reading(program):
    """What the window shows now, as Window.shows() tells it, or None
    while it shows something between (a focus rectangle on two buttons).
    The field is locked when something shows in it and none of it is
    black: a locked letter is grey, and an open field shows nothing or,
    with the focus, the black caret (a grey I has too few dark pixels for
    the field's usual reading)."""
    picture = program.look()
    focused = screen.focused_button(picture, {b: program.rect(b) for b in BUTTONS})
    if isinstance(focused, tuple):
        return None
    colours = getattr(program, "colours", screen.CLASSIC)
    x, y, w, h = program.rect(FIELD, inset=4)
    inside = list(picture.crop((x, y, x + w, y + h)).getdata())
    drawn = sum(1 for p in inside if p != colours.window)
    black = sum(1 for p in inside if max(p) < colours.black)
    return focused, bool(drawn) and not black


def wait(program, what, probe):
    if hasattr(program, "session"):
        return program.session.wait(what, probe)
    from sessions.waits import wait_until
    return wait_until(what, probe)


def test_key_storm(program):
    bursts, end = storm(KEYS, SEED)
    assert end.letter and end.focus in BUTTONS, \
        "this storm is meant to end with a letter locked and the focus on a button"
    send = getattr(program, "key_burst", program.keys)
    seen = []
    for number, (keys, shows) in enumerate(bursts):
        send(*keys)

        def there():
            seen[:] = [reading(program)]
            return seen[0] == shows or not program.running()

        wait(program, f"burst {number + 1} of {len(bursts)} ({len(keys)} keys) to leave the focus "
             f"on {shows[0] or 'the field or the window'} and the field "
             f"{'locked' if shows[1] else 'open'} (it shows {seen})", there)
        assert program.running(), f"the program ended in burst {number + 1}"
    after_storm = program.field_picture()
    # A reset, a click into the field and a letter: the storm's last letter.
    program.key("Escape")
    program.wait_field("empty")
    program.click_control(FIELD)
    program.key(end.letter)
    program.wait_field("letter-disabled")
    program.key("Tab")
    program.wait_focus(CIPHER)
    assert program.field_picture() == after_storm, \
        f"the storm's last accepted letter was not {end.letter}"
    program.key("c")
    program.wait_ended(0)
