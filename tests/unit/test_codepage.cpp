// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 1252 on the way between Qt's Unicode and the program's bytes.
#include "ui/core/CodePage.h"

#include <QTest>

// Checks the conversion both ways, for single characters and for whole strings. The round trip
// covers all 256 bytes but would also pass with two tables wrong in the same way, so
// knownCharacters pins single pairs to their numbers. The last test covers what has no byte in the
// code page.
class CodePageTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteSurvivesARoundTripThroughUnicode_data() {
        QTest::addColumn<int>("code");
        // Includes 0 and the five bytes to which Windows-1252 assigns no character, such as 0x81:
        // they too must come back unchanged.
        for (int code = 0; code < 256; ++code)
            QTest::addRow("code %d", code) << code;
    }

    void everyByteSurvivesARoundTripThroughUnicode() {
        QFETCH(int, code);
        // Built from a count and a character, so code 0 gives a string of one byte and not an
        // empty one.
        const AnsiString one(1, static_cast<char>(code));
        QCOMPARE(QByteArray::fromStdString(CodePage::fromQString(CodePage::toQString(one))),
                 QByteArray::fromStdString(one));
    }

    void knownCharacters_data() {
        QTest::addColumn<uint>("unicode");
        QTest::addColumn<int>("code");
        QTest::newRow("A") << uint(U'A') << 65;
        QTest::newRow("Ä") << uint(U'Ä') << 196;
        QTest::newRow("Ö") << uint(U'Ö') << 214;
        QTest::newRow("Ü") << uint(U'Ü') << 220;
        QTest::newRow("ß") << uint(U'ß') << 223;
        QTest::newRow("ä") << uint(U'ä') << 228;
        // € is U+20AC: cutting it to its low byte would give 0xAC, so this block needs a real
        // mapping.
        QTest::newRow("€ at 0x80, where Latin-1 has a control code") << uint(U'€') << 0x80;
        QTest::newRow("„ at 0x84") << uint(U'„') << 0x84;
        QTest::newRow("Š at 0x8A") << uint(U'Š') << 0x8A;
        QTest::newRow("Ÿ at 0x9F, the last of the block") << uint(U'Ÿ') << 0x9F;
        // From 0xA0 on, code and Unicode number are equal again.
        QTest::newRow("no-break space at 0xA0") << uint(U'\u00A0') << 0xA0;
        QTest::newRow("ÿ at 0xFF") << uint(U'ÿ') << 0xFF;
        QTest::newRow("DEL stays 0x7F") << uint(U'\x7F') << 0x7F;
    }

    void knownCharacters() {
        QFETCH(uint, unicode);
        QFETCH(int, code);
        QCOMPARE(int(CodePage::fromUnicode(unicode)), code);
        QCOMPARE(uint(CodePage::toUnicode(static_cast<Character>(code))), unicode);
    }

    void charactersOutsideItBecomeOneQuestionMarkEach() {
        // Ā is U+0100, whose low byte is 0; Ω below is U+03A9, whose low byte would pass for ©.
        QCOMPARE(int(CodePage::fromUnicode(U'Ā')), int('?'));
        QCOMPARE(int(CodePage::fromUnicode(U'Ω')), int('?'));
        QCOMPARE(int(CodePage::fromUnicode(0x1F600)), int('?'));
        // An emoji is one character but two UTF-16 units: it must give one byte.
        QCOMPARE(QByteArray::fromStdString(
                     CodePage::fromQString(QString::fromUtf8("x\xF0\x9F\x98\x80y"))),
                 QByteArray("x?y"));
        // In UTF-8 the ä takes two bytes, in the code page one. The escape \xE4 ends before the s,
        // which is no hex digit.
        QCOMPARE(QByteArray::fromStdString(CodePage::fromQString(QString::fromUtf8("Cäsar"))),
                 QByteArray("C\xE4sar"));
    }
};

QTEST_APPLESS_MAIN(CodePageTest)
#include "test_codepage.moc"
