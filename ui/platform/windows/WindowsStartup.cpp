// The start-up of the process on Windows. A GUI program gets no termination
// signals there (the session's end comes as a window message, which the
// desktop answers), so what is left is to keep the environment and the
// folder beside the executable, which pupils may write to, from steering Qt.
#include "ui/platform/Startup.h"

#include "ui/platform/Desktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QObject>
#include <QProcessEnvironment>

namespace {

// Qt reads the environment at many places; the program takes nothing from it.
void ScrubEnvironment() {
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("QT_"), Qt::CaseInsensitive))
            qunsetenv(name.toLocal8Bit().constData());
    }
}

// The program writes no log, and no logging rule turns a message on.
void NoMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

void NoCategoryEnabled(QLoggingCategory* category) {
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, false);
}

// Qt is linked in, plugins and all; it would still load a plugin library from
// the executable's folder. Qt adds that folder when the application object is
// made and keeps what was removed before, so the folder is made known first
// and then removed.
void LoadNoPlugins() {
    const QString own = QFileInfo(Desktop::ExecutablePath()).absolutePath();
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(own));
    (void)QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    qunsetenv("QT_PLUGIN_PATH");
}

} // namespace

void Startup::GuardSignals() {}

void Startup::Prepare() {
    ScrubEnvironment();
    qInstallMessageHandler(NoMessage);
    QLoggingCategory::installFilter(NoCategoryEnabled);
    LoadNoPlugins();
}

void Startup::QtStarted() {
    QCoreApplication::setLibraryPaths({});
}

bool Startup::TerminationRequested() {
    return false;
}

void Startup::WatchTermination(QObject&, std::function<void()>) {}

void Startup::Reached(Phase) {}
