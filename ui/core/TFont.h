// SPDX-License-Identifier: GPL-3.0-or-later
// A font as a description states it: a face name, a character height in
// pixels (negative) and the rest, turned into a Qt font on demand.
#pragma once

#include "ui/core/Graphics.h"

#include <QFont>
#include <QString>

enum TFontCharset : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    OEM_CHARSET = 255
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    // Negative: the character height in pixels. Positive: the cell height, leading included.
    int Height = -11;
    TColor Color = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontStyles Style = 0;

    // The size in points at a screen density.
    int Size(int pixelsPerInch) const;
    void SetSize(int points, int pixelsPerInch);

    // The Qt font that shows it, found among the fonts of a system.
    QFont ToQFont(const Graphics::FontScheme& fonts) const;

    bool operator==(const TFont&) const = default;
};
