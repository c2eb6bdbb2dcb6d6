// SPDX-License-Identifier: GPL-3.0-or-later
// Where the colours come from: a system with a scheme of its own gives the
// system colours it knows, the classic scheme fills in the others, and fixed
// colours never ask the system.
#include "ui/core/Graphics.h"

#include <QTest>

#include <optional>
#include <set>

Q_DECLARE_METATYPE(std::set<unsigned>)

class SystemColoursTest : public QObject {
    Q_OBJECT

private slots:
    void systemValueWhereItHasOneClassicElsewhere_data() {
        QTest::addColumn<TColor>("colour");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<std::set<unsigned>>("asked");
        // The system below knows button face (15) and window text (8) only.
        QTest::newRow("button face from the system")
            << clBtnFace << QColor(245, 240, 230) << std::set<unsigned>{15};
        QTest::newRow("window text from the system")
            << clWindowText << QColor(8, 0, 1) << std::set<unsigned>{8};
        QTest::newRow("window colour, unknown to it, is the classic white")
            << clWindow << QColor(255, 255, 255) << std::set<unsigned>{5};
        QTest::newRow("button shadow, unknown to it, is the classic grey")
            << clBtnShadow << QColor(128, 128, 128) << std::set<unsigned>{16};
        QTest::newRow("a fixed colour stays itself")
            << clMaroon << QColor(128, 0, 0) << std::set<unsigned>{};
        QTest::newRow("a fixed colour that looks like an index stays itself")
            << TColor(15) << QColor(15, 0, 0) << std::set<unsigned>{};
    }

    void systemValueWhereItHasOneClassicElsewhere() {
        QFETCH(TColor, colour);
        QFETCH(QColor, expected);
        QFETCH(std::set<unsigned>, asked);
        std::set<unsigned> seen;
        const Graphics::ColorScheme scheme([&seen](unsigned index) -> std::optional<QRgb> {
            seen.insert(index);
            if (index == 15)
                return qRgb(245, 240, 230);
            if (index == 8)
                return qRgb(8, 0, 1);
            return std::nullopt;
        });
        QCOMPARE(scheme.Color(colour), expected);
        QCOMPARE(seen, asked);
    }

    void withoutASystemSchemeTheClassicOne() {
        const Graphics::ColorScheme classic;
        QCOMPARE(classic.Color(clBtnFace), QColor(192, 192, 192));
        QCOMPARE(classic.Color(clHighlight), QColor(0, 0, 128));
    }
};

QTEST_APPLESS_MAIN(SystemColoursTest)
#include "test_systemcolours.moc"
