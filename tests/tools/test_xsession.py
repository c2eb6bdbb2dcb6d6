# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/xsession as make run, make valgrind and the benchmarks use it: a
command on a session of its own that ends with it, its exit code passed on,
and the program driven by its steps, which fail when the program does not
show what they wait for."""
import os
import subprocess

import pytest
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOL = os.path.join(ROOT, "tools", "xsession")
PROGRAM = os.path.join(os.environ.get("WP_BUILD_DIR", os.path.join(ROOT, "build")), "Wertparameter")
# The window's face: a window not yet drawn is black.
FACE = (192, 192, 192)


def xsession(*argv, **kwargs):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return subprocess.run([TOOL, *argv], env=env, capture_output=True, text=True, timeout=120,
                          **kwargs)


@pytest.mark.parametrize("command, code", [
    ("exit 0", 0),
    ("exit 3", 3),
    ("kill -TERM $$", 128 + 15),
    ("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'", 0),
    ("test \"$QT_QPA_PLATFORM\" = xcb && test -d \"$XDG_RUNTIME_DIR\"", 0),
], ids=["success", "failure", "signal", "window manager up", "session environment"])
def test_exit_code_is_the_commands(command, code):
    run = xsession("--", "sh", "-c", command)
    assert run.returncode == code, run.stderr


@pytest.mark.parametrize("wm, name", [
    ("openbox", "Openbox"), ("xfwm4", "Xfwm4"), ("fluxbox", "Fluxbox"), ("icewm", "IceWM"),
    ("mutter", "Mutter"),
])
def test_the_window_manager_asked_for_runs(wm, name):
    run = xsession("--wm", wm, "--", "sh", "-c",
                   "w=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK | sed 's/.*# //'); "
                   "xprop -id $w -notype _NET_WM_NAME")
    assert run.returncode == 0, run.stderr
    assert run.stdout.startswith(f'_NET_WM_NAME = "{name}'), run.stdout


def test_session_ends_with_the_command():
    # (the server's number may be taken by another session's at once: the
    # process must be gone, the Xvfb among the children of the command's parent)
    run = xsession("--screen", "800x600x24", "--", "sh", "-c",
                   "xdpyinfo | grep dimensions; pgrep -P $PPID -x Xvfb")
    assert run.returncode == 0, run.stderr
    dimensions, pid = run.stdout.split("\n", 1)
    assert "800x600 pixels" in dimensions
    pid = int(pid.strip())
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        state = "gone"
    assert state in ("gone", "Z"), f"the X server {pid} still runs"


def test_a_command_that_cannot_start():
    run = xsession("--", "/nonexistent/program")
    assert run.returncode == 125 and "cannot start" in run.stderr


def test_usage_without_a_command():
    run = xsession("--window")
    assert run.returncode != 0 and "tools/xsession [SESSION] -- COMMAND" in run.stderr


@pytest.fixture
def program():
    if not os.access(PROGRAM, os.X_OK):
        pytest.fail(f"no program at {PROGRAM}")
    return PROGRAM


def test_screenshot_shows_the_drawn_window_and_close_ends_it(program, tmp_path):
    picture = tmp_path / "shot.png"
    run = xsession("--screenshot", str(picture), "--close", "--", program)
    assert run.returncode == 0, run.stderr
    assert f"screenshot saved as {picture}" in run.stderr
    shot = Image.open(picture).convert("RGB")
    face = sum(1 for p in shot.getdata() if p == FACE)
    assert face > 100_000, f"the window is not drawn on the picture: {face} pixels of its face"


def test_screenshot_after_the_window_shows_the_framed_window(program, tmp_path):
    picture = tmp_path / "shot.png"
    run = xsession("--window", "--screenshot", str(picture), "--close", "--", program)
    assert run.returncode == 0, run.stderr
    # openbox's frame round the 612x415 client area, and nothing of the screen beside it.
    assert Image.open(picture).size == (614, 440)


# The rows that pass wait as long as make valgrind's steps may on a busy
# machine; those that must fail wait 3 s for what never comes.
@pytest.mark.parametrize("steps, code", [
    (["--click", "Zeichen eintragen", "--key", "K", "--expect-field", "letter-disabled",
      "--key", "Escape", "--expect-field", "empty", "--key", "c"], 0),
    (["--click", "Zeichen eintragen", "--key", "K", "--expect-field", "letter-disabled",
      "--click", "Wiederholen", "--expect-field", "empty", "--expect-focus", "Wiederholen",
      "--key", "Alt+F4"], 0),
    (["--wait-seconds", "3", "--click", "Zeichen eintragen", "--key", "K",
      "--expect-field", "empty"], 124),
    (["--wait-seconds", "3", "--expect-focus", "Schließen"], 124),
    (["--wait-seconds", "3", "--key", "Escape"], 124),
], ids=["type, escape, close", "type, repeat, Alt+F4", "a letter is not empty",
        "the focus starts elsewhere", "the program does not end by itself"])
def test_steps(program, tmp_path, steps, code):
    folder = tmp_path / "x"
    run = xsession("--folder", str(folder), *steps, "--", program)
    assert run.returncode == code, run.stderr
    if code == 124:
        assert (folder / "astray.png").is_file(), run.stderr
