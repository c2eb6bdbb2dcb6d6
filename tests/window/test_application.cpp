// SPDX-License-Identifier: GPL-3.0-or-later
// The application object with the real form: an error that escapes a
// handler is shown in a box of the application's and the program goes on.
#include "KeyDriver.h"

#include "ui/application/TApplication.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMessageBox>

#include <memory>
#include <stdexcept>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    // Each case has an application of its own, with the real form created
    // and shown, and takes it down again.
    void init() {
        application = std::make_unique<TApplication>();
        Application->Initialize();
        Application->CreateForm(Form1);
        QVERIFY(Form1);
        QCOMPARE(Application->MainForm(), static_cast<TForm*>(Form1));
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form1->Widget()));
    }
    void cleanup() {
        application.reset();
        Form1 = nullptr;
        QVERIFY(!Application);
    }

    void anErrorInAHandlerIsShownAndTheLoopGoesOn() {
        Form1->SetActiveControl(Form1->BitBtn3);

        int retryClicks = 0;
        const TNotifyEvent retry = Form1->BitBtn3->OnClick;
        Form1->BitBtn3->OnClick = [&](TObject* s) {
            ++retryClicks;
            retry(s);
        };
        Form1->Button1->OnClick = [](TObject*) { throw std::runtime_error("Division durch Null"); };

        // What the box shows, read while it is open; it is closed whatever happens.
        struct Seen {
            bool box = false;
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QList<QAbstractButton*> buttons;
            QMessageBox::StandardButton button = QMessageBox::NoButton;
            int retryClicksMeanwhile = -1;
        } seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.box = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->buttons();
            seen.button = box->standardButton(seen.buttons.value(0));
            // A click and the accelerator W, as the window system delivers them.
            QWindow* window = Form1->Widget()->windowHandle();
            const QPoint retryCentre = Form1->BitBtn3->Widget()->mapTo(
                Form1->Widget(), Form1->BitBtn3->Widget()->rect().center());
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, retryCentre);
            QTest::keyClick(window, Qt::Key_W);
            seen.retryClicksMeanwhile = retryClicks;
            box->done(QMessageBox::Ok);
        });
        QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);
        QVERIFY(seen.box);
        QCOMPARE(seen.title, Application->Title());
        QCOMPARE(seen.text, QStringLiteral("Division durch Null"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons.size(), 1);
        QCOMPARE(seen.button, QMessageBox::Ok);
        QCOMPARE(seen.retryClicksMeanwhile, 0); // the main window took no input meanwhile

        // The loop goes on: the window is active again and takes input.
        QTRY_VERIFY(Form1->Widget()->isActiveWindow());
        QVERIFY(Form1->Widget()->isEnabled());
        QCOMPARE(Form1->ActiveControl(), static_cast<TControl*>(Form1->Button1));
        QTest::keyClick(Form1->Widget()->windowHandle(), Qt::Key_W);
        QCOMPARE(retryClicks, 1);
    }

    // To a screen reader the application is the application object: named by
    // its title, with the main window as its one child, and the hidden owner
    // window of the taskbar entry not a window of its own.
    void screenReadersSeeTheApplicationWithoutItsOwnerWindow() {
        // The frameless hidden window beside the form.
        QWidget* owner = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != Form1->Widget() && (w->windowFlags() & Qt::FramelessWindowHint))
                owner = w;
        }
        QVERIFY(owner);
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner));
        QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(app);
        QCOMPARE(app->role(), QAccessible::Application);
        QCOMPARE(app->text(QAccessible::Name), Application->Title());
        QVERIFY(app->text(QAccessible::Description) != QCoreApplication::applicationFilePath());
        QList<QObject*> children;
        for (int i = 0; i < app->childCount(); ++i)
            children << app->child(i)->object();
        QCOMPARE(children, QList<QObject*>{Form1->Widget()});
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1->Widget());
        QCOMPARE(app->indexOfChild(window), 0);
        QCOMPARE(app->indexOfChild(QAccessible::queryAccessibleInterface(owner)), -1);
        QCOMPARE(window->parent(), app);
        owner->hide();
    }

    void closingTheMainFormTerminates() {
        QVERIFY(!Application->Terminated());
        Form1->BitBtn1->Click();
        QVERIFY(Application->Terminated());
        // Nothing hides the window before the loop has stopped.
        QVERIFY(Form1->Widget()->isVisible());
        // Run returns at once once terminated, and takes the forms down.
        Application->Run();
        QCOMPARE(Application->ExitCode(), 0);
        QVERIFY(Application->Components().empty());
    }

private:
    std::unique_ptr<TApplication> application;
};

QTEST_MAIN(ApplicationTest)
#include "test_application.moc"
