#include "ui/platform/Desktop.h"

#include <QCoreApplication>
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
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalFilePath();
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
#endif
}

std::unique_ptr<FramePlacement> Desktop::CreatePlacement(QWidget& window) {
    return std::make_unique<FramePlacement>(window);
}
