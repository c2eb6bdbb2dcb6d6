# SPDX-License-Identifier: GPL-3.0-or-later
"""Bounded waits for a state: a probe asked again and again until it holds.
A state that comes early ends the wait at once; none waits for time alone."""
import os
import time

# How long a row waits for a state it expects.
WAIT_SECONDS = float(os.environ.get("WP_WAIT", "20"))


class Timeout(AssertionError):
    pass


def wait_until(what, probe, seconds=WAIT_SECONDS, every=0.02):
    """Asks probe until it gives something true, which is returned. what
    says what is waited for; a function giving it is asked only when the
    wait gives up (it may tell what was seen last)."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"waited {seconds:g} s for {what() if callable(what) else what}")
        time.sleep(every)
