# SPDX-License-Identifier: GPL-3.0-or-later
"""What "make package" leaves for Windows, as its users meet it: the zip a
teacher unpacks onto a USB stick and starts the program from; the installer
a school's administrator runs silently (msiexec /qn) for the machine, with
its files, Start-menu shortcut and entry under installed programs, an
upgrade from a lower version and an uninstall that leaves nothing of it;
and the Corresponding Source beside them."""
import glob
import hashlib
import os
import re
import subprocess
import tarfile
import zipfile

import pytest
from PIL import Image

import test_typical_use as typical
from conftest import ROOT
from sessions import desktop, wine
from sessions.processes import describe_exit
from sessions.waits import wait_until

pytestmark = pytest.mark.only("windows")

TITLE = desktop.DesktopProgram.TITLE
EXE = "Wertparameter.exe"


def given(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} must name what make package made (ctest sets it)")
    return value


def version():
    return given("WP_VERSION")


def built():
    return os.path.join(given("WP_BUILD_DIR"), EXE)


def source_dir():
    return os.environ.get("WP_SOURCE_DIR", ROOT)


def same_file(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def new_session(tmp_path_factory, name):
    given("WP_WINE_TEMPLATE")
    return wine.from_environment(tmp_path_factory.mktemp(name) / "x")


class ShortcutProgram(desktop.DesktopProgram):
    """The program started through a shortcut, as the Start menu starts it:
    the shell starts it in a process not ours, so its window is found by its
    title alone (the X server is the row's own)."""

    OWN_PROCESS = False


def taskbar_entry_then_c(session, program, what):
    """The started program's taskbar entry is titled Wertparameter; c ends it."""
    program.wait_window()
    program.wait_focus("Cäsar-Chiffre")
    owner = session.wait_window_state("the taskbar entry", EXE, "Wertparameter", lambda w: True)
    assert owner["taskbar"] == "1", f"{what}, its taskbar entry is titled Wertparameter"
    program.key("c")
    code = program.process.wait()
    assert code == 0, f"c closes the program {what}: {describe_exit(code)}"


# ---------------------------------------------------------------- the zip


def folder():
    return f"Wertparameter-{version()}"


def zip_names():
    with zipfile.ZipFile(given("WP_ZIP")) as z:
        return z.namelist()


@pytest.fixture(scope="module")
def stick(tmp_path_factory):
    """The zip's files unpacked into a folder of their own (a USB stick, say)."""
    where = tmp_path_factory.mktemp("stick")
    with zipfile.ZipFile(given("WP_ZIP")) as z:
        z.extractall(where)
    return where / folder()


def test_zip_holds_one_folder():
    names = zip_names()
    assert [n for n in names if not n.startswith(folder() + "/")] == [], \
        f"everything in the zip lies in the one folder {folder()}/"
    top = sorted(n[len(folder()) + 1:] for n in names
                 if re.fullmatch(re.escape(folder()) + r"/[^/]+", n))
    assert top == ["LIESMICH.txt", "LIZENZ.txt", EXE], \
        "in the folder: the program, its licence and the read-me for teachers"
    assert f"{folder()}/Qt-Lizenzen/LGPL-3.0-only.txt" in names, \
        "Qt's licences go with the program linked against it, in Qt-Lizenzen/"


@pytest.mark.parametrize("text", ["LIESMICH.txt", "LIZENZ.txt", "Qt-Lizenzen/LGPL-3.0-only.txt"])
def test_zip_texts_have_windows_line_endings(stick, text):
    lines = (stick / text).read_bytes().split(b"\n")
    # (the last piece follows the last line ending)
    bare = [i for i, line in enumerate(lines[:-1]) if not line.endswith(b"\r")]
    bare += [len(lines) - 1] if lines[-1] else []
    assert bare == [], f"{text} has Windows' line endings (CRLF) throughout: not lines {bare[:5]}"


def test_zip_licence_is_the_programs_own(stick):
    with open(os.path.join(source_dir(), "LICENSE"), "rb") as f:
        assert (stick / "LIZENZ.txt").read_bytes().replace(b"\r", b"") == f.read(), \
            "the licence is the program's own, with Windows' line endings"


def test_zip_readme_names_the_files(stick):
    text = (stick / "LIESMICH.txt").read_bytes().decode("utf-8")  # German text in UTF-8
    v = version()
    for wanted in ("Großbuchstaben", EXE, f"Wertparameter-{v}.msi",
                   f"Wertparameter-{v}-Quelltext.tar.gz"):
        assert wanted in text, f"the read-me names {wanted}"


def test_zip_program_is_the_built_one(stick):
    assert same_file(stick / EXE, built()), "the program in the zip is the built one"


def test_zip_program_starts_from_the_unpacked_folder(desktop_session, places, stick):
    s = desktop_session
    program = desktop.DesktopProgram(s, ["wine", str(stick / EXE)], places, colours=s.colours())
    taskbar_entry_then_c(s, program.launch(), "started from the unpacked folder")


# ---------------------------------------------------------------- the installer

UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def msiinfo(*args):
    out = subprocess.run(["msiinfo", *args], stdout=subprocess.PIPE, check=True,
                         stderr=subprocess.DEVNULL).stdout
    return out.decode("utf-8", "replace").replace("\r", "")


def table(msi, name):
    """The rows of one of the installer's tables, each a list of its fields."""
    return [line.split("\t") for line in msiinfo("export", msi, name).splitlines()[3:]]


def prop(msi, name):
    return next((row[1] for row in table(msi, "Property") if row[0] == name), None)


def publisher():
    with open(os.path.join(source_dir(), "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r'^set\(WP_PUBLISHER "(.*)"\)$', f.read(), re.M).group(1)


def packed(guid):
    """The form the installer service files a GUID under in the registry."""
    g = re.sub(r"[{}-]", "", guid)
    a, b, c, d = g[0:8], g[8:12], g[12:16], g[16:32]
    return a[::-1] + b[::-1] + c[::-1] + "".join(d[i + 1] + d[i] for i in range(0, 16, 2))


def reg_value(session, key, name):
    """A value as reg query prints it, or None."""
    for line in session.wine("reg", "query", key, "/v", name).stdout.splitlines():
        m = re.match(r"\s*(\S+)\s+REG_[A-Z_]+\s+(.*)$", line)
        if m and m.group(1) == name:
            return m.group(2)
    return None


def our_entries(session):
    """The uninstall entries of the program (by its display name)."""
    entries, key = [], None
    for line in session.wine("reg", "query", UNINSTALL, "/s").stdout.splitlines():
        if line.startswith("HKEY_"):
            key = line
        elif line.split()[:1] == ["DisplayName"] and line.split()[-1] == "Wertparameter":
            entries.append(key)
    return entries


def listing(session, where, name):
    """What this Windows holds: every file and folder of drive C:, and every
    registry key and value name of the machine and the user (as reg export
    writes them)."""
    drive = os.path.join(session.prefix, "drive_c")
    files = set()
    for top, dirs, names in os.walk(drive):
        for n in dirs + names:
            files.add("./" + os.path.relpath(os.path.join(top, n), drive))
    keys = set()
    for root in ("HKLM", "HKCU"):
        out = where / f"{name}.{root}.reg"
        codes = []

        def exported():
            # (once in some ten runs wine's reg wrote no file right after an
            # uninstall, so an export is asked again until it is written)
            codes.append(session.wine("reg", "export", root, session.windows_path(out),
                                      "/y").returncode)
            return codes[-1] == 0 and out.exists()

        try:
            wait_until(f"reg export {root} ({name}) written", exported)
        except AssertionError as timeout:
            raise AssertionError(f"{timeout}: its exit codes {codes}") from None
        key = None
        for line in out.read_bytes().decode("utf-16", "replace").replace("\r", "").splitlines():
            if line.startswith("["):
                key = line
                keys.add(key)
            elif line.startswith('"'):
                keys.add(key + line.split('"=', 1)[0] + '"')
    return files, keys


def ico_pictures(ico, where):
    """Each picture of an icon file: its size and a hash of its pixels."""
    where.mkdir(exist_ok=True)
    (where / "icon.ico").write_bytes(ico.read_bytes() if hasattr(ico, "read_bytes") else ico)
    subprocess.run(["icotool", "-x", "-o", str(where), str(where / "icon.ico")],
                   stderr=subprocess.DEVNULL)
    pngs = sorted(glob.glob(str(where / "icon_*.png")),
                  key=lambda p: int(os.path.basename(p).split("_")[1]))
    out = []
    for png in pngs:
        with Image.open(png) as picture:
            out.append(f"{picture.width}x{picture.height} "
                       + hashlib.md5(picture.convert("RGBA").tobytes()).hexdigest())
    return out


class Installed:
    """One Windows, the older installer then the current one run in it."""

    def __init__(self, session, where):
        self.s = session
        self.where = where
        # The shell's link handler would write menu entries into the Linux
        # user's home, outside this Windows.
        session.env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"
        self.drive = os.path.join(session.prefix, "drive_c")
        self.folder = os.path.join(self.drive, "Program Files", "Wertparameter")
        self.all_users_shortcut = os.path.join(
            self.drive, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
            "Wertparameter.lnk")
        self.msi, self.older = given("WP_MSI"), given("WP_MSI_OLDER")
        self.product = prop(self.msi, "ProductCode")
        self.older_product = prop(self.older, "ProductCode")
        self.runs = []

    def msiexec(self, *args):
        """The installer service, its exit code as its own; its log in the row's folder."""
        log = self.where / f"msiexec.{len(self.runs) + 1}.log"
        done = self.s.wine("msiexec", *args, "/l*v", self.s.windows_path(log))
        self.runs.append((args, done.returncode))
        return done.returncode

    def shortcut(self):
        """The shortcut wherever the installer service put it: wine's takes the
        user's Start menu even for a per-machine install."""
        if os.path.isfile(self.all_users_shortcut):
            return self.all_users_shortcut
        return os.path.join(self.drive, "users", os.environ.get("USER") or _user(), "AppData",
                            "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                            "Wertparameter.lnk")


def _user():
    import pwd
    return pwd.getpwuid(os.getuid()).pw_name


@pytest.fixture(scope="module")
def installed(tmp_path_factory, places):
    session = new_session(tmp_path_factory, "msi")
    try:
        setup = Installed(session, tmp_path_factory.mktemp("msi-logs"))
        setup.before = listing(session, setup.where, "before")
        assert not os.path.exists(setup.folder), "before: no program folder"
        assert setup.msiexec("/i", session.windows_path(setup.older), "/qn") == 0, \
            "msiexec /i (the older version) /qn succeeds"
        setup.older_listed = reg_value(session, UNINSTALL + "\\" + setup.older_product,
                                       "DisplayVersion")
        assert setup.msiexec("/i", session.windows_path(setup.msi), "/qn") == 0, \
            f"msiexec /i {os.path.basename(setup.msi)} /qn succeeds over the older version"
        yield setup
    finally:
        session.close()


# what | the installer's property | what it must be
PROPERTIES = [
    ("the installer's product is Wertparameter", "ProductName", lambda: "Wertparameter"),
    ("its version is the project's", "ProductVersion", version),
    ("its publisher is the project's", "Manufacturer", publisher),
    ("it installs for the whole machine", "ALLUSERS", lambda: "1"),
]


@pytest.mark.parametrize("what, name, wanted", PROPERTIES, ids=[n for _, n, _ in PROPERTIES])
def test_installer_says_of_itself(what, name, wanted):
    assert prop(given("WP_MSI"), name) == wanted(), what


def test_installer_is_64_bit():
    m = re.search(r"^Template: ([^;]*);", msiinfo("suminfo", given("WP_MSI")), re.M)
    assert m and m.group(1) == "x64", "it is a 64-bit installer"


def test_older_installer_is_an_older_version_of_the_same():
    msi, older = given("WP_MSI"), given("WP_MSI_OLDER")
    assert prop(older, "UpgradeCode") == prop(msi, "UpgradeCode"), "the same upgrade code"
    assert prop(older, "ProductVersion") == "0.0.1", "and a lower version"
    assert prop(msi, "ProductCode") and prop(msi, "ProductCode") != prop(older, "ProductCode"), \
        "the two are different products"


def test_installer_replaces_older_and_refuses_newer():
    # (the upgrade code's rows: an older version is found and replaced, its
    # features carried over; a newer one is only detected, and refuses the install)
    msi = given("WP_MSI")
    upgrade = prop(msi, "UpgradeCode")
    rows = sorted(f"min={r[1]} max={r[2]} attributes={r[4]} property={r[6]}"
                  for r in table(msi, "Upgrade") if r[0] == upgrade)
    assert rows == [f"min= max={version()} attributes=1 property=WIX_UPGRADE_DETECTED",
                    f"min={version()} max= attributes=2 property=WIX_DOWNGRADE_DETECTED"]


def test_installer_puts_the_shortcut_into_the_start_menu():
    rows = [(r[1], r[2], r[4]) for r in table(given("WP_MSI"), "Shortcut")]
    assert rows == [("ProgramMenuFolder", "Wertparameter", "[INSTALLDIR]Wertparameter.exe")], \
        "it puts the shortcut Wertparameter straight into the Start menu's programs"


def test_upgrade_leaves_one_entry(installed):
    assert installed.older_listed == "0.0.1", \
        "the older version was listed under installed programs"
    assert our_entries(installed.s) == [
        r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\"
        + installed.product], "the upgrade leaves one entry under installed programs, the current's"


def test_installed_files(installed):
    files = sorted(os.path.relpath(os.path.join(top, n), installed.folder)
                   for top, dirs, names in os.walk(installed.folder) for n in dirs + names)
    assert files == ["LIESMICH.txt", "LIZENZ.txt", EXE], \
        "Program Files\\Wertparameter holds the program, its read-me and its licence"
    assert same_file(os.path.join(installed.folder, EXE), built()), \
        "the installed program is the built one, under its own name"


@pytest.mark.known_failure(
    "windows",
    "wine 8's installer service sets ProgramMenuFolder to the user's Start menu whatever ALLUSERS"
    " says (dlls/msi/package.c, set_installer_properties: \"FIXME: set to AllUsers profile path"
    " if ALLUSERS is set\"), so the per-machine install puts its shortcut into the user's;"
    " Windows gives a per-machine install (ALLUSERS=1) the Start menu of all users")
def test_start_menu_of_all_users_has_the_shortcut(installed):
    assert os.path.isfile(installed.all_users_shortcut), \
        "the Start menu of all users has the shortcut Wertparameter"


# what the shortcut says | as the shell reads it
SHORTCUT = [
    ("it starts the installed program", "target",
     r"C:\Program Files\Wertparameter\Wertparameter.exe"),
    ("it starts it without arguments", "arguments", ""),
    ("it starts it in its folder", "workdir", "C:\\Program Files\\Wertparameter\\"),
    # With no icon of its own, the shell shows the one of the program it starts.
    ("it shows the program's icon", "icon", ",0"),
]


@pytest.mark.parametrize("what, name, wanted", SHORTCUT, ids=[n for _, n, _ in SHORTCUT])
def test_shortcut(installed, what, name, wanted):
    s = installed.s
    link = s.probe("shortcut", s.windows_path(installed.shortcut()))
    got = [line.split("=", 1)[1] for line in link.splitlines() if line.startswith(name + "=")]
    assert got == [wanted], f"the shortcut: {what}"


# what | the value under installed programs | what it must be
ENTRY = [
    ("the name", "DisplayName", lambda: "Wertparameter"),
    ("the version", "DisplayVersion", version),
    ("the publisher", "Publisher", publisher),
    ("no Modify (there is nothing to choose)", "NoModify", lambda: "0x1"),
]


@pytest.mark.parametrize("what, name, wanted", ENTRY, ids=[n for _, n, _ in ENTRY])
def test_installed_programs_entry(installed, what, name, wanted):
    got = reg_value(installed.s, UNINSTALL + "\\" + installed.product, name)
    assert got == wanted(), f"installed programs: {what}"


def test_installed_programs_icon_is_the_mainicon(installed, tmp_path):
    # Installed programs shows an installer's product with its product icon,
    # which the installer service keeps in a folder of its own.
    s = installed.s
    products = r"HKLM\Software\Classes\Installer\Products"
    icon = reg_value(s, products + "\\" + packed(installed.product), "ProductIcon")
    assert icon, "the product has a product icon"
    path = subprocess.run(["winepath", "-u", icon], env=s.env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL).stdout.decode().strip()
    assert os.path.isfile(path), f"no file ({icon})"
    mainicon = subprocess.run(["wrestool", "-x", "--type=14", "--name=MAINICON",
                               os.path.join(installed.folder, EXE)], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL).stdout
    wanted = ico_pictures(mainicon, tmp_path / "main")
    assert wanted, "the installed program has a MAINICON"
    assert ico_pictures(open(path, "rb").read(), tmp_path / "product") == wanted, \
        "installed programs: the icon is the installed program's MAINICON, picture for picture"


def through_shortcut(installed, places):
    s = installed.s
    return ShortcutProgram(s, ["wine", "start", "/wait", "/unix", installed.shortcut()], places,
                           colours=s.colours())


def test_typical_use_through_the_shortcut(installed, places):
    typical.test_typical_use(through_shortcut(installed, places).start())


def test_started_through_the_shortcut(installed, places):
    taskbar_entry_then_c(installed.s, through_shortcut(installed, places).launch(),
                         "started through the shortcut")


@pytest.fixture(scope="module")
def uninstalled(installed):
    assert installed.msiexec("/x", installed.s.windows_path(installed.msi), "/qn") == 0, \
        f"msiexec /x {os.path.basename(installed.msi)} /qn succeeds"
    installed.after = listing(installed.s, installed.where, "after")
    # What is new since before is the installer service's own, kept as on
    # Windows; shown with the row's output (pytest -s, or on a failure).
    for kind, before, after in zip(("file", "key"), installed.before, installed.after):
        for line in sorted(after - before):
            print(f"new in this Windows since before, {kind}: {line}")
    return installed


def patterns(done):
    """Every GUID of the two installers, as they are and packed: the
    installer service's own records of a product are filed under them."""
    guids = [done.product, done.older_product, prop(done.msi, "UpgradeCode")]
    guids += [row[1] for row in table(done.msi, "Component")]
    found = ["wertparameter"]
    for guid in guids:
        found += [re.sub(r"[{}]", "", guid).lower(), packed(guid).lower()]
    return found


def naming(lines, words):
    return sorted(line for line in lines if any(w in line.lower() for w in words))


def test_uninstall_leaves_no_file(uninstalled):
    new = uninstalled.after[0] - uninstalled.before[0]
    words = ["wertparameter", re.sub(r"[{}]", "", uninstalled.product).lower(),
             re.sub(r"[{}]", "", uninstalled.older_product).lower()]
    assert naming(new, words) == [], "no file or folder is left that was not there before"


def test_uninstall_leaves_no_new_registry_key(uninstalled):
    new = uninstalled.after[1] - uninstalled.before[1]
    assert naming(new, patterns(uninstalled)) == [], \
        "no registry key or value is left that names the program or its installer"


def test_uninstall_leaves_no_registry_key_of_it(uninstalled):
    assert naming(uninstalled.after[1], patterns(uninstalled)) == [], \
        "no registry key or value of it is left that was there before either"


# ---------------------------------------------------------------- the source


def tarball_names():
    with tarfile.open(given("WP_SOURCE_TARBALL")) as tar:
        return tar.getnames()


def test_source_lies_in_one_folder():
    assert [n for n in tarball_names() if not n.startswith(folder() + "/")] == [], \
        f"the program's source lies in one folder {folder()}/"


def test_source_holds_every_file_of_the_tree():
    listed = subprocess.run(["git", "ls-files", "-z"], cwd=source_dir(), stdout=subprocess.PIPE,
                            check=True).stdout.decode().split("\0")
    tree = {f"{folder()}/{f}" for f in listed
            if f and os.path.exists(os.path.join(source_dir(), f))}
    names = set(tarball_names())
    assert sorted(tree ^ names)[:5] == [], "it holds every file of the tree, and nothing else"


@pytest.mark.parametrize("file", ["CMakeLists.txt", "tools/windows-qt",
                                  "packaging/windows/Wertparameter.wxs"])
def test_source_file_is_the_trees(file):
    with tarfile.open(given("WP_SOURCE_TARBALL")) as tar:
        member = tar.extractfile(f"{folder()}/{file}")
        packed_text = member.read() if member else None
    with open(os.path.join(source_dir(), file), "rb") as f:
        assert packed_text == f.read(), f"its {file} is the tree's"


def qt_source():
    return given("WP_QT_SOURCE")


def dsc():
    found = sorted(glob.glob(os.path.join(qt_source(), "*.dsc")))
    assert found, f"no .dsc in {qt_source()}"
    with open(found[0], encoding="utf-8") as f:
        return f.read()


def dsc_files():
    """(sha256, size, name) of every file the .dsc names."""
    out, on = [], False
    for line in dsc().splitlines():
        if line.startswith("Checksums-Sha256:"):
            on = True
        elif not line.startswith(" "):
            on = False
        elif on:
            out.append(tuple(line.split()[:3]))
    return out


def completed():
    done = os.path.join(given("WP_QT_PREFIX"), ".wertparameter-complete")
    with open(done, encoding="utf-8") as f:
        return f.read().splitlines()


def test_qt_source_is_the_built_in_qt():
    text = dsc()
    source = re.search(r"^Source:.*$", text, re.M).group(0)
    ver = re.search(r"^Version:.*$", text, re.M).group(0)
    wanted = re.sub(r"^qt6-base ", "Source: qt6-base Version: ", completed()[0])
    assert f"{source} {ver}" == wanted, "Qt's source: Debian's source package of the Qt built in"


def test_program_carries_the_qt_whose_source_goes_with_it():
    # Qt's version string, as the static library puts it into the executable
    # ("Qt 6.8.2 (x86_64-little_endian-llp64 static release build; ...)").
    with open(built(), "rb") as f:
        carried = re.findall(rb"Qt (\d+\.\d+\.\d+) \([^)]*static release build", f.read())
    upstream = re.search(r"^Version: (?:\d+:)?([\d.]+)", dsc(), re.M).group(1)
    assert sorted(set(carried)) == [upstream.encode()], \
        f"the executable carries Qt {upstream}, whose source goes with it: {carried}"
    assert os.path.basename(qt_source()) == f"Qt-{upstream}-Quelltext", \
        "the source's folder names the Qt built in"
    # Qt 6.8 is the long-term release Debian 13 carries and supports.
    assert upstream.split(".")[:2] == ["6", "8"], f"the program is built on Qt 6.8, not {upstream}"


def test_qt_source_files_as_fetched():
    files = dsc_files()
    assert len(files) >= 2, "the .dsc names the upstream tarball and Debian's changes"
    bad = []
    for sha, size, name in files:
        path = os.path.join(qt_source(), name)
        if not (os.path.isfile(path) and str(os.path.getsize(path)) == size):
            bad.append(name)
            continue
        digest = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        if digest.hexdigest() != sha:
            bad.append(name)
    assert bad == [], "each file the .dsc names is there, as it was fetched (size and SHA-256)"


def build_txt():
    with open(os.path.join(qt_source(), "BUILD.txt"), encoding="utf-8") as f:
        return f.read()


def test_build_txt_gives_every_option():
    text = build_txt()
    options = completed()[1].split()
    assert options, "the built Qt recorded its options"
    assert [o for o in options if f"    {o} " not in text] == [], \
        "BUILD.txt gives every option the built Qt was configured with"


def test_build_txt_gives_the_toolchain_file():
    lines = build_txt().splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("The toolchain file"))
    with open(os.path.join(given("WP_QT_PREFIX"), "share", "wertparameter",
                           "mingw-w64-x86_64.cmake"), encoding="utf-8") as f:
        assert lines[start + 2:] == f.read().splitlines(), \
            "BUILD.txt gives the toolchain file the built Qt was made with"
