// SPDX-License-Identifier: GPL-3.0-or-later
// What the application object installs into Qt is there while it lives and
// gone once it has ended, so that Qt, which outlives it here as a test's Qt
// does, is left as it was: two applications in turn, each probed while it
// lives and after it has gone, on a window of the test's own that no
// application owns.
#include "ui/application/TApplication.h"
#include "window/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString Description = QStringLiteral("Ein Fenster, das nur der Test zeigt");

// The real window, shown, owned by no application; closing it only counts.
struct Probe {
    Probe() {
        CurrentChar = 0;
        form = std::make_unique<TForm1>(&screen);
        form->SetCloseAction([this] { ++closes; });
        form->Show();
        shown = QTest::qWaitForWindowExposed(form->Widget());
    }

    ServicesRoot screen{FormServices{}};
    std::unique_ptr<TForm1> form;
    int closes = 0;
    bool shown = false;
};

} // namespace

class LifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qtStyle = QApplication::style(); }

    void whatTheApplicationInstallsLeavesQtWithIt() {
        struct Row {
            const char* what;
            // Whether it is in Qt now, on a window of its own that shows.
            std::function<bool(Probe&)> inQt;
        };
        const Row rows[] = {
            {"the classic style",
             [this](Probe&) { return !qtStyle || QApplication::style() != qtStyle; }},
            {"the German names of Qt's actions",
             [](Probe&) {
                 return QAccessibleActionInterface::tr("Press") == QStringLiteral("Drücken");
             }},
            {"the controls' own accessible objects",
             [](Probe& probe) {
                 QAccessibleInterface* button =
                     QAccessible::queryAccessibleInterface(probe.form->BitBtn1->Widget());
                 QAccessibleActionInterface* actions = button ? button->actionInterface() : nullptr;
                 return actions && actions->localizedActionDescription(
                                       QAccessibleActionInterface::pressAction()) ==
                                       QStringLiteral("Klickt die Schaltfläche");
             }},
            // Qt's own routing of C to a focused button does nothing; the
            // form's keyboard rules click "Schließen", which closes the form.
            {"the keyboard rules",
             [](Probe& probe) {
                 probe.form->SetActiveControl(probe.form->BitBtn3);
                 QTest::keyClick(probe.form->BitBtn3->Widget(), Qt::Key_C);
                 return probe.closes == 1;
             }},
            // Qt keeps what it was told of its application object as long as
            // that lives, past the application that told it.
            {"the application's description",
             [](Probe&) {
                 QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
                 return application && application->text(QAccessible::Description) == Description;
             }},
        };
        // Every row that is not as expected, by what it probes.
        const auto check = [&rows](bool expected, const QString& moment) {
            QStringList wrong;
            for (const Row& row : rows) {
                Probe probe;
                if (!probe.shown)
                    return QStringList{QStringLiteral("the window did not show ") + moment};
                if (row.inQt(probe) != expected)
                    wrong << QStringLiteral("%1 %2 %3")
                                 .arg(QLatin1String(row.what),
                                      expected ? QStringLiteral("is not in Qt")
                                               : QStringLiteral("is still in Qt"),
                                      moment);
            }
            return wrong;
        };
        for (const QString& turn : {QStringLiteral("first"), QStringLiteral("second")}) {
            auto application = std::make_unique<TApplication>();
            application->Initialize({QString(), QString(), Description});
            const QString living = QStringLiteral("while the %1 application lives").arg(turn);
            QCOMPARE(check(true, living).join(u'\n'), QString());
            application.reset();
            const QString gone = QStringLiteral("after the %1 application").arg(turn);
            QCOMPARE(check(false, gone).join(u'\n'), QString());
        }
        QVERIFY(qtStyle);
    }

private:
    QPointer<QStyle> qtStyle;
};

QTEST_MAIN(LifetimeTest)
#include "test_lifetime.moc"
