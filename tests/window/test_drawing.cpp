// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a person sees it: the pixels that show its edges, frames,
// pictures and colours.
#include "FormFixture.h"
#include "KeyDriver.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <optional>
#include <set>

namespace {

QImage Grab(FormAt& form) {
    return form->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A control's top-left corner in the window's client area.
QPoint Origin(TControl* c) {
    QPoint p;
    for (TControl* x = c; x->Parent(); x = x->Parent())
        p += QPoint(x->Left(), x->Top());
    return p;
}

int CountColour(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Text is smoothed at its edges: count the pixels darker than mid-grey.
int CountDark(const QImage& image, QRect area) {
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

// Where the opaque pixels of a picture stand in the image, searched within an area.
std::optional<QPoint> Find(const QImage& image, const QImage& picture, QRect area) {
    for (int y = area.top(); y + picture.height() <= area.bottom() + 1; ++y) {
        for (int x = area.left(); x + picture.width() <= area.right() + 1; ++x) {
            bool match = true;
            for (int py = 0; py < picture.height() && match; ++py)
                for (int px = 0; px < picture.width() && match; ++px) {
                    const QRgb p = picture.pixel(px, py);
                    match = qAlpha(p) == 0 ||
                            (image.pixel(x + px, y + py) | 0xFF000000) == (p | 0xFF000000);
                }
            if (match)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

QRect AreaOf(TControl* c) {
    return QRect(Origin(c), QSize(c->Width(), c->Height()));
}

const QRgb Face = qRgb(192, 192, 192);
const QRgb White = qRgb(255, 255, 255);
const QRgb Shadow = qRgb(128, 128, 128);
const QRgb Olive = qRgb(128, 128, 0);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Light = qRgb(223, 223, 223);
const QRgb GrayText = qRgb(128, 128, 128);

// The pixels of a line from one point to another (horizontal or vertical)
// that are not the colour, as "x,y=rrggbb" for the failure message.
QStringList Off(const QImage& image, QPoint from, QPoint to, QRgb colour) {
    QStringList off;
    const QPoint step(to.x() > from.x(), to.y() > from.y());
    for (QPoint p = from;; p += step) {
        if (image.pixel(p) != colour)
            off << QStringLiteral("%1,%2=%3")
                       .arg(p.x())
                       .arg(p.y())
                       .arg(image.pixel(p) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        if (p == to)
            break;
    }
    return off;
}

// A ring one pixel wide round the rectangle in two colours: top and left,
// bottom and right (which holds the bottom-left and top-right corners).
QStringList OffRing(const QImage& image, QRect r, QRgb topLeft, QRgb bottomRight) {
    return Off(image, r.topLeft(), QPoint(r.left(), r.bottom() - 1), topLeft) +
           Off(image, r.topLeft(), QPoint(r.right() - 1, r.top()), topLeft) +
           Off(image, r.bottomLeft(), r.bottomRight(), bottomRight) +
           Off(image, r.topRight(), r.bottomRight(), bottomRight);
}

// The darkest pixel of an area, by its grey level.
QRgb Darkest(const QImage& image, QRect area) {
    QRgb darkest = White;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(darkest))
                darkest = image.pixel(x, y);
    return darkest;
}

// The sixteen colours of the classic palette.
const std::set<QRgb> Classic16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    void noOliveAnywhere() {
        FormAt form;
        form.show();
        const QImage image = Grab(form);
        QCOMPARE(CountColour(image, image.rect(), Olive), 0);
        form->BitBtn3->SetEnabled(false);
        QCOMPARE(CountColour(Grab(form), AreaOf(form->BitBtn3), Olive), 0);
    }

    void panelHasAOnePixelRaisedEdge() {
        FormAt form;
        form.show();
        const QImage image = Grab(form);
        const QRect r = AreaOf(form->Panel1);
        QCOMPARE(image.pixel(r.left() + 50, r.top()), White);     // top: highlight
        QCOMPARE(image.pixel(r.left(), r.top() + 50), White);     // left: highlight
        QCOMPARE(image.pixel(r.left() + 50, r.bottom()), Shadow); // bottom: shadow
        QCOMPARE(image.pixel(r.right(), r.top() + 50), Shadow);   // right: shadow
        QCOMPARE(image.pixel(r.left() + 1, r.top() + 100), Face); // no inner bevel
        QCOMPARE(image.pixel(r.left() + 50, r.top() + 1), Face);
    }

    void groupBoxFrameRunsThroughTheCaptionLine() {
        FormAt form;
        form.show();
        const QImage image = Grab(form);
        for (TGroupBox* box : {form->GroupBox1, form->GroupBox2}) {
            const QRect r = AreaOf(box);
            // Text height 13: the etched top edge is a shadow line at 5 with a highlight below.
            const int line = r.top() + 13 / 2 - 1;
            const int pastCaption = r.right() - 4;
            QCOMPARE(image.pixel(pastCaption, line), Shadow);
            QCOMPARE(image.pixel(pastCaption, line + 1), White);
            QCOMPARE(image.pixel(r.left(), r.top() + 50), Shadow);
            QCOMPARE(image.pixel(r.left() + 1, r.top() + 50), White);
            QCOMPARE(image.pixel(r.left() + 50, r.bottom() - 1), Shadow);
            QCOMPARE(image.pixel(r.left() + 50, r.bottom()), White);
            // The caption starts 8 pixels in and is drawn over the line on the face colour.
            QCOMPARE(image.pixel(r.left() + 7, line), Shadow);
            const QRect caption(r.left() + 8, r.top(), 40, 13);
            QVERIFY(CountDark(image, caption) > 20);
            QCOMPARE(CountColour(image, QRect(caption.left(), line, 40, 2), Shadow), 0);
        }
    }

    void editHasASunkenEdgeOnTheWindowColour() {
        FormAt form;
        form.show();
        const QImage image = Grab(form);
        const QRect r = AreaOf(form->Edit1);
        QCOMPARE(image.pixel(r.left() + 20, r.top()), Shadow);
        QCOMPARE(image.pixel(r.left() + 20, r.bottom()), White);
        QCOMPARE(image.pixel(r.center()), White);
    }

    // The field keeps its edge and the window colour in every state; its text
    // is black while it takes characters and grey while it is locked.
    void editKeepsItsEdgeAndTheWindowColour_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QRgb>("ink");
        QTest::newRow("empty at start") << QString() << true << White;
        QTest::newRow("K pasted, still open") << QStringLiteral("@Edit1 paste:K") << true << Black;
        QTest::newRow("K typed, locked") << QStringLiteral("@Edit1 K") << false << GrayText;
        QTest::newRow("locked, then Escape") << QStringLiteral("@Edit1 K Esc") << true << White;
        QTest::newRow("locked, then Wiederholen")
            << QStringLiteral("@Edit1 Z @BitBtn3") << true << White;
    }
    void editKeepsItsEdgeAndTheWindowColour() {
        QFETCH(QString, steps);
        QFETCH(bool, enabled);
        QFETCH(QRgb, ink);
        FormAt form;
        form.show();
        KeyDriver(form).run(steps);
        QCOMPARE(form->Edit1->Enabled(), enabled);
        const QImage image = Grab(form);
        const QRect r = AreaOf(form->Edit1);
        QCOMPARE(OffRing(image, r, Shadow, White), QStringList());
        QCOMPARE(OffRing(image, r.adjusted(1, 1, -1, -1), Black, Light), QStringList());
        // Inside the edge: the letter at the left, the window colour all round it.
        const QRect inside = r.adjusted(2, 2, -2, -2);
        const QRect pastText(inside.left() + 20, inside.top(), inside.width() - 20,
                             inside.height());
        QCOMPARE(CountColour(image, pastText, White), pastText.width() * pastText.height());
        QCOMPARE(CountColour(image, QRect(inside.topLeft(), QSize(inside.width(), 2)), White),
                 2 * inside.width());
        QCOMPARE(Darkest(image, inside), ink);
        QVERIFY(CountColour(image, inside, White) > inside.width() * inside.height() * 8 / 10);
    }

    // A focused push button wears a dark rim round its raised face, and its
    // dotted focus rectangle inside; the others have the plain raised face.
    void focusedButtonWearsTheDarkRim_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Button1 at start") << QString() << QStringLiteral("Button1");
        QTest::newRow("BitBtn1 after Tab") << QStringLiteral("Tab") << QStringLiteral("BitBtn1");
        QTest::newRow("BitBtn2 after Tab, Down")
            << QStringLiteral("Tab Down") << QStringLiteral("BitBtn2");
        QTest::newRow("BitBtn3 after Shift+Tab twice")
            << QStringLiteral("S-Tab S-Tab") << QStringLiteral("BitBtn3");
        QTest::newRow("none while the field has it") << QStringLiteral("@Edit1") << QString();
    }
    void focusedButtonWearsTheDarkRim() {
        QFETCH(QString, steps);
        QFETCH(QString, focused);
        FormAt form;
        form.show();
        KeyDriver(form).run(steps);
        const QImage image = Grab(form);
        for (TButton* b :
             {form->Button1, static_cast<TButton*>(form->BitBtn1),
              static_cast<TButton*>(form->BitBtn2), static_cast<TButton*>(form->BitBtn3)}) {
            const QRect r = AreaOf(b);
            const QByteArray name = b->Name().toUtf8();
            const QStringList noPixels;
            const int focusMark =
                CountDark(image, QRect(r.left() + 2, r.top() + 4, 4, r.height() - 8)) +
                CountDark(image, QRect(r.right() - 5, r.top() + 4, 4, r.height() - 8));
            if (b->Name() == focused) {
                QCOMPARE(std::make_pair(name, OffRing(image, r, Black, Black)),
                         std::make_pair(name, noPixels));
                QCOMPARE(
                    std::make_pair(name, OffRing(image, r.adjusted(1, 1, -1, -1), White, Black)),
                    std::make_pair(name, noPixels));
                QVERIFY2(focusMark >= 8, name);
            } else {
                QCOMPARE(std::make_pair(name, OffRing(image, r, White, Black)),
                         std::make_pair(name, noPixels));
                QCOMPARE(
                    std::make_pair(name, OffRing(image, r.adjusted(1, 1, -1, -1), Face, Shadow)),
                    std::make_pair(name, noPixels));
                QCOMPARE(std::make_pair(name, focusMark), std::make_pair(name, 0));
            }
        }
    }

    // Held down with the mouse, the focused button keeps its rim round a flat
    // face with a shadow line.
    void pressedButtonKeepsTheRim() {
        FormAt form;
        form.show();
        QWidget* w = form->Button1->Widget();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        const QImage image = Grab(form);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        const QRect r = AreaOf(form->Button1);
        QCOMPARE(OffRing(image, r, Black, Black), QStringList());
        QCOMPARE(OffRing(image, r.adjusted(1, 1, -1, -1), Shadow, Shadow), QStringList());
    }

    // The window icon and the application icon: 32 by 32, in the sixteen
    // classic colours, with a transparent background that lets the title bar
    // and the taskbar show through.
    void iconsHaveATransparentBackground_data() {
        QTest::addColumn<bool>("windowIcon");
        QTest::newRow("wristwatch, the window's") << true;
        QTest::newRow("MAINICON, the application's") << false;
    }
    void iconsHaveATransparentBackground() {
        QFETCH(bool, windowIcon);
        FormAt form;
        // MAINICON as the main block hands it to the application object.
        const QIcon icon = windowIcon ? form->Widget()->windowIcon()
                                      : QIcon(QPixmap(QStringLiteral(":/res/mainicon.xpm")));
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        int transparent = 0;
        std::set<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 0) {
                    ++transparent;
                    continue;
                }
                QCOMPARE(qAlpha(p), 255);
                colours.insert(p);
            }
        for (QRgb c : colours)
            QVERIFY2(Classic16.count(c), qPrintable(QString::number(c & 0xFFFFFF, 16)));
        QVERIFY(colours.size() >= 4);
        for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // The picture itself stays opaque: its background is what shows through.
        QVERIFY(transparent >= 32 * 4);
        QVERIFY(transparent <= 32 * 32 * 3 / 4);
        QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
    }

    void buttonsShowTheirPicturesBesideTheirCaptions() {
        FormAt form;
        form.show();
        const QImage image = Grab(form);
        const QRgb red = qRgb(255, 0, 0);
        QVERIFY(CountColour(image, AreaOf(form->BitBtn2), red) > 20);
        QCOMPARE(CountColour(image, AreaOf(form->BitBtn3), red), 0);
        QVERIFY(CountColour(image, AreaOf(form->BitBtn3), qRgb(0, 255, 0)) > 20);
        // The picture and caption are centred together, 4 pixels apart, on the
        // button face: "Schließen" is 49 pixels wide, "Abbrechen" 53, "Wiederholen" 62.
        struct Placed {
            TBitBtn* button;
            int pictureLeft;
            int textWidth;
        };
        for (const Placed& p : {Placed{form->BitBtn1, 33, 49}, Placed{form->BitBtn2, 31, 53},
                                Placed{form->BitBtn3, 26, 62}}) {
            TBitBtn* b = p.button;
            const int textWidth = p.textWidth;
            const QRect r = AreaOf(b);
            const auto at = Find(image, b->Glyph(), r);
            QVERIFY2(at, qPrintable(b->Name()));
            QCOMPARE(at->x(), r.left() + p.pictureLeft);
            QCOMPARE(at->y(), r.top() + 3);
            QCOMPARE(image.pixel(at->x(), at->y() + 17), Face);
            // The caption begins right after the gap.
            const QRect gap(at->x() + 18, r.top() + 4, 4, r.height() - 8);
            QCOMPARE(CountDark(image, gap), 0);
            QVERIFY(CountDark(image, QRect(at->x() + 22, r.top() + 4, textWidth, r.height() - 8)) >
                    20);
        }
    }

    void headingsInTheirColours() {
        FormAt form;
        form.show();
        const QImage image = Grab(form);
        QVERIFY(CountColour(image, AreaOf(form->StaticText1), qRgb(128, 0, 0)) > 100);
        QVERIFY(CountColour(image, AreaOf(form->StaticText2), qRgb(0, 128, 0)) > 100);
        QVERIFY(CountColour(image, AreaOf(form->StaticText8), qRgb(255, 0, 0)) > 50);
        QVERIFY(CountDark(image, AreaOf(form->StaticText3)) > 50);
    }
};

QTEST_MAIN(DrawingTest)
#include "test_drawing.moc"
