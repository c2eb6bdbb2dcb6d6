# SPDX-License-Identifier: GPL-3.0-or-later
"""What only Windows knows of the program, read from inside Windows by the
probe (wine/probe.cpp): which window owns which, which has a taskbar button,
where they are; minimizing and restoring the whole application; the system
menus; the start requests of a shortcut; the system's colours and fonts on
the window; the executable's resources, its subsystem and the DLLs it
imports, and DLLs planted beside it under the names of Windows' own."""
import collections
import math
import os
import re
import shutil
import subprocess
import xml.etree.ElementTree as ET

import pytest
from PIL import Image

from conftest import ROOT
from sessions import desktop, wine
from sessions.processes import describe_exit

pytestmark = pytest.mark.only("windows")

TITLE = desktop.DesktopProgram.TITLE
# Where the main window stands and how large it is, outer edge, as designed.
DESIGNED = "313,144,614,440"
OBJDUMP = os.environ.get("OBJDUMP", "x86_64-w64-mingw32-objdump")


def built(name="Wertparameter.exe"):
    return os.path.join(os.environ["WP_BUILD_DIR"], name)


def version():
    """The project's version, as project() in the top CMakeLists.txt gives it."""
    if os.environ.get("WP_VERSION"):
        return os.environ["WP_VERSION"]
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(Wertparameter VERSION ([0-9.]+)", f.read()).group(1)


def launch(session, places, path, launcher=("wine",)):
    return desktop.DesktopProgram(session, [*launcher, str(path)], places,
                                  colours=session.colours())


def out_of_sight(window):
    """Hidden with its owner, or minimized itself, which parks it off the screen."""
    return window["visible"] == "0" or window["iconic"] == "1"


def state(name, value):
    return lambda window: window[name] == value


@pytest.fixture(scope="module")
def windows(tmp_path_factory):
    """One Windows for the rows that only read it, or start one program each,
    one after another, and leave none running."""
    session = wine.from_environment(tmp_path_factory.mktemp("windows") / "x")
    yield session
    session.close()


def ended(program, code, what):
    got = program.process.wait()
    assert got == code, f"{what}: {describe_exit(got)}, not exit code {code}"


# ---------------------------------------------------------------- owner and taskbar

# executable name | the owner window's title (the application's, from the name)
NAMES = [
    ("Wertparameter.exe", "Wertparameter"),
    ("DEMO.EXE", "Demo"),
    ("Prozedur.Demo.exe", "Prozedur"),
]


@pytest.mark.parametrize("name, title", NAMES, ids=[n for n, _ in NAMES])
def test_owner_window_has_the_taskbar_button(desktop_session, places, tmp_path, name, title):
    s = desktop_session
    copy = tmp_path / "plain" / name
    copy.parent.mkdir()
    shutil.copyfile(built(), copy)
    program = launch(s, places, copy).launch()
    program.wait_window()
    main = s.wait_window_state("the main window in Windows' list", name, TITLE, lambda w: True)
    owner = s.window(name, title)
    titles = [w.get("title") for w in s.windows(name)]
    assert owner, f"no top-level window titled {title!r}: {titles}"
    assert main["owner"] == owner["window"], "the main window is owned by the owner window"
    assert owner["owner"] == "0000000000000000", "the owner window has no owner"
    assert main["taskbar"] == "0", "the main window has no taskbar button"
    assert owner["taskbar"] == "1", "the owner window has the taskbar button"
    buttons = [w["title"] for w in s.windows(name) if w.get("taskbar") == "1"]
    assert buttons == [title], "the program has one taskbar button"
    if name == "Wertparameter.exe":
        screen = s.x.screen()
        centre = f"{screen.width_in_pixels // 2},{screen.height_in_pixels // 2},0,0"
        assert owner["rect"] == centre, \
            "the owner window has no size and stands at the screen's centre"
        assert main["rect"] == DESIGNED, "the main window's outer rectangle"


def test_minimize_and_restore_the_whole_application(desktop_session, program):
    s = desktop_session
    exe = "Wertparameter.exe"
    s.probe("syscommand", exe, TITLE, "minimize")
    s.wait_window_state("minimizing the main window minimizes the owner window", exe,
                        "Wertparameter", state("iconic", "1"))
    s.wait_window_state("the main window is then out of sight", exe, TITLE, out_of_sight)
    s.wait_window_state("the taskbar button stays", exe, "Wertparameter", state("taskbar", "1"))
    s.probe("syscommand", exe, "Wertparameter", "restore")
    s.wait_window_state("restoring from the taskbar brings the main window back", exe, TITLE,
                        state("visible", "1"))
    s.wait_window_state("the main window is no longer minimized", exe, TITLE, state("iconic", "0"))
    s.wait_window_state("the main window is back where it was", exe, TITLE, state("rect", DESIGNED))
    s.wait_window_state("the owner window is no longer minimized", exe, "Wertparameter",
                        state("iconic", "0"))
    s.probe("syscommand", exe, "Wertparameter", "minimize")
    s.wait_window_state("minimizing from the taskbar hides the main window", exe, TITLE,
                        state("visible", "0"))
    s.probe("syscommand", exe, "Wertparameter", "restore")
    s.wait_window_state("and restoring from the taskbar shows it again", exe, TITLE,
                        state("visible", "1"))


# ---------------------------------------------------------------- the system menus


def menu_bands(picture):
    """How many entries an open menu shows: the bands of rows (at least four
    high) that hold anything but its background, one per entry (the
    highlighted one included); separators are thinner."""
    width, height = picture.size
    pixels = picture.load()
    background = collections.Counter(picture.getdata()).most_common(1)[0][0]
    bands = run = 0
    for y in range(height + 1):
        ink = y < height and any(pixels[x, y] != background for x in range(width))
        if ink:
            run += 1
        else:
            bands += run >= 4
            run = 0
    return bands


# Wine adds an entry of its own, "About Wine", to every system menu: the main
# window's menu shows Restore, Move, Size, Minimize, Maximize, Close and it;
# the owner's (the taskbar entry's) lacks Move, Size and Maximize.
MENU_PICTURES = [
    ("the main window's system menu shows its seven entries", TITLE, 7),
    ("the owner window's system menu shows Restore, Minimize and Close only", "Wertparameter", 4),
]


@pytest.mark.parametrize("what, title, entries", MENU_PICTURES, ids=["main", "owner"])
def test_system_menu_shows(desktop_session, program, what, title, entries):
    s = desktop_session
    opened = s.probe("sysmenu", "Wertparameter.exe", title)
    rect = [int(v) for v in fields_of(opened)["menu"].split(",")]
    x, y, w, h = rect[0] + 3, rect[1] + 3, rect[2] - 6, rect[3] - 6
    seen = []

    def shows(picture):
        seen[:] = [menu_bands(picture)]
        return seen[0] == entries

    try:
        program.wait_picture(f"{what} ({entries})", (x, y, w, h), shows)
    except AssertionError as timeout:
        raise AssertionError(f"{timeout}: it shows {seen} entries") from None
    finally:
        program.key("Escape")


def fields_of(text):
    lines = [line for line in text.splitlines() if line]
    assert lines, "the probe printed nothing"
    return wine.fields(lines[0])


def menu_items(session, title):
    """The commands of the window's system menu as the program holds them,
    each with its state, the separators and wine's own entry left out."""
    items = []
    for line in session.probe("menuitems", "Wertparameter.exe", title).splitlines():
        item = wine.fields(line)
        if not item or item.get("text") == "&About Wine" or item.get("command") == "separator":
            continue
        items.append(f"{item['command']}:{item['state']}")
    return items


def commands(items):
    return [i.split(":")[0] for i in items]


# window | the commands its system menu offers
MENU_COMMANDS = [
    ("the main window's system menu offers all six commands", TITLE,
     ["restore", "move", "size", "minimize", "maximize", "close"]),
    ("the owner window's (the taskbar entry's) offers Restore, Minimize and Close only",
     "Wertparameter", ["restore", "minimize", "close"]),
]


@pytest.mark.parametrize("what, title, offered", MENU_COMMANDS, ids=["main", "owner"])
def test_system_menu_commands(desktop_session, program, what, title, offered):
    assert commands(menu_items(desktop_session, title)) == offered, what


def wait_open_menu(session, program, what, items):
    """Opens the owner's system menu, waits for its items to read items
    (Windows sets their states as it opens), closes it again."""
    session.probe("sysmenu", "Wertparameter.exe", "Wertparameter")
    seen = []

    def read():
        seen[:] = [menu_items(session, "Wertparameter")]
        return seen[0] == items

    try:
        session.wait(what, read)
    except AssertionError as timeout:
        raise AssertionError(f"{timeout}: it reads {seen}") from None
    finally:
        program.key("Escape")


def test_system_menu_states_follow_the_application(desktop_session, program):
    s = desktop_session
    wait_open_menu(s, program, "opened while the application shows, Restore is grayed",
                   ["restore:grayed", "minimize:enabled", "close:enabled"])
    s.probe("syscommand", "Wertparameter.exe", "Wertparameter", "minimize")
    s.wait_window_state("the application is minimized", "Wertparameter.exe", "Wertparameter",
                        state("iconic", "1"))
    wait_open_menu(s, program, "opened while the application is minimized, Minimize is grayed",
                   ["restore:enabled", "minimize:grayed", "close:enabled"])
    s.probe("syscommand", "Wertparameter.exe", "Wertparameter", "restore")
    s.wait_window_state("and restored", "Wertparameter.exe", TITLE, state("visible", "1"))


# ---------------------------------------------------------------- start requests of a shortcut


def test_started_maximized(desktop_session, places):
    s = desktop_session
    program = launch(s, places, built(), ("wine", "start", "/wait", "/max", "/unix")).launch()
    s.wait_window_state("started maximized, the window opens maximized", "Wertparameter.exe",
                        TITLE, state("zoomed", "1"))
    s.probe("syscommand", "Wertparameter.exe", "Wertparameter", "close")
    ended(program, 0, "started maximized, the taskbar entry's Close ends it")


def test_started_minimized(desktop_session, places):
    s = desktop_session
    exe = "Wertparameter.exe"
    program = launch(s, places, built(), ("wine", "start", "/wait", "/min", "/unix")).launch()
    s.wait_window_state("started minimized, the application is minimized", exe, "Wertparameter",
                        state("iconic", "1"))
    s.wait_window_state("started minimized, the taskbar button is there", exe, "Wertparameter",
                        state("taskbar", "1"))
    s.wait_window_state("started minimized, the main window is out of sight", exe, TITLE,
                        out_of_sight)
    # Windows first hides the main window with its owner, then the program
    # minimizes it too; a restore that came in between left it minimized
    # (once in seven runs of this file), so the restore waits for the end of it.
    s.wait_window_state("started minimized, the main window follows its owner to the taskbar",
                        exe, TITLE, state("iconic", "1"))
    s.probe("syscommand", exe, "Wertparameter", "restore")
    s.wait_window_state("restored, the window shows in its normal state where it was designed",
                        exe, TITLE, state("rect", DESIGNED))
    s.wait_window_state("restored, the window is not maximized", exe, TITLE, state("zoomed", "0"))
    s.probe("syscommand", exe, "Wertparameter", "close")
    ended(program, 0, "started minimized, the taskbar entry's Close ends it")


# ---------------------------------------------------------------- colours and fonts


def test_face_is_the_system_button_face(desktop_session, program):
    picture = program.look(program.client)
    commonest = collections.Counter(picture.getdata()).most_common(1)[0][0]
    assert commonest == desktop_session.syscolor(15), \
        "the window's face is the system's button face"


def brightness(colour):
    return sum(colour) // 3


def ink_rows(picture, limit):
    """The picture's pixels as rows of '#' (darker than limit, as the mean of
    red, green and blue) and '.', cut to the ink's bounding box: the form
    the probe's textink prints."""
    width, height = picture.size
    pixels = picture.load()
    ink = {(x, y) for y in range(height) for x in range(width) if brightness(pixels[x, y]) < limit}
    if not ink:
        return []
    left, right = min(x for x, _ in ink), max(x for x, _ in ink)
    top, bottom = min(y for _, y in ink), max(y for _, y in ink)
    return ["".join("#" if (x, y) in ink else "." for x in range(left, right + 1))
            for y in range(top, bottom + 1)]


def ink_difference(a, b):
    """The share, in percent, of the ink of two such pictures (laid on each
    other at their top left corners) that only one of them has. The same
    text in the same font differs by the smoothing of its edges (under a
    fifth for a large bold italic one), in another font by most of it."""
    def inked(rows):
        return {(y, x) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"}
    ia, ib = inked(a), inked(b)
    union = ia | ib
    return int(100 * len(ia ^ ib) / len(union) + 0.5) if union else 100


def first_font(session, *names):
    return next((n for n in names if session.probe("hasfont", n).strip() == "yes"), None)


def test_this_windows_has_its_fonts(windows):
    # Wine has MS Sans Serif as Windows has it, in bitmaps of a few sizes,
    # and no Times New Roman.
    assert windows.probe("hasfont", "MS Sans Serif").strip() == "yes"
    assert windows.probe("hasfont", "Times New Roman").strip() == "no"


# control | caption | region width | font of the description | height | style |
# text colour | the fonts it may be drawn in, the first this Windows has
FONTS = [
    ("ROLE_LABEL|Zeichen eintragen", "Zeichen eintragen", 124, "MS Sans Serif", -11, "regular",
     (0, 0, 0), ("Microsoft Sans Serif", "Liberation Sans")),
    ("ROLE_LABEL|Prozeduranwendungen", "Prozeduranwendungen", 370, "Times New Roman", -27, "bolditalic",
     (0, 128, 0), ("Liberation Serif",)),
]


@pytest.mark.parametrize("control, caption, width, font, height, style, colour, drawn", FONTS,
                         ids=["StaticText3", "StaticText2"])
def test_caption_drawn_in_the_system_font(desktop_session, program, control, caption, width, font,
                                          height, style, colour, drawn):
    s = desktop_session
    x, y, _, h = program.rect(control)
    limit = (brightness(colour) + brightness(s.syscolor(15))) // 2
    shown = ink_rows(program.look((x, y, width, h)), limit)
    face = first_font(s, *drawn)
    assert face, f"this Windows has none of {drawn}"
    windows = s.probe("textink", face, str(height), style, caption).split()
    alike = 100 - ink_difference(windows, shown)
    assert alike >= 70, (f"{caption!r} (in {font}) is drawn as Windows draws it in {face}: "
                         f"{alike}% of the ink alike")
    if font == "MS Sans Serif":
        # MS Sans Serif's own bitmaps look otherwise.
        own = s.probe("textink", font, str(height), style, caption).split()
        assert ink_difference(own, shown) >= 30, "MS Sans Serif's bitmaps draw it as it shows"


# ---------------------------------------------------------------- the executable


def resources(session):
    return session.probe("resources", built()).splitlines()


def pixel_values(picture):
    """Each pixel as one number, 0 where it is transparent, else ARGB."""
    out = []
    for r, g, b, a in picture.convert("RGBA").getdata():
        out.append(0 if a == 0 else (a << 24) | (r << 16) | (g << 8) | b)
    return out


def xpm_pixels():
    with Image.open(os.path.join(ROOT, "res", "mainicon.xpm")) as xpm:
        return pixel_values(xpm)


def project_version_numbers():
    """The version of project(), with the numbers it leaves out as 0."""
    numbers = (version().split(".") + ["0", "0"])[:3]
    return ".".join(numbers) + ".0"


# what | the probe's line that must be there (one of its name=... lines)
RESOURCE_LINES = [
    ("MAINICON is an icon resource", "icon-group", lambda: ["icon-group=MAINICON"]),
    ("MAINICON: first its 32x32 picture, then 16, 48 and 256, all in 16 colours", "mainicon",
     lambda: [f"mainicon={e}x{e} colours=16 bits=4" for e in (32, 16, 48, 256)]),
    ("the version information names the product", "ProductName",
     lambda: ["ProductName=Wertparameter"]),
    ("the version information names the file", "OriginalFilename",
     lambda: ["OriginalFilename=Wertparameter.exe"]),
    ("the file's version numbers are the project's", "file-version",
     lambda: [f"file-version={project_version_numbers()}"]),
    ("the version information's FileVersion is the project's version", "FileVersion",
     lambda: [f"FileVersion={version()}"]),
    ("the version information's ProductVersion is the project's version", "ProductVersion",
     lambda: [f"ProductVersion={version()}"]),
]


@pytest.mark.parametrize("what, name, wanted", RESOURCE_LINES,
                         ids=[name for _, name, _ in RESOURCE_LINES])
def test_resources_as_windows_reads_them(windows, what, name, wanted):
    got = [line for line in resources(windows) if line.startswith(name + "=")]
    assert got == wanted(), what


def test_mainicon_loaded_by_windows_is_the_picture(windows):
    loaded = [int(v) for v in windows.probe("iconpixels", built()).split()]
    wanted = xpm_pixels()
    differ = sum(1 for a, b in zip(loaded, wanted) if a != b) + abs(len(loaded) - len(wanted))
    assert differ == 0, f"MAINICON loaded at 32x32: {differ} pixels differ from res/mainicon.xpm"


def run(*argv, binary=False):
    out = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return out if binary else out.decode("utf-8", "replace")


def test_resource_listing_of_the_file():
    listing = run("wrestool", "-l", built())
    kinds = []
    for line in listing.splitlines():
        m = re.match(r"--type=(\d+) --name=(\S*) ", line)
        if m:
            kind, name = m.group(1), m.group(2).replace("'", "")
            kinds.append(kind if kind == "3" or (kind, name) == ("16", "1") else f"{kind}={name}")
    assert kinds == ["3", "3", "3", "3", "14=MAINICON", "16", "24=1"], \
        "its resources: four icon pictures, the group MAINICON, the version and the manifest"
    assert [line for line in listing.splitlines() if "--language=1031 " not in line] == [], \
        "every resource is filed under German (0407)"


def utf16_strings(data):
    """What strings -el finds: runs of at least four printable characters in UTF-16LE."""
    return [m.decode("utf-16le") for m in re.findall(rb"(?:[\x20-\x7e]\x00){4,}", data)]


def test_version_strings_are_german_in_code_page_1252():
    data = run("wrestool", "-x", "--raw", "--type=16", built(), binary=True)
    assert "040704E4" in [s.upper() for s in utf16_strings(data)], \
        "the version's strings are German in code page 1252 (block 040704E4)"


def icon_file(tmp_path):
    ico = tmp_path / "icon" / "icon.ico"
    ico.parent.mkdir()
    ico.write_bytes(run("wrestool", "-x", "--type=14", "--name=MAINICON", built(), binary=True))
    return ico


def test_mainicon_in_the_file_lists_its_pictures(tmp_path):
    listing = run("icotool", "-l", str(icon_file(tmp_path)))
    got = re.findall(r"--width=(\d+) --height=(\d+) --bit-depth=(\d+) --palette-size=(\d+)",
                     listing)
    assert [f"{w}x{h}x{d}/{p}" for w, h, d, p in got] == \
        ["32x32x4/16", "16x16x4/16", "48x48x4/16", "256x256x4/16"], \
        "MAINICON in the file: 32x32 first, then 16, 48, 256, each of 4 bits in the 16 colours"


def nearest(pixels, edge, source=32):
    """The source's pixels made edge square by nearest neighbour, the source
    pixel under each new pixel's centre (one on a line: the first)."""
    def under(i):
        return ((2 * i + 1) * source + 2 * edge - 1) // (2 * edge) - 1
    return [pixels[under(y) * source + under(x)] for y in range(edge) for x in range(edge)]


# index in the file | edge | how it is made from res/mainicon.xpm
ICON_PICTURES = [
    (1, 32, "its very pixels"),
    (2, 16, "drawn from them by nearest neighbour"),
    (3, 48, "drawn from them by nearest neighbour"),
    (4, 256, "drawn from them by nearest neighbour"),
]


@pytest.mark.parametrize("index, edge, how", ICON_PICTURES,
                         ids=[str(e) for _, e, _ in ICON_PICTURES])
def test_mainicon_picture_in_the_file(tmp_path, index, edge, how):
    ico = icon_file(tmp_path)
    subprocess.run(["icotool", "-x", "-o", str(ico.parent), str(ico)], check=True,
                   stderr=subprocess.DEVNULL)
    png = ico.parent / f"icon_{index}_{edge}x{edge}x4.png"
    assert png.exists(), f"no {edge}x{edge} picture of 4 bits as picture {index}"
    with Image.open(png) as picture:
        got = pixel_values(picture)
    wanted = nearest(xpm_pixels(), edge)
    differ = sum(1 for a, b in zip(got, wanted) if a != b) + abs(len(got) - len(wanted))
    assert differ == 0, \
        f"MAINICON's {edge}x{edge} picture ({how}): {differ} of {edge * edge} differ"


def manifest():
    """The manifest's statements as {name: [values]}, read by an XML parser."""
    root = ET.fromstring(run("wrestool", "-x", "--raw", "--type=24", "--name=1", built(),
                             binary=True))
    found = collections.defaultdict(list)
    for e in root.iter():
        name = e.tag.rsplit("}", 1)[-1]
        if name == "requestedExecutionLevel":
            found["level"].append(f"{e.get('level')} uiAccess={e.get('uiAccess')}")
        elif name == "supportedOS":
            found["supportedOS"].append(e.get("Id"))
        elif name in ("dpiAware", "dpiAwareness", "longPathAware"):
            found[name].append((e.text or "").strip())
    return found


# what | statement | its values
MANIFEST = [
    ("the program runs with the user's own rights", "level", ["asInvoker uiAccess=false"]),
    # Windows 10 and 11 share the one identifier.
    ("written for Windows 10 and 11", "supportedOS", ["{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"]),
    # What Qt 6.8 asks for at start-up (SetProcessDpiAwarenessContext per
    # monitor v2), per monitor where Windows lacks that, and the older form
    # that Windows before 10 1607 reads.
    ("per-monitor DPI awareness as Qt sets it", "dpiAware", ["true/pm"]),
    ("per-monitor DPI awareness v2, else per monitor", "dpiAwareness",
     ["PerMonitorV2, PerMonitor"]),
    ("long paths", "longPathAware", ["true"]),
]


@pytest.mark.parametrize("what, name, values", MANIFEST, ids=[n for _, n, _ in MANIFEST])
def test_manifest(what, name, values):
    assert manifest()[name] == values, f"the manifest: {what}"


def test_running_window_is_per_monitor_dpi_aware(desktop_session, program):
    # (wine 8 knows no second version of per monitor: it takes the
    # manifest's fallback, per monitor, and reports v2=no)
    got = fields_of(desktop_session.probe("dpiawareness", "Wertparameter.exe", TITLE))
    assert got.get("awareness") == "2", f"running, the window is per-monitor DPI aware: {got}"


def test_qt_rounds_the_metrics_of_a_hinted_font(windows):
    # The program measures its text lines on an unhinted copy of the font
    # (ui/platform/windows/WindowsShell.cpp), since Qt 6.8 rounds a hinted
    # font's ascent and descent to whole pixels, which loses the line's last
    # pixel. Once this fails, Qt keeps the fractions and the measure can go.
    done = windows.wine(built("qt_metrics.exe"), "Liberation Sans", "11")
    got = {}
    for line in done.stdout.splitlines():
        name, ascent, descent = line.split()
        got[name] = (float(ascent), float(descent))
    assert set(got) == {"hinted", "unhinted"}, f"plain Qt's metrics: {done.stdout!r}"

    def line(metrics):
        return sum(math.ceil(m) for m in metrics)

    assert all(m == int(m) for m in got["hinted"]), f"Qt rounds a hinted font's metrics: {got}"
    assert line(got["hinted"]) < line(got["unhinted"]), \
        f"the rounded metrics lose a pixel of the text line: {got}"


def headers():
    return run(OBJDUMP, "-p", built())


def imports():
    return [m.lower().removesuffix(".dll") for m in re.findall(r"DLL Name: (\S+)", headers())]


def test_a_gui_program():
    m = re.search(r"^Subsystem\s+\S+\s+(\(.*\))", headers(), re.M)
    assert m and m.group(1) == "(Windows GUI)", "a GUI program: no console window"


# The DLLs every Windows since 10 ships; anything else would have to lie
# beside the executable.
SYSTEM_DLLS = set("""advapi32 authz comdlg32 d3d11 d3d12 d3d9 dwmapi dwrite dxgi gdi32 imm32 kernel32
    msvcrt netapi32 ole32 oleaut32 setupapi shcore shell32 shlwapi user32 userenv uxtheme version
    winmm ws2_32 wtsapi32""".split())
# Windows' known DLLs, which it takes from its own folder only, whatever lies
# beside the executable; the executable imports any other DLL late, after
# the start-up has narrowed the search (the planted DLLs below).
KNOWN_DLLS = set("""advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32
    kernel32 msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32
    shlwapi user32 wldap32 ws2_32""".split())

# what | the DLLs allowed to be imported at the start
IMPORTED = [
    ("the executable imports only DLLs of Windows itself", SYSTEM_DLLS),
    ("at its start the executable imports only DLLs that Windows takes from its own folder",
     KNOWN_DLLS),
]


@pytest.mark.parametrize("what, allowed", IMPORTED, ids=["system", "known"])
def test_imports(what, allowed):
    found = imports()
    assert len(found) >= 3, f"the executable imports DLLs: {found}"
    others = [d for d in found if not d.startswith("api-ms-win-") and d not in allowed]
    assert others == [], what


def test_planted_library_runs_when_loaded(windows, tmp_path):
    s = windows
    folder = tmp_path / "control"
    folder.mkdir()
    shutil.copy(built("planted.dll"), folder)
    loaded = s.probe("load", s.windows_path(folder / "planted.dll")).strip()
    assert (loaded, (folder / "planted-code-ran").exists()) == ("loaded", True), \
        "the planted DLL's code runs when it is loaded (the probe loads it)"


# Every DLL the executable imports that Windows does not keep among its
# known ones and that it would otherwise look for beside the executable first.
UNGUARDED = ["authz", "d3d11", "d3d12", "d3d9", "dwmapi", "dwrite", "dxgi", "netapi32", "userenv",
             "uxtheme", "version", "winmm", "wtsapi32"]


@pytest.mark.parametrize("dll", UNGUARDED)
def test_planted_beside_the_executable_is_not_loaded(windows, places, tmp_path, dll):
    s = windows
    folder = tmp_path / f"planted-{dll}"
    folder.mkdir()
    shutil.copy(built(), folder)
    shutil.copy(built("planted.dll"), folder / f"{dll}.dll")
    program = launch(s, places, folder / "Wertparameter.exe").launch()
    exe = "Wertparameter.exe"

    def shown_or_ended():
        if not program.running():
            return "ended"
        w = s.window(exe, TITLE)
        return "shown" if w and w["visible"] == "1" else None

    # (a program that took the DLL fails on its first call into it, and may
    # hang in wine's debugger)
    try:
        how = s.wait("the window shown or the program ended", shown_or_ended)
    except AssertionError:
        how = "neither"
    code = None
    if how == "shown":
        # (the key goes to the window once it is drawn with the focus where it starts)
        program.wait_window()
        program.wait_focus("Cäsar-Chiffre")
        program.key("c")
        code = program.process.wait()
    # (none is left running for the next row in this Windows)
    program.process.end()
    ran = (folder / "planted-code-ran").exists()
    assert not ran, f"a {dll}.dll planted beside the executable is loaded: its code ran ({how})"
    how_it_ended = describe_exit(code) if how == "shown" else "none, its window did not show"
    assert code == 0, \
        f"a {dll}.dll planted beside the executable: c ends the program with {how_it_ended}"
