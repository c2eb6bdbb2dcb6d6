# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X session where there is no desktop: an Xvfb that picks a free
display number itself, a window manager by name (openbox, xfwm4, fluxbox,
icewm, mutter) and, when asked, tint2 as the taskbar and a session bus with
the accessibility bus a screen reader uses. Read back through the X protocol
(python3-xlib): properties, the window tree, pictures of the screen; real
input through XTEST, which reaches whatever window has the focus or lies
under the pointer, as a user's would.

Its waits wake on the X server's events (a window mapped, a property
changed) and look again at least every 50 ms for what no event announces
(pixels)."""
import contextlib
import os
import random
import select
import shutil
import subprocess

from PIL import Image
from Xlib import X, display as xdisplay, error as xerror
from Xlib.ext import xtest

from .processes import Process
from .waits import WAIT_SECONDS, Timeout, wait_until

# The name each window manager gives itself in _NET_WM_NAME: its start.
WM_NAMES = {"openbox": "Openbox", "xfwm4": "Xfwm4", "fluxbox": "Fluxbox", "icewm": "IceWM",
            "mutter": "Mutter"}
# Marks the answers to the test's own pings (the window manager pings too;
# the answer is the ping sent back as it was).
PING_MARK = 0x5750
# The mouse buttons' bits in the pointer's state.
BUTTON_MASKS = X.Button1Mask | X.Button2Mask | X.Button3Mask | X.Button4Mask | X.Button5Mask


class XServer:
    """Xvfb on a display number of its own choosing, or, given first, on one
    at random at or above first (a server meant to be killed takes one far
    from those the others choose, so that no other session's server takes
    its freed number while a program still tries to reach it)."""

    def __init__(self, folder, screen="1280x1024x24", first=None, noreset=True):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        for _ in range(20):
            number = None if first is None else first + random.randrange(6000)
            if self._start(screen, number, noreset):
                return
        raise RuntimeError(f"Xvfb did not start; its log: {self.log()}")

    def _start(self, screen, number, noreset):
        read, write = os.pipe()
        argv = ["Xvfb"] + ([f":{number}"] if number is not None else []) + [
            "-displayfd", str(write), "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp"]
        if noreset:
            # Without it the server resets when its last client leaves, and a
            # client connecting just then finds it in the middle of that.
            argv.append("-noreset")
        with open(os.path.join(self.folder, "xvfb.log"), "ab") as log:
            self.process = subprocess.Popen(argv, pass_fds=(write,), stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log)
        os.close(write)
        # -displayfd: the number is written once the server takes connections.
        with os.fdopen(read, "rb") as f:
            ready, _, _ = select.select([f], [], [], WAIT_SECONDS)
            written = f.read().decode().strip() if ready else ""
        if written.isdigit():
            self.display = f":{written}"
            return True
        self.kill()
        return False

    def log(self):
        with open(os.path.join(self.folder, "xvfb.log"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def alive(self):
        return self.process.poll() is None

    def kill(self):
        if self.alive():
            self.process.kill()
        self.process.wait()

    def stop(self):
        if self.alive():
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.kill()


class Session:
    """An X server with a window manager: the desktop a program is started on.
    env is the environment for programs on it: nothing of a desktop the tests
    may be sitting in leaks in."""

    def __init__(self, folder, wm="openbox", screen=None, panel=None, accessibility=False):
        self.folder = folder
        self.wm_name = wm
        self.processes = []
        self._held = []
        for sub in ("config", "cache", "runtime"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        os.chmod(os.path.join(folder, "runtime"), 0o700)
        self.server = XServer(folder, screen or os.environ.get("XSESSION_SCREEN", "1280x1024x24"))
        self.display = self.server.display
        base = {k: v for k, v in os.environ.items()
                if k not in ("DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "WAYLAND_DISPLAY",
                             "XAUTHORITY", "QT_SCALE_FACTOR")}
        self.env = {**base, "DISPLAY": self.display, "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8",
                    "XDG_CONFIG_HOME": os.path.join(folder, "config"),
                    "XDG_CACHE_HOME": os.path.join(folder, "cache"),
                    "XDG_RUNTIME_DIR": os.path.join(folder, "runtime"), "QT_QPA_PLATFORM": "xcb"}
        self._watch_root()
        try:
            # The first key through XTEST switches the server's keyboard over
            # to the XTEST device, which every client sees as a new keyboard
            # mapping: a window manager running then drops its key grabs and
            # takes them anew, and the rest of a chord reaches the focused
            # window in between. Pressed before the window manager connects,
            # that first key finds no one to tell.
            self.key("shift")
            self.bus = None
            if wm in ("xfwm4", "mutter") or accessibility:
                self.bus = self._bus()
            self._start_wm(wm)
            if panel == "tint2":
                self.start_helper(["tint2"], "tint2")
                self.wait("tint2 to show", lambda: self._panel_up())
            if accessibility:
                self._accessibility()
        except BaseException:
            self.close()
            raise

    # ------------------------------------------------------------ processes

    def start(self, argv, log_name=None, env=None, cwd=None, **kwargs):
        """Starts a program on the session; it is ended with the session."""
        self._hold_slot()
        name = log_name or os.path.basename(str(argv[0]))
        log = os.path.join(self.folder, f"{name}.{len(self.processes)}.log")
        process = Process(self.command(argv), env if env is not None else self.env, log, cwd=cwd,
                          **kwargs)
        self.processes.append(process)
        return process

    def command(self, argv):
        """The command line a program of this session runs with."""
        return list(argv)

    def _hold_slot(self):
        # The X server gives a new client the lowest free slot, and with it
        # the window ids of the client that had the slot before. A window
        # manager that was taking on a window just as its client went away
        # (openbox, when a program dies at that moment) keeps it as a client
        # of its own, and takes the next program's window of the same id for
        # that one: it never maps it. A connection held from each start on
        # takes the slot the program before left, so that no program gets the
        # window ids of another.
        self._held.append(self.connect())

    def _watch_root(self):
        # The waits wake on the root's events: windows coming and going, and
        # the window manager's properties.
        self.x = self.connect()
        self.root = self.x.screen().root
        # (StructureNotify too: a Qt program answers a ping with it.)
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask
                                    | X.PropertyChangeMask)
        self._atoms = {}
        self._round_trips, self._answers, self._probe_window = 0, set(), None

    def connect(self):
        """A connection of the test's own to the session's display."""
        return xdisplay.Display(self.display)

    def start_helper(self, argv, name, env=None):
        return self.start(argv, name, env=env)

    def _bus(self):
        read, write = os.pipe()
        process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write}"],
                                   pass_fds=(write,), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        os.close(write)
        with os.fdopen(read, "rb") as f:
            ready, _, _ = select.select([f], [], [], WAIT_SECONDS)
            address = f.readline().decode().strip() if ready else ""
        self._bus_process = process
        if not address:
            raise RuntimeError("the session bus gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        return address

    def _accessibility(self):
        self.start_helper(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "at-spi")
        ask = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"]

        def up():
            return subprocess.run(ask + ["org.a11y.Bus.GetAddress"], env=self.env,
                                  capture_output=True).returncode == 0

        wait_until("the accessibility bus", up, every=0.05)
        # As a desktop does when its screen reader is on: the bus says it is wanted.
        subprocess.run(ask + ["org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                              "string:IsEnabled", "variant:boolean:true"],
                       env=self.env, check=True, capture_output=True)

    def _start_wm(self, wm):
        log = "wm"
        if wm == "openbox":
            self.wm = self.start_helper(["openbox", "--sm-disable"], log)
        elif wm == "xfwm4":
            # xfwm4 ends at once without its settings daemon, which the bus starts.
            self.wm = self.start_helper(["xfwm4", "--compositor=off", "--sm-client-disable"], log)
        elif wm == "fluxbox":
            # No wallpaper: without an image viewer fluxbox says so in a window
            # of its own, which takes the focus whenever it comes up.
            overlay = os.path.join(self.folder, "fluxbox-overlay")
            init = os.path.join(self.folder, "fluxbox-init")
            with open(overlay, "w") as f:
                f.write("background: none\n")
            # The configuration's version, as Debian's has it: without it
            # fluxbox starts fluxbox-update_configs, which appends to the key
            # bindings and has fluxbox take them all anew some time after its
            # start (a chord pressed meanwhile reaches the focused window). A
            # home of its own, which fluxbox fills with Debian's files; its
            # folder made here, or fluxbox takes it for a first start and
            # writes Debian's configuration over this one.
            with open(init, "w") as f:
                f.write(f"session.configVersion: 13\nsession.styleOverlay: {overlay}\n")
            home = os.path.join(self.folder, "fluxbox-home")
            os.makedirs(os.path.join(home, ".fluxbox"), exist_ok=True)
            self.wm = self.start_helper(["fluxbox", "-no-slit", "-rc", init], log,
                                        env={**self.env, "HOME": home})
        elif wm == "icewm":
            self.wm = self.start_helper(["icewm"], log)
        elif wm == "mutter":
            self.wm = self.start_helper(["mutter", "--x11", "--replace", "--sm-disable"], log)
        else:
            raise ValueError(f"no such window manager: {wm}")
        self.wait(f"{wm} to take over the display",
                  lambda: self.wm_ready() or not self.wm.running())
        if not self.wm_ready():
            raise RuntimeError(f"{wm} did not take over {self.display}: {self.wm.stderr()}")
        self._wm_answers()

    def _wm_answers(self):
        """Waits until the window manager answers requests from its event
        loop. openbox 3.6 announces itself (_NET_SUPPORTING_WM_CHECK) before it
        has finished starting, and requests that reach it in between (a
        program's map request) are read into a queue of its own that its loop
        does not look at: they wait there until some later event wakes it, in
        an idle test session never (1 start in some 40 on two busy cores
        showed no window)."""
        if self.wm_name == "openbox":
            self.wm_caught_up()
        elif self.wm_name == "mutter":
            self._mutter_settings_read()

    def _mutter_settings_read(self):
        """mutter takes its key bindings anew once it has handled the
        settings it read at its start, in a pass of its loop that it runs
        only when idle: on a busy machine seconds after the start, and a
        chord pressed while it does so reaches the focused window instead (in
        some 1 of 30 sessions the first Alt+Tab). A setting changed here goes
        through the same pass, and the second change only through a later
        one: once mutter shows it (the workspace names on the root), the pass
        with the key bindings is over."""
        def names():
            return bytes(self.property(self.root, "_NET_DESKTOP_NAMES") or b"")

        for change, shown in ((["set", "['wp-probe']"], lambda: b"wp-probe" in names()),
                              (["reset"], lambda: b"wp-probe" not in names())):
            command, *value = change
            subprocess.run(["gsettings", command, "org.gnome.desktop.wm.preferences", "workspace-names",
                            *value], env=self.env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            self.wait("mutter to show the changed workspace names", shown)

    def wm_caught_up(self):
        """Waits until the window manager has handled every event that came
        before: it answers a request for the frame of a window of our own
        (sent anew each time the wait wakes) only from its event loop, in the
        order the server gave it the events. fluxbox, which lists that
        request, answers none for a window it does not manage: there this
        returns at once."""
        if self.wm_name == "fluxbox":
            return
        from Xlib.protocol import event as xevent
        probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                        event_mask=X.PropertyChangeMask)
        request = xevent.ClientMessage(window=probe,
                                       client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
                                       data=(32, [0] * 5))

        def answered():
            if self.frame_extents(probe.id):
                return True
            self.root.send_event(request, event_mask=X.SubstructureRedirectMask |
                                 X.SubstructureNotifyMask)
            self.x.flush()
            return False

        try:
            self.wait(f"{self.wm_name} to answer requests", answered)
        finally:
            probe.destroy()
            self.x.sync()

    def wm_ready(self):
        check = self.window_property(self.root, "_NET_SUPPORTING_WM_CHECK")
        if not check:
            return False
        name = self.text_property(check[0], "_NET_WM_NAME") or ""
        return name.startswith(WM_NAMES[self.wm_name])

    def _panel_up(self):
        return any(self.wm_class(w) == "tint2" for w in self.top_level_windows())

    def close(self):
        for process in reversed(self.processes):
            process.end()
        bus = getattr(self, "_bus_process", None)
        if bus:
            bus.terminate()
            bus.wait()
        self.disconnect()
        self.server.stop()

    def disconnect(self):
        """Closes the test's own connections to the display."""
        for x in [*self._held, getattr(self, "x", None)]:
            with contextlib.suppress(Exception):
                x.close()

    # ------------------------------------------------------------ waits

    def wait(self, what, probe, seconds=WAIT_SECONDS):
        """Waits for probe to give something true; wakes on every X event."""
        fd = self.x.fileno()

        def woken():
            value = probe()
            if not value:
                select.select([fd], [], [], 0.05)
                while self.x.pending_events():
                    self._note(self.x.next_event())
            return value

        return wait_until(what, woken, seconds, every=0)

    # ------------------------------------------------------------ properties

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.x.intern_atom(name)
        return self._atoms[name]

    def _window(self, window):
        return self.x.create_resource_object("window", window) if isinstance(window, int) else window

    def property(self, window, name, kind=X.AnyPropertyType):
        """The value of a property (a list of numbers, or bytes for text), or None."""
        try:
            reply = self._window(window).get_full_property(self.atom(name), kind)
        except xerror.XError:
            return None
        return None if reply is None else reply.value

    def window_property(self, window, name):
        value = self.property(window, name)
        return [int(v) for v in value] if value is not None and len(value) else None

    def text_property(self, window, name):
        value = self.property(window, name)
        if value is None:
            return None
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def atom_names(self, window, name):
        value = self.property(window, name)
        return [self.x.get_atom_name(a) for a in value] if value is not None else []

    def wm_class(self, window):
        value = self.property(window, "WM_CLASS")
        return value.split(b"\0")[0].decode() if value else None

    def title(self, window):
        return self.text_property(window, "_NET_WM_NAME")

    def active_window(self):
        value = self.window_property(self.root, "_NET_ACTIVE_WINDOW")
        return value[0] if value else 0

    def top_level_windows(self):
        """The clients: every window with WM_STATE, found under the root's children."""
        found = []

        def walk(window, depth):
            try:
                children = window.query_tree().children
            except xerror.XError:
                return
            for child in children:
                if self.property(child, "WM_STATE") is not None:
                    found.append(child.id)
                elif depth < 3:
                    walk(child, depth + 1)

        walk(self.root, 0)
        return found

    def viewable(self, window):
        try:
            return self._window(window).get_attributes().map_state == X.IsViewable
        except xerror.XError:
            return False

    def windows_of(self, pid=None, title=None):
        """The viewable clients of process pid whose title starts with title."""
        out = []
        for w in self.top_level_windows():
            if pid is not None and (self.window_property(w, "_NET_WM_PID") or [None])[0] != pid:
                continue
            if title is not None and not (self.title(w) or "").startswith(title):
                continue
            if self.viewable(w):
                out.append(w)
        return out

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame, or None."""
        value = self.window_property(window, "_NET_FRAME_EXTENTS")
        return tuple(value) if value and len(value) == 4 else None

    def client_geometry(self, window):
        """(x, y, width, height) of the client area on the screen."""
        try:
            w = self._window(window)
            g = w.get_geometry()
            at = w.translate_coords(self.root, 0, 0)
        except xerror.XError:
            return None
        return -at.x, -at.y, g.width, g.height

    def outer_geometry(self, window):
        """(x, y, width, height) with the frame, or None before it is framed."""
        client, frame = self.client_geometry(window), self.frame_extents(window)
        if not client or not frame:
            return None
        l, r, t, b = frame
        return client[0] - l, client[1] - t, client[2] + l + r, client[3] + t + b

    def _note(self, event):
        """Keeps the answers a round trip waits for."""
        if event.type == X.ClientMessage and event.client_type == self.atom("WM_PROTOCOLS") \
                and event.data[1][4] == PING_MARK:
            self._answers.add(("ping", event.data[1][3]))
        elif event.type == X.ConfigureNotify and self._probe_window \
                and event.window.id == self._probe_window.id:
            self._answers.add(("configured", event.width))

    def caught_up(self, window):
        """Returns once the program that owns window, and then the window
        manager, have handled every event that reached them before: the
        program answers a ping (_NET_WM_PING) from its event loop, after the
        requests it made for what came before it, and the window manager
        passes on a window of ours a configure request that came after them
        (it holds the root's substructure redirect, and takes its events in
        the order the server gave them)."""
        from Xlib.protocol import event as xevent
        self._round_trips += 1
        token = self._round_trips % 30000 + 1
        ping = xevent.ClientMessage(window=self._window(window), client_type=self.atom("WM_PROTOCOLS"),
                                    data=(32, [self.atom("_NET_WM_PING"), token, window, token, PING_MARK]))
        self._window(window).send_event(ping, event_mask=0)
        self.x.flush()
        self.wait("the program to answer a ping", lambda: ("ping", token) in self._answers)
        if not self._probe_window:
            self._probe_window = self.root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent,
                                                         event_mask=X.StructureNotifyMask)
        # (a width of its own each time: the answer names no request)
        self._probe_window.configure(width=token)
        self.x.flush()
        self.wait(f"{self.wm_name} to pass on a configure request",
                  lambda: ("configured", token) in self._answers)
        self._answers -= {("ping", token), ("configured", token)}

    def settled(self, reader, window, wanted=None):
        """What reader says of window once a round trip through the program
        and the window manager (caught_up) has left it as it was: neither
        says when it has done moving a window it has just mapped or been
        asked to size, and each may move it again in answer to the other.
        wanted: a reading waited for first (a window manager may move the
        window in a pass of its loop of its own, after requests that came
        in between); when it never comes, what was read last."""
        last = [reader(window)]

        def reads(value):
            last[0] = reader(window)
            return last[0] is not None and (value is None or last[0] == value)

        try:
            self.wait(f"the window to read {wanted}" if wanted else "the window to read",
                      lambda: reads(wanted))
        except Timeout:
            if wanted is None:
                raise
            return last[0]

        def holds():
            before = last[0]
            self.caught_up(window)
            return reads(before)

        self.wait("the window to stay as it is across a round trip", holds)
        return last[0]

    # ------------------------------------------------------------ input

    def key(self, *keysyms):
        """Key strokes, by X key names with + for chords (xdotool's), through
        XTEST to whatever has the focus."""
        subprocess.run(["xdotool", "key", "--delay", "40", *keysyms], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def click(self, x, y, button=1):
        """A real click at a point of the screen; returns once the X server
        has let its release through. A window manager that binds clicks
        into a window (openbox, to raise it) freezes the pointer at the
        press until it has looked at the click, while keys go on to the
        program: a key typed right after the click would come first (on two
        busy cores a Tab after a middle-button paste did, and the click then
        took the focus back into the field)."""
        xtest.fake_input(self.x, X.MotionNotify, x=int(x), y=int(y))
        xtest.fake_input(self.x, X.ButtonPress, button)
        xtest.fake_input(self.x, X.ButtonRelease, button)
        self.x.sync()
        self.wait("the window manager to let the click through", self.buttons_up)

    def buttons_up(self):
        """No mouse button is down, as far as the X server has taken the
        pointer's events in (a frozen pointer keeps the release queued)."""
        return not self.root.query_pointer().mask & BUTTON_MASKS

    def move_pointer(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=int(x), y=int(y))
        self.x.sync()

    # ------------------------------------------------------------ pictures

    def screenshot(self, rect=None):
        """The screen, or rect (x, y, width, height) of it, as an RGB picture."""
        g = self.root.get_geometry()
        x, y, w, h = rect or (0, 0, g.width, g.height)
        raw = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (w, h), raw.data, "raw", "BGRX")

    def window_picture(self, window):
        """What window itself holds, as an RGB picture: under a compositing
        window manager the window's own off-screen picture, not the copy the
        window manager shows on the screen."""
        w = self._window(window)
        g = w.get_geometry()
        raw = w.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (g.width, g.height), raw.data, "raw", "BGRX")

    # ------------------------------------------------------------ requests

    def client_message(self, window, name, data):
        """A client message of type name about window, sent to the root as
        the window manager expects it (EWMH): up to five 32-bit numbers."""
        from Xlib.protocol import event as xevent
        message = xevent.ClientMessage(window=self._window(window), client_type=self.atom(name),
                                       data=(32, (list(data) + [0] * 5)[:5]))
        self.root.send_event(message,
                             event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.sync()

    def close_request(self, window):
        """The window manager's delete request, as a pager or wmctrl -c asks
        for it: _NET_CLOSE_WINDOW."""
        self.client_message(window, "_NET_CLOSE_WINDOW", [X.CurrentTime, 2])

    def group_leader(self, window):
        """The leader of window's group (WM_HINTS), or None."""
        from Xlib import Xutil
        try:
            hints = self._window(window).get_wm_hints()
        except xerror.XError:
            return None
        if hints is None or not hints.flags & Xutil.WindowGroupHint:
            return None
        return hints.window_group.id

    def client_list(self):
        """The windows the window manager manages (_NET_CLIENT_LIST)."""
        return self.window_property(self.root, "_NET_CLIENT_LIST") or []

    # ------------------------------------------------------------ keyboard

    def layout(self, name, variant=None):
        """Sets the X server's keyboard layout (setxkbmap), as a user's
        desktop does, and checks that the server has it."""
        argv = ["setxkbmap", name] + ([variant] if variant else [])
        subprocess.run(argv, env=self.env, check=True, capture_output=True)
        query = subprocess.run(["setxkbmap", "-query"], env=self.env, check=True,
                               capture_output=True, text=True).stdout
        fields = dict(line.split(":", 1) for line in query.splitlines() if ":" in line)
        now = (fields.get("layout", "").strip(), fields.get("variant", "").strip() or None)
        if now != (name, variant):
            raise RuntimeError(f"the X server has the layout {now}, not {(name, variant)}")

    def key_burst(self, *keysyms):
        """Key strokes as fast as xdotool sends them: no pause between."""
        subprocess.run(["xdotool", "key", "--delay", "0", *keysyms], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def have_tools():
    """The programs a session needs that this machine lacks."""
    return [t for t in ("Xvfb", "openbox", "xdotool", "dbus-daemon") if shutil.which(t) is None]


def icon_sizes(session, window):
    """The sizes (width, height) of the pictures in a window's _NET_WM_ICON,
    in their order."""
    values = [int(v) for v in session.property(window, "_NET_WM_ICON") or []]
    sizes, i = [], 0
    while i + 1 < len(values):
        w, h = values[i], values[i + 1]
        sizes.append((w, h))
        i += 2 + w * h
    return sizes


def icon_pixels(session, window, size):
    """The size x size picture of a window's _NET_WM_ICON, one ARGB number a
    pixel row by row, a fully transparent one as 0; None if it has none."""
    values = [int(v) for v in session.property(window, "_NET_WM_ICON") or []]
    i = 0
    while i + 1 < len(values):
        w, h = values[i], values[i + 1]
        if (w, h) == (size, size):
            return [0 if v < 1 << 24 else v for v in values[i + 2:i + 2 + w * h]]
        i += 2 + w * h
    return None
