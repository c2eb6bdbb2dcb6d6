// SPDX-License-Identifier: GPL-3.0-or-later
// Plain Qt's metrics of a font on Windows, for the row that shows why the
// Windows program measures its text lines on an unhinted copy of the font
// (ui/platform/windows/WindowsShell.cpp): prints "hinted ASCENT DESCENT" and
// "unhinted ASCENT DESCENT" of FAMILY at PIXELS pixels.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qt_metrics FAMILY PIXELS\n");
        return 2;
    }
    QFont font(QString::fromLocal8Bit(argv[1]));
    font.setPixelSize(std::atoi(argv[2]));
    for (const auto& [name, hinting] : {std::pair{"hinted", QFont::PreferDefaultHinting},
                                        std::pair{"unhinted", QFont::PreferNoHinting}}) {
        font.setHintingPreference(hinting);
        const QFontMetricsF metrics(font);
        std::printf("%s %.4f %.4f\n", name, metrics.ascent(), metrics.descent());
    }
    return 0;
}
