// SPDX-License-Identifier: GPL-3.0-or-later
// Converts one XPM picture into a PNG for the icon theme, or into a Windows
// icon file in the classic 16 colours for the executable's MAINICON; the
// program itself keeps using the XPM. The expected size is given too, so that
// a picture of another size stops the build instead of landing in the wrong
// size folder of the icon theme. With an edge length the picture is made that
// square: enlarged by repeating pixels (nearest neighbour), so that a
// 16-colour drawing stays crisp and keeps its colours, or reduced by averaging
// the pixels each new pixel covers, which keeps thin lines visible.
//
// An icon file holds one picture for each edge given, in that order (the
// picture itself without one): the picture's own size as it is, every other
// by nearest neighbour both ways, since an average would leave the sixteen
// colours. Explorer and the taskbar pick the size they draw at; whoever loads
// the icon without a size gets the first.
//
//   xpm2png INPUT.xpm OUTPUT.png WIDTHxHEIGHT [EDGE]
//   xpm2png INPUT.xpm OUTPUT.ico WIDTHxHEIGHT [EDGE...]
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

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

// Every target pixel is the source pixel under its centre (nearest
// neighbour), for a larger picture or a smaller one.
QImage NearestNeighbour(const QImage& source, int edge) {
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

// The classic 16-colour palette, in the order of its colour numbers.
constexpr std::array<QRgb, 16> ClassicPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

void Put16(QByteArray& out, unsigned v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One picture of 4 bits a pixel, each pixel a number of the classic palette,
// with an AND mask for the transparent ones, as an icon file stores it (its
// header gives twice the height, for the mask); empty when a colour is not
// one of the sixteen.
QByteArray IconImage(const QImage& picture, QString* error) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const int xorRow = ((w * 4 + 31) / 32) * 4;
    const int andRow = ((w + 31) / 32) * 4;
    QByteArray pixels(xorRow * h, '\0');
    QByteArray mask(andRow * h, '\0');
    for (int y = 0; y < h; ++y) {
        // Bottom-up rows, as in every Windows bitmap.
        const int row = h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            int index = 0;
            if (qAlpha(p) == 0) {
                mask[row * andRow + x / 8] = char(mask[row * andRow + x / 8] | (0x80 >> (x % 8)));
            } else {
                index = -1;
                for (int i = 0; i < 16; ++i)
                    if (ClassicPalette[std::size_t(i)] == (p | 0xFF000000))
                        index = i;
                if (index < 0) {
                    *error = QStringLiteral("pixel %1,%2 is #%3, not one of the 16 classic colours")
                                 .arg(x)
                                 .arg(y)
                                 .arg(p & 0xFFFFFF, 6, 16, QLatin1Char('0'));
                    return {};
                }
            }
            char& byte = pixels[row * xorRow + x / 2];
            byte = char(byte | (x % 2 ? index : index << 4));
        }
    }
    QByteArray out;
    Put32(out, 40);
    Put32(out, std::uint32_t(w));
    Put32(out, std::uint32_t(2 * h));
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, std::uint32_t(pixels.size() + mask.size()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16);
    Put32(out, 0);
    for (QRgb c : ClassicPalette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    out.append(pixels);
    out.append(mask);
    return out;
}

// The icon file: its directory, one entry for each picture, then the pictures.
QByteArray IconFile(const std::vector<QImage>& pictures, QString* error) {
    std::vector<QByteArray> images;
    for (const QImage& picture : pictures) {
        images.push_back(IconImage(picture, error));
        if (images.back().isEmpty())
            return {};
    }
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, unsigned(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int w = pictures[i].width();
        const int h = pictures[i].height();
        // 256 is written as 0.
        out.append(char(w >= 256 ? 0 : w));
        out.append(char(h >= 256 ? 0 : h));
        out.append(char(16));
        out.append(char(0));
        Put16(out, 1);
        Put16(out, 4);
        Put32(out, std::uint32_t(images[i].size()));
        Put32(out, offset);
        offset += std::uint32_t(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    return out;
}

// The edge length of argument i, or 0 when it is none.
int Edge(const char* text) {
    bool ok = false;
    const int edge = QString::fromLocal8Bit(text).toInt(&ok);
    return ok && edge > 0 && edge <= 1024 ? edge : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool icon = argc >= 4 && QByteArray(argv[2]).endsWith(".ico");
    if (argc < 4 || (argc > 5 && !icon))
        return Fail(QStringLiteral("usage: xpm2png INPUT.xpm OUTPUT.png WIDTHxHEIGHT [EDGE]\n"
                                   "       xpm2png INPUT.xpm OUTPUT.ico WIDTHxHEIGHT [EDGE...]"));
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
    for (int i = 4; i < argc; ++i) {
        if (!Edge(argv[i]) || picture.width() != picture.height())
            return Fail(QStringLiteral("\"%1\" is no edge length for a square picture")
                            .arg(QString::fromLocal8Bit(argv[i])));
    }

    if (icon) {
        std::vector<QImage> pictures;
        if (argc == 4)
            pictures.push_back(picture);
        for (int i = 4; i < argc; ++i) {
            const int edge = Edge(argv[i]);
            pictures.push_back(
                edge == picture.width()
                    ? picture
                    : NearestNeighbour(picture.convertToFormat(QImage::Format_ARGB32), edge));
        }
        QString error;
        const QByteArray file = IconFile(pictures, &error);
        if (file.isEmpty())
            return Fail(QStringLiteral("%1: %2").arg(input, error));
        QFile out(output);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            return Fail(QStringLiteral("%1 cannot be written").arg(output));
        return 0;
    }

    if (argc == 5) {
        const int edge = Edge(argv[4]);
        const bool opaque = !picture.hasAlphaChannel();
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        if (edge > picture.width())
            picture = NearestNeighbour(picture, edge);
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
