// SPDX-License-Identifier: GPL-3.0-or-later
// The scaling arithmetic: rounding as the classic desktop rounds, and no
// overflow or division by zero whatever a description asks for.
#include "ui/core/Graphics.h"

#include <QTest>

#include <limits>

// Checks Graphics::MulDiv(a, b, c), expected to give a times b divided by c as an int, against a
// table of inputs and results. The data function fills the rows and the test function of the same
// name runs once for each, so a new case needs only a new row.
class MulDivTest : public QObject {
    Q_OBJECT

private slots:
    void roundsHalfAwayFromZeroAndStaysWithinInt_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        constexpr int Max = std::numeric_limits<int>::max();
        constexpr int Min = std::numeric_limits<int>::min();
        QTest::newRow("13.75 rounds up") << 11 << 120 << 96 << 14;
        QTest::newRow("16.5 goes up") << 11 << 144 << 96 << 17;
        QTest::newRow("-12.6 rounds to -13") << -21 << 72 << 120 << -13;
        // -33 / 2 lies exactly between -16 and -17; rounding halves upwards would give -16, so
        // this row pins the direction.
        QTest::newRow("-16.5 goes down") << -33 << 1 << 2 << -17;
        QTest::newRow("10.67 rounds up") << 8 << 96 << 72 << 11;
        QTest::newRow("729.85 rounds up") << 593 << 16 << 13 << 730;
        QTest::newRow("493.54 rounds up") << 401 << 16 << 13 << 494;
        QTest::newRow("-10.5 by a negative divisor goes away from zero") << 7 << 3 << -2 << -11;
        QTest::newRow("nothing to divide by") << 5 << 7 << 0 << 0;
        QTest::newRow("held at the top end") << Max << Max << 1 << Max;
        QTest::newRow("held at the bottom end") << Min << Max << 1 << Min;
        // Min times -1 is one more than Max, so even a division by 1 leaves a result that does not
        // fit.
        QTest::newRow("the lowest int negated is held at the top end") << Min << -1 << 1 << Max;
    }

    void roundsHalfAwayFromZeroAndStaysWithinInt() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(Graphics::MulDiv(a, b, c), expected);
    }
};

QTEST_APPLESS_MAIN(MulDivTest)
#include "test_muldiv.moc"
