# SPDX-License-Identifier: GPL-3.0-or-later
"""The field's own menu: the Menu key, Shift+F10 and a right click open it,
the same menu either way, Escape closes it and the focus stays in the field;
on a button neither key opens one.

On a desktop a menu is a window of the program's own that the window
manager does not manage (override-redirect): one of the root window's
children, shown. In the browser, where the page draws everything, it is
what appears over the group box below the field."""
import pytest
from Xlib import X, error as xerror

from conftest import SYSTEM
from sessions.screen import BUTTONS, FIELD

CIPHER, CLOSE, CANCEL, AGAIN = BUTTONS


def below_the_field(program):
    x, y, w, h = program.rect(FIELD)
    return x, y + h + 2, w, 100


def menus(program):
    """What shows of the program's menus: on a desktop the sizes of its
    shown override-redirect windows, in the browser the picture below the
    field."""
    if SYSTEM == "web":
        return program.look(below_the_field(program)).tobytes()
    s = program.session
    shown = []
    for child in s.root.query_tree().children:
        try:
            if (s.window_property(child, "_NET_WM_PID") or [None])[0] != program.process.pid:
                continue
            attributes = child.get_attributes()
            if attributes.override_redirect and attributes.map_state == X.IsViewable:
                g = child.get_geometry()
                shown.append((g.width, g.height))
        except xerror.XError:
            continue
    return shown


def wait(program, what, probe):
    if SYSTEM == "web":
        from sessions.waits import wait_until
        return wait_until(what, probe)
    return program.session.wait(what, probe)


class Menu:
    """The field's menu opened by opener and read while it shows."""

    def __init__(self, program, opener):
        self.program = program
        if opener == "a right click":
            closed = menus(program)
            program.click(*program.at(FIELD), button="right")
        else:
            program.click_control(FIELD)
            # The caret blinks in the field only, not below it.
            closed = menus(program)
            program.key(opener)
        self.closed = closed
        self.shown = wait(program, f"a menu after {opener}", lambda: self._changed())

    def _changed(self):
        now = menus(self.program)
        return now if now != self.closed and now else None

    def close(self):
        self.program.key("Escape")
        wait(self.program, "Escape to close the menu", lambda: menus(self.program) == self.closed)


PAGE_MENU_KEY = pytest.mark.known_failure(
    "web", "the page gets the Menu key as the browser's ContextMenu key, and no menu opens")
OPENERS = [pytest.param("Menu", marks=PAGE_MENU_KEY), "Shift+F10", "a right click"]


@pytest.mark.parametrize("opener", OPENERS)
def test_the_fields_menu(program, opener):
    menu = Menu(program, opener)
    menu.close()
    # The program goes on taking keys, the focus in the field.
    program.key("K")
    program.wait_field("letter-disabled")


@PAGE_MENU_KEY
def test_the_menu_key_and_shift_f10_open_the_same_menu(program):
    by_menu_key = Menu(program, "Menu")
    by_menu_key.close()
    by_shift_f10 = Menu(program, "Shift+F10")
    by_shift_f10.close()
    assert by_menu_key.shown == by_shift_f10.shown, "the two keys open different menus"


# (the button, the key pressed on it). Right and Left afterwards move the
# focus along the buttons, which they would not do with a menu open, and
# show that the key has been handled.
ON_A_BUTTON = [(b, k) for b in (CIPHER, AGAIN) for k in ("Menu", "Shift+F10")]


@pytest.mark.parametrize("button,key", ON_A_BUTTON, ids=[f"{k} on {b}" for b, k in ON_A_BUTTON])
def test_no_menu_on_a_button(program, button, key):
    program.click_control(button)
    step = BUTTONS[(BUTTONS.index(button) + 1) % len(BUTTONS)]
    # (Wiederholen resets the field; the click moves the focus to the button
    # either way.) Right and Left first, so that the click is over.
    program.wait_focus(button)
    program.key("Right")
    program.wait_focus(step)
    program.key("Left")
    program.wait_focus(button)
    before = program.look(program.client).tobytes()
    closed = menus(program)
    program.key(key)
    program.key("Right")
    program.wait_focus(step)
    program.key("Left")
    program.wait_focus(button)
    assert menus(program) == closed, f"{key} on {button} opened a menu"
    assert program.look(program.client).tobytes() == before, "the window shows otherwise"
