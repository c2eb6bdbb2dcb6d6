// SPDX-License-Identifier: GPL-3.0-or-later
// A dead key and the key after it: one row per kind of pair, with what the
// pair makes, character by character.
#include "ui/core/DeadKeys.h"

#include <QTest>

// Checks how a dead key and the next key combine into text, and which key codes count as dead
// keys. Each row gives Combine the two key codes and the second key's text, and expects the whole
// resulting string. The rows fall into three outcomes: one accented letter, the accent followed by
// the key's text, or the accent alone or doubled.
class DeadKeysTest : public QObject {
    Q_OBJECT

private slots:
    void pairsMakeWhatTheLayoutsMake_data() {
        QTest::addColumn<int>("dead");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("made");
        // Keeps the values in the order of the columns. Its int parameters turn Qt::Key into the
        // type the columns declare, which QtTest insists on.
        const auto row = [](const char* what, int dead, int key, const QString& text,
                            const QString& made) {
            QTest::newRow(what) << dead << key << text << made;
        };
        // The accented letter where code page 1252 holds it.
        row("´ E: É", Qt::Key_Dead_Acute, Qt::Key_E, QStringLiteral("E"), QStringLiteral("É"));
        // Same key code as for É: only the text tells the small letter from the capital.
        row("´ e: é", Qt::Key_Dead_Acute, Qt::Key_E, QStringLiteral("e"), QStringLiteral("é"));
        row("´ Y: Ý", Qt::Key_Dead_Acute, Qt::Key_Y, QStringLiteral("Y"), QStringLiteral("Ý"));
        row("^ A: Â", Qt::Key_Dead_Circumflex, Qt::Key_A, QStringLiteral("A"), QStringLiteral("Â"));
        row("` u: ù", Qt::Key_Dead_Grave, Qt::Key_U, QStringLiteral("u"), QStringLiteral("ù"));
        // The result is the Unicode character U+0178; 159 is merely its byte in the code page.
        row("¨ Y: Ÿ (159 in the code page)", Qt::Key_Dead_Diaeresis, Qt::Key_Y, QStringLiteral("Y"),
            QStringLiteral("Ÿ"));
        row("~ N: Ñ", Qt::Key_Dead_Tilde, Qt::Key_N, QStringLiteral("N"), QStringLiteral("Ñ"));
        row("¸ c: ç", Qt::Key_Dead_Cedilla, Qt::Key_C, QStringLiteral("c"), QStringLiteral("ç"));
        row("ˇ S: Š (138 in the code page)", Qt::Key_Dead_Caron, Qt::Key_S, QStringLiteral("S"),
            QStringLiteral("Š"));
        // Accented forms the code page lacks: the accent, then the letter.
        row("´ K: ´ then K", Qt::Key_Dead_Acute, Qt::Key_K, QStringLiteral("K"),
            QStringLiteral("´K"));
        // Unicode does have Ć, so composing by Unicode alone would give one character here. What
        // decides is whether the code page holds the result.
        row("´ C: ´ then C (Ć is not in the code page)", Qt::Key_Dead_Acute, Qt::Key_C,
            QStringLiteral("C"), QStringLiteral("´C"));
        row("^ Z: ^ then Z", Qt::Key_Dead_Circumflex, Qt::Key_Z, QStringLiteral("Z"),
            QStringLiteral("^Z"));
        row("` W: ` then W", Qt::Key_Dead_Grave, Qt::Key_W, QStringLiteral("W"),
            QStringLiteral("`W"));
        row("´ B: no accented form at all", Qt::Key_Dead_Acute, Qt::Key_B, QStringLiteral("B"),
            QStringLiteral("´B"));
        // Keys that are no letters.
        row("^ 1: ^ then 1", Qt::Key_Dead_Circumflex, Qt::Key_1, QStringLiteral("1"),
            QStringLiteral("^1"));
        // The space is used up: the result is one character, not the accent and a blank.
        row("´ Space: the accent alone", Qt::Key_Dead_Acute, Qt::Key_Space, QStringLiteral(" "),
            QStringLiteral("´"));
        row("^ Space: the accent alone", Qt::Key_Dead_Circumflex, Qt::Key_Space,
            QStringLiteral(" "), QStringLiteral("^"));
        // A second dead key: both accents.
        row("´ ´: two accents", Qt::Key_Dead_Acute, Qt::Key_Dead_Acute, QString(),
            QStringLiteral("´´"));
        // A dead key brings no text, so the second accent must come from its key code. The key
        // pressed first stands first.
        row("^ `: ^ then `", Qt::Key_Dead_Circumflex, Qt::Key_Dead_Grave, QString(),
            QStringLiteral("^`"));
    }
    void pairsMakeWhatTheLayoutsMake() {
        QFETCH(int, dead);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, made);
        QCOMPARE(DeadKeys::Combine(dead, key, text), made);
    }

    void onlyDeadKeysAreDeadKeys() {
        QVERIFY(DeadKeys::IsDeadKey(Qt::Key_Dead_Grave));
        QVERIFY(DeadKeys::IsDeadKey(Qt::Key_Dead_Acute));
        // The last of Qt's dead key codes, as Key_Dead_Grave is the first: both ends of the range
        // count.
        QVERIFY(DeadKeys::IsDeadKey(Qt::Key_Dead_Longsolidusoverlay));
        // The ordinary ^ key is no dead key, though it shows the same sign as Key_Dead_Circumflex;
        // nor is the compose key, Key_Multi_key.
        QVERIFY(!DeadKeys::IsDeadKey(Qt::Key_AsciiCircum));
        QVERIFY(!DeadKeys::IsDeadKey(Qt::Key_Multi_key));
        QVERIFY(!DeadKeys::IsDeadKey(Qt::Key_A));
    }
};

QTEST_APPLESS_MAIN(DeadKeysTest)
#include "test_deadkeys.moc"
