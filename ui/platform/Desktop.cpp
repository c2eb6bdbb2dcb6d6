#include "ui/platform/Desktop.h"

#include "ui/platform/x11/X11Desktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

Desktop& Desktop::Current() {
    if (X11Desktop* x11 = X11Desktop::Instance())
        return *x11;
    static Desktop plain;
    return plain;
}

QString Desktop::ExecutablePath() {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalFilePath();
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

std::unique_ptr<FramePlacement> Desktop::CreatePlacement(QWidget& window) {
    return std::make_unique<FramePlacement>(window);
}
