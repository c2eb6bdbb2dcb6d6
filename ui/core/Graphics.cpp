// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/Graphics.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace Graphics {
namespace {

struct NamedColor {
    const char* name;
    TColor value;
};

constexpr std::array<NamedColor, 27> ColorNames = {{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
}};

// The classic "Windows Standard" scheme, by system colour index.
QRgb ClassicColor(unsigned index) {
    switch (index) {
    case 5:
        return qRgb(255, 255, 255); // window
    case 8:
        return qRgb(0, 0, 0); // window text
    case 13:
        return qRgb(0, 0, 128); // selection
    case 14:
        return qRgb(255, 255, 255); // selected text
    case 15:
        return qRgb(192, 192, 192); // button face
    case 16:
        return qRgb(128, 128, 128); // button shadow
    case 17:
        return qRgb(128, 128, 128); // disabled text
    case 18:
        return qRgb(0, 0, 0); // button text
    case 20:
        return qRgb(255, 255, 255); // button highlight
    case 21:
        return qRgb(0, 0, 0); // dark shadow
    case 22:
        return qRgb(223, 223, 223); // light
    default:
        return qRgb(192, 192, 192);
    }
}

} // namespace

QColor ColorScheme::Color(TColor color) const {
    if (!(color & SystemColorFlag))
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    const unsigned index = color & 0xFF;
    if (FSystem) {
        if (const std::optional<QRgb> own = FSystem(index))
            return QColor(*own);
    }
    return QColor(ClassicColor(index));
}

std::optional<TColor> ColorFromName(const QString& name) {
    for (const NamedColor& c : ColorNames) {
        if (name == QLatin1String(c.name))
            return c.value;
    }
    return std::nullopt;
}

int MulDiv(int a, int b, int c) {
    // Nothing to scale by gives nothing; a result beyond int is held at its end.
    if (c == 0)
        return 0;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude =
        (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    const long long result = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(result, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// A family that Qt draws at any size. Qt takes a bitmap font's sizes for
// cell heights but asks Windows for character heights, so MS Sans Serif's
// 8-point face (11-pixel characters in 13-pixel cells) would come out as its
// 10-point one: a family the system has only as bitmaps is as good as absent.
bool Drawable(const QString& family) {
    return QFontDatabase::hasFamily(family) && QFontDatabase::isScalable(family);
}

QString FontScheme::Family(const QString& name) const {
    // Each name's stand-ins, best first; the last is the one of the classic
    // metrics that this program's own systems always have.
    struct Substitute {
        const char* from;
        std::array<const char*, 2> to;
    };
    static const std::array<Substitute, 6> Substitutes = {{
        {"MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans"}},
        {"Arial", {"Liberation Sans", nullptr}},
        {"Microsoft Sans Serif", {"Liberation Sans", nullptr}},
        {"Times New Roman", {"Liberation Serif", nullptr}},
        {"MS Serif", {"Liberation Serif", nullptr}},
        {"Courier New", {"Liberation Mono", nullptr}},
    }};
    if (FSystemFirst && Drawable(name))
        return name;
    for (const Substitute& s : Substitutes) {
        if (name.compare(QLatin1String(s.from), Qt::CaseInsensitive) != 0)
            continue;
        QString last;
        for (const char* to : s.to) {
            if (!to)
                break;
            last = QLatin1String(to);
            if (FSystemFirst && Drawable(last))
                return last;
        }
        return last;
    }
    return name;
}

int FontScheme::TextHeight(const QFont& font) const {
    if (FTextHeight) {
        if (const int height = FTextHeight(font); height > 0)
            return height;
    }
    return Graphics::TextHeight(font);
}

int TextHeight(const QFont& font) {
    const QFontMetricsF metrics(font);
    return static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
}

int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

QString StripAccelerator(const QString& caption) {
    QString result;
    result.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        result.append(caption[i]);
    }
    return result;
}

const QPalette& ColorScheme::Palette() const {
    if (!FPalette) {
        QPalette p;
        const auto set = [&p, this](QPalette::ColorRole role, TColor color) {
            p.setColor(QPalette::All, role, Color(color));
        };
        set(QPalette::Window, clBtnFace);
        set(QPalette::Button, clBtnFace);
        set(QPalette::WindowText, clWindowText);
        set(QPalette::ButtonText, clBtnText);
        set(QPalette::Base, clWindow);
        set(QPalette::AlternateBase, clBtnFace);
        set(QPalette::Text, clWindowText);
        set(QPalette::Light, clBtnHighlight);
        set(QPalette::Midlight, cl3DLight);
        set(QPalette::Mid, clBtnShadow);
        set(QPalette::Dark, clBtnShadow);
        set(QPalette::Shadow, cl3DDkShadow);
        set(QPalette::Highlight, clHighlight);
        set(QPalette::HighlightedText, clHighlightText);
        set(QPalette::BrightText, clBtnHighlight);
        set(QPalette::ToolTipBase, clWindow);
        set(QPalette::ToolTipText, clWindowText);
        p.setColor(QPalette::Disabled, QPalette::WindowText, Color(clGrayText));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, Color(clGrayText));
        p.setColor(QPalette::Disabled, QPalette::Text, Color(clGrayText));
        FPalette = p;
    }
    return *FPalette;
}

ApplicationStyle::ApplicationStyle()
    : FClassic(QStyleFactory::create(QStringLiteral("Windows"))), FQtStyle(QApplication::style()) {
    // Qt deletes the style it replaces only while that one is its own (a
    // child of the application object), and takes the new one as its own.
    FQtStyle->setParent(nullptr);
    QApplication::setStyle(FClassic);
    FClassic->setParent(nullptr);
}

ApplicationStyle::~ApplicationStyle() {
    if (qApp && QApplication::style() == FClassic.data()) {
        // Qt's own again, and then no longer this object's.
        QApplication::setStyle(FQtStyle);
        FQtStyle = nullptr;
    }
    delete FQtStyle.data();
    delete FClassic.data();
}

void DrawSunkenEdge(QPainter& painter, const QRect& rect, const ColorScheme& colors) {
    // Each ring: its top and left line first, then its bottom and right line,
    // which takes the bottom-left and top-right corners.
    const auto ring = [&painter, &colors](QRect r, TColor topLeft, TColor bottomRight) {
        painter.setPen(colors.Color(topLeft));
        painter.drawLine(r.left(), r.bottom() - 1, r.left(), r.top());
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.setPen(colors.Color(bottomRight));
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.bottom(), r.right(), r.top());
    };
    ring(rect, clBtnShadow, clBtnHighlight);
    ring(rect.adjusted(1, 1, -1, -1), cl3DDkShadow, cl3DLight);
}

namespace {

// The string literals of an XPM file, which is C source: its lines of pixels.
std::vector<QByteArray> XpmLines(const QByteArray& source) {
    std::vector<QByteArray> lines;
    const qsizetype start = source.indexOf('{');
    if (start < 0)
        return lines;
    for (qsizetype i = start + 1; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const qsizetype end = source.indexOf("*/", i + 2);
            if (end < 0)
                break;
            i = end + 1;
        } else if (c == '"') {
            QByteArray line;
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < source.size())
                    ++i;
                line.append(source[i]);
            }
            lines.push_back(line);
        } else if (c == '}') {
            break;
        }
    }
    return lines;
}

} // namespace

QImage ReadPicture(const QString& resourcePath) {
    // Handed to Qt's own XPM reader as the lines it is made of, as if
    // compiled in: through QImageReader, Qt would first look through its
    // image plugins for one that reads XPM.
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::vector<QByteArray> lines = XpmLines(file.readAll());
    if (lines.empty())
        return {};
    std::vector<const char*> data;
    data.reserve(lines.size() + 1);
    for (const QByteArray& line : lines)
        data.push_back(line.constData());
    data.push_back(nullptr);
    return QImage(data.data());
}

QImage TransparentGlyph(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return image;
}

QImage DisabledGlyph(const QImage& transparentPicture, const ColorScheme& colors) {
    // Dark pixels become an etched shape: shadow colour with a highlight one pixel down-right.
    const QRgb shadow = colors.Color(clBtnShadow).rgb();
    const QRgb highlight = colors.Color(clBtnHighlight).rgb();
    QImage result(transparentPicture.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    const auto dark = [&](int x, int y) {
        const QRgb p = transparentPicture.pixel(x, y);
        return qAlpha(p) != 0 && qGray(p) < 192;
    };
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            if (dark(x, y) && x + 1 < result.width() && y + 1 < result.height())
                result.setPixel(x + 1, y + 1, highlight);
        }
    }
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            if (dark(x, y))
                result.setPixel(x, y, shadow);
        }
    }
    return result;
}

} // namespace Graphics
