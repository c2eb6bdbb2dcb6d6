// SPDX-License-Identifier: GPL-3.0-or-later
// The window as its description builds it: every control's class, parent,
// place and size, the fonts and colours, and the layout at other densities.
#include "FormFixture.h"
#include "KeyDriver.h"

#include "ui/core/Graphics.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// One row per control at 96 pixels per inch. The row order matters as well as the values: one test
// matches rows to the form's components by index, others look the control up by name, and the 100
// ppi rows reuse the same bounds.
struct Expected {
    const char* name;
    const char* className;
    const char* parent;
    // Left and top count from the parent's client widget, not from the window. Edit1 at 144,32
    // lies in GroupBox2 at 56,120, itself in Panel1 at 8,8, so it stands at 208,160 in the form's
    // client area.
    int left, top, width, height;
    // Counted within one parent, so it starts again at 0 in each container. It need not follow the
    // place on screen: BitBtn1 is the lowest of the four buttons but comes second.
    int tabOrder;
};

// At 96 pixels per inch, as the description states it; static texts take the
// size of their captions instead, in the Liberation fonts the names map to.
const Expected Layout96[] = {
    {"Panel1", "TPanel", "Form1", 8, 8, 585, 393, 0},
    {"GroupBox1", "TGroupBox", "Panel1", 376, 120, 185, 201, 0},
    {"Button1", "TButton", "GroupBox1", 24, 24, 137, 25, 0},
    {"BitBtn1", "TBitBtn", "GroupBox1", 24, 144, 137, 25, 1},
    {"BitBtn2", "TBitBtn", "GroupBox1", 24, 64, 137, 25, 2},
    {"BitBtn3", "TBitBtn", "GroupBox1", 24, 104, 137, 25, 3},
    {"StaticText1", "TStaticText", "Panel1", 96, 40, 374, 28, 1},
    {"StaticText2", "TStaticText", "Panel1", 200, 8, 263, 35, 2},
    {"GroupBox2", "TGroupBox", "Panel1", 56, 120, 297, 265, 3},
    {"Edit1", "TEdit", "GroupBox2", 144, 32, 121, 21, 0},
    {"StaticText3", "TStaticText", "GroupBox2", 16, 40, 92, 17, 1},
    {"StaticText8", "TStaticText", "Panel1", 64, 72, 164, 18, 4},
};

// Names the class by trying casts. A dynamic_cast also succeeds for a base class, so a derived
// class has to be asked before its base. An unlisted class gives "?", which matches no row and so
// fails the comparison.
const char* ClassNameOf(TComponent* c) {
    if (dynamic_cast<TBitBtn*>(c))
        return "TBitBtn";
    // Must stay below the TBitBtn test: a TBitBtn is a TButton too and would be reported as one
    // here.
    if (dynamic_cast<TButton*>(c))
        return "TButton";
    if (dynamic_cast<TGroupBox*>(c))
        return "TGroupBox";
    if (dynamic_cast<TPanel*>(c))
        return "TPanel";
    if (dynamic_cast<TStaticText*>(c))
        return "TStaticText";
    if (dynamic_cast<TEdit*>(c))
        return "TEdit";
    return "?";
}

} // namespace

// Each test builds its own form, so text typed, bounds set or a focus moved in one test cannot
// reach the next. A slot ending in _data fills the rows for the slot of the same name, which then
// runs once per row.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsHoldTheTwelveControlsInOrder() {
        FormAt form;
        // Has to be kept in the order of Layout96, because the loop below uses one index for the
        // components, for this list and for the table.
        const std::vector<TComponent*> fields = {
            form->Panel1,    form->GroupBox1, form->Button1,     form->BitBtn1,
            form->BitBtn2,   form->BitBtn3,   form->StaticText1, form->StaticText2,
            form->GroupBox2, form->Edit1,     form->StaticText3, form->StaticText8};
        // A failed QCOMPARE leaves the function, so with a component too few the loop below never
        // reads past the end.
        QCOMPARE(form->Components().size(), fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            QVERIFY(fields[i] != nullptr);
            QCOMPARE(form->Components()[i], fields[i]); // creation order is description order
            QCOMPARE(fields[i]->Name(), QString::fromLatin1(Layout96[i].name));
            // QCOMPARE wants both sides of one type, hence the cast of the form's pointer to its
            // base class.
            QCOMPARE(fields[i]->Owner(), static_cast<TComponent*>(&*form));
        }
    }

    void everyControlsClassParentPlaceAndSize() {
        FormAt form;
        for (const Expected& e : Layout96) {
            // The cast gives null for a component that is not a TControl; the check after it then
            // stops the test with the control's name before the pointer is used.
            auto* c = dynamic_cast<TControl*>(form->FindComponent(QString::fromLatin1(e.name)));
            QVERIFY2(c, e.name);
            QCOMPARE(ClassNameOf(c), e.className);
            QCOMPARE(c->Parent()->Name(), QString::fromLatin1(e.parent));
            QCOMPARE(c->Left(), e.left);
            QCOMPARE(c->Top(), e.top);
            QCOMPARE(c->Width(), e.width);
            QCOMPARE(c->Height(), e.height);
            // A widget's geometry is relative to its parent widget, so this comparison proves the
            // place only together with the parent check that follows.
            QCOMPARE(c->TabOrder(), e.tabOrder);
            // The widget is where the control says it is, inside its parent's widget.
            QCOMPARE(c->Widget()->geometry(), QRect(c->Left(), c->Top(), c->Width(), c->Height()));
            QCOMPARE(c->Widget()->parentWidget(), c->Parent()->ClientWidget());
        }
    }

    void staticTextsTakeTheSizeOfTheirCaptions() {
        FormAt form;
        for (TStaticText* t :
             {form->StaticText1, form->StaticText2, form->StaticText3, form->StaticText8}) {
            QVERIFY(!t->TabStop());
            QCOMPARE(t->Widget()->focusPolicy(), Qt::NoFocus);
        }
        // The caption's own changes resize it again; left and top stay.
        form->StaticText3->SetCaption(QStringLiteral("Zeichen"));
        // The shorter caption brings the width down from 92 to 43, while the height stays 17
        // because the font is the same. Both sizes depend on the font's metrics, so another font
        // would change them.
        QCOMPARE(form->StaticText3->Width(), 43);
        QCOMPARE(form->StaticText3->Height(), 17);
        QCOMPARE(form->StaticText3->Left(), 16);
        QCOMPARE(form->StaticText3->Top(), 40);
    }

    void textsAndKinds() {
        FormAt form;
        QCOMPARE(form->Caption(), QStringLiteral("Funktionen in ihrer Anwendung"));
        QCOMPARE(form->Panel1->Caption(), QString());
        QCOMPARE(form->Edit1->Text(), QString());
        QCOMPARE(form->GroupBox1->Caption(), QStringLiteral("Steuerung"));
        QCOMPARE(form->GroupBox2->Caption(), QStringLiteral("Ein- und Ausgabeseite"));
        QCOMPARE(form->Button1->Caption(), QStringLiteral("Cäsar-Chiffre"));
        QCOMPARE(form->StaticText1->Caption(),
                 QStringLiteral("Übergabe eines Zeichens an eine Prozedur"));
        QCOMPARE(form->StaticText2->Caption(), QStringLiteral("Prozeduranwendungen"));
        QCOMPARE(form->StaticText3->Caption(), QStringLiteral("Zeichen eintragen"));
        QCOMPARE(form->StaticText8->Caption(), QStringLiteral("ein Übergabeparameter als Wert"));

        QCOMPARE(form->BitBtn1->Kind(), bkClose);
        // The caption keeps the ampersand that marks the access key; the accessible name checked
        // at the end of this test is the same text without it.
        QCOMPARE(form->BitBtn1->Caption(), QStringLiteral("S&chließen"));
        QCOMPARE(form->BitBtn2->Kind(), bkCancel);
        QCOMPARE(form->BitBtn2->Caption(), QStringLiteral("Abbrechen"));
        QCOMPARE(form->BitBtn3->Kind(), bkRetry);
        QCOMPARE(form->BitBtn3->Caption(), QStringLiteral("&Wiederholen"));
        QVERIFY(form->BitBtn2->Cancel());
        for (TButton* b : {form->Button1, static_cast<TButton*>(form->BitBtn1),
                           static_cast<TButton*>(form->BitBtn3)})
            QVERIFY(!b->Cancel());
        for (TButton* b :
             {form->Button1, static_cast<TButton*>(form->BitBtn1),
              static_cast<TButton*>(form->BitBtn2), static_cast<TButton*>(form->BitBtn3)}) {
            // An auto-default button in a Qt dialog can become the default button when it gets the
            // focus, and would then answer Enter by Qt's rules. Both flags are therefore expected
            // to be off on all four buttons.
            QVERIFY(!b->Button()->isDefault());
            QVERIFY(!b->Button()->autoDefault());
            QVERIFY(b->TabStop());
            // Qt must not hold a mnemonic of its own for the caption.
            QCOMPARE(b->Button()->text(), QString());
        }
        for (TBitBtn* b : {form->BitBtn1, form->BitBtn2, form->BitBtn3}) {
            // Picture() still has the background colour and Glyph() has it turned transparent. The
            // pixel tested is the bottom-left one: rows run from 0 to 17 in a picture 18 pixels
            // high.
            QCOMPARE(b->Picture().size(), QSize(18, 18));
            QCOMPARE(b->Picture().pixel(0, 17), qRgb(128, 128, 0)); // olive background
            QCOMPARE(qAlpha(b->Glyph().pixel(0, 17)), 0);           // shown as the face
        }
        // value(0) yields an invalid size for an empty list, so an icon without pictures fails the
        // comparison instead of reading out of range.
        QCOMPARE(form->Icon().availableSizes().value(0), QSize(32, 32));
        // Equal cache keys mean that both share the same icon data, a stricter test than comparing
        // sizes.
        QCOMPARE(form->Widget()->windowIcon().cacheKey(), form->Icon().cacheKey());
        // The accessible names are the captions as read aloud.
        QCOMPARE(form->BitBtn1->Widget()->accessibleName(), QStringLiteral("Schließen"));
    }

    void editLimitAndHeight() {
        FormAt form;
        QCOMPARE(form->Edit1->MaxLength(), 1);
        // The limit holds for text that comes in without a key: one character.
        form->Edit1->LineEdit()->insert(QStringLiteral("XY"));
        QCOMPARE(form->Edit1->Text(), QStringLiteral("X"));
        form->Edit1->SetText(QString());
        QCOMPARE(form->Edit1->Height(), 21);
        QVERIFY(form->Edit1->Enabled());
        QVERIFY(form->Edit1->TabStop());
    }

    void fontsAndColours() {
        FormAt form;
        const TFont& windowFont = form->Font();
        QCOMPARE(windowFont.Name, QStringLiteral("MS Sans Serif"));
        QCOMPARE(windowFont.Height, -11);
        // 11 pixels at 96 per inch are 11 * 72 / 96 = 8.25 points, which is expected as 8.
        QCOMPARE(windowFont.Size(96), 8);
        QCOMPARE(windowFont.Charset, DEFAULT_CHARSET);
        QCOMPARE(windowFont.Style, 0u);
        QCOMPARE(form->QtFont().family(), QStringLiteral("Liberation Sans"));
        // family() above only repeats the name asked for; QFontInfo tells which font Qt really
        // found. With a substitute font, the caption sizes in the tables would no longer hold.
        QCOMPARE(QFontInfo(form->QtFont()).family(), QStringLiteral("Liberation Sans"));
        // This 13 is the divisor of the scaling ratios 16 / 13 and 20 / 13 in the scaled layout
        // rows.
        QCOMPARE(Graphics::TextHeight(form->QtFont()), 13);

        struct OwnFont {
            TStaticText* text;
            int height;
            TColor color;
            QRgb rgb;
        };
        for (const OwnFont& f : {OwnFont{form->StaticText1, -21, clMaroon, qRgb(128, 0, 0)},
                                 OwnFont{form->StaticText2, -27, clGreen, qRgb(0, 128, 0)},
                                 OwnFont{form->StaticText8, -12, clRed, qRgb(255, 0, 0)}}) {
            QVERIFY(!f.text->ParentFont());
            QCOMPARE(f.text->Font().Name, QStringLiteral("Times New Roman"));
            QCOMPARE(QFontInfo(f.text->QtFont()).family(), QStringLiteral("Liberation Serif"));
            QCOMPARE(f.text->Font().Height, f.height);
            // An exact comparison: any style bit besides bold and italic fails too.
            QCOMPARE(f.text->Font().Style, TFontStyles(fsBold | fsItalic));
            QCOMPARE(f.text->Font().Charset, ANSI_CHARSET);
            QCOMPARE(f.text->Font().Color, f.color);
            QCOMPARE(f.text->Widget()->palette().color(QPalette::WindowText).rgb(), f.rgb);
            QVERIFY(f.text->Widget()->font().bold() && f.text->Widget()->font().italic());
        }
        for (TControl* c :
             {static_cast<TControl*>(form->Panel1), static_cast<TControl*>(form->GroupBox1),
              static_cast<TControl*>(form->Button1), static_cast<TControl*>(form->BitBtn1),
              static_cast<TControl*>(form->BitBtn2), static_cast<TControl*>(form->BitBtn3),
              static_cast<TControl*>(form->GroupBox2), static_cast<TControl*>(form->Edit1),
              static_cast<TControl*>(form->StaticText3)}) {
            QVERIFY2(c->ParentFont(), qPrintable(c->Name()));
            QCOMPARE(c->Font(), windowFont);
        }
        const QRgb face = qRgb(192, 192, 192);
        QCOMPARE(form->Color(), clBtnFace);
        QCOMPARE(form->ClientWidget()->palette().color(QPalette::Window).rgb(), face);
        for (TControl* c :
             {static_cast<TControl*>(form->Panel1), static_cast<TControl*>(form->GroupBox1),
              static_cast<TControl*>(form->GroupBox2), static_cast<TControl*>(form->StaticText1),
              static_cast<TControl*>(form->StaticText3)}) {
            QCOMPARE(c->Color(), clBtnFace);
            QCOMPARE(c->Widget()->palette().color(QPalette::Window).rgb(), face);
        }
        QCOMPARE(form->Edit1->Color(), clWindow);
        QCOMPARE(form->Edit1->Widget()->palette().color(QPalette::Base).rgb(), qRgb(255, 255, 255));
    }

    void windowPlaceAndOuterSize() {
        FormAt form;
        QCOMPARE(form->Left(), 313);
        QCOMPARE(form->Top(), 144);
        QCOMPARE(form->Width(), 614);
        QCOMPARE(form->Height(), 440);
        const QMargins frame = form->FrameMargins();
        // The outer size is the fixed one, and the client area is what the frame leaves of it.
        // Tests that need a certain client size therefore have to add the frame margins
        // themselves.
        QCOMPARE(form->ClientWidth(), 614 - frame.left() - frame.right());
        QCOMPARE(form->ClientHeight(), 440 - frame.top() - frame.bottom());
        QVERIFY(!form->Visible());
        QVERIFY(!form->Widget()->isVisible());
    }

    void autoScrollFollowsThePanelsEdges() {
        FormAt form;
        form.show();
        QScrollArea* area = form->ScrollArea();
        const QMargins frame = form->FrameMargins();
        // Sets the outer bounds that give the wanted client size, then lets pending events run, so
        // that the scroll bars have been laid out again before they are read.
        const auto clientSize = [&](int w, int h) {
            form->SetBounds(form->Left(), form->Top(), w + frame.left() + frame.right(),
                            h + frame.top() + frame.bottom());
            QCoreApplication::processEvents();
        };
        clientSize(606, 413);
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // Panel1 ends at 8 + 585 = 593 across and 8 + 393 = 401 down; a view of just that size
        // needs no bar.
        clientSize(593, 401); // exactly the panel's right and bottom edges
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // One pixel too narrow, but with 52 pixels to spare in height, so that the horizontal bar
        // does not take enough room to call up the vertical one as well.
        clientSize(592, 413 + 40);
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // The mirror case: one pixel too low, with 53 pixels to spare in width for the vertical
        // bar.
        clientSize(606 + 40, 400);
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
        // Scrolling moves the controls, never their places within the client area.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // Top() is the place in the scrolled content, so it stays 8 even with the view at the very
        // bottom.
        QCOMPARE(form->Panel1->Top(), 8);
    }

    // A focus that goes outside the view scrolls it in, by key and by click.
    void autoScrollFollowsTheFocus() {
        FormAt form;
        form.show();
        QScrollArea* area = form->ScrollArea();
        const QMargins frame = form->FrameMargins();
        form->SetBounds(form->Left(), form->Top(), 300 + frame.left() + frame.right(),
                        200 + frame.top() + frame.bottom());
        QCoreApplication::processEvents();
        // Both bars start at 0, so the positive values further down come from the focus moving.
        QCOMPARE(area->horizontalScrollBar()->value(), 0);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // True only if the whole control lies in the viewport; mapping to the viewport takes the
        // scrolled distance into account.
        const auto inView = [&](TControl* c) {
            const QRect where(c->Widget()->mapTo(area->viewport(), QPoint(0, 0)),
                              c->Widget()->size());
            return area->viewport()->rect().contains(where);
        };
        KeyDriver driver(form);
        // Tab Tab Tab: Wiederholen, at 408,232 in the client area.
        driver.run(QStringLiteral("Tab Tab Tab"));
        QCOMPARE(form->ActiveControl(), form->BitBtn3);
        QVERIFY(inView(form->BitBtn3));
        QVERIFY(area->horizontalScrollBar()->value() > 0);
        QVERIFY(area->verticalScrollBar()->value() > 0);
        // Tab to the field, back at 208,160: the view follows it back.
        driver.run(QStringLiteral("Tab"));
        // Showing the button's right edge at 545 in a view at most 300 wide took a scroll of at
        // least 245, which put the field's left edge at 208 out of sight. The view really has to
        // move back.
        QCOMPARE(form->ActiveControl(), form->Edit1);
        QVERIFY(inView(form->Edit1));
    }

    void scaledLayout_data() {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("windowFontHeight");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        // 0 means that the row does not check the control's font.
        QTest::addColumn<int>("fontHeight");

        // 120 ppi: font 11 * 120 / 96 = 13.75 -> 14 px, whose text height is 16:
        // every edge times 16 / 13. 144 ppi: 16.5 -> 17 px, text height 20: 20 / 13.
        // A font of its own: points at the screen's density, times the ratio,
        // back to pixels: at 120, -21 px is 13 pt -> 16 pt -> -27 px.
        struct Row {
            const char* name;
            QRect at120;
            int font120;
            QRect at144;
            int font144;
        };
        // Sizes are differences of rounded edges. At 120, Button1's edges 24 and 49 become 30 and
        // 60, a height of 30; BitBtn1's 144 and 169 become 177 and 208, so 31. Static texts scale
        // only their place and measure their caption again. Edit1's height is the text height plus
        // 8: 21, 24, 28. Own fonts round at each step: StaticText2 at 144 goes from 27 px, 13.5
        // points, to 14, times 20 / 13 to 22 points, and so to 44 px.
        const Row rows[] = {
            {"Panel1", {10, 10, 720, 484}, -14, {12, 12, 900, 605}, -17},
            {"GroupBox1", {463, 148, 227, 247}, -14, {578, 185, 285, 309}, -17},
            {"Button1", {30, 30, 168, 30}, -14, {37, 37, 211, 38}, -17},
            {"BitBtn1", {30, 177, 168, 31}, -14, {37, 222, 211, 38}, -17},
            {"BitBtn2", {30, 79, 168, 31}, -14, {37, 98, 211, 39}, -17},
            {"BitBtn3", {30, 128, 168, 31}, -14, {37, 160, 211, 38}, -17},
            {"StaticText1", {118, 49, 480, 35}, -27, {148, 62, 603, 43}, -34},
            {"StaticText2", {246, 10, 321, 42}, -33, {308, 12, 427, 54}, -44},
            {"GroupBox2", {69, 148, 365, 326}, -14, {86, 185, 457, 407}, -17},
            {"Edit1", {177, 39, 149, 24}, -14, {222, 49, 186, 28}, -17},
            {"StaticText3", {20, 49, 116, 20}, -14, {25, 62, 140, 24}, -17},
            {"StaticText8", {79, 89, 204, 22}, -15, {98, 111, 244, 25}, -18},
        };
        for (const Row& r : rows) {
            QTest::addRow("120/%s", r.name)
                << 120 << -14 << QString::fromLatin1(r.name) << r.at120 << r.font120;
            QTest::addRow("144/%s", r.name)
                << 144 << -17 << QString::fromLatin1(r.name) << r.at144 << r.font144;
        }
        // At 100 ppi the 8-point font is still 11 pixels: nothing scales.
        for (const Expected& e : Layout96) {
            // Layout96 holds no font heights, so these rows pass 0 for the control's font; the
            // window font is still compared with -11.
            QTest::addRow("100/%s", e.name) << 100 << -11 << QString::fromLatin1(e.name)
                                            << QRect(e.left, e.top, e.width, e.height) << 0;
        }
    }

    void scaledLayout() {
        // QFETCH finds a column by the variable's name and type, so both must agree with the
        // addColumn calls in scaledLayout_data.
        QFETCH(int, ppi);
        QFETCH(int, windowFontHeight);
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        QFETCH(int, fontHeight);
        FormAt form(ppi);
        QCOMPARE(form->Font().Height, windowFontHeight);
        auto* c = dynamic_cast<TControl*>(form->FindComponent(name));
        QVERIFY(c);
        QCOMPARE(c->Left(), bounds.left());
        QCOMPARE(c->Top(), bounds.top());
        QCOMPARE(c->Width(), bounds.width());
        QCOMPARE(c->Height(), bounds.height());
        if (fontHeight != 0)
            QCOMPARE(c->Font().Height, fontHeight);
        // The window's own place and outer size never scale.
        QCOMPARE(QRect(form->Left(), form->Top(), form->Width(), form->Height()),
                 QRect(313, 144, 614, 440));
    }
};

// Supplies main() and runs the slots. The moc file included after it needs the complete class, as
// the class is declared in this source file and not in a header.
QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
