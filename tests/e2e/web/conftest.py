# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser's fixtures: one headless chromium and one server of the built
page for the whole run, and for each row a fresh start of the program, its
window shown and its first picture settled.

WP_WEB_BUILD names the build of make web (default build-web in the clone)."""
import os

import pytest

from sessions import browser
import window


@pytest.fixture(scope="session")
def server(web_server):
    return web_server


class Program(browser.Page):
    """The running program: its page, where its window's client area lies,
    and the readings the rows take of it."""

    def start(self):
        self.open()
        browser.wait_until("the window shown", self.client_rect)
        self.client = self.client_rect()
        self.picture = self.settle()
        return self

    def look(self):
        self.picture = self.screenshot()
        return self.picture

    def at(self, name):
        return window.centre(self.client, name)

    def click_control(self, name):
        self.click(*self.at(name))

    def field(self):
        return window.field_state(self.look(), self.client)

    def focused(self):
        return window.focused_button(self.look(), self.client)

    def wait_field(self, state):
        browser.wait_until(f"the field {state}", lambda: self.field() == state)

    def wait_focus(self, button):
        browser.wait_until(f"the focus on {button}", lambda: self.focused() == button)

    def wait_ended(self, exit_code):
        browser.wait_until("the closed page", lambda: self.state() == "beendet")
        assert self.exit_code() == exit_code
        assert self.message() == "Das Programm ist beendet."


@pytest.fixture
def program(chromium, server):
    return Program(chromium, server + "page/index.html").start()


@pytest.fixture
def broken_page(chromium, server):
    return Program(chromium, server + "broken/index.html")


@pytest.fixture(scope="session")
def linux_window(tmp_path_factory):
    """The Linux window's client area at 96 pixels per inch as the program
    draws it, written by the Linux build's screenshot program (WP_BUILD,
    default build) into a folder of this run's own."""
    from PIL import Image
    import subprocess

    build = os.path.abspath(os.environ.get("WP_BUILD", os.path.join(window.ROOT, "build")))
    folder = str(tmp_path_factory.mktemp("linux-window"))
    subprocess.run([os.path.join(build, "tests", "window", "screenshots"), folder], check=True,
                   env={**os.environ, "QT_QPA_PLATFORM": "offscreen", "QT_ENABLE_HIGHDPI_SCALING": "0"},
                   stdout=subprocess.DEVNULL)
    return Image.open(os.path.join(folder, "form-96dpi.png")).convert("RGB")
