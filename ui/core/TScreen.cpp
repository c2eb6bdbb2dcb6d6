// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/TScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <optional>

namespace {

// Resolves the layout density: an injected value wins, then the primary screen's logical DPI,
// rounded, then 96. The override sits in one function-local static, empty until set.
std::optional<int>& Injected() {
    static std::optional<int> value;
    return value;
}

} // namespace

int TScreen::PixelsPerInch() {
    if (Injected())
        return *Injected();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return static_cast<int>(std::lround(screen->logicalDotsPerInch()));
    // Reached when Qt has no primary screen.
    return 96;
}

void TScreen::SetPixelsPerInch(int pixelsPerInch) {
    Injected() = pixelsPerInch;
}

void TScreen::ResetPixelsPerInch() {
    Injected().reset();
}
