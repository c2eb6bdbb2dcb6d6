// SPDX-License-Identifier: GPL-3.0-or-later
// The description reader on the real description and on broken copies of it:
// every error names the description, the control and the property, and a
// broken description leaves no control on the form.
#include "FormFixture.h"

#include "tests/fuzz/DescriptionProbe.h"
#include "ui/description/DescriptionReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

namespace {

// The real form, reading any text as its description.
struct ProbeForm : DescriptionProbe::ProgramForm {
    // The name given here is the "Unit1.json" that begins each expected error message below.
    void Read(const QByteArray& text) { ReadText(text, QStringLiteral("Unit1.json")); }
};

// Reads the description from the program's resources. If it is not there, qFatal ends the whole
// run, since no row could be built without it.
QJsonObject RealDescription() {
    QFile file(QStringLiteral(":/window/Unit1.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the real description is missing");
    return QJsonDocument::fromJson(file.readAll()).object();
}

using Edit = std::function<void(QJsonObject&)>;

// The description with one control (or the form, for "Form1") changed.
QJsonObject Changed(QJsonObject node, const QString& name, const Edit& edit) {
    // Searches the tree for the name, case included, and edits the node it finds; nothing below
    // that node is searched. The node is passed by value, so the caller's description stays intact
    // for the next row. A name that does not occur yields an unchanged copy.
    if (node.value(QStringLiteral("name")).toString() == name) {
        edit(node);
        return node;
    }
    // Only nodes that already have the key get it written back. Adding an empty list to a button
    // would itself be an error, as the row "controls on a button" shows, and would hide the one
    // being tested.
    if (node.contains(QStringLiteral("controls"))) {
        QJsonArray children;
        for (const QJsonValue& child : node.value(QStringLiteral("controls")).toArray())
            children.append(Changed(child.toObject(), name, edit));
        // Qt's JSON arrays are values, so the changed children exist only in the new array until
        // it replaces the old one.
        node.insert(QStringLiteral("controls"), children);
    }
    return node;
}

// Replaces the key's value or adds the key if it is absent. The lambda keeps only the pointer to
// the key, so the key must outlive it, as string literals do.
Edit Set(const char* key, const QJsonValue& value) {
    return [key, value](QJsonObject& o) { o.insert(QString::fromLatin1(key), value); };
}

// Changes one key inside Font and leaves the others as they are. A control without a Font gets one
// holding just this key. The object is a copy, so it has to be inserted again after the change.
Edit SetFontKey(const char* key, const QJsonValue& value) {
    return [key, value](QJsonObject& o) {
        QJsonObject font = o.value(QStringLiteral("Font")).toObject();
        font.insert(QString::fromLatin1(key), value);
        o.insert(QStringLiteral("Font"), font);
    };
}

// Drops a direct child by name and keeps the order of the rest. It does not look deeper, so it has
// to be applied to the actual parent, as Panel1 is for StaticText8.
Edit RemoveChild(const char* childName) {
    return [childName](QJsonObject& o) {
        QJsonArray kept;
        for (const QJsonValue& c : o.value(QStringLiteral("controls")).toArray())
            if (c.toObject().value(QStringLiteral("name")).toString() != QLatin1String(childName))
                kept.append(c);
        o.insert(QStringLiteral("controls"), kept);
    };
}

// Turns the changed description back into text, so that every row passes through the reader's
// parser as a real file would.
QByteArray Text(const QJsonObject& o) {
    return QJsonDocument(o).toJson();
}

} // namespace

class DescriptionTest : public QObject {
    Q_OBJECT

private slots:
    // The counterpart to the broken rows: an unedited description, written out by the same Text
    // function, must read without error. This shows that the errors below come from the edits and
    // not from writing the JSON anew. The 12 components do not include the form itself.
    void theRealDescriptionReadsThroughTheSamePath() {
        ProbeForm form;
        form.Read(Text(RealDescription()));
        QCOMPARE(form.Components().size(), std::size_t(12));
        QVERIFY(form.Edit1 && form.StaticText8);
        QCOMPARE(form.Name(), QStringLiteral("Form1"));
    }

    void brokenDescriptions_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QJsonObject real = RealDescription();
        // The control named here is where the edit is made, which need not be where the error is
        // reported: StaticText8 is removed by editing Panel1, yet the message names StaticText8.
        const auto row = [&](const char* what, const char* control, const Edit& edit,
                             const char* error) {
            QTest::newRow(what) << Text(Changed(real, QString::fromLatin1(control), edit))
                                << QString::fromUtf8(error);
        };
        row("unknown class", "Button1", Set("class", QStringLiteral("TFoo")),
            "Unit1.json: Button1: class: unbekannte Klasse \"TFoo\"");
        row("the form's own class is not a control class", "Button1",
            Set("class", QStringLiteral("TForm")),
            "Unit1.json: Button1: class: unbekannte Klasse \"TForm\"");
        row("wrong form class", "Form1", Set("class", QStringLiteral("TForm2")),
            "Unit1.json: Form1: class: das Formular ist ein TForm1, kein TForm2");
        row("unknown property", "Panel1", Set("Captoin", QStringLiteral("x")),
            "Unit1.json: Panel1: Captoin: TPanel hat keine solche Eigenschaft");
        row("an edit has Text, not Caption", "Edit1", Set("Caption", QStringLiteral("x")),
            "Unit1.json: Edit1: Caption: TEdit hat keine solche Eigenschaft");
        row("form property on a control", "Button1", Set("Icon", QStringLiteral("wristwatch")),
            "Unit1.json: Button1: Icon: TButton hat keine solche Eigenschaft");
        // What no component acts on is refused, not silently kept.
        row("KeyPreview is refused", "Form1", Set("KeyPreview", true),
            "Unit1.json: Form1: KeyPreview: TForm1 hat keine solche Eigenschaft");
        row("Default is refused", "Button1", Set("Default", true),
            "Unit1.json: Button1: Default: TButton hat keine solche Eigenschaft");
        row("a panel has no click", "Panel1", Set("OnClick", QStringLiteral("Button1Click")),
            "Unit1.json: Panel1: OnClick: TPanel hat keine solche Eigenschaft");
        row("a field has no click", "Edit1", Set("OnClick", QStringLiteral("Button1Click")),
            "Unit1.json: Edit1: OnClick: TEdit hat keine solche Eigenschaft");
        row("unknown handler", "Button1", Set("OnClick", QStringLiteral("Button9Click")),
            "Unit1.json: Button1: OnClick: keine Ereignisbehandlung namens \"Button9Click\"");
        // Edit1KeyPress exists, so this differs from the unknown handler above: the name is found,
        // but its kind does not fit a click.
        row("handler of the wrong kind", "Button1", Set("OnClick", QStringLiteral("Edit1KeyPress")),
            "Unit1.json: Button1: OnClick: die Ereignisbehandlung \"Edit1KeyPress\" passt nicht zu "
            "diesem Ereignis");
        row("click handler for a key press", "Edit1",
            Set("OnKeyPress", QStringLiteral("Button1Click")),
            "Unit1.json: Edit1: OnKeyPress: die Ereignisbehandlung \"Button1Click\" passt nicht zu "
            "diesem Ereignis");
        row("unknown kind", "BitBtn1", Set("Kind", QStringLiteral("bkFoo")),
            "Unit1.json: BitBtn1: Kind: unbekannter Wert \"bkFoo\"");
        // A number in quotation marks is not converted, even when it would read as a valid one.
        row("number as text", "Panel1", Set("Left", QStringLiteral("8")),
            "Unit1.json: Panel1: Left: eine ganze Zahl erwartet");
        row("fraction", "GroupBox1", Set("Width", 12.5),
            "Unit1.json: GroupBox1: Width: eine ganze Zahl erwartet");
        // 1e12 is a whole number but far beyond the 2147483647 that a 32-bit int can hold, so it
        // gets the same message as the fraction.
        row("number out of range", "GroupBox1", Set("Top", 1e12),
            "Unit1.json: GroupBox1: Top: eine ganze Zahl erwartet");
        row("text as number", "Button1", Set("Caption", 7),
            "Unit1.json: Button1: Caption: ein Text erwartet");
        row("unbekannte Farbe", "Form1", Set("Color", QStringLiteral("clPink")),
            "Unit1.json: Form1: Color: unbekannte Farbe \"clPink\"");
        row("MaxLength as boolean", "Edit1", Set("MaxLength", true),
            "Unit1.json: Edit1: MaxLength: eine ganze Zahl erwartet");
        // An error inside the font carries one more step in its path, Font and then the key.
        row("font with an unknown key", "StaticText1", SetFontKey("Size", 16),
            "Unit1.json: StaticText1: Font: Size: unbekannte Eigenschaft");
        row("font style unknown", "StaticText2",
            SetFontKey("Style", QJsonArray{QStringLiteral("fsShadow")}),
            "Unit1.json: StaticText2: Font: Style: unbekannter Wert \"fsShadow\"");
        row("font charset unknown", "Form1",
            SetFontKey("Charset", QStringLiteral("KLINGON_CHARSET")),
            "Unit1.json: Form1: Font: Charset: unbekannter Wert \"KLINGON_CHARSET\"");
        row("font as text", "StaticText8", Set("Font", QStringLiteral("Arial")),
            "Unit1.json: StaticText8: Font: ein Schriftobjekt erwartet");
        row("missing picture", "Form1", Set("Icon", QStringLiteral("sundial")),
            "Unit1.json: Form1: Icon: kein Bild namens \"sundial\"");
        // A name containing a path gets a different message from a picture that is merely missing:
        // it is refused for its form.
        row("picture name that is a path", "Form1", Set("Icon", QStringLiteral("../window/Unit1")),
            "Unit1.json: Form1: Icon: ein Bildname erwartet");
        // The list is empty, so it is the key alone that a button may not have.
        row("controls on a button", "Button1", Set("controls", QJsonArray{}),
            "Unit1.json: Button1: controls: TButton kann keine Steuerelemente enthalten");
        // An entry that is no object has no name to report, so the message gives its parent and
        // its position, counted from 0.
        row("a control that is not an object", "GroupBox1", Set("controls", QJsonArray{3}),
            "Unit1.json: GroupBox1.controls[0]: ein Steuerelement als Objekt erwartet");
        // The new name differs from BitBtn2 only in case and still counts as taken, so component
        // names are unique regardless of case. The message spells it as the description does.
        row("second component of a name", "BitBtn3", Set("name", QStringLiteral("bitbtn2")),
            "Unit1.json: bitbtn2: name: eine zweite Komponente dieses Namens");
        // Without a name the control is reported by position again: StaticText3 is the second
        // child of GroupBox2, hence index 1.
        row(
            "no name", "StaticText3", [](QJsonObject& o) { o.remove(QStringLiteral("name")); },
            "Unit1.json: GroupBox2.controls[1]: name: ein Name aus Buchstaben, Ziffern und _ "
            "erwartet");
        // The description is well formed here, but the form has a field for StaticText8 that
        // nothing fills.
        row("a field's control missing", "Panel1", RemoveChild("StaticText8"),
            "Unit1.json: StaticText8: das Feld des Formulars hat kein Steuerelement in der "
            "Beschreibung");
        row("a field's control of another class", "StaticText3",
            Set("class", QStringLiteral("TPanel")),
            "Unit1.json: StaticText3: class: das Feld des Formulars braucht ein TStaticText, die "
            "Beschreibung hat ein TPanel");
        // Written by hand, because QJsonDocument cannot produce broken JSON. The third line lacks
        // its colon: the value's opening quotation mark stands in column 10, and the error gives
        // column 11, just after it.
        QTest::newRow("not JSON")
            << QByteArray("{\n  \"class\": \"TForm1\",\n  \"name\" \"Form1\"\n}")
            << QStringLiteral("Unit1.json: Zeile 3, Spalte 11: ein Doppelpunkt fehlt");
        QTest::newRow("not an object")
            << QByteArray("[1, 2]")
            << QStringLiteral("Unit1.json: das Formular als ein Objekt erwartet");
    }

    // Runs one broken text and compares the complete message, then checks that the form is as it
    // was before. That holds even for rows where all but one control is valid: whatever was read
    // must leave no component, no set field and no property behind.
    void brokenDescriptions() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        ProbeForm form;
        // A new form already has a colour, so it is remembered here and not assumed; the caption
        // simply starts out empty.
        const TColor colourBefore = form.Color();
        try {
            form.Read(text);
            QFAIL("the broken description was read");
        } catch (const DescriptionError& e) {
            QCOMPARE(e.Message(), error);
        }
        // Nothing of it was built.
        QVERIFY(form.Components().empty());
        QVERIFY(form.Controls().empty());
        QVERIFY(form.Edit1 == nullptr && form.Panel1 == nullptr);
        QCOMPARE(form.Caption(), QString());
        QCOMPARE(form.Color(), colourBefore);
    }

    void aNameNeverBecomesAText() {
        // Neither Panel1 nor Edit1 stores a text; their names must not show instead.
        FormAt form;
        QCOMPARE(form->Panel1->Caption(), QString());
        QCOMPARE(form->Edit1->Text(), QString());
        QCOMPARE(form->Edit1->LineEdit()->text(), QString());
    }

    void editFieldOperationsDoNothingWhenNothingChanges() {
        FormAt form;
        // The spy is attached once the form is built, so it counts only the changes made in this
        // test.
        QSignalSpy changes(form->Edit1->LineEdit(), &QLineEdit::textChanged);
        form->Edit1->SetText(QString());
        QCOMPARE(changes.count(), 0);
        form->Edit1->SetText(QStringLiteral("K"));
        form->Edit1->SetText(QStringLiteral("K"));
        // Two calls with the same text make one change: the first K differs from the empty field,
        // the second does not.
        QCOMPARE(changes.count(), 1);
        // The cipher writes back what it read: the field is not touched.
        form->Button1->Button()->click();
        QCOMPARE(changes.count(), 1);
        // The unchanged count alone would also fit a click that did nothing, so the character is
        // compared as well.
        QCOMPARE(CurrentChar, 'K');
    }

    // One long sequence on a single form, in which each step starts from the state the last one
    // left: typing locks the field, the cipher leaves it locked, Abbrechen empties and opens it, a
    // second key locks it again, and Wiederholen opens it.
    void clicksReachTheirHandlers() {
        FormAt form;
        form.show();
        // A letter through the key rule: accepted and locked.
        QVERIFY(form->Edit1->KeyPress('K'));
        QCOMPARE(form->Edit1->Text(), QStringLiteral("K"));
        QVERIFY(!form->Edit1->Enabled());
        QCOMPARE(CurrentChar, 'K');
        // Locked, the field takes no character: its key rule is not even asked.
        QVERIFY(!form->Edit1->KeyPress('Q'));
        QCOMPARE(form->Edit1->Text(), QStringLiteral("K"));
        QCOMPARE(CurrentChar, 'K');

        QTest::mouseClick(form->Button1->Widget(), Qt::LeftButton);
        QCOMPARE(form->Edit1->Text(), QStringLiteral("K"));
        QCOMPARE(CurrentChar, 'K');

        QTest::mouseClick(form->BitBtn2->Widget(), Qt::LeftButton);
        QCOMPARE(form->Edit1->Text(), QString());
        QVERIFY(form->Edit1->Enabled());

        // Code 8, the backspace, is accepted like a letter and locks the field too. It needs the
        // open field that Abbrechen has just restored, since a locked one refuses every key.
        QVERIFY(form->Edit1->KeyPress(8));
        QVERIFY(!form->Edit1->Enabled());
        QTest::mouseClick(form->BitBtn3->Widget(), Qt::LeftButton);
        QVERIFY(form->Edit1->Enabled());
        // Wiederholen opens the field but does not reset the character, which is still the 8 from
        // the last key.
        QCOMPARE(CurrentChar, 8);

        // The close kind closes the window by itself.
        QVERIFY(form->Widget()->isVisible());
        // This has to come last, because the clicks before it need a visible window.
        QTest::mouseClick(form->BitBtn1->Widget(), Qt::LeftButton);
        QVERIFY(!form->Widget()->isVisible());
    }
};

QTEST_MAIN(DescriptionTest)
#include "test_description.moc"
