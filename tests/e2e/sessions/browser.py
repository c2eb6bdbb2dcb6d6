# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser's session for the end-to-end rows: the page served on the
loopback, Debian's chromium headless, and a small client of its DevTools
protocol that sends real key and mouse events and reads back screenshots and
the page's own state.

Nothing here knows the program's rows; they ask a Page for what a user does
and sees (press a key, click a place, look at a rectangle of the screen)."""
import base64
import contextlib
import functools
import http.server
import io
import itertools
import json
import os
import shutil
import subprocess
import tempfile
import threading
import unicodedata
import urllib.request

import websocket
from PIL import Image

from .waits import WAIT_SECONDS, Timeout, wait_until  # noqa: F401 (the rows take Timeout from here)
from . import screen


@contextlib.contextmanager
def served(folder):
    """Serves folder on 127.0.0.1 at a free port; yields the base address."""
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm"}

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


def chromium_command(profile):
    command = [
        shutil.which("chromium") or "/usr/bin/chromium",
        "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
        "--remote-debugging-port=0", "--window-size=1280,1024",
        # A container's /dev/shm is often too small for chromium's shared memory.
        "--disable-dev-shm-usage",
        # WebGL without a GPU: chromium's software renderer, which it no longer
        # falls back to by itself.
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
        "about:blank",
    ]
    # Chromium's sandbox refuses to run as root.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


class DevTools:
    """One page target's DevTools connection: commands, and the events that
    came in between, in order."""

    def __init__(self, url):
        self._socket = websocket.create_connection(url, timeout=WAIT_SECONDS, suppress_origin=True)
        self._ids = itertools.count(1)
        self.events = []

    def call(self, method, **params):
        number = next(self._ids)
        self._socket.send(json.dumps({"id": number, "method": method, "params": params}))
        while True:
            message = json.loads(self._socket.recv())
            if message.get("id") == number:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def close(self):
        self._socket.close()


@contextlib.contextmanager
def chromium():
    """Headless chromium with a fresh profile; yields the DevTools of its page."""
    profile = tempfile.mkdtemp(prefix="wp-chromium.")
    process = subprocess.Popen(chromium_command(profile), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    tools = None
    try:
        port_file = os.path.join(profile, "DevToolsActivePort")

        def port():
            if process.poll() is not None:
                raise RuntimeError(f"chromium ended with {process.returncode}")
            with contextlib.suppress(OSError, ValueError, IndexError):
                with open(port_file) as f:
                    return int(f.read().split()[0])
            return None

        number = wait_until("chromium's DevTools port", port)
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{number}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        tools = DevTools(page["webSocketDebuggerUrl"])
        tools.call("Page.enable")
        tools.call("Runtime.enable")
        yield tools
    finally:
        if tools:
            tools.close()
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(profile, ignore_errors=True)


# The DevTools' modifier bits.
ALT, CTRL, SHIFT = 1, 2, 8

# Keys by name: (key, code, Windows key code, text).
NAMED_KEYS = {
    "Tab": ("Tab", "Tab", 9, ""),
    "Escape": ("Escape", "Escape", 27, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Backspace": ("Backspace", "Backspace", 8, ""),
    "Space": (" ", "Space", 32, " "),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "F5": ("F5", "F5", 116, ""),
    "F10": ("F10", "F10", 121, ""),
    "Insert": ("Insert", "Insert", 45, ""),
    # The German keyboard's dead circumflex and acute: the next key makes the character.
    "Dead^": ("Dead", "Backquote", 220, ""),
    "Dead´": ("Dead", "Equal", 221, ""),
}

# Characters of a German keyboard beyond the letters and digits: their key's code.
GERMAN_CODES = {
    "ä": ("Quote", 222), "ö": ("Semicolon", 192), "ü": ("BracketLeft", 186), "ß": ("Minus", 219),
    "@": ("KeyQ", 81), "[": ("Digit8", 56), " ": ("Space", 32), "+": ("BracketRight", 187),
    "ê": ("KeyE", 69), "â": ("KeyA", 65), "^": ("Backquote", 220), "´": ("Equal", 221),
    "é": ("KeyE", 69),
}


def key_of(chord):
    """'Shift+Tab', 'Alt+w', 'K', 'Escape': (modifiers, key, code, key code, text)."""
    *mods, name = chord.split("+") if chord != "+" else ["+"]
    modifiers = 0
    for mod in mods:
        modifiers |= {"Alt": ALT, "Ctrl": CTRL, "Shift": SHIFT}[mod]
    if name in NAMED_KEYS:
        key, code, number, text = NAMED_KEYS[name]
    else:
        key = text = name
        lower = name.lower()
        if lower.isascii() and lower.isalpha():
            code, number = "Key" + lower.upper(), ord(lower.upper())
        elif name.isdigit():
            code, number = "Digit" + name, ord(name)
        else:
            code, number = GERMAN_CODES.get(lower, ("", 0))
        if name != lower:
            modifiers |= SHIFT
    if modifiers & (ALT | CTRL):
        text = ""
    return modifiers, key, code, number, text


class Page:
    """The program's page in the browser, as its user meets it."""

    def __init__(self, tools, address):
        self.tools = tools
        self.address = address

    def evaluate(self, expression):
        result = self.tools.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def state(self):
        return self.evaluate("(document.body && document.body.dataset.state) || ''")

    def exit_code(self):
        value = self.evaluate("document.body && document.body.dataset.exitCode")
        return None if value is None else int(value)

    def message(self):
        return self.evaluate("document.getElementById('message').hidden ? '' : "
                             "document.getElementById('text').textContent")

    def open(self, address=None):
        """Opens the page and comes back once its document is there: until
        then the page before it (the program's previous start) still answers."""
        self.tools.events.clear()
        self.tools.call("Page.navigate", url=address or self.address)

        def loaded():
            # (a call lets the events that came meanwhile in)
            self.tools.call("Runtime.evaluate", expression="0")
            return any(e["method"] == "Page.domContentEventFired" for e in self.tools.events)

        wait_until("the page's document", loaded)

    def canvases(self):
        """How many canvases the program's screen holds, in Qt's shadow
        roots too (Qt keeps its screen's elements in one)."""
        return self.evaluate(
            "(function count(node) { let n = node.querySelectorAll('canvas').length;"
            " for (const e of node.querySelectorAll('*')) if (e.shadowRoot) n += count(e.shadowRoot);"
            " return n; })(document.getElementById('screen'))")

    def window_frames(self, framed=True):
        """The outer rectangles of the framed windows (or of all windows,
        menus too) Qt shows on the program's screen (its windows are elements
        of a shadow root of the screen's), in the screen's pixels."""
        wanted = "e.classList.contains('has-border')" if framed else "true"
        return [tuple(r) for r in self.evaluate(
            "(function () { const screen = document.getElementById('screen');"
            " const s = screen.getBoundingClientRect(); const found = [];"
            " (function walk(node) { for (const e of node.querySelectorAll('*')) {"
            f"   if (e.classList.contains('qt-window') && {wanted}"
            "       && getComputedStyle(e).display !== 'none') {"
            "     const r = e.getBoundingClientRect();"
            "     found.push([r.left - s.left, r.top - s.top, r.width, r.height].map(Math.round)); }"
            "   if (e.shadowRoot) walk(e.shadowRoot); } })(screen);"
            " return found; })()")]

    def qt_version(self):
        """The version of Qt the shown program runs on."""
        return self.evaluate("(document.body && document.body.dataset.qt) || ''")

    def screen_origin(self):
        """Where the program's screen lies on the page."""
        r = self.evaluate("(r => [r.left + scrollX, r.top + scrollY])"
                          "(document.getElementById('screen').getBoundingClientRect())")
        return r[0], r[1]

    def client_rect(self):
        """Where the program put its window's client area on its screen, once shown."""
        value = self.evaluate("(document.body && document.body.dataset.client) || ''")
        return tuple(int(v) for v in value.split(",")) if value else None

    def screenshot(self, rect=None):
        """The screen of the program (or rect of it, in the screen's pixels) as a picture."""
        sx, sy = self.screen_origin()
        x, y, w, h = rect or (0, 0, 1024, 768)
        data = self.tools.call("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                               clip={"x": sx + x, "y": sy + y, "width": w, "height": h, "scale": 1})
        return Image.open(io.BytesIO(base64.b64decode(data["data"]))).convert("RGB")

    def settle(self, rect=None):
        """Waits until the picture of rect stops changing: two captures alike."""
        previous = [self.screenshot(rect)]

        def same():
            current = self.screenshot(rect)
            alike = current.tobytes() == previous[0].tobytes()
            previous[0] = current
            return alike

        wait_until("the picture to settle", same)
        return previous[0]

    def key(self, chord):
        """Presses and releases one key, with its modifiers held down around it."""
        modifiers, key, code, number, text = key_of(chord)
        held = [m for m in (ALT, CTRL, SHIFT) if modifiers & m]
        names = {ALT: ("Alt", "AltLeft", 18), CTRL: ("Control", "ControlLeft", 17),
                 SHIFT: ("Shift", "ShiftLeft", 16)}
        down = 0
        for m in held:
            down |= m
            k, c, n = names[m]
            self.tools.call("Input.dispatchKeyEvent", type="rawKeyDown", modifiers=down, key=k,
                            code=c, windowsVirtualKeyCode=n)
        event = {"modifiers": modifiers, "key": key, "code": code, "windowsVirtualKeyCode": number}
        if text:
            self.tools.call("Input.dispatchKeyEvent", type="keyDown", text=text,
                            unmodifiedText=text, **event)
        else:
            self.tools.call("Input.dispatchKeyEvent", type="rawKeyDown", **event)
        self.tools.call("Input.dispatchKeyEvent", type="keyUp", **event)
        for m in reversed(held):
            down &= ~m
            k, c, n = names[m]
            self.tools.call("Input.dispatchKeyEvent", type="keyUp", modifiers=down, key=k,
                            code=c, windowsVirtualKeyCode=n)

    def keys(self, *chords):
        for chord in chords:
            self.key(chord)

    def click(self, x, y, button="left"):
        """A click at x, y of the program's screen."""
        sx, sy = self.screen_origin()
        # Input events take the viewport's coordinates.
        scroll = self.evaluate("[scrollX, scrollY]")
        px, py = sx + x - scroll[0], sy + y - scroll[1]
        self.tools.call("Input.dispatchMouseEvent", type="mouseMoved", x=px, y=py)
        for kind in ("mousePressed", "mouseReleased"):
            self.tools.call("Input.dispatchMouseEvent", type=kind, x=px, y=py, button=button,
                            clickCount=1)

    def click_element(self, element_id):
        r = self.evaluate(f"(r => [r.left + r.width / 2, r.top + r.height / 2])"
                          f"(document.getElementById('{element_id}').getBoundingClientRect())")
        for kind in ("mousePressed", "mouseReleased"):
            self.tools.call("Input.dispatchMouseEvent", type=kind, x=r[0], y=r[1], button="left",
                            clickCount=1)


# The accents of the dead keys, as they stand alone and as they combine.
ACCENTS = {"Dead^": ("^", "\u0302"), "Dead´": ("´", "\u0301"), "Dead`": ("`", "\u0300")}


def cp1252_letter(text):
    try:
        return len(text) == 1 and len(text.encode("cp1252")) == 1
    except UnicodeEncodeError:
        return False


class Program(screen.Readings, Page):
    """One start of the program in its page, answering the rows as the
    desktop's program does (sessions/desktop.py). places: the controls'
    rectangles in the client area, by accessible name."""

    def __init__(self, tools, address, places):
        super().__init__(tools, address)
        self.places = places
        self._accent = None

    def start(self):
        self.open()
        wait_until("the window shown", self.client_rect)
        self.client = self.client_rect()
        self.picture = self.settle()
        return self

    def wait_ended(self, exit_code):
        wait_until("the closed page", lambda: self.state() == "beendet")
        assert self.exit_code() == exit_code
        assert self.message() == "Das Programm ist beendet."

    def running(self):
        return self.state() == "läuft"

    def key(self, chord):
        """A key as a German keyboard gives it: a dead key's accent waits for
        the next key and makes its character with it, or, with no character
        of code page 1252 to make, comes alone before it."""
        if chord in ACCENTS:
            if self._accent:
                # A second dead key: the first accent alone, then this one's.
                self._send(self._accent[0])
                self._send(ACCENTS[chord][0])
                self._accent = None
                return
            super().key(chord)
            self._accent = ACCENTS[chord]
            return
        accent, self._accent = self._accent, None
        if accent:
            letter = " " if chord == "Space" else chord
            made = unicodedata.normalize("NFC", letter + accent[1])
            if letter == " ":
                made = accent[0]
            if cp1252_letter(made):
                self._send(made)
                return
            self._send(accent[0])
        super().key(chord)

    def _send(self, text):
        super().key(text)

    def keys(self, *chords):
        for chord in chords:
            self.key(chord)

    def look(self, rect=None):
        picture = self.screenshot(rect)
        if rect is None:
            self.picture = picture
        return picture

    def wait(self, what, probe):
        return wait_until(what, probe)


# The caret's keys at the ends of a line, which the rows of the field's limit press.
NAMED_KEYS.update({
    "Home": ("Home", "Home", 36, ""),
    "End": ("End", "End", 35, ""),
})

# The German keyboard's dead grave: Shift with the acute's key.
NAMED_KEYS.setdefault("Dead`", ("Dead", "Equal", 221, ""))

# The Menu key (the context menu key beside the right Ctrl).
NAMED_KEYS.setdefault("Menu", ("ContextMenu", "ContextMenu", 93, ""))
