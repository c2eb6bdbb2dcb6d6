// SPDX-License-Identifier: GPL-3.0-or-later
// Colours, fonts and text metrics of the classic desktop, mapped onto Qt.
//
// Colours are 0x00BBGGRR values or, with the top bit set, an index into the
// system colour scheme. Fonts are named as the descriptions name them and
// resolved here to installed fonts with the same metrics.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QPainter;
class QRect;
class QStyle;

using TColor = std::uint32_t;

inline constexpr TColor SystemColorFlag = 0x80000000u;

// Fixed colours.
inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                        clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                        clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;

// System colours, by their index in the scheme.
inline constexpr TColor clWindow = SystemColorFlag | 5, clWindowText = SystemColorFlag | 8,
                        clHighlight = SystemColorFlag | 13, clHighlightText = SystemColorFlag | 14,
                        clBtnFace = SystemColorFlag | 15, clBtnShadow = SystemColorFlag | 16,
                        clGrayText = SystemColorFlag | 17, clBtnText = SystemColorFlag | 18,
                        clBtnHighlight = SystemColorFlag | 20, cl3DDkShadow = SystemColorFlag | 21,
                        cl3DLight = SystemColorFlag | 22;

namespace Graphics {

// The colours of one system: a system colour is the system's own value where
// it has one and the classic scheme's otherwise; a fixed colour is itself.
class ColorScheme {
public:
    using Source = std::function<std::optional<QRgb>(unsigned index)>;
    // The classic scheme alone.
    ColorScheme() = default;
    explicit ColorScheme(Source system) : FSystem(std::move(system)) {}

    QColor Color(TColor color) const;
    // The scheme as a Qt palette, made the first time it is asked for.
    const QPalette& Palette() const;

private:
    Source FSystem;
    mutable std::optional<QPalette> FPalette;
};

std::optional<TColor> ColorFromName(const QString& name);

// Windows-style arithmetic: a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c);

// The fonts of one system: a font a description names is found as the
// installed font that stands in for it (same metrics), or by its own name
// where there is none. With the system's own fonts first, a font the system
// can draw at any size keeps its name and only a missing one is stood in
// for, by the first stand-in it has.
//
// A system may also measure a text line its own way, where Qt's metrics
// there have lost what TextHeight needs; without one (the default) a line is
// measured with Qt's metrics as they are.
using TextMeasure = int (*)(const QFont& font);
class FontScheme {
public:
    // Stand-ins always.
    FontScheme() = default;
    explicit FontScheme(bool systemFontsFirst, TextMeasure textHeight = nullptr)
        : FSystemFirst(systemFontsFirst), FTextHeight(textHeight) {}

    QString Family(const QString& name) const;
    // The height of a text line in this font on this system, as TextHeight has it.
    int TextHeight(const QFont& font) const;

private:
    bool FSystemFirst = false;
    TextMeasure FTextHeight = nullptr;
};

// The height of a text line in this font as the classic desktop measures it:
// ascent and descent each rounded up. 13 for the 11-pixel window font.
int TextHeight(const QFont& font);
int TextWidth(const QFont& font, const QString& text);

// A caption without its accelerator marks: "S&chließen" -> "Schließen", "&&" -> "&".
QString StripAccelerator(const QString& caption);

// The classic style, which draws the bevels and frames, as the application's
// style for as long as this object lives; Qt's own style comes back after
// it. Qt must have been started, and this object must end before Qt does.
class ApplicationStyle {
public:
    ApplicationStyle();
    ApplicationStyle(const ApplicationStyle&) = delete;
    ApplicationStyle& operator=(const ApplicationStyle&) = delete;
    ~ApplicationStyle();

private:
    // Both are this object's, not Qt's, while it lives; guarded, since Qt
    // deletes the application's style when it ends.
    QPointer<QStyle> FClassic;
    QPointer<QStyle> FQtStyle;
};

// The sunken edge of a field, two pixels wide inside the rectangle: shadow
// top and left with highlight bottom and right outside, dark shadow top and
// left with light bottom and right inside.
void DrawSunkenEdge(QPainter& painter, const QRect& rect, const ColorScheme& colors);

// A picture compiled in as an XPM file (":/res/close.xpm"), read by Qt's own
// XPM reader; a null image when there is none or it is no XPM.
QImage ReadPicture(const QString& resourcePath);
// A button picture with its background (the colour of its bottom-left pixel) made transparent.
QImage TransparentGlyph(const QImage& picture);
// The same picture as the classic desktop shows it on a disabled button.
QImage DisabledGlyph(const QImage& transparentPicture, const ColorScheme& colors);

} // namespace Graphics
