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
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void Startup::SilenceLogging(QtMessageHandler handler) {
    qInstallMessageHandler(handler ? handler : NoMessage);
    QLoggingCategory::installFilter(NoCategoryEnabled);
}
