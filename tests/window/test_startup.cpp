// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up costs beyond the window itself: where a form's window
// stands when it is shown (the client area inside the frame the window system
// states, whether that answer came before showing or only after it, and the
// placement the application makes for every new form), and the pictures read
// without Qt's image plugins.
#include "FormFixture.h"

#include "ui/core/FramePlacement.h"
#include "ui/core/Graphics.h"

#include <QCoreApplication>
#include <QFile>
#include <QMoveEvent>
#include <QWidget>

#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace {

constexpr QRect Outer{313, 144, 614, 440};
constexpr QMargins ThinFrame{1, 20, 1, 1};

// A window system that may have stated the frame already, may be asked for
// it, and answers when the test says so.
class ScriptedPlacement final : public FramePlacement {
public:
    ScriptedPlacement(QWidget& window, std::optional<QMargins> stated, bool answers)
        : FramePlacement(window), FStated(stated), FAnswers(answers) {}

    void Answer(const QMargins& frame) { FrameStated(frame); }
    int asked = 0;

protected:
    bool AskForFrame() override {
        ++asked;
        return FAnswers;
    }
    std::optional<QMargins> StatedFrame() override { return FStated; }

private:
    std::optional<QMargins> FStated;
    bool FAnswers;
};

QRect ClientIn(const QRect& outer, const QMargins& frame) {
    return outer.marginsRemoved(frame);
}

std::unique_ptr<FramePlacement> MakeStated(QWidget& window) {
    return std::make_unique<ScriptedPlacement>(window, ThinFrame, false);
}

// As on Windows: making the placement gives the window its native window,
// whose first move reaches the form while the form is still being made.
std::unique_ptr<FramePlacement> MakeMoving(QWidget& window) {
    QMoveEvent move(QPoint(7, 9), QPoint(0, 0));
    QCoreApplication::sendEvent(&window, &move);
    return std::make_unique<FramePlacement>(window);
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first, before anything in this process has read a picture.
    void picturesLoadNoImagePlugin() {
        FormAt form;
        QVERIFY(!form->BitBtn1->Glyph().isNull());
        QVERIFY(!form->Icon().isNull());
        const std::pair<const char*, QSize> pictures[] = {
            {"mainicon", {32, 32}}, {"wristwatch", {32, 32}}, {"close", {18, 18}},
            {"cancel", {18, 18}},   {"retry", {18, 18}},
        };
        for (const auto& [name, size] : pictures) {
            const QString path =
                QStringLiteral(":/res/") + QLatin1String(name) + QStringLiteral(".xpm");
            QCOMPARE(Graphics::ReadPicture(path).size(), size);
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin was loaded");
        QVERIFY(!mapped.contains("libjpeg"));
        // Not an XPM, so not read: no guessing at the format.
        QVERIFY(Graphics::ReadPicture(QStringLiteral(":/window/Unit1.json")).isNull());
    }

    void clientAreaWhenShown_data() {
        QTest::addColumn<bool>("statedBefore");
        QTest::addColumn<QMargins>("stated");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("minimizedWhenFramed");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QRect>("beforeShowing");
        QTest::addColumn<QRect>("afterAnswer");
        QTest::newRow("frame stated before showing: placed at once, nothing asked")
            << true << ThinFrame << true << false << 0 << ClientIn(Outer, ThinFrame)
            << ClientIn(Outer, ThinFrame);
        // As mutter 48 does: no frame until it has framed the window, which
        // it keeps iconic until then.
        QTest::newRow("none stated before showing, another once framed: that one moves it")
            << true << QMargins() << true << true << 0 << Outer << ClientIn(Outer, ThinFrame);
        QTest::newRow("frame not yet stated: classic frame, the answer moves it")
            << false << QMargins() << true << false << 1
            << ClientIn(Outer, FramePlacement::ClassicFrame) << ClientIn(Outer, ThinFrame);
        QTest::newRow("window system that states no frame: the classic frame stays")
            << false << QMargins() << false << false << 1
            << ClientIn(Outer, FramePlacement::ClassicFrame)
            << ClientIn(Outer, FramePlacement::ClassicFrame);
    }
    void clientAreaWhenShown() {
        QFETCH(bool, statedBefore);
        QFETCH(QMargins, stated);
        QFETCH(bool, answers);
        QFETCH(bool, minimizedWhenFramed);
        QFETCH(int, asked);
        QFETCH(QRect, beforeShowing);
        QFETCH(QRect, afterAnswer);
        QWidget window;
        ScriptedPlacement placement(window, statedBefore ? std::optional(stated) : std::nullopt,
                                    answers);
        placement.Place(Outer);
        QCOMPARE(window.geometry(), ClientIn(Outer, FramePlacement::ClassicFrame));

        placement.BeforeShow();
        QCOMPARE(placement.asked, asked);
        QCOMPARE(window.geometry(), beforeShowing);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (minimizedWhenFramed)
            window.setWindowState(Qt::WindowMinimized);
        // The window manager's answer (or its repetition) after mapping.
        if (answers)
            placement.Answer(ThinFrame);
        QCOMPARE(window.geometry(), afterAnswer);
        QCOMPARE(placement.Frame(),
                 answers || statedBefore ? ThinFrame : FramePlacement::ClassicFrame);
    }

    void aChangedFrameLeavesAMovedWindowWhereItIs() {
        QWidget window;
        ScriptedPlacement placement(window, ThinFrame, true);
        placement.Place(Outer);
        placement.BeforeShow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Dragged by the user, then framed anew (another theme, say).
        const QRect dragged = ClientIn(Outer, ThinFrame).translated(50, 30);
        window.setGeometry(dragged);
        placement.Answer(QMargins(2, 30, 2, 2));
        QCOMPARE(window.geometry(), dragged);
        QCOMPARE(placement.Frame(), QMargins(2, 30, 2, 2));
    }

    void lateReportsOfEarlierPlacementsAreNoMoves() {
        QWidget window;
        ScriptedPlacement placement(window, std::nullopt, true);
        placement.Place(Outer);
        placement.BeforeShow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        placement.Answer(ThinFrame);
        const QRect classic = ClientIn(Outer, FramePlacement::ClassicFrame);
        const QRect thin = ClientIn(Outer, ThinFrame);
        QCOMPARE(window.geometry(), thin);
        // As mutter 48 reports them: the first placement, then the second's
        // place with the first one's size, then the second.
        for (const QRect& echo : {classic, QRect(thin.topLeft(), classic.size())}) {
            window.setGeometry(echo);
            QCOMPARE(placement.WindowMoved(), std::nullopt);
        }
        window.setGeometry(thin);
        QCOMPARE(placement.WindowMoved(), std::optional(Outer));
        // A move of the user's after that counts.
        window.setGeometry(thin.translated(40, 10));
        QCOMPARE(placement.WindowMoved(), std::optional(Outer.translated(40, 10)));
    }

    void newFormsTakeTheApplicationsPlacement_data() {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<QMargins>("frame");
        QTest::newRow("with the application's maker") << true << ThinFrame;
        QTest::newRow("without one") << false << FramePlacement::ClassicFrame;
    }
    void newFormsTakeTheApplicationsPlacement() {
        QFETCH(bool, maker);
        QFETCH(QMargins, frame);
        FormServices services = ScreenOf(96);
        if (maker)
            services.MakePlacement = MakeStated;
        FormAt form(std::move(services));
        form->Show();
        QCOMPARE(form->FrameMargins(), frame);
        QCOMPARE(form->Widget()->geometry(), ClientIn(Outer, frame));
        QCOMPARE(form->Left(), Outer.left());
        QCOMPARE(form->Width(), Outer.width());
    }

    void aMoveWhileThePlacementIsMadeChangesNothing() {
        // The form is made in a block that held other data before, as in a
        // program that has run a while: nothing of it may pass for a placement.
        void* used = ::operator new(sizeof(TForm1));
        std::memset(used, 0xA5, sizeof(TForm1));
        ::operator delete(used);
        FormServices services = ScreenOf(96);
        services.MakePlacement = MakeMoving;
        FormAt form(std::move(services));
        form->Show();
        QCOMPARE(form->Widget()->geometry(), ClientIn(Outer, FramePlacement::ClassicFrame));
        QCOMPARE(form->Left(), Outer.left());
        QCOMPARE(form->Top(), Outer.top());
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
