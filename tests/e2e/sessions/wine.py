# SPDX-License-Identifier: GPL-3.0-or-later
"""Windows under wine on an X session: a copy of the prepared prefix for
each session (its files hard links, except the registry, which wine writes
while it runs), so that sessions side by side never see each other's
windows, and the probe (wine/probe.cpp), which reads from inside Windows what
only Windows knows."""
import glob
import os
import select
import shutil
import subprocess

from . import screen
from .waits import WAIT_SECONDS
from .x11 import Session


# Debian's wine comes without wine's preloader, which keeps Windows' fixed
# addresses free before anything else is mapped. Under the kernel's address
# randomisation the heap of wine's loader now and then starts where Windows'
# shared user data must go (0x7ffe0000), and the program ends at once with
# "failed to map the shared user data: c0000018" (the heap's start was seen
# from 0x89f6c000 to 0xb7068000; unrandomised it is always 0x9d008000). Every
# wine program of a session runs unrandomised; the programs that wine starts
# itself inherit it.
UNRANDOMISED = ["setarch", os.uname().machine, "-R"]
WINE_PROGRAMS = ("wine", "winepath")


class WineSession(Session):
    def __init__(self, folder, template, probe, **kwargs):
        super().__init__(folder, **kwargs)
        prefix = os.path.join(folder, "wine")
        subprocess.run(["cp", "-al", template, prefix], check=True)
        for reg in glob.glob(os.path.join(template, "*.reg")):
            target = os.path.join(prefix, os.path.basename(reg))
            os.unlink(target)
            shutil.copyfile(reg, target)
        self.env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        self.prefix = prefix
        self.probe_exe = probe
        self._holder = None
        self._hold_server()

    def _hold_server(self):
        # Debian's wine ends a prefix's server with its last program, after
        # writing out the registry; a program that comes in that moment finds
        # a server that takes it no more, and ends at once with nothing said
        # (a probe right after a row had ended its program printed nothing).
        # A program of the session's own runs from its start to its end, so
        # that the server does not end between the programs of a session.
        log = open(os.path.join(self.folder, "holder.log"), "wb")
        self._holder = subprocess.Popen(self.command(["wine", self.probe_exe, "hold"]),
                                        env=self._telling_env(),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log)
        log.close()
        ready, _, _ = select.select([self._holder.stdout], [], [], WAIT_SECONDS)
        line = self._holder.stdout.readline() if ready else b""
        if line.strip() != b"held":
            self.close()
            raise AssertionError(f"wine's first program of the session did not start: {line!r}, "
                                 f"see {log.name}")

    def command(self, argv):
        return [*UNRANDOMISED, *argv] if argv and argv[0] in WINE_PROGRAMS else list(argv)

    def probe(self, *args):
        """The probe's output, without the console's carriage returns. What
        it and wine say on stderr, and its exit code, go to probes.log in the
        session's folder: a probe that ends at once leaves its reason there."""
        with open(self._probes_log(), "ab") as log:
            log.write(f"--- probe {' '.join(args)}\n".encode())
            log.flush()
            done = subprocess.run(self.command(["wine", self.probe_exe, *args]),
                                  env=self._telling_env(),
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log)
            log.write(f"--- exit {done.returncode}\n".encode())
        return done.stdout.decode("utf-8", "replace").replace("\r", "")

    def _probes_log(self):
        return os.path.join(self.folder, "probes.log")

    def _telling_env(self):
        # The session's programs run with wine's messages off; the session's
        # own say wine's errors, which name why a program ended at once.
        return {**self.env, "WINEDEBUG": "-all,err+all"}

    def syscolor(self, index):
        out = self.probe("syscolor", str(index))
        values = out.strip().split(",")
        if len(values) != 3 or not all(v.isdigit() for v in values):
            with open(self._probes_log(), "rb") as log:
                said = log.read()[-1500:].decode("utf-8", "replace")
            raise AssertionError(f"the probe gave no system colour {index}: {out!r}; "
                                 f"the end of probes.log:\n{said}")
        return tuple(int(v) for v in values)

    def colours(self):
        """The system's own colours of a field, of disabled text and of text."""
        return screen.Colours(self.syscolor(5), self.syscolor(17), self.syscolor(8))

    def close(self):
        # Windows ends with the session: its wine server and every program in it.
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        if self._holder:
            self._holder.stdin.close()
            self._holder.wait()
            self._holder.stdout.close()
        super().close()

    # ------------------------------------------------------------ Windows' own readings

    def windows(self, exe):
        """Every top-level window of EXE's processes, as the probe's "windows"
        describes them, each a dict of its fields (fields() below)."""
        return [fields(line) for line in self.probe("windows", exe).splitlines() if line]

    def window(self, exe, title):
        """The probe's fields of EXE's top-level window titled exactly title, or None."""
        found = [w for w in self.windows(exe) if w.get("title") == title]
        return found[0] if found else None

    def wait_window_state(self, what, exe, title, holds):
        """Waits until holds(fields) is true of EXE's window titled title, and
        gives those fields; the last seen go into the message of a wait that
        ends empty."""
        seen = []

        def reached():
            seen[:] = [self.window(exe, title)]
            return seen[0] is not None and holds(seen[0])

        try:
            self.wait(what, reached)
        except AssertionError as timeout:
            raise AssertionError(f"{timeout}; Windows has: {seen[0] if seen else None}") from None
        return seen[0]

    def windows_path(self, path):
        """A path of this machine as the programs in this Windows see it."""
        out = subprocess.run(self.command(["winepath", "-w", str(path)]), env=self.env,
                             stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        return out.decode("utf-8", "replace").replace("\r", "").strip()

    def wine(self, *args, **kwargs):
        """A program of this Windows (wine ARGS...), run to its end: the
        CompletedProcess, its output as text without carriage returns."""
        done = subprocess.run(self.command(["wine", *args]), env=kwargs.pop("env", self.env),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, **kwargs)
        done.stdout = done.stdout.decode("utf-8", "replace").replace("\r", "")
        return done


# The probe's fields that run to the end of their line (they may hold spaces).
_LAST_FIELDS = ("title", "text")


def fields(line):
    """One of the probe's lines, "name=value name=value ...", as a dict; a
    title= or text= takes the rest of the line."""
    out = {}
    rest = line.strip()
    while rest:
        name, eq, value = rest.partition("=")
        if not eq:
            break
        if name in _LAST_FIELDS:
            out[name] = value
            break
        value, _, rest = value.partition(" ")
        out[name] = value
    return out


def from_environment(folder):
    """A session of this run's Windows, as the rows' fixtures make one: the
    Windows build in WP_BUILD_DIR (its probe), the prefix WP_WINE_TEMPLATE."""
    return WineSession(str(folder), os.environ["WP_WINE_TEMPLATE"],
                       os.path.join(os.environ["WP_BUILD_DIR"], "probe.exe"))
