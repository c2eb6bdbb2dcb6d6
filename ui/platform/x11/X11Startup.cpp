// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up of the process on Linux with X11.
#include "ui/platform/Startup.h"

#include "ui/platform/Desktop.h"
#include "ui/platform/x11/X11InputContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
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
#include <sys/stat.h>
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
    sigset_t termination;
    sigemptyset(&termination);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&termination, signal);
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
    // The executable holds the signals back until here (app/loader.cpp): one
    // that came meanwhile arrives now, at its handler.
    sigprocmask(SIG_UNBLOCK, &termination, nullptr);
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
    // The program writes no log, and neither do the libraries below Qt
    // (Xlib says so when its connection breaks): only the program's own lines
    // reach stderr.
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
    // names none, makes one in the folder for temporary files. While Qt
    // starts, that folder is one where nothing can be made.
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
    return QFileInfo(Desktop::ExecutablePath()).fileName();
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

// No logging rule, from a file or from anywhere else, turns a message on.
void NoCategoryEnabled(QLoggingCategory* category) {
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, false);
}

// Qt's xcb plugin ends the process with exit(1) when the connection breaks.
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

QString SystemPluginFolder() {
    return QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath();
}

// Qt loads plugins from its own folder and from the executable's; only the
// first is the system's. Qt adds the executable's folder when the
// application object is made and keeps what was removed before, so the
// folder is made known first and then removed.
void LoadPluginsFromSystemOnly() {
    const QString own = QFileInfo(Desktop::ExecutablePath()).absolutePath();
    ::setenv("QT_PLUGIN_PATH", QFile::encodeName(own).constData(), 1);
    (void)QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({SystemPluginFolder()});
    ::unsetenv("QT_PLUGIN_PATH");
}

} // namespace

void Startup::GuardSignals() {
    InstallTerminationHandlers();
}

void Startup::Prepare() {
    KeepStandardStreams();
    InstallTerminationHandlers();
    ScrubEnvironment();
    qInstallMessageHandler(OnQtMessage);
    QLoggingCategory::installFilter(NoCategoryEnabled);
    std::atexit(OnExit);
    LoadPluginsFromSystemOnly();
}

void Startup::QtStarted() {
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
