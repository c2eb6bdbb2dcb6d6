// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up of the process on Linux with X11.
#include "ui/platform/Startup.h"

#include "ui/platform/Shell.h"
#include "ui/platform/x11/X11InputContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QObject>
#include <QSocketNotifier>
#include <QtPlugin>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

extern char** environ;

Q_IMPORT_PLUGIN(X11InputContextPlugin)

namespace {

int SignalPipe[2] = {-1, -1};
std::atomic<Startup::Phase> CurrentPhase{Startup::Phase::Starting};
// Where the program's own lines go: stderr as the process found it.
int OwnStderr = 2;
bool TempHeld = false;
std::optional<std::string> SavedTemp;

void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[1], &byte, 1);
    errno = saved;
}

void InstallTerminationHandlers() {
    if (SignalPipe[0] < 0 && ::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            sigaction(signal, &action, nullptr);
        // A stream whose reader has gone gives an error to the write, not the end of the process.
        std::signal(SIGPIPE, SIG_IGN);
    }
}

// A closed standard stream would be the number of the next file opened, the
// X connection's say, and whatever is written to stderr would go there.
void KeepStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    // The program writes no log, and neither do the libraries below Qt: Xlib,
    // which Qt 6.4.2's xcb plugin also opens the display with, writes "X
    // connection to ... broken" when the server goes while Qt starts (the row
    // "the server dies anywhere in the start" of
    // tests/e2e/test_hostile_startup.py sees it in some tries without this).
    // Only the program's own lines reach stderr.
    const int own = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (own >= 0 && null >= 0 && ::dup2(null, 2) == 2)
        OwnStderr = own;
    if (null >= 0)
        ::close(null);
}

bool IsSocket(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Qt reads the environment at many places; the program takes nothing from
// it but the way to its display and session.
void ScrubEnvironment() {
    std::vector<std::string> qtNames;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* text = *entry;
        if (std::strncmp(text, "QT_", 3) == 0) {
            if (const char* eq = std::strchr(text, '='))
                qtNames.emplace_back(text, eq);
        }
    }
    for (const std::string& name : qtNames)
        ::unsetenv(name.c_str());
    // In a Wayland session the X display is XWayland's.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Dead keys and the Compose key work the same whatever the desktop asks
    // for: the program's own input method, whose characters go through the
    // keyboard rules.
    ::setenv("QT_IM_MODULE", X11InputContext::Name, 1);

    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool hasRuntime = runtime && *runtime;
    // Without a session bus the bus library would start one of its own
    // (dbus-launch), which outlives the program and leaves files behind; an
    // address that cannot be reached keeps it from trying.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!(bus && *bus) && !(hasRuntime && IsSocket(std::string(runtime) + "/bus")))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
    // Qt looks into the runtime folder while it starts and, when the session
    // names none, makes one in the folder for temporary files (QStandardPaths,
    // checked with Qt 6.4.2; tests/e2e/test_hostile_startup.py shows it of
    // plain Qt and fails when Qt stops making it). While Qt starts, that
    // folder is one where nothing can be made.
    if (!hasRuntime) {
        if (const char* temp = std::getenv("TMPDIR"))
            SavedTemp = std::string(temp);
        ::setenv("TMPDIR", "/dev/null", 1);
        TempHeld = true;
    }
}

void ReleaseTemp() {
    if (!TempHeld)
        return;
    if (SavedTemp)
        ::setenv("TMPDIR", SavedTemp->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    TempHeld = false;
}

void WriteLine(const QString& line) {
    const QByteArray text = (line + u'\n').toLocal8Bit();
    [[maybe_unused]] const ssize_t n = ::write(OwnStderr, text.constData(), size_t(text.size()));
}

QString ProgramName() {
    return QFileInfo(Shell::ExecutablePath()).fileName();
}

QString NoDisplayLine() {
    const char* display = std::getenv("DISPLAY");
    const QString which = display && *display
                              ? QStringLiteral("„%1“").arg(QString::fromLocal8Bit(display))
                              : QStringLiteral("keine, DISPLAY ist nicht gesetzt");
    return QStringLiteral("%1: Es konnte keine X-Anzeige geöffnet werden (Anzeige: %2).")
        .arg(ProgramName(), which);
}

// The program writes no log: Qt's messages are nobody's concern but a fatal
// one, which while Qt starts means that the window system cannot be had.
void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg || CurrentPhase.load() != Startup::Phase::Starting)
        return;
    WriteLine(NoDisplayLine());
    ::_exit(1);
}

// Qt's xcb plugin ends the process with exit(1) when the connection breaks
// (checked with Qt 6.4.2; tests/e2e/test_lost_display.py shows it of plain
// Qt and fails when Qt ends it otherwise).
void OnExit() {
    switch (CurrentPhase.load()) {
    case Startup::Phase::Starting:
        WriteLine(NoDisplayLine());
        break;
    case Startup::Phase::Running:
        WriteLine(
            QStringLiteral("%1: Die Verbindung zur X-Anzeige ist abgebrochen.").arg(ProgramName()));
        break;
    case Startup::Phase::Done:
        break;
    }
}

// When the X server goes away while Qt sets up its connection, Qt 6.4.2's
// xcb plugin may read a reply that never came and crash (in
// QXcbScreen::updateColorSpaceAndEdid, from QXcbConnection::initializeScreens):
// a lost display, not a fault of the program. While Qt starts, a crash is
// taken for that only when the display's server no longer takes connections;
// otherwise it stays the crash it is. The row "the server dies anywhere in
// the start" of tests/e2e/test_hostile_startup.py shows it.
struct DisplaySocket {
    sockaddr_un address{};
    socklen_t length = 0;
};
DisplaySocket DisplaySockets[2];
int DisplaySocketCount = 0;
std::string NoDisplayText;

// The local sockets an X server of DISPLAY listens on (":N", ":N.S",
// "unix:N"): the abstract one and the file. Nothing for a display over the network.
void FindDisplaySockets() {
    DisplaySocketCount = 0;
    const char* display = std::getenv("DISPLAY");
    if (!display)
        return;
    std::string text(display);
    if (text.rfind("unix:", 0) == 0)
        text.erase(0, 4);
    if (text.empty() || text[0] != ':')
        return;
    const std::string number = text.substr(1, text.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return;
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (const bool abstract : {true, false}) {
        DisplaySocket& socket = DisplaySockets[DisplaySocketCount++];
        socket.address.sun_family = AF_UNIX;
        const size_t start = abstract ? 1 : 0;
        std::memcpy(socket.address.sun_path + start, path.c_str(), path.size());
        socket.length =
            socklen_t(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
    }
}

// Whether the display's server is gone: none of its sockets takes a
// connection. Uses only calls that may be made in a signal handler.
bool DisplayGone() {
    if (DisplaySocketCount == 0)
        return false;
    for (int i = 0; i < DisplaySocketCount; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const DisplaySocket& socket = DisplaySockets[i];
        const bool taken =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&socket.address), socket.length) == 0;
        ::close(fd);
        if (taken)
            return false;
    }
    return true;
}

void OnCrashWhileQtStarts(int signal) {
    if (CurrentPhase.load() == Startup::Phase::Starting && DisplayGone()) {
        [[maybe_unused]] const ssize_t n =
            ::write(OwnStderr, NoDisplayText.data(), NoDisplayText.size());
        ::_exit(1);
    }
    // A crash of its own: back to the default, it ends the process as any
    // crash does when the instruction runs again.
    (void)signal;
}

void GuardQtStart(bool on) {
    struct sigaction action {};
    action.sa_handler = on ? OnCrashWhileQtStarts : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = on ? SA_RESETHAND : 0;
    for (int signal : {SIGSEGV, SIGBUS})
        sigaction(signal, &action, nullptr);
}

QString SystemPluginFolder() {
    return QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath();
}

// Qt loads plugins from its own folder and from the executable's; only the
// first is the system's. Qt adds the executable's folder when the
// application object is made and keeps what was removed before, so the
// folder is made known first and then removed (checked with Qt 6.4.2; the
// rows of tests/e2e/test_hostile_startup.py that plant a plugin beside the
// program fail when Qt stops behaving so).
void LoadPluginsFromSystemOnly() {
    const QString own = QFileInfo(Shell::ExecutablePath()).absolutePath();
    ::setenv("QT_PLUGIN_PATH", QFile::encodeName(own).constData(), 1);
    (void)QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({SystemPluginFolder()});
    ::unsetenv("QT_PLUGIN_PATH");
}

} // namespace

void Startup::Prepare() {
    InstallTerminationHandlers();
    KeepStandardStreams();
    ScrubEnvironment();
    SetOwnSettings();
    SilenceLogging(OnQtMessage);
    std::atexit(OnExit);
    LoadPluginsFromSystemOnly();
    FindDisplaySockets();
    NoDisplayText = (NoDisplayLine() + u'\n').toLocal8Bit().toStdString();
    GuardQtStart(true);
}

void Startup::QtStarted() {
    GuardQtStart(false);
    ReleaseTemp();
    QCoreApplication::setLibraryPaths({SystemPluginFolder()});
}

bool Startup::TerminationRequested() {
    if (SignalPipe[0] < 0)
        return false;
    bool taken = false;
    char buffer[16];
    while (::read(SignalPipe[0], buffer, sizeof buffer) > 0)
        taken = true;
    return taken;
}

void Startup::WatchTermination(QObject& context, std::function<void()> onSignal) {
    if (SignalPipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context,
                     [onSignal = std::move(onSignal)] {
                         if (Startup::TerminationRequested())
                             onSignal();
                     });
}

void Startup::Reached(Phase phase) {
    CurrentPhase = phase;
}
