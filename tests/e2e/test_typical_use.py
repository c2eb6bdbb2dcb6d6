# SPDX-License-Identifier: GPL-3.0-or-later
"""The lesson as a user goes through it: type a letter, cipher it, reset,
type again, close with C. Read back from the screen: the field's pixels and
the buttons' focus rectangles."""


def test_typical_use(program):
    assert program.field() == "empty"
    assert program.focused() == "Cäsar-Chiffre"
    program.click_into_field()
    program.key("K")
    program.wait_field("letter-disabled")
    locked = program.field_picture()
    # The cipher leaves the field as it was, however often; the click has
    # been handled once the button shows the focus.
    for _ in range(3):
        program.click_control("Cäsar-Chiffre")
    program.wait_focus("Cäsar-Chiffre")
    assert program.field_picture() == locked
    program.key("Escape")
    program.wait_field("empty")
    program.click_control("Zeichen eintragen")
    program.key("Q")
    program.wait_field("letter-disabled")
    assert program.field_picture() != locked, "the field shows the K of before, not Q"
    program.click_control("Wiederholen")
    program.wait_field("empty")
    program.click_control("Zeichen eintragen")
    program.key("Z")
    program.wait_field("letter-disabled")
    program.key("c")
    program.wait_ended(0)
