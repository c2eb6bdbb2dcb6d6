// The window as a person sees it: a screenshot of it at every run, and the
// pixels that show its edges, frames, pictures and colours.
#include "FormFixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <optional>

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

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    void screenshotsForAPersonToLookAt() {
        QDir().mkpath(QStringLiteral(WP_SCREENSHOT_DIR));
        for (int ppi : {96, 120, 144, 192}) {
            FormAt form(ppi);
            form.show();
            const QImage image = Grab(form);
            const QString path = QStringLiteral(WP_SCREENSHOT_DIR "/form-%1dpi.png").arg(ppi);
            QVERIFY2(image.save(path), qPrintable(path));
            QCOMPARE(image.size(), QSize(form->ClientWidth(), form->ClientHeight()));
            // The whole scaled layout, also where the window is too small to show it.
            const QImage content = form->ClientWidget()->grab().toImage();
            const QString contentPath =
                QStringLiteral(WP_SCREENSHOT_DIR "/form-%1dpi-content.png").arg(ppi);
            QVERIFY2(content.save(contentPath), qPrintable(contentPath));
            QVERIFY(content.width() >= form->Panel1->Left() + form->Panel1->Width());
            QVERIFY(content.height() >= form->Panel1->Top() + form->Panel1->Height());
        }
    }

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
