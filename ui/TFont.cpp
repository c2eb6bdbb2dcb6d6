#include "ui/TFont.h"

#include "ui/TScreen.h"

#include <QFontMetricsF>

#include <cmath>

int TFont::Size() const { return -Graphics::MulDiv(Height, 72, TScreen::PixelsPerInch()); }

void TFont::SetSize(int points) { Height = -Graphics::MulDiv(points, TScreen::PixelsPerInch(), 72); }

QFont TFont::ToQFont() const {
    QFont font(Graphics::FontSubstitute(Name));
    // Pixel sizes, not points: the layout is worked out in pixels at the screen's density.
    if (Height < 0) {
        font.setPixelSize(-Height);
    } else if (Height > 0) {
        // A cell height: find the character height whose line is that tall.
        font.setPixelSize(Height);
        const QFontMetricsF metrics(font);
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(Height * Height / metrics.height()))));
    } else {
        font.setPixelSize(11);
    }
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}
