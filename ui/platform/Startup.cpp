// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/Startup.h"

#include <QByteArray>
#include <QLoggingCategory>

namespace {

void NoMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

void NoCategoryEnabled(QLoggingCategory* category) {
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, false);
}

} // namespace

void Startup::SetOwnSettings() {
    // The layout is worked out in screen pixels; Qt must not scale it again.
    // Qt 6.4.2 and 6.8.2 alike take a desktop's Xft.dpi of 192 for a factor
    // of 2 on every window unless told not to (checked with both;
    // test_desktop_density of tests/e2e/test_hostile_startup.py fails when
    // Qt scales the window all the same).
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void Startup::SilenceLogging(QtMessageHandler handler) {
    qInstallMessageHandler(handler ? handler : NoMessage);
    QLoggingCategory::installFilter(NoCategoryEnabled);
}
