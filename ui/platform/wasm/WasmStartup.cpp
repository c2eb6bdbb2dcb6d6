// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up of the program in a browser. The page gets no signals and has
// no environment of its own beyond what the program sets; Qt for WebAssembly
// brings no fonts that the window asks for (no serif at all), so the window's
// fonts come with the program as resources and are registered before the
// first form is made.
#include "ui/platform/Startup.h"

#include <QFontDatabase>

void Startup::Prepare() {
    SetOwnSettings();
    // (the browser's console is no place for Qt's messages either)
    SilenceLogging();
}

void Startup::QtStarted() {
    // The window's font and the headings' (bold italic serif); nothing is
    // drawn in any other face.
    for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSerif-BoldItalic.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QLatin1String(file));
}

bool Startup::TerminationRequested() {
    return false;
}

void Startup::WatchTermination(QObject&, std::function<void()>) {}

void Startup::Reached(Phase) {}
