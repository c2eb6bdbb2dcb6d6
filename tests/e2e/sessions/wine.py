# SPDX-License-Identifier: GPL-3.0-or-later
"""Windows under wine on an X session: a copy of the prepared prefix for
each session (its files hard links, except the registry, which wine writes
while it runs), so that sessions side by side never see each other's
windows, and the probe (wine/probe.cpp), which reads from inside Windows what
only Windows knows."""
import glob
import os
import shutil
import subprocess

from . import screen
from .x11 import Session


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

    def probe(self, *args):
        """The probe's output, without the console's carriage returns."""
        out = subprocess.run(["wine", self.probe_exe, *args], env=self.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        return out.decode("utf-8", "replace").replace("\r", "")

    def syscolor(self, index):
        return tuple(int(v) for v in self.probe("syscolor", str(index)).strip().split(","))

    def colours(self):
        """The system's own colours of a field, of disabled text and of text."""
        return screen.Colours(self.syscolor(5), self.syscolor(17), self.syscolor(8))

    def close(self):
        # Windows ends with the session: its wine server and every program in it.
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        super().close()
