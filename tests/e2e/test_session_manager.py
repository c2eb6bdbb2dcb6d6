# SPDX-License-Identifier: GPL-3.0-or-later
"""The X session manager: the program tells it never to start the program
again at the next login (and names the file it really is), and when the
session ends it agrees at once and ends with exit code 0.
tests/e2e/session_manager is the session manager, printing what it is told."""
import signal

import pytest

from sessions.desktop import DesktopProgram
from sessions.startup import helper, program

pytestmark = pytest.mark.only("x11")

# SmRestartNever; Qt's default, SmRestartIfRunning, is 0.
RESTART_NEVER = "3"


def said(manager, start):
    """The session manager's lines that begin with start."""
    return [line[len(start):] for line in manager.stdout().splitlines() if line.startswith(start)]


def test_session_manager(desktop_session):
    s = desktop_session
    manager = s.start([helper("SessionManager")], "session-manager")
    address = s.wait("the session manager's address",
                     lambda: said(manager, "address ") or not manager.running())
    assert manager.running(), f"the session manager ended: {manager.stderr()}"
    shell = DesktopProgram(s, [program()], {})
    shell.process = s.start([program()], "program", env={**s.env, "SESSION_MANAGER": address[0]})
    shell.wait_window()
    s.wait("the program's answer to the first save", lambda: said(manager, "saved"))
    assert said(manager, "property RestartStyleHint ")[-1] == RESTART_NEVER
    assert said(manager, "property RestartCommand ")[-1] == program()
    # The session ends.
    manager.signal(signal.SIGUSR1)
    shell.wait_ended(0)
