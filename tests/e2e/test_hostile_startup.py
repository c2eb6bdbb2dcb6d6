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
import shutil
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


def one_line(process, expected):
    """'exit 1 and the line' when the program ended so, else what it did."""
    code = process.wait()
    text = process.stderr()
    lines = text.splitlines()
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
}


@pytest.mark.parametrize("display", NO_SERVER.values(), ids=NO_SERVER.keys())
def test_no_display(tmp_path, display):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    if display == "unserved":
        # A display the row owns for a moment and gives up: nobody serves it then.
        proxy = DisplayProxy(":0")
        proxy.close()
        env["DISPLAY"] = proxy.display
    process = Closing([program()], env, tmp_path / "program.log")
    try:
        assert one_line(process, [NO_DISPLAY_LINE]) == "exit 1 and the line"
    finally:
        process.end()


# ------------------------------------------------------------ the server dies

# point: (how the display goes, the lines the program may say)
SERVER_DIES = {
    "before the program connects": ("before", [NO_DISPLAY_LINE]),
    "when its connection is accepted": (0, [NO_DISPLAY_LINE]),
    "once the server's setup reply went back": (1, [NO_DISPLAY_LINE]),
    "once its window is mapped": ("mapped", [BROKEN_LINE]),
}


def _try_dying(session, how, log, midway=False):
    proxy = DisplayProxy(session.display, cut_after=how if isinstance(how, int) else None,
                         midway=midway)
    try:
        if how == "before":
            proxy.cut()
        process = session.start([program()], log, env={**session.env, "DISPLAY": proxy.display})
        if how != "before":
            # The proxy cuts at its moment (a start may take fewer messages
            # than the one counted); once the window is mapped, it goes anyway.
            session.wait("the display cut at its moment, the window mapped, or the program ended",
                         lambda: proxy.gone.is_set() or not process.running()
                         or session.windows_of(process.pid, TITLE))
            proxy.cut()
        return process
    finally:
        proxy.close()


@pytest.mark.parametrize("how, lines", SERVER_DIES.values(), ids=SERVER_DIES.keys())
def test_server_dies_at_a_point(desktop_session, how, lines):
    outcomes = [one_line(_try_dying(desktop_session, how, "dying"), lines) for _ in range(TRIES)]
    assert tally(outcomes) == {"exit 1 and the line": TRIES}


# where the server's messages end: after a whole one, or in the middle of
# the next (Qt 6.4's set-up then reads a reply that never came, and crashes)
ENDS = {"after a whole message": False, "in the middle of a message": True}


@pytest.mark.parametrize("midway", ENDS.values(), ids=ENDS.keys())
def test_server_dies_anywhere_in_the_start(desktop_session, midway):
    """The server goes after its n-th message, for n spread over a whole
    start up to the mapped window (while Qt sets up its connection and its
    screens, once the window is made): exit 1 and one German line, that no
    display could be opened or, once the program had one, that the
    connection broke. A crash inside Qt's set-up is a lost display too."""
    session = desktop_session
    proxy = DisplayProxy(session.display)
    counted = session.start([program()], "counted", env={**session.env, "DISPLAY": proxy.display})
    session.wait("the counted start's window mapped",
                 lambda: session.windows_of(counted.pid, TITLE) or not counted.running())
    messages = proxy.messages
    proxy.close()
    counted.wait()
    assert messages > TRIES, f"a start takes {messages} messages from the server"
    outcomes = []
    for n in range(TRIES):
        after = 1 + n * messages // TRIES
        outcome = one_line(_try_dying(session, after, "dying", midway),
                           [NO_DISPLAY_LINE, BROKEN_LINE])
        if not outcome.startswith("exit 1 and"):
            outcome = f"after {after}: {outcome}"
        outcomes.append(outcome)
    assert tally(outcomes) == {"exit 1 and the line": TRIES}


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


# ------------------------------------------------------------ standard streams


def _readerless_pipe():
    read, write = os.pipe()
    os.close(read)
    return write


# stream: (closed numbers, stderr given) — each with XDG_RUNTIME_DIR unset,
# where Qt would warn
STREAMS = {
    "stdin closed": ((0,), None),
    "stdout closed": ((1,), None),
    "stderr closed": ((2,), None),
    "stderr a pipe whose reader has gone": ((), "readerless"),
}


@pytest.mark.parametrize("closed, stderr", STREAMS.values(), ids=STREAMS.keys())
def test_standard_streams(desktop_session, tmp_path, closed, stderr):
    s = desktop_session
    env = {k: v for k, v in s.env.items() if k != "XDG_RUNTIME_DIR"}
    pipe = _readerless_pipe() if stderr == "readerless" else None
    given = {n: None if n in closed else subprocess.DEVNULL for n in (0, 1, 2)}
    if pipe is not None:
        given[2] = pipe
    process = Closing([program()], env, tmp_path / "streams.log", closed=closed,
                      stdin=given[0], stdout=given[1], stderr=given[2])
    s.processes.append(process)
    if pipe is not None:
        os.close(pipe)
    use_and_close(s, process)


# ------------------------------------------------------------ no session bus


def test_no_session_bus(desktop_session, tmp_path):
    """No session bus, no runtime folder, an empty home and temporary folder:
    the program starts as ever, prints nothing, leaves no process behind and
    writes nothing into its home or temporary folder. (On a session of its
    own: a bus that the bus library started for an earlier program would be
    found through the display.)"""
    s = desktop_session
    home, tmp = tmp_path / "home", tmp_path / "tmp"
    home.mkdir()
    tmp.mkdir()
    mark = f"wp-no-bus-{os.getpid()}-{id(tmp_path)}"
    env = {k: v for k, v in s.env.items() if k not in (
        "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
        "XDG_DATA_HOME")}
    env.update(HOME=str(home), TMPDIR=str(tmp), WP_CHECK_MARK=mark)
    process = s.start([program()], "nobus", env=env)
    use_and_close(s, process)
    assert printed(process) == ""
    left = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WP_CHECK_MARK={mark}".encode() in f.read().split(b"\0"):
                    with open(f"/proc/{pid}/cmdline", "rb") as c:
                        left.append(c.read().replace(b"\0", b" ").decode())
        except OSError:
            continue
    assert left == [], "processes it started outlive it"
    written = [os.path.join(top, name) for folder in (home, tmp)
               for top, dirs, files in os.walk(folder) for name in dirs + files]
    assert written == []


def test_plain_qt_makes_a_runtime_folder(desktop_session, tmp_path):
    """Why the program holds TMPDIR at /dev/null while Qt starts: plain Qt,
    with no runtime folder named, still makes one in the temporary folder."""
    s = desktop_session
    tmp = tmp_path / "tmp"
    tmp.mkdir()
    env = {k: v for k, v in s.env.items() if k != "XDG_RUNTIME_DIR"}
    env["TMPDIR"] = str(tmp)
    process = s.start([helper("PlainQt")], "plain", env=env)
    shown(s, process, "PlainQt")
    process.end()
    import pwd
    assert sorted(os.listdir(tmp)) == [f"runtime-{pwd.getpwuid(os.getuid()).pw_name}"]

