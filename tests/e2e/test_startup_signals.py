# SPDX-License-Identifier: GPL-3.0-or-later
"""Termination signals in the program's first moments, as a desktop's log-out
or an impatient user sends them: each ends the program as a close does,
exit code 0 and nothing printed, however early it comes. The moments are
ones the row sees: the program's handlers in /proc, its connection to the
display the row serves itself (sessions/display_proxy.py), its window mapped
and active. Each is tried many times."""
import collections
import os
import signal

import pytest

from sessions.display_proxy import DisplayProxy
from sessions.processes import describe_exit
from sessions.startup import TITLE, printed, program
from sessions.waits import wait_until

pytestmark = pytest.mark.only("x11")

# How often each moment is tried in one run.
TRIES = int(os.environ.get("WP_STARTUP_TRIES", "50"))

SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)
# moment: the program, signalled then, may end by the signal itself only
# right after the start (its own image runs, it has not connected yet): the
# signal may come before the program has taken it over, and the default
# ends it. Otherwise it ends as a close does.
MOMENTS = {
    "right after the start": "start",
    "once it has taken the signals over, before it connects": "taken",
    "once it has connected": "connected",
    "once its window is mapped": "mapped",
    "once its window is active": "active",
}


def _catches(pid, numbers):
    """Whether the process has handlers of its own for all the signals."""
    try:
        with open(f"/proc/{pid}/status") as f:
            caught = next(int(line.split()[1], 16) for line in f if line.startswith("SigCgt:"))
    except (OSError, StopIteration):
        return False
    return all(caught & (1 << (n - 1)) for n in numbers)


def _try_signal(session, number, moment):
    proxy = DisplayProxy(session.display)
    try:
        process = session.start([program()], "signalled",
                                env={**session.env, "DISPLAY": proxy.display})
        if moment == "taken":
            # (asked without a pause: the program connects a few
            # milliseconds after it takes the signals over)
            wait_until("the program's handlers of the signals",
                       lambda: _catches(process.pid, SIGNALS) or not process.running(), every=0)
        elif moment == "connected":
            session.wait("the program's connection", lambda: proxy.accepted.is_set())
        elif moment in ("mapped", "active"):
            found = session.wait("the window mapped, or the program ended",
                                 lambda: session.windows_of(process.pid, TITLE)
                                 or not process.running())
            if moment == "active" and found is not True:
                session.wait("the window active, or the program ended",
                             lambda: session.active_window() == found[0] or not process.running())
        process.signal(number)
        code = process.wait()
        allowed = {0, -number} if moment == "start" else {0}
        if code in allowed and not printed(process):
            return "as closed"
        return f"{signal.Signals(number).name}: {describe_exit(code)}: {printed(process)!r}"
    finally:
        proxy.close()


@pytest.mark.parametrize("moment", MOMENTS.values(), ids=MOMENTS.keys())
def test_signal_at_the_start(desktop_session, moment):
    """A termination signal (SIGTERM, SIGINT and SIGHUP in turn) ends the
    program as a close does: exit code 0, nothing printed, however early it
    comes."""
    outcomes = [_try_signal(desktop_session, SIGNALS[n % len(SIGNALS)], moment)
                for n in range(TRIES)]
    assert dict(collections.Counter(outcomes)) == {"as closed": TRIES}
