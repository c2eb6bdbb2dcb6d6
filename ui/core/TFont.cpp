// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/TFont.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

int TFont::Size(int pixelsPerInch) const {
    return -Graphics::MulDiv(Height, 72, pixelsPerInch);
}

void TFont::SetSize(int points, int pixelsPerInch) {
    Height = -Graphics::MulDiv(points, pixelsPerInch, 72);
}

QFont TFont::ToQFont(const Graphics::FontScheme& fonts) const {
    QFont font(fonts.Family(Name));
    // Pixel sizes, not points: the layout is worked out in pixels at the screen's density.
    // However a scaling ends, a font stays within sizes a screen can show.
    static constexpr long long Largest = 32767;
    const auto pixels = [](long long size) {
        return static_cast<int>(std::clamp(size, 1LL, Largest));
    };
    if (Height < 0) {
        font.setPixelSize(pixels(-static_cast<long long>(Height)));
    } else if (Height > 0) {
        // A cell height: find the character height whose line is that tall.
        const int cell = pixels(Height);
        font.setPixelSize(cell);
        const QFontMetricsF metrics(font);
        font.setPixelSize(
            pixels(std::llround(double(cell) * cell / std::max(1.0, metrics.height()))));
    } else {
        font.setPixelSize(11);
    }
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}
