// Converts one XPM picture into a PNG with the same pixels, for the icon
// theme; the program itself keeps using the XPM. The expected size is given
// too, so that a picture of another size stops the build instead of landing
// in the wrong size folder of the icon theme.
//
//   xpm2png INPUT.xpm OUTPUT.png WIDTHxHEIGHT
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "xpm2png: %s\n", qPrintable(message));
    return 1;
}

QSize ParseSize(const QString& text) {
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2)
        return {};
    bool wOk = false;
    bool hOk = false;
    const int w = parts[0].toInt(&wOk);
    const int h = parts[1].toInt(&hOk);
    return wOk && hOk && w > 0 && h > 0 ? QSize(w, h) : QSize();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4)
        return Fail(QStringLiteral("usage: xpm2png INPUT.xpm OUTPUT.png WIDTHxHEIGHT"));
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QSize expected = ParseSize(QString::fromLocal8Bit(argv[3]));
    if (!expected.isValid())
        return Fail(QStringLiteral("\"%1\" is no size of the form WIDTHxHEIGHT")
                        .arg(QString::fromLocal8Bit(argv[3])));

    QImage picture;
    if (!picture.load(input, "XPM"))
        return Fail(QStringLiteral("%1 cannot be read as an XPM picture").arg(input));
    if (picture.size() != expected)
        return Fail(QStringLiteral("%1 is %2x%3 pixels, not %4x%5")
                        .arg(input)
                        .arg(picture.width())
                        .arg(picture.height())
                        .arg(expected.width())
                        .arg(expected.height()));

    // A true-colour PNG, with an alpha channel only when the picture has
    // transparent pixels: every pixel keeps its exact colour.
    const QImage png = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                         : QImage::Format_RGB32);
    if (!png.save(output, "PNG"))
        return Fail(QStringLiteral("%1 cannot be written").arg(output));
    return 0;
}
