# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-ups as a school's desktops give them, and as anyone who can write
beside the program may arrange them: no display or one that dies, Qt
settings, plugins and variables planted for it, closed or broken standard
streams, no session bus. The program
starts the same every time, writes nothing anywhere, lets nothing planted
run and ends with the exit code the situation calls for.

The rows that depend on a moment take it from what the program does to its
display: the row serves the display itself (sessions/display_proxy.py) and acts when
the program's connection is accepted, when the server's n-th message has
gone back to it, or when its window is mapped. Each is tried many times.
Signals in the first moments are test_startup_signals.py's."""
import collections
import os
import re
import resource
import shutil
import signal
import subprocess

import pytest

from sessions.display_proxy import DisplayProxy
from sessions.processes import describe_exit
from sessions.desktop import DesktopProgram
from sessions.startup import (BROKEN_LINE, NO_DISPLAY_LINE, TITLE, Closing, helper, printed,
                              program, shown, use_and_close, wait_outer)

pytestmark = pytest.mark.only("x11")

# How often each row that depends on a moment is tried in one run.
TRIES = int(os.environ.get("WP_STARTUP_TRIES", "50"))


# What Xlib itself writes to stderr when its connection breaks (libX11 1.8's
# handler of a broken connection, which Qt's own handler calls in the end):
# Qt 6.4.2 opens its display with Xlib. Not the program's lines, and left on
# the stderr the program was given.
XLIB_LINE = re.compile(
    r'X connection to \S+ broken \(explicit kill or server shutdown\)\.'
    r'|XIO:  fatal IO error \d+ \(.*\) on X server ".*"'
    r'|      after \d+ requests \(\d+ known processed\) with \d+ events remaining\.'
    r'|      The connection was probably broken by a server shutdown or KillClient\.')


def own_lines(process):
    """What the program wrote to stderr, Xlib's lines left out."""
    lines = [line.rstrip("\r") for line in process.stderr().splitlines()]
    return [line for line in lines if not XLIB_LINE.fullmatch(line)]


def one_line(process, expected):
    """'exit 1 and the line' when the program ended so, else what it did."""
    code = process.wait()
    lines = own_lines(process)
    if code == 1 and len(lines) == 1 and any(line in lines[0] for line in expected) \
            and not process.stdout():
        return "exit 1 and the line"
    return f"{describe_exit(code)}: {printed(process)!r}"


def tally(outcomes):
    return dict(collections.Counter(outcomes))


# ------------------------------------------------------------ no display

NO_SERVER = {
    "DISPLAY unset": None,
    "DISPLAY a number nothing serves": "unserved",
    # longer than any socket's path: nothing may copy it into one
    "DISPLAY ':' and 200 digits": ":" + "7" * 200,
}


def _no_display_env(display):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    if display == "unserved":
        # A display the row owns for a moment and gives up: nobody serves it then.
        proxy = DisplayProxy(":0")
        proxy.close()
        env["DISPLAY"] = proxy.display
    elif display:
        env["DISPLAY"] = display
    return env


@pytest.mark.parametrize("display", NO_SERVER.values(), ids=NO_SERVER.keys())
def test_no_display(tmp_path, display):
    process = Closing([program()], _no_display_env(display), tmp_path / "program.log")
    try:
        assert one_line(process, [NO_DISPLAY_LINE]) == "exit 1 and the line"
    finally:
        process.end()


def test_no_display_into_a_readerless_pipe(tmp_path):
    """The line goes to a stderr whose reader has gone: the write fails, and
    the program still ends with exit code 1, not by SIGPIPE."""
    pipe = _readerless_pipe()
    process = Closing([program()], _no_display_env(None), tmp_path / "program.log", stderr=pipe)
    os.close(pipe)
    try:
        assert describe_exit(process.wait()) == describe_exit(1)
    finally:
        process.end()


# ------------------------------------------------------------ limits

# what the process may not have: (limit, its value). The display works; what
# fails is Qt's start, and the line says that, with Qt's own words.
LIMITS = {
    "80,000 KiB of address space (ulimit -v 80000)": (resource.RLIMIT_AS, 80000 * 1024),
    "5 open files (ulimit -n 5)": (resource.RLIMIT_NOFILE, 5),
}
QT_FAILED_LINE = "Qt konnte nicht gestartet werden: "


@pytest.mark.parametrize("limit, value", LIMITS.values(), ids=LIMITS.keys())
def test_start_under_a_limit(desktop_session, tmp_path, limit, value):
    s = desktop_session
    process = Closing([program()], s.env, tmp_path / "limited.log", limits=[(limit, value)])
    s.processes.append(process)
    assert one_line(process, [QT_FAILED_LINE]) == "exit 1 and the line"
    line = own_lines(process)[0]
    assert NO_DISPLAY_LINE not in line
    assert "no Qt platform plugin could be initialized" in line, "Qt's own words are missing"


# ------------------------------------------------------------ the server dies

# point: (how the display goes, the lines the program may say)
SERVER_DIES = {
    "before the program connects": ("before", [NO_DISPLAY_LINE]),
    "when its connection is accepted": (0, [NO_DISPLAY_LINE]),
    "once the server's setup reply went back": (1, [NO_DISPLAY_LINE]),
    "once its window is mapped": ("mapped", [BROKEN_LINE]),
}


def _try_dying(session, how, log, midway=False, path=None, title=TITLE, env=None):
    proxy = DisplayProxy(session.display, cut_after=how if isinstance(how, int) else None,
                         midway=midway)
    try:
        if how == "before":
            proxy.cut()
        process = session.start([path or program()], log,
                                env={**session.env, **(env or {}), "DISPLAY": proxy.display})
        if how != "before":
            # The proxy cuts at its moment (a start may take fewer messages
            # than the one counted); once the window is mapped, it goes anyway.
            session.wait("the display cut at its moment, the window mapped, or the program ended",
                         lambda: proxy.gone.is_set() or not process.running()
                         or session.windows_of(process.pid, title))
            proxy.cut()
        return process
    finally:
        proxy.close()


@pytest.mark.parametrize("how, lines", SERVER_DIES.values(), ids=SERVER_DIES.keys())
def test_server_dies_at_a_point(desktop_session, how, lines):
    outcomes = [one_line(_try_dying(desktop_session, how, "dying"), lines) for _ in range(TRIES)]
    assert tally(outcomes) == {"exit 1 and the line": TRIES}


# where the server's messages end: after a whole one, or in the middle of
# the next, as a server killed while it writes leaves them
ENDS = {"after a whole message": False, "in the middle of a message": True}

QT_CRASH = "Qt's own crash in its xcb set-up, as plain Qt's"
# How often plain Qt is started at a cut where the program crashed: at the
# first messages Xlib may see the broken connection (and end the process
# with exit(1)) before Qt's xcb code reads the reply that never came.
PLAIN_STARTS = 3
# Plain Qt without a session bus has libdbus start one (dbus-launch), which
# makes an X window of its own on the display being counted: with a machine
# id, as every Debian system has, Qt 6.8.2 asks for the bus before its first
# window. The program names an unreachable bus for itself; plain Qt is given
# the same, so that the two starts differ only in what the row compares.
PLAIN_ENV = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/dev/null"}


def _plain_qt_crashes(session, after, midway):
    """Whether plain Qt, its display cut at the same message, crashes too."""
    for _ in range(PLAIN_STARTS):
        plain = _try_dying(session, after, "plain", midway, helper("PlainQt"), "PlainQt", PLAIN_ENV)
        if plain.wait() == -signal.SIGSEGV:
            return True
    return False


def _count_start(session, path, title, env=None):
    """The server's messages of a whole start up to the mapped window, and
    how many had gone back when the first window was asked for."""
    proxy = DisplayProxy(session.display)
    counted = session.start([path], "counted",
                            env={**session.env, **(env or {}), "DISPLAY": proxy.display})
    session.wait("the counted start's window mapped",
                 lambda: session.windows_of(counted.pid, title) or not counted.running())
    messages, first_window = proxy.messages, proxy.first_window
    proxy.close()
    counted.wait()
    return messages, first_window


@pytest.mark.parametrize("midway", ENDS.values(), ids=ENDS.keys())
def test_server_dies_anywhere_in_the_start(desktop_session, midway):
    """The server goes after its n-th message, for n spread over a whole
    start up to the mapped window (while Qt sets up its connection and its
    screens, once the window is made): the program ends by itself with exit
    1 and one German line, that no display could be opened or, once the
    program had one, that the connection broke; no window of it is left.

    Qt 6.4.2 itself crashes with SIGSEGV when the server goes while it sets
    up its connection and screens (it reads replies that never came: seen
    in QXcbBasicConnection's constructor, whose atoms' set-up reads its
    replies unchecked, and QXcbScreen::updateColorSpaceAndEdid from
    QXcbConnection::initializeScreens reads one so in Qt 6.8.2's sources too).
    A crash is taken for that only where it is Qt's: SIGSEGV, the display cut
    between the setup reply and the program's first window, and plain Qt
    crashing too at the same cut (plain Qt's start takes the same messages up
    to its first window, which the row checks). Any other crash fails the row."""
    session = desktop_session
    messages, first_window = _count_start(session, program(), TITLE)
    assert messages > TRIES, f"a start takes {messages} messages from the server"
    assert first_window is not None, "the program asked for no window"
    plain = _count_start(session, helper("PlainQt"), "PlainQt", PLAIN_ENV)[1]
    assert plain == first_window, \
        f"plain Qt asks for its first window after {plain} messages, the program after {first_window}"
    outcomes = []
    for n in range(TRIES):
        after = 1 + n * messages // TRIES
        process = _try_dying(session, after, "dying", midway)
        outcome = one_line(process, [NO_DISPLAY_LINE, BROKEN_LINE])
        if process.wait() == -signal.SIGSEGV and 1 <= after < first_window \
                and _plain_qt_crashes(session, after, midway):
            outcome = QT_CRASH
        elif not outcome.startswith("exit 1 and"):
            outcome = f"after {after}: {outcome}"
        outcomes.append(outcome)
        session.wait("no window of the program left",
                     lambda: not session.windows_of(process.pid, TITLE))
    tallied = tally(outcomes)
    print(f"{'midway' if midway else 'whole'}: first window after {first_window} of {messages}"
          f" messages: {tallied}")
    assert set(tallied) <= {"exit 1 and the line", QT_CRASH}, tallied
    # past Qt's set-up, every try is the program's own
    assert all(outcome == "exit 1 and the line"
               for n, outcome in enumerate(outcomes) if 1 + n * messages // TRIES >= first_window)


# ------------------------------------------------------------ planted beside it


def _copy(folder):
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "Wertparameter")
    shutil.copy(program(), target)
    return target


def _planted_qt_conf(folder):
    os.makedirs(os.path.join(folder, "empty"))
    with open(os.path.join(folder, "qt.conf"), "w") as f:
        f.write(f"[Paths]\nPrefix={folder}\nPlugins=empty\n")
    return _copy(folder), {}, None


def _planted_plugin(folder):
    os.makedirs(os.path.join(folder, "imageformats"))
    shutil.copy(helper("libPlantedImageFormat.so"), os.path.join(folder, "imageformats"))
    return _copy(folder), {}, os.path.join(folder, "imageformats", "planted-code-ran")


def _plugin_path(folder):
    os.makedirs(os.path.join(folder, "imageformats"))
    shutil.copy(helper("libPlantedImageFormat.so"), os.path.join(folder, "imageformats"))
    return program(), {"QT_PLUGIN_PATH": folder}, os.path.join(folder, "imageformats",
                                                               "planted-code-ran")


def _logging_file(folder):
    os.makedirs(os.path.join(folder, "QtProject"))
    with open(os.path.join(folder, "QtProject", "qtlogging.ini"), "w") as f:
        f.write("[Rules]\n*=true\n")
    return program(), {"XDG_CONFIG_HOME": folder}, None


def _variables(**names):
    return lambda folder: (program(), names, None)


# what is planted: how it is planted (a folder → program, environment, the
# file the planted code would leave)
PLANTED = {
    "a qt.conf beside the executable pointing Qt's plugins at an empty folder": _planted_qt_conf,
    "a plugin library in imageformats/ beside the executable": _planted_plugin,
    "QT_PLUGIN_PATH naming a folder with the plugin": _plugin_path,
    "QT_LOGGING_RULES='*=true', QT_DEBUG_PLUGINS=1, QT_FATAL_WARNINGS=1": _variables(
        QT_LOGGING_RULES="*=true", QT_DEBUG_PLUGINS="1", QT_FATAL_WARNINGS="1"),
    "a qtlogging.ini in the user's settings that turns on every category": _logging_file,
}


@pytest.mark.parametrize("plant", PLANTED.values(), ids=PLANTED.keys())
def test_planted(desktop_session, tmp_path, plant):
    """The window shows where it belongs and closes with c, nothing is
    printed, and no planted code runs."""
    path, env, marker = plant(str(tmp_path / "planted"))
    process = desktop_session.start([path], "planted", env={**desktop_session.env, **env})
    use_and_close(desktop_session, process)
    assert printed(process) == ""
    if marker:
        assert not os.path.exists(marker), "the planted library's code ran"


def _listening_ports(pid):
    """The TCP ports the process listens on."""
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            link = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if link.startswith("socket:["):
            inodes.add(link[8:-1])
    ports = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if fields[3] == "0A" and fields[9] in inodes:
                    ports.append(int(fields[1].rsplit(":", 1)[1], 16))
    return ports


def test_vnc_platform_asked_for(desktop_session):
    """QT_QPA_PLATFORM=vnc: the program shows on the X display as ever and
    opens no port to the network."""
    s = desktop_session
    process = s.start([program()], "vnc", env={**s.env, "QT_QPA_PLATFORM": "vnc"})
    # On the VNC platform no window would show: the ports are looked at
    # until it does, or until one is open.
    ports = []
    s.wait("the window, or a port open", lambda: s.windows_of(process.pid, TITLE)
           or not process.running() or ports.extend(_listening_ports(process.pid)) or ports)
    assert ports == []
    use_and_close(s, process)
    assert printed(process) == ""


def test_font_density_variable(desktop_session, places):
    """QT_FONT_DPI=192: the density stays the desktop's, 96; the window is
    drawn as in a start as usual, pixel for pixel."""
    s = desktop_session
    pictures = []
    for env in ({}, {"QT_FONT_DPI": "192"}):
        shell = DesktopProgram(s, [program()], places)
        shell.process = s.start([program()], "density", env={**s.env, **env})
        shell.wait_window()
        wait_outer(s, shell.window)
        shell.wait_focus("Cäsar-Chiffre")
        pictures.append(shell.look(s.client_geometry(shell.window)))
        shell.key("c")
        shell.wait_ended(0)
    plain, dense = pictures
    assert plain.size == dense.size, f"the window is {dense.size}, not {plain.size}"
    assert plain.tobytes() == dense.tobytes(), "the window is drawn otherwise"


def test_desktop_density(desktop_session):
    """Xft.dpi: 192 in the X resources, which Qt takes for the screen's
    density and, with its own scaling on, for a factor of 2 on every window:
    the program works in screen pixels and Qt scales nothing again, so the
    frame stands at 313,144 sized 614x440 of the screen, not at twice that."""
    s = desktop_session
    subprocess.run(["xrdb", "-merge"], input=b"Xft.dpi: 192\n", env=s.env, check=True)
    process = s.start([program()], "density")
    use_and_close(s, process)


# ------------------------------------------------------------ standard streams


def _readerless_pipe():
    read, write = os.pipe()
    os.close(read)
    return write


def _ignored(pid, number):
    """Whether the process ignores the signal."""
    with open(f"/proc/{pid}/status") as f:
        ignored = next(int(line.split()[1], 16) for line in f if line.startswith("SigIgn:"))
    return bool(ignored & (1 << (number - 1)))


# stream: (closed numbers, stderr given, what the running program's stderr
# is then) — each with XDG_RUNTIME_DIR unset, where Qt would warn
STREAMS = {
    "stdin closed": ((0,), None, "the file"),
    "stdout closed": ((1,), None, "the file"),
    "stderr closed": ((2,), None, "/dev/null"),
    "stderr a pipe whose reader has gone": ((), "readerless", "the pipe"),
}


@pytest.mark.parametrize("closed, stderr, kept", STREAMS.values(), ids=STREAMS.keys())
def test_standard_streams(desktop_session, tmp_path, closed, stderr, kept):
    """The window shows and c closes it; stderr stays what the program was
    given (a closed one is /dev/null), and SIGPIPE stays ignored: a write to
    a stream whose reader has gone is an error, not the end."""
    s = desktop_session
    env = {k: v for k, v in s.env.items() if k != "XDG_RUNTIME_DIR"}
    pipe = _readerless_pipe() if stderr == "readerless" else None
    given = {n: None if n in closed else subprocess.DEVNULL for n in (0, 1, 2)}
    if pipe is not None:
        given[2] = pipe
    log = tmp_path / "streams.log"
    expected = {"the file": str(log), "/dev/null": "/dev/null",
                "the pipe": pipe is not None and os.readlink(f"/proc/self/fd/{pipe}")}[kept]
    if kept == "the file":
        given[2] = None
    process = Closing([program()], env, log, closed=closed,
                      stdin=given[0], stdout=given[1], stderr=given[2])
    s.processes.append(process)
    if pipe is not None:
        os.close(pipe)
    shown(s, process)
    assert os.readlink(f"/proc/{process.pid}/fd/2") == expected
    assert _ignored(process.pid, signal.SIGPIPE), "SIGPIPE would end the program"
    use_and_close(s, process)


# ------------------------------------------------------------ no session bus


def _marked(mark):
    """The processes that carry the mark in their environment: pid and command line."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WP_CHECK_MARK={mark}".encode() in f.read().split(b"\0"):
                    with open(f"/proc/{pid}/cmdline", "rb") as c:
                        found[int(pid)] = c.read().replace(b"\0", b" ").decode()
        except OSError:
            continue
    return found


def _leftovers(mark):
    return list(_marked(mark).values())


def _written(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, dirs, files in os.walk(folder) for name in dirs + files)


def test_no_session_bus(desktop_session, tmp_path):
    """No session bus, no runtime folder, an empty home and temporary folder:
    the program starts as ever, prints nothing, leaves no process behind and
    writes nothing into its home; into its temporary folder it writes no
    more than plain Qt does in the same start (Qt makes a runtime folder
    there when the session names none: that is Qt's). (On a session of its
    own: a bus that the bus library started for an earlier program would be
    found through the display.)"""
    s = desktop_session
    mark = f"wp-no-bus-{os.getpid()}-{id(tmp_path)}"
    written = {}
    for name, path, title in (("program", program(), TITLE),
                              ("plain", helper("PlainQt"), "PlainQt")):
        home, tmp = tmp_path / name / "home", tmp_path / name / "tmp"
        home.mkdir(parents=True)
        tmp.mkdir()
        env = {k: v for k, v in s.env.items() if k not in (
            "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
            "XDG_DATA_HOME")}
        env.update(HOME=str(home), TMPDIR=str(tmp), WP_CHECK_MARK=mark)
        if name == "plain":
            # (plain Qt would start a bus of its own: the address that the
            # program sets for itself keeps it from trying)
            env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/dev/null"
        process = s.start([path], "nobus", env=env)
        if name == "plain":
            shown(s, process, title)
            process.end()
        else:
            use_and_close(s, process)
            assert printed(process) == ""
            assert _leftovers(mark) == [], "processes it started outlive it"
            assert _written(home) == []
        written[name] = _written(tmp)
    assert written["program"] == written["plain"]
    # Plain Qt with no bus named at all starts one of its own: what the
    # program's unreachable address keeps from happening.
    env = {k: v for k, v in s.env.items() if k not in ("DBUS_SESSION_BUS_ADDRESS",
                                                         "XDG_RUNTIME_DIR")}
    env.update(HOME=str(tmp_path / "plain" / "home"), WP_CHECK_MARK=mark + "-plain")
    plain = s.start([helper("PlainQt")], "ownbus", env=env)
    try:
        s.wait("plain Qt's own bus", lambda: any(
            "dbus" in line for line in _leftovers(mark + "-plain")) or not plain.running())
        assert any("dbus" in line for line in _leftovers(mark + "-plain")), \
            "plain Qt starts no bus of its own"
    finally:
        plain.end()
        for pid in _marked(mark + "-plain"):
            try:
                os.kill(pid, signal.SIGTERM)
            except OSError:
                pass
