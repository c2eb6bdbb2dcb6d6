// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up of the process on Windows. A GUI program gets no termination
// signals there (the session's end comes as a window message, which the
// desktop answers), so what is left is to keep the environment and the
// folder beside the executable, which pupils may write to, from steering the
// program: no DLL is taken from there, and Qt takes nothing from the
// environment.
#include "ui/platform/Startup.h"

#include <QObject>
#include <QProcessEnvironment>

#include <windows.h>

namespace {

// Qt reads the environment at many places; the program takes nothing from it.
void ScrubEnvironment() {
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("QT_"), Qt::CaseInsensitive))
            qunsetenv(name.toLocal8Bit().constData());
    }
}

} // namespace

void Startup::Prepare() {
    // Every DLL from here on comes from Windows' own folder, the ones the
    // executable imports late included; none from beside the executable.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ScrubEnvironment();
    SetOwnSettings();
    SilenceLogging();
}

// A Qt linked in statically looks in no folder for plugins: it has its own
// linked in and loads none, whatever a qt.conf or the environment says.
void Startup::QtStarted() {}

bool Startup::TerminationRequested() {
    return false;
}

void Startup::WatchTermination(QObject&, std::function<void()>) {}

void Startup::Reached(Phase) {}
