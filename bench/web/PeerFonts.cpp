// SPDX-License-Identifier: GPL-3.0-or-later
// The plain page's fonts: Qt for WebAssembly has none of the window's, so
// the peer registers the same two as the program, as soon as Qt has started.
#include <QCoreApplication>
#include <QFontDatabase>
#include <QString>

namespace {

void RegisterFonts() {
    for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSerif-BoldItalic.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QLatin1String(file));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(RegisterFonts)
