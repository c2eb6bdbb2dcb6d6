# SPDX-License-Identifier: GPL-3.0-or-later
"""The end-to-end rows' fixtures. One run takes one system, named by
WP_SYSTEM: x11 (the Linux program on an X session of its own, WP_BUILD_DIR
its build), windows (the Windows program under wine on one, WP_BUILD_DIR the
Windows build, WP_WINE_TEMPLATE the prepared prefix) or web (the page in
headless chromium, WP_WEB_BUILD its build). A row that runs on every system
asks for `program`; a row that one system cannot show carries

    @pytest.mark.cannot("web", "why")          skipped there, the reason shown
    @pytest.mark.known_failure("windows", "why")  expected to fail there; a
                                               pass fails, so that the mark is
                                               taken down once it is mended

Where the controls lie comes from the accessibility bus: once a run, the
Linux program publishes its controls' places there (pyatspi), and every
system's rows click at those places, as the window is laid out from one
description at 96 pixels per inch everywhere."""
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from sessions import desktop, screen, x11  # noqa: E402

SYSTEM = os.environ.get("WP_SYSTEM", "x11")

# Marks that rows of several files share.
NO_WINDOW_MANAGER = "the page has no window manager to ask"
# Signals are how a Linux session ends a program; Windows has its own ways.
SIGNALS = (
    pytest.mark.cannot("windows", "no signal ends a Windows program; its taskbar and log-off "
                       "do"),
    pytest.mark.cannot("web", "the page is no process of its own to send a signal"),
)


def pytest_configure(config):
    config.addinivalue_line("markers", "cannot(system, reason): the system cannot show the row")
    config.addinivalue_line("markers", "known_failure(system, reason): fails there, for reason")
    config.addinivalue_line("markers", "only(system, ...): a row of those systems alone")


def pytest_collection_modifyitems(config, items):
    for item in items:
        for mark in item.iter_markers("cannot"):
            if mark.args[0] == SYSTEM:
                item.add_marker(pytest.mark.skip(reason=f"{SYSTEM} cannot show it: {mark.args[1]}"))
        for mark in item.iter_markers("only"):
            if SYSTEM not in mark.args:
                item.add_marker(pytest.mark.skip(reason=f"a row of {', '.join(mark.args)}"))
        for mark in item.iter_markers("known_failure"):
            if mark.args[0] == SYSTEM:
                item.add_marker(pytest.mark.xfail(reason=mark.args[1], strict=True))


def linux_build():
    return os.path.abspath(os.environ.get("WP_LINUX_BUILD", os.environ.get(
        "WP_BUILD_DIR" if SYSTEM == "x11" else "WP_BUILD", os.path.join(ROOT, "build"))))


@pytest.fixture(scope="session")
def places(tmp_path_factory):
    """{accessible name: (x, y, width, height)} of each control in the client
    area, as the Linux program publishes them on the accessibility bus."""
    program = os.path.join(linux_build(), "Wertparameter")
    if not os.access(program, os.X_OK):
        pytest.fail(f"no Linux program at {program}: make build makes it")
    session = x11.Session(str(tmp_path_factory.mktemp("places")), accessibility=True)
    try:
        shown = desktop.DesktopProgram(session, [program], {}).launch()
        shown.wait_window()
        found = session.wait("the controls on the accessibility bus",
                             lambda: screen.published_places(session.env))
        shown.key("c")
        shown.wait_ended(0)
        return screen.in_client(found, shown.client)
    finally:
        session.close()


def program_path():
    build = os.environ.get("WP_BUILD_DIR", os.path.join(ROOT, "build"))
    return os.path.join(build, "Wertparameter.exe" if SYSTEM == "windows" else "Wertparameter")


@pytest.fixture
def desktop_session(tmp_path):
    """An X session of the row's own; under windows, with Windows on it."""
    if SYSTEM == "windows":
        from sessions import wine
        build = os.environ["WP_BUILD_DIR"]
        session = wine.WineSession(str(tmp_path / "x"), os.environ["WP_WINE_TEMPLATE"],
                                   os.path.join(build, "probe.exe"))
    else:
        session = x11.Session(str(tmp_path / "x"))
    yield session
    session.close()


@pytest.fixture(scope="session")
def chromium():
    from sessions import browser
    with browser.chromium() as tools:
        yield tools


@pytest.fixture(scope="session")
def web_server():
    from sessions import browser
    build = os.path.abspath(os.environ.get("WP_WEB_BUILD", os.path.join(ROOT, "build-web")))
    if not os.path.isfile(os.path.join(build, "page", "Wertparameter.wasm")):
        pytest.fail(f"no page in {build}/page: make web builds it")
    with browser.served(build) as address:
        yield address


def start_program(request, places, argv=None):
    """The program of this run's system, started, its window shown and drawn."""
    if SYSTEM == "web":
        from sessions import browser
        tools, address = request.getfixturevalue("chromium"), request.getfixturevalue("web_server")
        return browser.Program(tools, address + "page/index.html", places).start()
    session = request.getfixturevalue("desktop_session")
    if SYSTEM == "windows":
        return desktop.DesktopProgram(session, ["wine", argv or program_path()], places,
                                      colours=session.colours()).start()
    return desktop.DesktopProgram(session, [argv or program_path()], places).start()


@pytest.fixture
def program(request, places):
    return start_program(request, places)


_built_program_path = program_path


def program_path():
    """The program the rows run: WP_PROGRAM when it names one (the installed
    program, for the package's rows), else the build's."""
    return os.environ.get("WP_PROGRAM") or _built_program_path()

def start_shared(request, places, folder, layout=None):
    """The program of this run's system started for rows that share one
    start (a table of rows that each leave the window as they found it),
    on an X session of its own in folder. layout: the X keyboard layout
    set before it starts, as (layout, variant) or a layout name; Windows
    takes its keyboard from the X server when it starts. Returns (program,
    session); the session (None for web) is the caller's to close."""
    if SYSTEM == "web":
        from sessions import browser
        tools, address = request.getfixturevalue("chromium"), request.getfixturevalue("web_server")
        return browser.Program(tools, address + "page/index.html", places).start(), None
    if SYSTEM == "windows":
        from sessions import wine
        build = os.environ["WP_BUILD_DIR"]
        session = wine.WineSession(folder, os.environ["WP_WINE_TEMPLATE"],
                                   os.path.join(build, "probe.exe"))
    else:
        session = x11.Session(folder)
    try:
        if layout:
            session.layout(*((layout,) if isinstance(layout, str) else layout))
        if SYSTEM == "windows":
            shown = desktop.DesktopProgram(session, ["wine", program_path()], places,
                                           colours=session.colours())
        else:
            shown = desktop.DesktopProgram(session, [program_path()], places)
        return shown.start(), session
    except BaseException:
        session.close()
        raise
