# SPDX-License-Identifier: GPL-3.0-or-later
"""The X server goes away under the running program: the program must end
by itself within a bounded time, with a clear word on stderr, not hang.
Qt's xcb platform plugin decides how: it calls exit(1), so the exit code is
1; the program says in German on stderr that the connection broke. Each row
has an X server of its own, which it kills."""
import time

import pytest

from sessions.desktop import DesktopProgram
from sessions.processes import describe_exit
from sessions.startup import BOX_TITLE, BROKEN_LINE, TITLE, helper, program

pytestmark = pytest.mark.only("x11")

# The program ends this long after the server has gone, at most.
END_WITHIN = 10

# what is open: (the program, its window's title, the line it must say).
# Plain Qt shows that Qt still ends so (the program's line hangs on exit(1)
# from Qt's xcb plugin): it must end with 1 too, whatever it says.
OPEN = {
    "the window": (program, TITLE, BROKEN_LINE),
    "the error box": (lambda: helper("MissingDescription"), BOX_TITLE, BROKEN_LINE),
    "plain Qt's window": (lambda: helper("PlainQt"), "PlainQt", None),
}


@pytest.mark.parametrize("path, title, line", OPEN.values(), ids=OPEN.keys())
def test_the_server_goes(desktop_session, path, title, line):
    s = desktop_session
    shell = DesktopProgram(s, [path()], {}, title=title).launch()
    shell.wait_window()
    s.server.kill()
    gone = time.monotonic()
    code = shell.process.wait(END_WITHIN)
    took = time.monotonic() - gone
    assert code is not None, f"still running {END_WITHIN} s after its X server went"
    assert code == 1, f"ended with {describe_exit(code)} after {took:.2f} s, not exit(1)"
    if line:
        assert line in shell.process.stderr(), f"stderr says {shell.process.stderr()[:300]!r}"
