# SPDX-License-Identifier: GPL-3.0-or-later
"""Programs the rows start: their own processes (once Popen returns, the pid
is the program's, not a shell's), stdin from /dev/null, the signal
dispositions a terminal would give them, and stdout and stderr in files."""
import os
import signal
import subprocess

from .waits import WAIT_SECONDS, wait_until


def _terminal_signals():
    # (a child of a background job would ignore SIGINT and SIGQUIT)
    for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP, signal.SIGPIPE):
        signal.signal(number, signal.SIG_DFL)


class Process:
    """One started program; ended, if still running, when the row is over."""

    def __init__(self, argv, env, log, cwd=None, stdin=subprocess.DEVNULL, stdout=None):
        self.argv = [str(a) for a in argv]
        self.log = str(log)
        self._err = open(self.log, "wb")
        self._out = open(self.log + ".out", "wb") if stdout is None else stdout
        self.popen = subprocess.Popen(self.argv, env=env, cwd=cwd, stdin=stdin, stdout=self._out,
                                      stderr=self._err, preexec_fn=_terminal_signals)
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait(self, seconds=WAIT_SECONDS):
        """The exit code (negative: the signal that ended it), or None when it
        still runs after seconds."""
        try:
            return self.popen.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def signal(self, number):
        if self.running():
            self.popen.send_signal(number)

    def end(self):
        """Ends it, whatever its state; its number is never reused meanwhile:
        the process is ours until it is reaped."""
        if self.running():
            self.popen.terminate()
            if self.wait(5) is None:
                self.popen.kill()
                self.popen.wait()
        self._err.close()
        if hasattr(self._out, "close"):
            self._out.close()

    def stderr(self):
        with open(self.log, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stdout(self):
        with open(self.log + ".out", "rb") as f:
            return f.read().decode("utf-8", "replace")


def describe_exit(code):
    if code is None:
        return "still running"
    if code < 0:
        return f"killed by {signal.Signals(-code).name}"
    return f"exit code {code}"


def wait_gone(process, what="the program to end"):
    wait_until(what, lambda: not process.running())
