// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/Services.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>

// Falls back to plain behaviour wherever a hook is empty: an error is rethrown to reach its
// message and printed to standard error, and a window gets the base FramePlacement. Without
// ReportError, the error must hold an exception, since rethrowing a null one is undefined.
void FormServices::Report(std::exception_ptr error) const {
    if (ReportError) {
        ReportError(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "unknown error in an event handler\n");
    }
}

std::unique_ptr<FramePlacement> FormServices::Placement(QWidget& window) const {
    return MakePlacement ? MakePlacement(window) : std::make_unique<FramePlacement>(window);
}

int FormServices::ScreenDensity() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return static_cast<int>(std::lround(screen->logicalDotsPerInch()));
    return 96;
}

const FormServices& FormServices::Plain() {
    // The density stays as first read: a first call before the application object exists fixes it
    // at 96.
    static const FormServices plain{{}, {}, {}, {}, ScreenDensity()};
    return plain;
}
