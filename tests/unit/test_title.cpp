// SPDX-License-Identifier: GPL-3.0-or-later
// The application title, from the executable's file name.
#include "ui/application/TApplication.h"

#include <QTest>

// Feeds executable paths to TApplication::TitleFromExecutable and compares the titles it returns.
// The rows fix the steps together: the folders go, then everything from the first dot of the name,
// and what is left keeps its first character while the rest turns to lower case.
class ApplicationTitleTest : public QObject {
    Q_OBJECT

private slots:
    void fromTheExecutablesFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        const auto row = [](const char* what, const char* path, const char* title) {
            QTest::newRow(what) << QString::fromUtf8(path) << QString::fromUtf8(title);
        };
        // Both arguments are decoded as UTF-8, so the umlaut in a later row is one character and
        // not two bytes.
        row("an upper-case name loses its extension", "/usr/bin/DEMO.EXE", "Demo");
        row("everything from the first dot goes", "/home/lehrer/Prozedur.Demo.exe", "Prozedur");
        row("a name without extension stays", "/work/build/Wertparameter", "Wertparameter");
        row("dots in a folder do not count", "/opt/schule.v2/WERTPARAMETER", "Wertparameter");
        row("the first character stays as it is", "/tmp/kleinBUCHSTABEN.bin", "kleinbuchstaben");
        row("umlauts change case too", "/tmp/ÄPFEL.exe", "Äpfel");
        row("a name of one character", "/tmp/X", "X");
        row("a relative path", "relative/Name.With.Dots", "Name");
    }

    void fromTheExecutablesFileName() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TApplication::TitleFromExecutable(path), title);
    }
};

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "test_title.moc"
