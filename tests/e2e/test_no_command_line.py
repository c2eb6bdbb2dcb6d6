# SPDX-License-Identifier: GPL-3.0-or-later
"""The program takes no command line and is not scaled twice: Qt's own
options after the program's name, and Qt's scaling settings in the
environment, change nothing of where the window opens, how large it is or
how it looks."""
import pytest

from sessions.desktop import DesktopProgram
from sessions.startup import program, wait_outer

pytestmark = pytest.mark.only("x11")

OPTIONS = ["-platform", "offscreen", "-style", "fusion", "-reverse", "-geometry", "200x100+0+0"]
SCALING = {"QT_SCALE_FACTOR": "2", "QT_SCREEN_SCALE_FACTORS": "2", "QT_ENABLE_HIGHDPI_SCALING": "1"}

# what is given: (arguments after the program's name, environment)
GIVEN = {
    "Qt's options after the program's name": (OPTIONS, {}),
    "Qt's scaling settings in the environment": ([], SCALING),
    "both": (OPTIONS, SCALING),
}


@pytest.mark.parametrize("arguments, env", GIVEN.values(), ids=GIVEN.keys())
def test_taken_for_nothing(desktop_session, places, arguments, env):
    s = desktop_session
    shell = DesktopProgram(s, [program()], places)
    shell.process = s.start([program(), *arguments], "options", env={**s.env, **env})
    # On the offscreen platform no window would show on this X server at all.
    shell.wait_window()
    wait_outer(s, shell.window)
    # Not mirrored by -reverse and not drawn by another style: the focused
    # Cäsar-Chiffre wears its focus rectangle where the description puts it.
    shell.wait_focus("Cäsar-Chiffre")
    shell.key("c")
    shell.wait_ended(0)
