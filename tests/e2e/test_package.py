# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package as a classroom machine gets it: what it holds and what
it asks for, lintian's verdict on it, its desktop entry and AppStream
metainfo as the validators and the catalogue composer see them, its icons,
its documentation, and the program started from the installed desktop
entry, with the window, the taskbar entry and the close of the built
program; then the rows of every system again against the installed program.

As root the package is installed with dpkg (and removed again afterwards
when it was not installed before); otherwise, or with WP_PACKAGE_EXTRACT=1,
it is unpacked into a folder of the rows' own with dpkg-deb.

From the environment (ctest sets these): WP_DEB, the package file that the
fixture e2e.package_build made; WP_APP_ID, the application id; WP_VERSION,
the version of project()."""
import fcntl
import gzip
import os
import re
import shutil
import subprocess

import pytest
from PIL import Image

import conftest
from sessions import desktop, screen, x11
from sessions.waits import wait_until

pytestmark = pytest.mark.only("x11")

DEB = os.environ.get("WP_DEB", "")
APP_ID = os.environ.get("WP_APP_ID", "")
VERSION = os.environ.get("WP_VERSION", "")
MAINICON = os.path.join(conftest.ROOT, "res", "mainicon.xpm")
EXECUTABLE = "Wertparameter"
PACKAGE = "wertparameter"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
TOOLS = ("dpkg-deb", "dpkg-query", "dpkg-architecture", "fc-match", "desktop-file-validate", "appstreamcli",
         "lintian", "man", "convert")


def run(*argv, check=False, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, check=check, **kwargs)


@pytest.fixture(scope="module")
def deb():
    for name, value in (("WP_DEB", DEB), ("WP_APP_ID", APP_ID), ("WP_VERSION", VERSION)):
        if not value:
            pytest.fail(f"{name} must be set (ctest sets it)")
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        pytest.fail(f"missing: {', '.join(missing)}; 'make deps' installs them")
    if not (os.path.exists(DEB) and os.path.getsize(DEB) > 0):
        pytest.fail(f"no package {DEB}; 'make package' makes it")
    return DEB


def field(name):
    return run("dpkg-deb", "-f", DEB, name, check=True).stdout.strip()


# ---------------------------------------------------------------- the package file

def _version_ok(v):
    return re.fullmatch(re.escape(VERSION) + r"-[0-9]+", v)


CONTROL = [
    pytest.param("Package", lambda v: v == PACKAGE, id="the package's name is wertparameter"),
    pytest.param("Section", lambda v: v == "education", id="the package's section is education"),
    pytest.param("Version", _version_ok, id="the package's version is the project's, with a Debian revision"),
    pytest.param("Maintainer", lambda v: re.fullmatch(r"[^<]+ <[^@>]+@[^>]+>", v),
                 id="the package names a maintainer with an address"),
    # Names kept for examples and tests (RFC 2606) never reach anyone.
    pytest.param("Maintainer",
                 lambda v: not re.search(r"(\.(example|invalid|test|localhost)|@example\.(com|net|org))>$", v),
                 id="the maintainer's address can receive mail"),
    pytest.param("Description", lambda v: len(v.splitlines()) >= 3,
                 id="the package's description has a synopsis and a long text"),
]


@pytest.mark.parametrize("name, good", CONTROL)
def test_control_field(deb, name, good):
    value = field(name)
    assert good(value), f"{name}: {value!r}"


def _font_file(family):
    return run("fc-match", "-f", "%{file}", family, check=True).stdout


def _library(name):
    triplet = run("dpkg-architecture", "-qDEB_HOST_MULTIARCH", check=True).stdout.strip()
    return f"*/{triplet}/{name}"


def _holder(path):
    """(package, version) that holds path (a dpkg-query pattern) on this
    machine, as dpkg has it."""
    found = run("dpkg-query", "-S", path, check=True).stdout.splitlines()
    packages = {line.split(":")[0] for line in found}
    assert len(packages) == 1, f"{path} is held by {sorted(packages)}"
    package = packages.pop()
    return package, run("dpkg-query", "-W", "-f", "${Version}", package, check=True).stdout


def _satisfied_by(depends, package, version):
    """The alternatives of depends that the package at that version meets."""
    met = []
    for alternative in re.split(r"\s*[,|]\s*", depends):
        m = re.fullmatch(r"(\S+)(?: \((<<|<=|=|>=|>>) ([^)]+)\))?", alternative)
        assert m, f"a dependency dpkg would not read: {alternative!r}"
        name, relation, wanted = m.groups()
        op = {"<<": "lt", "<=": "le", "=": "eq", ">=": "ge", ">>": "gt"}.get(relation)
        if name == package and (not op or run("dpkg", "--compare-versions", version, op, wanted).returncode == 0):
            met.append(alternative)
    return met


# What the package asks for, by what the program takes from each package: the
# package that holds it on the release the rows run on, as dpkg says (Qt's
# libraries are libqt6core6 and so on on Debian 12, libqt6core6t64 on 13;
# the Liberation fonts 2 are fonts-liberation2 on 12, fonts-liberation on
# 13). The fonts by hand, the libraries as dpkg-shlibdeps found them.
@pytest.mark.parametrize("path", [
    pytest.param(lambda: _font_file("Liberation Sans"), id="the window's fonts"),
    pytest.param(lambda: _library("libc.so.6"), id="the C library"),
    pytest.param(lambda: _library("libQt6Core.so.6"), id="Qt Core"),
    pytest.param(lambda: _library("libQt6Gui.so.6"), id="Qt Gui"),
    pytest.param(lambda: _library("libQt6Widgets.so.6"), id="Qt Widgets"),
    pytest.param(lambda: _library("libxcb.so.1"), id="xcb"),
])
def test_depends_on(deb, path):
    depends = field("Depends")
    package, version = _holder(path())
    assert _satisfied_by(depends, package, version), f"{package} {version} meets no part of Depends: {depends}"


def test_holds_exactly_the_program_its_documentation_and_desktop_files(deb):
    # The program (one executable, nothing under /usr/lib), its manual page,
    # its desktop entry, metainfo and icons, its copyright and changelog, the
    # one lintian override.
    wanted = sorted([
        f"./usr/bin/{EXECUTABLE}", f"./usr/share/applications/{APP_ID}.desktop",
        f"./usr/share/doc/{PACKAGE}/changelog.Debian.gz", f"./usr/share/doc/{PACKAGE}/copyright",
        f"./usr/share/lintian/overrides/{PACKAGE}", f"./usr/share/man/man1/{EXECUTABLE}.1.gz",
        f"./usr/share/metainfo/{APP_ID}.metainfo.xml",
    ] + [f"./usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES])
    held = sorted(line.split()[-1] for line in run("dpkg-deb", "-c", DEB, check=True).stdout.splitlines()
                  if not line.startswith("d"))
    assert held == wanted


@pytest.fixture(scope="module")
def lintian(deb):
    """lintian's findings of every kind, the overrides the package carries too."""
    out = run("lintian", "--show-overrides", "--tag-display-limit", "0", deb).stdout
    return [line for line in out.splitlines() if not line.startswith("running with root privileges")]


def test_lintian_finds_no_error_and_no_warning(lintian):
    assert [line for line in lintian if re.match(r"[EW]: ", line)] == [], "\n".join(lintian)


def test_lintian_overrides_only_the_missing_debian_bug_of_the_first_release(lintian):
    overridden = sorted({line.split()[2] for line in lintian if line.startswith("O: ")})
    assert overridden == ["initial-upload-closes-no-bugs"], "\n".join(lintian)


# ---------------------------------------------------------------- installing it

class Installed:
    def __init__(self, root):
        self.root = root
        self.share = os.path.join(root, "usr", "share")
        self.bindir = os.path.join(root, "usr", "bin")
        self.desktop = os.path.join(self.share, "applications", f"{APP_ID}.desktop")
        self.metainfo = os.path.join(self.share, "metainfo", f"{APP_ID}.metainfo.xml")

    def entry(self, key):
        """The untranslated value of key in the [Desktop Entry] group."""
        group = None
        with open(self.desktop, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("["):
                    group = line
                elif group == "[Desktop Entry]" and "=" in line:
                    k, v = line.split("=", 1)
                    if k == key:
                        return v
        return None

    def metainfo_text(self):
        with open(self.metainfo, encoding="utf-8") as f:
            return f.read()

    def program(self):
        return os.path.join(self.bindir, EXECUTABLE)

    def which(self, command):
        """What command names on a PATH with the installed program first, as
        on a machine that has it in /usr/bin."""
        return shutil.which(command, path=f"{self.bindir}:{os.environ.get('PATH', '')}")


def _installed_state():
    return run("dpkg-query", "-W", "-f=${Status} ${Version}", PACKAGE).stdout


@pytest.fixture(scope="module")
def installed(deb, tmp_path_factory):
    if os.geteuid() == 0 and not os.environ.get("WP_PACKAGE_EXTRACT"):
        # One installed copy per machine: a second build's run of these rows
        # (another clone tested at the same time) waits until this one has
        # removed its copy, instead of testing or purging a package not its own.
        lock = open("/run/lock/wertparameter-package-test", "w")
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            before = _installed_state().startswith("install ok installed")
            # dpkg itself waits for nothing: another install running on this
            # machine (its lock taken) is waited out, for a minute at most.
            tries = []

            def done():
                tries[:] = [run("dpkg", "-i", deb)]
                return tries[0].returncode == 0 or "lock" not in tries[0].stdout + tries[0].stderr

            wait_until("dpkg's lock", done, seconds=60, every=0.5)
            install = tries[0]
            assert _installed_state() == f"install ok installed {field('Version')}", \
                f"dpkg installs the package with its dependencies met: {install.stdout[-400:]}{install.stderr[-400:]}"
            yield Installed("/")
        finally:
            try:
                if not before:
                    purge = run("dpkg", "--purge", PACKAGE)
                    assert purge.returncode == 0 and not os.path.exists(f"/usr/bin/{EXECUTABLE}"), \
                        f"dpkg removes the package and its program again: {purge.stderr[-300:]}"
            finally:
                lock.close()
    else:
        root = str(tmp_path_factory.mktemp("root"))
        run("dpkg-deb", "-x", deb, root, check=True)
        yield Installed(root)


# ---------------------------------------------------------------- desktop entry and metainfo

@pytest.mark.parametrize("argv", [
    pytest.param(["desktop-file-validate", "{desktop}"], id="desktop-file-validate accepts the desktop entry"),
    pytest.param(["appstreamcli", "validate", "--pedantic", "--no-net", "{metainfo}"],
                 id="appstreamcli accepts the metainfo, pedantic hints included"),
])
def test_validator_accepts(installed, argv):
    out = run(*[a.format(desktop=installed.desktop, metainfo=installed.metainfo) for a in argv])
    assert out.returncode == 0, out.stdout + out.stderr


@pytest.fixture(scope="module")
def catalogue(installed, deb, tmp_path_factory):
    """The software centre's catalogue, composed from the installed tree as a
    distribution's archive does it."""
    folder = str(tmp_path_factory.mktemp("catalogue"))
    tree = installed.root
    if tree == "/":
        tree = str(tmp_path_factory.mktemp("installed"))
        run("dpkg-deb", "-x", deb, tree, check=True)
    out = run("appstreamcli", "compose", "--no-net", f"--result-root={folder}", f"--hints-dir={folder}/hints",
              f"--origin={PACKAGE}", tree)
    assert out.returncode == 0, f"appstreamcli composes a catalogue from the installed tree: {out.stdout}{out.stderr}"
    entry = ""
    path = os.path.join(folder, "usr", "share", "swcatalog", "xml", f"{PACKAGE}.xml.gz")
    if os.path.exists(path):
        with gzip.open(path, "rt", encoding="utf-8") as f:
            entry = f.read()
    return folder, entry


def _hints(folder, entry):
    """The first unit's Hints line."""
    path = os.path.join(folder, "hints", f"{PACKAGE}.hints.yaml")
    if not os.path.exists(path):
        return f"no {path}"
    unit = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("- Unit: "):
                unit = True
            elif unit and "Hints:" in line:
                return " ".join(line.split()[:2])
    return "no Hints"


def _cached(size):
    def probe(folder, entry):
        icon = os.path.join(folder, "usr", "share", "swcatalog", "icons", PACKAGE, f"{size}x{size}", f"{APP_ID}.png")
        return (os.path.getsize(icon) > 0 if os.path.exists(icon) else False,
                f'<icon type="cached" width="{size}" height="{size}">' in entry)
    return probe


CATALOGUE = [
    pytest.param(_hints, lambda: "Hints: []", id="the composer has no hint about the package"),
    pytest.param(lambda f, e: re.findall(r"<id>[^<]*</id>", e), lambda: [f"<id>{APP_ID}</id>"],
                 id="the catalogue holds the application by its lower-case id"),
    pytest.param(_cached(64), lambda: (True, True), id="the catalogue caches the 64x64 icon"),
    pytest.param(_cached(128), lambda: (True, True), id="the catalogue caches the 128x128 icon"),
    pytest.param(lambda f, e: re.findall(r'<release [^>]*version="[^"]*"', e)[:1],
                 lambda: [f'<release type="stable" version="{VERSION}"'],
                 id="the catalogue's release is the project's version"),
    pytest.param(lambda f, e: re.findall(r"<project_license>[^<]*</project_license>", e),
                 lambda: ["<project_license>GPL-3.0-or-later</project_license>"],
                 id="the catalogue names the licence"),
]


@pytest.mark.parametrize("reading, wanted", CATALOGUE)
def test_catalogue(catalogue, reading, wanted):
    assert reading(*catalogue) == wanted()


def test_metainfo_summary_is_german_with_an_english_translation(installed):
    # German first, English as the translation.
    text = installed.metainfo_text()
    german = re.findall(r"<summary>([^<]*)</summary>", text)
    english = re.findall(r'<summary xml:lang="en">([^<]*)</summary>', text)
    assert german and re.search(r"(ä|ö|ü|ß| (der|die|das|eines|einer|zur|als) )", german[0]), german
    assert english and not re.search("[äöüß]", english[0]), english


def test_every_german_paragraph_has_an_english_one(installed):
    lines = installed.metainfo_text().splitlines()
    german = sum(1 for line in lines if re.fullmatch(r" *<p>", line))
    assert german > 0
    assert sum(1 for line in lines if re.fullmatch(r' *<p xml:lang="en">', line)) == german


def _exec_alone(v):
    # The program takes no command line: the program's name alone, without
    # arguments, field codes or quotes.
    return v is not None and len(v.split()) == 1 and not re.search(r"[%\"'\\]", v)


ENTRY = [
    pytest.param("Type", lambda v: v == "Application", id="the desktop entry's Type is Application"),
    pytest.param("Name", lambda v: v == "Wertparameter", id="the desktop entry's Name is Wertparameter"),
    # Words only German has, or German articles and prepositions, as a sign of the language.
    pytest.param("Comment", lambda v: v and re.search(r"(ä|ö|ü|Ä|Ö|Ü|ß| (der|die|das|des|eines|einer|an|als|mit|und) )", v),
                 id="the desktop entry's Comment is German"),
    pytest.param("Categories", lambda v: v and "Education" in v.split(";"),
                 id="the desktop entry is in the category Education"),
    pytest.param("Exec", _exec_alone, id="the desktop entry's Exec has no arguments"),
]


@pytest.mark.parametrize("key, good", ENTRY)
def test_desktop_entry(installed, key, good):
    value = installed.entry(key)
    assert good(value), f"{key}={value}"


@pytest.mark.parametrize("key", ["Exec", "TryExec"])
def test_entry_names_the_installed_program(installed, key):
    value = installed.entry(key) or ""
    assert installed.which(value.split()[0] if value.split() else "") == installed.program()


def test_icon_is_the_installed_theme_icon(installed):
    name = installed.entry("Icon") or ""
    assert name and "/" not in name, f"Icon={name}"
    assert os.access(os.path.join(installed.share, "icons", "hicolor", "32x32", "apps", f"{name}.png"), os.R_OK)


def _expected_icon(size, folder):
    # 32 its very pixels; the larger ones every pixel repeated (ImageMagick's
    # -sample picks the pixel under each centre, as nearest neighbour does),
    # the smaller ones the mean of the pixels each covers (-scale averages).
    out = os.path.join(folder, f"expected-{size}.png")
    how = "-sample" if size >= 32 else "-scale"
    run("convert", MAINICON, how, f"{size}x{size}", out, check=True)
    return Image.open(out)


@pytest.mark.parametrize("size", ICON_SIZES, ids=[f"{s}x{s}" for s in ICON_SIZES])
def test_icon_size(installed, tmp_path, size):
    name = installed.entry("Icon")
    png = Image.open(os.path.join(installed.share, "icons", "hicolor", f"{size}x{size}", "apps", f"{name}.png"))
    assert (png.format, png.size) == ("PNG", (size, size)), "the icon is a PNG of its size"
    shown = screen.argb_pixels(png)
    wanted = screen.argb_pixels(_expected_icon(size, str(tmp_path)))
    tolerance = 0 if size >= 32 else 1
    differing = sum(1 for a, b in zip(shown, wanted)
                    if any(abs((a >> s & 255) - (b >> s & 255)) > tolerance for s in (0, 8, 16, 24)))
    how = "itself" if size == 32 else "enlarged pixel by pixel" if size > 32 else "reduced"
    assert len(shown) == len(wanted) and differing == 0, f"{differing} pixels differ from MAINICON {how}"


# ---------------------------------------------------------------- the documentation

@pytest.fixture(scope="module")
def manual(installed):
    page = os.path.join(installed.share, "man", "man1", f"{EXECUTABLE}.1.gz")
    shown = run("man", "-l", page, env={**os.environ, "MANWIDTH": "200"})
    plain = run("col", "-b", input=shown.stdout).stdout
    return plain, shown.stderr


def test_man_renders_the_manual_page_without_a_warning(manual):
    assert manual[1] == ""


@pytest.mark.parametrize("heading", ["NAME", "ÜBERSICHT", "BESCHREIBUNG", "OPTIONEN", "TASTEN", "EXIT-STATUS"])
def test_manual_page_has_the_section(manual, heading):
    lines = manual[0].splitlines()
    assert heading in lines, [line for line in lines if re.fullmatch(r"[A-ZÄÖÜ-]+", line)]


def test_manual_page_footer_names_the_version(manual):
    assert sum(1 for line in manual[0].splitlines()[-3:] if f"{EXECUTABLE} {VERSION}" in line) == 1


def test_manual_page_says_no_arguments_and_lists_exit_codes_and_keys(manual):
    page = manual[0]
    for wanted in ("nimmt keine Argumente", re.compile(r"^ +0( |$)", re.M), re.compile(r"^ +1( |$)", re.M),
                   "Alt+C", "Esc"):
        found = wanted in page if isinstance(wanted, str) else wanted.search(page)
        assert found, f"{getattr(wanted, 'pattern', wanted)!r} not in: {page[:300]}"


def test_copyright_is_machine_readable_and_names_gpl(installed):
    with open(os.path.join(installed.share, "doc", PACKAGE, "copyright"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    licence = next((line.split()[1] for line in lines if line.startswith("License: ")), None)
    assert (lines[0], licence) == ("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
                                   "GPL-3.0+")


def test_windows_version_resource_has_the_projects_version():
    with open(os.path.join(os.environ.get("WP_BUILD_DIR", ""), "res", "version.rc"), encoding="utf-8") as f:
        text = f.read()
    assert len(re.findall(rf'VALUE "(File|Product)Version", "{re.escape(VERSION)}"', text)) == 2


def test_changelog_begins_with_this_version(installed):
    with gzip.open(os.path.join(installed.share, "doc", PACKAGE, "changelog.Debian.gz"), "rt") as f:
        head = f.readline().rstrip("\n")
    assert head == f"{PACKAGE} ({field('Version')}) unstable; urgency=medium"


def _xml_text(text, tag):
    found = re.findall(rf"<{tag}[^>]*>([^<]*)</{tag}>", text)
    return found[0] if found else None


# The metainfo names the same application, desktop entry and icon.
METAINFO = [
    pytest.param(lambda t, i: _xml_text(t, "id"), lambda i: APP_ID, id="the metainfo's id"),
    pytest.param(lambda t, i: _xml_text(t, "launchable"), lambda i: f"{APP_ID}.desktop",
                 id="the metainfo launches the desktop entry"),
    pytest.param(lambda t, i: _xml_text(t, "icon"), lambda i: i.entry("Icon"),
                 id="the metainfo's icon is the desktop entry's"),
    pytest.param(lambda t, i: _xml_text(t, "binary"), lambda i: (i.entry("Exec") or "").split()[0],
                 id="the metainfo's binary is the desktop entry's"),
    pytest.param(lambda t, i: (re.findall(r'<release version="([^"]*)"', t) or [None])[0], lambda i: VERSION,
                 id="the metainfo's newest release is the project's version"),
]


@pytest.mark.parametrize("reading, wanted", METAINFO)
def test_metainfo(installed, reading, wanted):
    assert reading(installed.metainfo_text(), installed) == wanted(installed)


# ---------------------------------------------------------------- started from its entry

@pytest.fixture
def started(installed, desktop_session, places):
    """The program started as the desktop entry's Exec starts it."""
    command = installed.entry("Exec")
    desktop_session.env["PATH"] = f"{installed.bindir}:{os.environ.get('PATH', '')}"
    program = desktop.DesktopProgram(desktop_session, [command], places).start()
    yield program
    program.process.end()


def _owner(session, window):
    """The managed window that leads the window's group (WM_HINTS); the
    program names it just after mapping its windows."""
    def led():
        hints = session.window_property(window, "WM_HINTS") or []
        leader = hints[8] if len(hints) > 8 and hints[0] & (1 << 6) else None
        clients = session.window_property(session.root, "_NET_CLIENT_LIST") or []
        return leader if leader in clients else None

    try:
        return session.wait("a managed group leader", led)
    except AssertionError:
        return None


def test_started_from_its_entry(installed, started):
    s = started.session
    assert os.readlink(f"/proc/{started.process.pid}/exe") == installed.program(), \
        "the started process is the installed program"
    assert s.title(started.window) == desktop.DesktopProgram.TITLE, "the main window's _NET_WM_NAME"
    owner = _owner(s, started.window)
    assert owner and owner != started.window, "the main window's group is led by a separate owner window"
    assert s.title(owner) == "Wertparameter", "the owner window's _NET_WM_NAME"
    assert (32, 32) in x11.icon_sizes(s, owner), "the owner window has a 32x32 _NET_WM_ICON"
    shown, wanted = x11.icon_pixels(s, owner, 32), screen.argb_pixels(Image.open(MAINICON))
    assert sum(1 for a, b in zip(shown, wanted) if a != b) == 0, "the owner window's icon is mainicon.xpm"
    # Desktops tie the taskbar entry to the desktop entry through WM_CLASS.
    wm_class = (s.property(owner, "WM_CLASS") or b"").split(b"\0")
    assert len(wm_class) > 1 and wm_class[1].decode() == installed.entry("StartupWMClass"), \
        f"the owner window's WM_CLASS {wm_class} is the entry's StartupWMClass"
    started.key("c")
    started.wait_ended(0)


# ---------------------------------------------------------------- the same rows as the built one

def _shared_rows():
    """The rows of every system (wp_shared_rows in tests/e2e/CMakeLists.txt)."""
    with open(os.path.join(conftest.HERE, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"set\(wp_shared_rows\s+([^)]*)\)", f.read())
    return found.group(1).split() if found else []


# Besides those, the rows of Linux alone that concern the program itself.
LINUX_ROWS = ("no_command_line",)


@pytest.mark.parametrize("name", _shared_rows() + list(LINUX_ROWS))
def test_installed_program_passes(installed, tmp_path, name):
    env = {**os.environ, "WP_PROGRAM": installed.program(), "WP_SYSTEM": "x11"}
    rows = os.path.join(conftest.HERE, f"test_{name}.py")
    out = run("/usr/bin/python3", "-m", "pytest", "-p", "no:cacheprovider", "-q", "-rfsx",
              f"--basetemp={tmp_path}/rows", rows, env=env, cwd=conftest.ROOT)
    assert out.returncode == 0, "\n".join(line for line in (out.stdout + out.stderr).splitlines()
                                          if re.match(r"(FAIL|FAILED|ERROR|E )", line))[:2000]
