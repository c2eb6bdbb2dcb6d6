// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the fuzz target's seeds and every input that once broke the
// description reader (regressions/) in every build, through the fuzz
// target's two readings and the scaled one (see DescriptionProbe.h): each
// gives a form or a DescriptionError and keeps the reader's promises. A file
// named form-... must give a form every way, one named error-... an error
// every way.
#include "DescriptionProbe.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Runs description files through the three readings, then probes the number ranges with
// descriptions built in memory. eachInput_data lists the folders when the test runs, so a file
// dropped into one of them becomes a row without a change here, and eachInput reads one such path.
// limits needs no files: it takes the plain reading and compares the exact error text. The build
// must define WP_FUZZ_DIR and WP_REAL_DESCRIPTION as string literals, since both are pasted into
// QStringLiteral.
class FuzzRegressionsTest : public QObject {
    Q_OBJECT

private:
    // Every file of the folder but the hidden ones (.gitkeep).
    static QFileInfoList Inputs(const char* folder) {
        // Without QDir::Hidden in the filter the dot files stay out. A folder that does not exist
        // gives an empty list and no error.
        return QDir(QStringLiteral(WP_FUZZ_DIR "/") + QLatin1String(folder))
            .entryInfoList(QDir::Files, QDir::Name);
    }

private slots:
    // A missing or emptied folder would only make eachInput run fewer rows and still pass, so the
    // folders are checked here.
    void theFoldersHoldWhatTheRowsNeed() {
        const QFileInfoList seeds = Inputs("corpus");
        QVERIFY2(std::any_of(seeds.begin(), seeds.end(),
                             [](const QFileInfo& f) { return f.fileName().startsWith(u"form-"); }),
                 "no seed that gives a form");
        QVERIFY2(std::any_of(seeds.begin(), seeds.end(),
                             [](const QFileInfo& f) { return f.fileName().startsWith(u"error-"); }),
                 "no seed that gives an error");
        // Only the folder's existence counts: it may hold no inputs at all.
        QVERIFY(QDir(QStringLiteral(WP_FUZZ_DIR "/regressions")).exists());
    }

    void eachInput_data() {
        QTest::addColumn<QString>("path");
        // The file name of the program's own description has no form- prefix, so eachInput knows
        // it by its whole path.
        QTest::newRow("window/Unit1.json") << QStringLiteral(WP_REAL_DESCRIPTION);
        for (const char* folder : {"corpus", "regressions"}) {
            for (const QFileInfo& file : Inputs(folder)) {
                // The folder stays in the row's name, so a file of the same name in both folders
                // gives two distinct rows.
                const QString row = QLatin1String(folder) + u'/' + file.fileName();
                QTest::newRow(qPrintable(row)) << file.filePath();
            }
        }
    }

    void eachInput() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const DescriptionProbe::Outcome outcome =
            DescriptionProbe::Read(file.readAll(), DescriptionProbe::Scaling::With);
        // QVERIFY leaves the function on failure, so the array below never dereferences an empty
        // optional.
        QVERIFY(outcome.scaled);
        // The pointers lead into outcome, which must outlive both loops.
        const std::pair<const char*, const DescriptionProbe::Reading*> readings[] = {
            {"plain", &outcome.plain}, {"program", &outcome.program}, {"scaled", &*outcome.scaled}};

        for (const auto& [what, reading] : readings)
            QVERIFY2(reading->problem.isEmpty(),
                     qPrintable(QLatin1String(what) + QStringLiteral(": ") + reading->problem));
        // Compares the readings with each other, which their own problem texts cannot show: a
        // plain error with a program form ends here.
        QVERIFY2(outcome.Mismatch().isEmpty(), qPrintable(outcome.Mismatch()));

        const QString name = QFileInfo(path).fileName();
        // A file with neither prefix may end either way. The plain reading may even give a form
        // where the other two give an error, as only they check the fields.
        const bool form = name.startsWith(u"form-") || path == QLatin1String(WP_REAL_DESCRIPTION);
        const bool error = name.startsWith(u"error-");
        for (const auto& [what, reading] : readings) {
            if (form)
                QVERIFY2(reading->built,
                         qPrintable(QLatin1String(what) + QStringLiteral(": ") + reading->error));
            // The prefix asks for some error, not for a certain text.
            if (error)
                QVERIFY2(!reading->built,
                         qPrintable(QLatin1String(what) + QStringLiteral(": gave a form")));
        }
    }

    // The ranges that keep the components' arithmetic inside int: the
    // edges of each range read, one past them gives the error.
    void limits_data() {
        QTest::addColumn<QString>("property");
        // A double, as JSON numbers are: it holds every 32-bit integer exactly, and also the
        // values just outside a range. An empty error column means the form must be built.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("error");
        // limits compares these texts word for word, so they must change together with the
        // reader's messages.
        const QString sixteenBit = QStringLiteral("eine ganze Zahl von -32768 bis 32767 erwartet");
        const QString positive = QStringLiteral("eine ganze Zahl ab 1 erwartet");
        // Four rows each: both edges are read, and one step outside either edge fails.
        // "Font.Height" is this table's own spelling; limits turns it into a nested object.
        for (const char* property : {"Left", "Top", "Width", "Height", "Font.Height"}) {
            const QString p = QLatin1String(property);
            QTest::addRow("%s -32768", property) << p << -32768.0 << QString();
            QTest::addRow("%s 32767", property) << p << 32767.0 << QString();
            QTest::addRow("%s -32769", property) << p << -32769.0 << sixteenBit;
            QTest::addRow("%s 32768", property) << p << 32768.0 << sixteenBit;
        }
        // These two belong to the form, not to the panel, and start at 1: 0 is the first value
        // refused.
        for (const char* property : {"PixelsPerInch", "TextHeight"}) {
            const QString p = QLatin1String(property);
            QTest::addRow("%s 1", property) << p << 1.0 << QString();
            QTest::addRow("%s 2147483647", property) << p << 2147483647.0 << QString();
            QTest::addRow("%s 0", property) << p << 0.0 << positive;
            QTest::addRow("%s -96", property) << p << -96.0 << positive;
        }
        // Counts and orders are not places: any whole number.
        QTest::addRow("TabOrder -2147483648")
            << QStringLiteral("TabOrder") << -2147483648.0 << QString();
        QTest::addRow("TabOrder 2147483647")
            << QStringLiteral("TabOrder") << 2147483647.0 << QString();
    }

    void limits() {
        QFETCH(QString, property);
        QFETCH(double, value);
        QFETCH(QString, error);
        // The smallest description that serves: a form with one panel. The plain reading takes its
        // bindings from the program's form, hence TForm1 as the class.
        QJsonObject form{{QStringLiteral("class"), QStringLiteral("TForm1")},
                         {QStringLiteral("name"), QStringLiteral("Form1")}};
        const bool formProperty = property == u"PixelsPerInch" || property == u"TextHeight";
        QJsonObject control{{QStringLiteral("class"), QStringLiteral("TPanel")},
                            {QStringLiteral("name"), QStringLiteral("Panel1")}};
        // A reference, so the insert below changes form or control itself and not a copy.
        QJsonObject& target = formProperty ? form : control;
        if (property == u"Font.Height")
            target.insert(QStringLiteral("Font"), QJsonObject{{QStringLiteral("Height"), value}});
        else
            target.insert(property, value);
        // Must come after the property is set: the array takes the panel's value as it is now, and
        // a later change to control would not reach the text.
        form.insert(QStringLiteral("controls"), QJsonArray{control});

        // The plain reading has no fields to fill, so the program's other controls can be left
        // out.
        const DescriptionProbe::Reading r =
            DescriptionProbe::ReadPlain(QJsonDocument(form).toJson(QJsonDocument::Compact));
        QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
        if (error.isEmpty()) {
            QVERIFY2(r.built, qPrintable(r.error));
        } else {
            // Width 32768 must give "probe.json: Panel1: Width: eine ganze Zahl von -32768 bis
            // 32767 erwartet"; for Font.Height the middle part reads "Panel1: Font: Height".
            const QString where = formProperty ? QStringLiteral("Form1") : QStringLiteral("Panel1");
            const QString key =
                property == u"Font.Height" ? QStringLiteral("Font: Height") : property;
            QCOMPARE(r.error, DescriptionProbe::Origin + QStringLiteral(": ") + where +
                                  QStringLiteral(": ") + key + QStringLiteral(": ") + error);
        }
    }
};

QTEST_MAIN(FuzzRegressionsTest)
#include "test_fuzz_regressions.moc"
