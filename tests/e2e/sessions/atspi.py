#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader sees of a running program, through AT-SPI (pyatspi).

    atspi.py tree APP            the accessible tree of the application APP
    atspi.py press APP NAME      performs the first action of the button NAME
    atspi.py text APP NAME       the text of the text object NAME
    atspi.py places APP          "x y width height role|name", one line for
                                 each named object, on the screen

A role is named by pyatspi's constant for it (ROLE_PUSH_BUTTON), not by the
name at-spi gives it, which changes between its versions (at-spi2 2.46 says
"push button", 2.56 "button"). The tree has one line an object, "role "name""
indented by depth, with
"- description" when it has one, and below it one line an action:
"action "name" "description" keys "key binding"". Waits up to 10 s for the
application to appear on the bus. Exit code 2: the application or the object
is not there.
"""
import sys
import time

import pyatspi


def application(name):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            # An application with no window yet is not ready to be read.
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    sys.exit(f"atspi.py: no application named {name!r} on the accessibility bus")


def actions(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [(action.getName(i), action.getDescription(i), action.getKeyBinding(i))
            for i in range(action.nActions)]


def role(obj):
    """The object's role as pyatspi's constant names it: at-spi's own enum
    is renamed too (ATSPI_ROLE_BUTTON in 2.56), its value is not."""
    return str(pyatspi.Role(int(obj.getRole())))


def tree(obj, depth=0):
    line = "  " * depth + f'{role(obj)} "{obj.name}"'
    if obj.description:
        line += f" - {obj.description}"
    print(line)
    for name, description, keys in actions(obj):
        print("  " * (depth + 1) + f'action "{name}" "{description}" keys "{keys}"')
    for i in range(obj.childCount):
        tree(obj.getChildAtIndex(i), depth + 1)


def find(obj, role, name):
    """The first object of the role (a pyatspi.ROLE_* value) and the name."""
    if obj.getRole() == role and obj.name == name:
        return obj
    for i in range(obj.childCount):
        found = find(obj.getChildAtIndex(i), role, name)
        if found is not None:
            return found
    return None


def places(obj):
    if obj.name and obj.getRole() != pyatspi.ROLE_APPLICATION:
        with_extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(with_extents.x, with_extents.y, with_extents.width, with_extents.height,
              f"{role(obj)}|{obj.name}")
    for i in range(obj.childCount):
        places(obj.getChildAtIndex(i))


def main(argv):
    command, app = argv[1], application(argv[2])
    if command == "tree":
        tree(app)
    elif command == "press":
        button = find(app, pyatspi.ROLE_PUSH_BUTTON, argv[3])
        if button is None:
            sys.exit(2)
        print("done" if button.queryAction().doAction(0) else "refused")
    elif command == "text":
        field = find(app, pyatspi.ROLE_TEXT, argv[3])
        if field is None:
            sys.exit(2)
        print(field.queryText().getText(0, -1))
    elif command == "places":
        places(app)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
