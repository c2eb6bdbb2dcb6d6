// Converts one XPM picture into a PNG for the icon theme; the program itself
// keeps using the XPM. The expected size is given too, so that a picture of
// another size stops the build instead of landing in the wrong size folder of
// the icon theme. With an edge length the picture is made that square:
// enlarged by repeating pixels (nearest neighbour), so that a 16-colour
// drawing stays crisp and keeps its colours, or reduced by averaging the
// pixels each new pixel covers, which keeps thin lines visible.
//
//   xpm2png INPUT.xpm OUTPUT.png WIDTHxHEIGHT [EDGE]
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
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

// The source pixel under the centre of target pixel i, of n across a source
// of size pixels; a centre on the line between two goes to the first.
int Under(int i, int n, int size) {
    return ((2 * i + 1) * size + 2 * n - 1) / (2 * n) - 1;
}

// Every target pixel is the source pixel under its centre.
QImage Enlarged(const QImage& source, int edge) {
    QImage target(edge, edge, QImage::Format_ARGB32);
    for (int y = 0; y < edge; ++y) {
        const int sy = Under(y, edge, source.height());
        for (int x = 0; x < edge; ++x) {
            const int sx = Under(x, edge, source.width());
            target.setPixel(x, y, source.pixel(sx, sy));
        }
    }
    return target;
}

// Every target pixel is the mean of the source area it covers, each source
// pixel weighted by the share of it that lies inside; colours are weighted
// by their opacity, so that a transparent pixel adds no colour.
QImage Reduced(const QImage& source, int edge) {
    QImage target(edge, edge, QImage::Format_ARGB32);
    const double sw = double(source.width()) / edge;
    const double sh = double(source.height()) / edge;
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (int sy = int(y * sh); sy < source.height() && sy < (y + 1) * sh; ++sy) {
                const double h =
                    std::min<double>(sy + 1, (y + 1) * sh) - std::max<double>(sy, y * sh);
                for (int sx = int(x * sw); sx < source.width() && sx < (x + 1) * sw; ++sx) {
                    const double w =
                        std::min<double>(sx + 1, (x + 1) * sw) - std::max<double>(sx, x * sw);
                    const QRgb p = source.pixel(sx, sy);
                    const double weight = w * h;
                    const double alpha = qAlpha(p) / 255.0;
                    area += weight;
                    a += weight * alpha;
                    r += weight * alpha * qRed(p);
                    g += weight * alpha * qGreen(p);
                    b += weight * alpha * qBlue(p);
                }
            }
            const auto channel = [&](double sum) {
                return a > 0 ? std::clamp(int(sum / a + 0.5), 0, 255) : 0;
            };
            target.setPixel(x, y,
                            qRgba(channel(r), channel(g), channel(b),
                                  std::clamp(int(255 * a / area + 0.5), 0, 255)));
        }
    }
    return target;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4 && argc != 5)
        return Fail(QStringLiteral("usage: xpm2png INPUT.xpm OUTPUT.png WIDTHxHEIGHT [EDGE]"));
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

    if (argc == 5) {
        bool ok = false;
        const int edge = QString::fromLocal8Bit(argv[4]).toInt(&ok);
        if (!ok || edge <= 0 || edge > 1024 || picture.width() != picture.height())
            return Fail(QStringLiteral("\"%1\" is no edge length for a square picture")
                            .arg(QString::fromLocal8Bit(argv[4])));
        const bool opaque = !picture.hasAlphaChannel();
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        if (edge > picture.width())
            picture = Enlarged(picture, edge);
        else if (edge < picture.width())
            picture = Reduced(picture, edge);
        if (opaque)
            picture = picture.convertToFormat(QImage::Format_RGB32);
    }

    // A true-colour PNG, with an alpha channel only when the picture has
    // transparent pixels: every pixel keeps its exact colour.
    const QImage png = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                         : QImage::Format_RGB32);
    if (!png.save(output, "PNG"))
        return Fail(QStringLiteral("%1 cannot be written").arg(output));
    return 0;
}
