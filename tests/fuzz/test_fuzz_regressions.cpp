// Replays the fuzz target's seeds and every input that once broke the
// description reader (regressions/), through the same two readings as the
// fuzz target, in every build: each gives a form or a DescriptionError and
// keeps the reader's promises. A seed named form-... must give a form both
// ways, one named error-... an error both ways.
#include "DescriptionProbe.h"

#include <QDir>
#include <QFile>
#include <QTest>

class FuzzRegressionsTest : public QObject {
    Q_OBJECT

private:
    // Every file of the folder but the hidden ones (.gitkeep).
    static QFileInfoList Inputs(const char* folder) {
        return QDir(QStringLiteral(WP_FUZZ_DIR "/") + QLatin1String(folder))
            .entryInfoList(QDir::Files, QDir::Name);
    }

private slots:
    void theFoldersHoldWhatTheRowsNeed() {
        const QFileInfoList seeds = Inputs("corpus");
        QVERIFY2(std::any_of(seeds.begin(), seeds.end(),
                             [](const QFileInfo& f) { return f.fileName().startsWith(u"form-"); }),
                 "no seed that gives a form");
        QVERIFY2(std::any_of(seeds.begin(), seeds.end(),
                             [](const QFileInfo& f) { return f.fileName().startsWith(u"error-"); }),
                 "no seed that gives an error");
        QVERIFY(QDir(QStringLiteral(WP_FUZZ_DIR "/regressions")).exists());
    }

    void eachInput_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("window/Unit1.json") << QStringLiteral(WP_REAL_DESCRIPTION);
        for (const char* folder : {"corpus", "regressions"}) {
            for (const QFileInfo& file : Inputs(folder)) {
                const QString row = QLatin1String(folder) + u'/' + file.fileName();
                QTest::newRow(qPrintable(row)) << file.filePath();
            }
        }
    }

    void eachInput() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const DescriptionProbe::Outcome outcome = DescriptionProbe::Read(file.readAll());

        QVERIFY2(outcome.plain.problem.isEmpty(), qPrintable(outcome.plain.problem));
        QVERIFY2(outcome.program.problem.isEmpty(), qPrintable(outcome.program.problem));
        QVERIFY2(outcome.Mismatch().isEmpty(), qPrintable(outcome.Mismatch()));

        const QString name = QFileInfo(path).fileName();
        if (name.startsWith(u"form-") || path == QLatin1String(WP_REAL_DESCRIPTION)) {
            QVERIFY2(outcome.plain.built, qPrintable(outcome.plain.error));
            QVERIFY2(outcome.program.built, qPrintable(outcome.program.error));
        } else if (name.startsWith(u"error-")) {
            QVERIFY2(!outcome.plain.built, "the plain reading gave a form");
            QVERIFY2(!outcome.program.built, "the program's reading gave a form");
        }
    }
};

QTEST_MAIN(FuzzRegressionsTest)
#include "test_fuzz_regressions.moc"
