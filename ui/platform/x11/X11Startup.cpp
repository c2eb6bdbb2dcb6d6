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
#include <QLoggingCategory>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QtPlugin>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

Q_IMPORT_PLUGIN(X11InputContextPlugin)

namespace {

int SignalPipe[2] = {-1, -1};
std::atomic<Startup::Phase> CurrentPhase{Startup::Phase::Starting};

// The signals the program takes over, and the actions it found for them.
constexpr int TakenSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};
struct sigaction FoundActions[std::size(TakenSignals)];
bool SignalsTaken = false;

void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[1], &byte, 1);
    errno = saved;
}

void InstallTerminationHandlers() {
    if (SignalsTaken || ::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction noted {};
    noted.sa_handler = OnTerminationSignal;
    sigemptyset(&noted.sa_mask);
    noted.sa_flags = SA_RESTART;
    // A stream whose reader has gone gives an error to the write, not the
    // end of the process: the program's own line may go to such a stderr.
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    for (size_t i = 0; i < std::size(TakenSignals); ++i)
        sigaction(TakenSignals[i], TakenSignals[i] == SIGPIPE ? &ignored : &noted,
                  &FoundActions[i]);
    SignalsTaken = true;
}

// Once the application is done, what others had arranged for the signals is
// theirs again: a handler or an ignore that was there before comes back. The
// default stays replaced: it would end the process by the signal, and a
// signal while the program closes ends it with exit code 0 all the same.
void GiveSignalsBack() {
    if (!SignalsTaken)
        return;
    for (size_t i = 0; i < std::size(TakenSignals); ++i) {
        if (FoundActions[i].sa_handler != SIG_DFL || (FoundActions[i].sa_flags & SA_SIGINFO))
            sigaction(TakenSignals[i], &FoundActions[i], nullptr);
    }
}

// A closed standard stream would be the number of the next file opened, the
// X connection's say, and whatever is written to stderr would go there.
// Streams that are open stay as they were given.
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
}

bool IsSocket(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Qt reads the environment at many places; the program takes nothing from
// it but the way to its display and session. (Qt 6.8 also reads
// QT_IM_MODULES, before QT_IM_MODULE, which 6.4 does not know; the rows of
// tests/e2e/test_hostile_startup.py that set QT_PLUGIN_PATH, QT_QPA_PLATFORM,
// QT_FONT_DPI and the logging variables fail when one gets through.)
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
    // In a Wayland session the X display is XWayland's: Qt 6.4.2 and 6.8.2
    // alike try their Wayland plugin first where WAYLAND_DISPLAY or
    // XDG_SESSION_TYPE=wayland is set (checked with both;
    // tests/e2e/test_wayland_session.py, with Qt's Wayland plugin installed,
    // fails when the window is not on XWayland's display).
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Dead keys and the Compose key work the same whatever the desktop asks
    // for: the program's own input method, whose characters go through the
    // keyboard rules (checked with Qt 6.4.2 and 6.8.2; test_dead_key of
    // tests/e2e/test_dead_keys.py fails when Qt takes another).
    ::setenv("QT_IM_MODULE", X11InputContext::Name, 1);

    // Without a session bus the bus library would start one of its own
    // (dbus-launch), which outlives the program and leaves files behind; an
    // address that cannot be reached keeps it from trying (checked with Qt
    // 6.4.2 and Debian 12's libdbus, and with Qt 6.8.2 and Debian 13's;
    // test_no_session_bus of tests/e2e/test_hostile_startup.py shows it of
    // plain Qt and fails when plain Qt starts no bus any more. The bus
    // library starts one only where the system has a machine id.)
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool hasRuntime = runtime && *runtime;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!(bus && *bus) && !(hasRuntime && IsSocket(std::string(runtime) + "/bus")))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

void WriteLine(const QString& line) {
    const QByteArray text = (line + u'\n').toLocal8Bit();
    [[maybe_unused]] const ssize_t n = ::write(2, text.constData(), size_t(text.size()));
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

// What Qt says while it starts, read for the one line of a start that fails.
//
// Qt ends a start whose platform plugin yields no integration with the fatal
// message "This application failed to start because no Qt platform plugin
// could be initialized", whatever the cause. Before it, Qt's plugin loader
// says "QLibraryPrivate::loadPlugin failed on" the plugin's library when the
// library itself cannot be loaded (a memory limit, a broken installation);
// qt.qpa.plugin says "Could not load the Qt platform plugin" when the plugin
// was found but gave no integration, and the xcb plugin gives none only
// without a connection to its display: one that could not be opened (it then
// says "could not connect to display" in qt.qpa.xcb) or that broke while Qt
// set it up. Checked with Qt 6.4.2 and 6.8.2, whose texts and categories
// are the same; test_no_display, test_server_dies_at_a_point,
// test_server_dies_anywhere_in_the_start and test_start_under_a_limit of
// tests/e2e/test_hostile_startup.py fail when Qt says it otherwise.
struct StartReport {
    QStringList said; // the platform plugins' and the plugin loader's messages
    bool displayRefused = false;
    bool xcbFoundNoIntegration = false;
    bool pluginNotLoaded = false;
    // whether the process could still open a file when Qt gave up on the
    // display or on the start (under a limit of open files Qt finds no
    // plugin, or no display, and the display is not to blame)
    bool descriptorsLeft = true;
};
StartReport Report;
// (Qt's threads may say something while it starts, its xcb event reader's)
std::mutex ReportLock;

bool InCategory(const QMessageLogContext& context, const char* prefix) {
    return context.category && std::strncmp(context.category, prefix, std::strlen(prefix)) == 0;
}

bool CanOpenAFile() {
    const int fd = ::fcntl(2, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return errno != EMFILE;
    ::close(fd);
    return true;
}

void Note(const QMessageLogContext& context, const QString& message) {
    if (InCategory(context, "qt.qpa.xcb") &&
        message.startsWith(QLatin1String("could not connect to display"))) {
        Report.displayRefused = true;
        Report.descriptorsLeft = CanOpenAFile();
    } else if (InCategory(context, "qt.qpa.plugin") &&
               message.startsWith(QLatin1String("Could not load the Qt platform plugin \"xcb\""))) {
        Report.xcbFoundNoIntegration = true;
    } else if (InCategory(context, "qt.core.plugin.loader")) {
        if (!message.startsWith(QLatin1String("QLibraryPrivate::loadPlugin failed on")))
            return;
        Report.pluginNotLoaded = true;
    } else if (!InCategory(context, "qt.qpa.")) {
        return;
    }
    if (Report.said.size() < 8)
        Report.said << message;
}

bool DisplayToBlame() {
    Report.descriptorsLeft = Report.descriptorsLeft && CanOpenAFile();
    return Report.descriptorsLeft &&
           (Report.displayRefused || (Report.xcbFoundNoIntegration && !Report.pluginNotLoaded));
}

QString QtFailedLine(const QString& fatal) {
    QStringList said = Report.said;
    said << fatal;
    QString why = said.join(u' ').simplified();
    if (!Report.descriptorsLeft)
        why = QStringLiteral("Der Prozess darf keine weitere Datei öffnen. ") + why;
    return QStringLiteral("%1: Qt konnte nicht gestartet werden: %2").arg(ProgramName(), why);
}

// The program writes no log: Qt's messages are nobody's concern but a fatal
// one while Qt starts, which ends the program with a line of its own.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (CurrentPhase.load() != Startup::Phase::Starting)
        return;
    const std::lock_guard<std::mutex> lock(ReportLock);
    if (type != QtFatalMsg) {
        Note(context, message);
        return;
    }
    WriteLine(DisplayToBlame() ? NoDisplayLine() : QtFailedLine(message));
    ::_exit(1);
}

// While Qt starts, the platform plugins' messages and the plugin loader's
// reach the handler, which reads them; every other category stays silent,
// and so do they once Qt has started.
QLoggingCategory::CategoryFilter SilentFilter = nullptr;

void HearPlatformPlugins(QLoggingCategory* category) {
    if (SilentFilter)
        SilentFilter(category);
    const char* name = category->categoryName();
    if (std::strncmp(name, "qt.qpa.", 7) == 0) {
        for (QtMsgType type : {QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, true);
    } else if (std::strcmp(name, "qt.core.plugin.loader") == 0) {
        category->setEnabled(QtDebugMsg, true);
    }
}

// Qt's xcb plugin ends the process with exit(1) when the connection breaks,
// and so does Xlib's handler of a broken connection, which Qt's own calls
// (checked with Qt 6.4.2 and 6.8.2, whose QXcbConnection has the same
// exit(1); test_the_server_goes of tests/e2e/test_lost_display.py shows it
// of plain Qt and fails when Qt ends it otherwise). Before the window shows,
// that is a display that could not be had.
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
// application object is made and then takes away again what was removed
// from the paths it had worked out before, so the folder is made known first
// (through QT_PLUGIN_PATH) and then removed; the paths stay the system's
// folder alone from then on, with nothing to set again once Qt has started
// (checked with Qt 6.4.2 and 6.8.2, whose QCoreApplicationPrivate::init
// replays the change alike; test_planted of tests/e2e/test_hostile_startup.py
// fails when Qt stops behaving so).
void LoadPluginsFromSystemOnly() {
    const QString own = QFileInfo(Shell::ExecutablePath()).absolutePath();
    ::setenv("QT_PLUGIN_PATH", QFile::encodeName(own).constData(), 1);
    (void)QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({SystemPluginFolder()});
    ::unsetenv("QT_PLUGIN_PATH");
}

} // namespace

void Startup::Prepare() {
    // (the streams first: the signal pipe would otherwise take the number of
    // a closed one)
    KeepStandardStreams();
    InstallTerminationHandlers();
    ScrubEnvironment();
    SetOwnSettings();
    SilenceLogging(OnQtMessage);
    SilentFilter = QLoggingCategory::installFilter(HearPlatformPlugins);
    std::atexit(OnExit);
    LoadPluginsFromSystemOnly();
}

void Startup::QtStarted() {
    QLoggingCategory::installFilter(SilentFilter);
    const std::lock_guard<std::mutex> lock(ReportLock);
    Report = {};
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
    if (phase == Phase::Done)
        GiveSignalsBack();
}
