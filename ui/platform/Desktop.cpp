// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/Desktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#ifdef Q_OS_WIN
#include "ui/platform/windows/WindowsDesktop.h"
#else
#include "ui/platform/x11/X11Desktop.h"
#endif

Desktop& Desktop::Current() {
#ifdef Q_OS_WIN
    if (WindowsDesktop* windows = WindowsDesktop::Instance())
        return *windows;
#else
    if (X11Desktop* x11 = X11Desktop::Instance())
        return *x11;
#endif
    static Desktop plain;
    return plain;
}

QString Desktop::ExecutablePath() {
#ifdef Q_OS_WIN
    return WindowsDesktop::ModulePath();
#else
    // The name it was started by is the first word of its command line: a
    // symbolic link keeps its own name there, which the executable file the
    // link leads to does not.
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (commandLine.open(QIODevice::ReadOnly)) {
        const QByteArray started = commandLine.read(4096).split('\0').value(0);
        if (!started.isEmpty())
            return QString::fromLocal8Bit(started);
    }
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalFilePath();
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
#endif
}

std::unique_ptr<FramePlacement> Desktop::CreatePlacement(QWidget& window) {
    return std::make_unique<FramePlacement>(window);
}
