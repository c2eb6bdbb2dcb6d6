// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application/TApplication.h"

#include "ui/controls/TForm.h"
#include "ui/core/Accessibility.h"
#include "ui/core/Graphics.h"
#include "ui/keyboard/KeyRouter.h"
#include "ui/platform/Desktop.h"
#include "ui/platform/Startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QWindow>

// The application's owner window: the taskbar entry and its menu belong to it.
class OwnerWindow final : public QWidget {
public:
    explicit OwnerWindow(TApplication& app) : app_(app) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFocusPolicy(Qt::NoFocus);
        // It has no shape and is never seen: nothing to paint, no picture of
        // it to send to the X server.
        setUpdatesEnabled(false);
    }

protected:
    // The taskbar entry's close is the main form's close.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (TForm* form = app_.MainForm())
            form->Close();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange)
            app_.OwnerStateChanged();
    }
    bool event(QEvent* e) override {
        if (e->type() == FollowForm) {
            app_.ShowOwner();
            return true;
        }
        if (e->type() == QEvent::WindowActivate)
            app_.OwnerActivated();
        return QWidget::event(e);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && app_.MainForm() &&
            watched == app_.MainForm()->Widget()->windowHandle()) {
            // The main form is on the screen and is painted once this event is
            // handled. The owner window follows it after that, and after the
            // paints already due then (a control taking the focus as the form
            // becomes active): the window manager's work on the owner would
            // hold them up.
            watched->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(FollowForm), Qt::LowEventPriority - 1);
            return false;
        }
        if (!app_.MainForm() || watched != app_.MainForm()->Widget())
            return false;
        if (e->type() == QEvent::WindowStateChange)
            app_.MainFormStateChanged();
        else if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
            Desktop::Current().MainWindowActivated(*app_.MainForm()->Widget(), *this,
                                                   e->type() == QEvent::WindowActivate);
        return false;
    }

private:
    // Posted to show the owner window once the main form has been painted.
    static inline const QEvent::Type FollowForm = QEvent::Type(QEvent::registerEventType());
    TApplication& app_;
};

namespace {

TApplication TheApplication;

} // namespace

TApplication* Application = &TheApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    // Run takes everything down before the main block returns. Reaching here
    // with forms still there means the process is ending from inside Qt (the
    // X server went away, say) while Qt's own globals are already gone: the
    // widgets can no longer be destroyed, so they are left to the end of the process.
    if (FQt || FOwner || !Components().empty()) {
        AbandonComponents();
        (void)FOwner.release();
        (void)FQt.release();
    }
}

QString TApplication::TitleFromExecutable(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QWidget* TApplication::OwnerWindow() const {
    return FOwner.get();
}

void TApplication::Initialize(const Program& program) {
    if (FOwner)
        return;
    if (!qApp) {
        // Before anything else: from here on a termination signal only asks
        // the application to end, and nothing around the process steers Qt.
        Startup::Prepare();
        // The layout is worked out in screen pixels; Qt must not scale it again.
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
        // Qt keeps argc and argv for the whole run.
        static QByteArray name;
        name = (program.name.isEmpty() ? QFileInfo(Desktop::ExecutablePath()).fileName()
                                       : program.name)
                   .toLocal8Bit();
        static int argc = 1;
        static char* argv[2] = {};
        argv[0] = name.data();
        FQt = std::make_unique<QApplication>(argc, argv);
        Startup::QtStarted();
        // The session manager is told never to start the program again at
        // the next login, and by the file it really is if it does anyway.
        QObject::connect(FQt.get(), &QGuiApplication::saveStateRequest, FQt.get(),
                         [](QSessionManager& manager) {
                             manager.setRestartHint(QSessionManager::RestartNever);
                             manager.setRestartCommand({Desktop::ExecutablePath()});
                         });
    }
    // Before any widget exists, so that installing the German action names
    // sends no widget a language change.
    Accessibility::Install();
    QApplication::setQuitOnLastWindowClosed(false);
    // The system's own colours and fonts, where it has them, before the palette is made.
    const Desktop& desktop = Desktop::Current();
    Graphics::SetSystemColors([&desktop](unsigned index) { return desktop.SystemColor(index); });
    Graphics::SetOwnFontsFirst(desktop.OwnFontsFirst());
    QApplication::setStyle(Graphics::ClassicStyle());
    QApplication::setPalette(Graphics::ClassicPalette());
    // The default font, which every control starts with before its own: so
    // no widget is first laid out in Qt's default font, matched only for that.
    QApplication::setFont(TFont().ToQFont());

    KeyRouter::Install();

    FTitle = TitleFromExecutable(Desktop::ExecutablePath());
    QApplication::setApplicationName(FTitle);
    if (!program.iconResource.isEmpty())
        FIcon = QIcon(QPixmap::fromImage(Graphics::ReadPicture(program.iconResource)));
    QApplication::setWindowIcon(FIcon);
    SetHandlerErrorSink([this](std::exception_ptr e) { HandleException(e); });
    FramePlacement::SetMaker(
        [](QWidget& window) { return Desktop::Current().CreatePlacement(window); });

    Accessibility::SetApplicationDescription(program.description);
    FOwner = std::make_unique<::OwnerWindow>(*this);
    // The owner window is the application to screen readers, not a window of its own.
    Accessibility::SetApplicationWindow(FOwner.get());
    FOwner->setWindowTitle(FTitle);
    FOwner->setWindowIcon(FIcon);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        FOwner->setGeometry(QRect(screen->geometry().center(), QSize(1, 1)));
    WatchTerminationSignals();
}

void TApplication::WatchTerminationSignals() {
    Desktop::Current().WatchSessionEnd([this] { Terminate(); });
    // A signal is only noted; the event loop does the terminating.
    Startup::WatchTermination(*FOwner, [this] { Terminate(); });
}

void TApplication::FormCreated(TForm* form) {
    if (FMainForm)
        return;
    FMainForm = form;
    form->SetCloseAction([this] { Terminate(); });
    form->Widget()->installEventFilter(FOwner.get());
}

void TApplication::CreationFailed(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Anwendungsfehler"), message,
                    QMessageBox::Ok);
    // The program now runs, with the box as its window.
    Startup::Reached(Startup::Phase::Running);
    box.exec();
    FExitCode = 1;
    Terminate();
}

void TApplication::Run() {
    // A termination signal that came while the program started ends it before its window shows.
    if (Startup::TerminationRequested())
        Terminate();
    if (!FTerminated && FMainForm) {
        Desktop& desktop = Desktop::Current();
        QWidget* window = FMainForm->Widget();
        desktop.PrepareMainWindow(*window, *FOwner);
        const Qt::WindowState start = desktop.StartState();
        if (start == Qt::WindowMaximized)
            window->setWindowState(Qt::WindowMaximized);
        // The owner window and its taskbar entry appear together with the main
        // form, the form first so that the window manager takes it on first:
        // the owner window is only made once the form is on the screen and
        // painted. Made at once after the form's map request, its requests
        // would wait behind the window manager's work on the form, and the
        // form's first picture behind them.
        FMainForm->Show();
        QWindow* handle = window->windowHandle();
        // Started minimized, only the taskbar entry shows; restoring it shows
        // the window in its normal state.
        if (start == Qt::WindowMinimized || !handle) {
            ShowOwner();
            if (start == Qt::WindowMinimized)
                FOwner->setWindowState(FOwner->windowState() | Qt::WindowMinimized);
        } else {
            handle->installEventFilter(FOwner.get());
        }
        if (start != Qt::WindowMinimized)
            window->activateWindow();
        Startup::Reached(Startup::Phase::Running);
        FRunning = true;
        if (!FTerminated)
            QApplication::exec();
        FRunning = false;
    }
    Finalize();
    Startup::Reached(Startup::Phase::Done);
}

void TApplication::ShowOwner() {
    if (FOwnerShown || !FMainForm)
        return;
    FOwnerShown = true;
    Desktop& desktop = Desktop::Current();
    QWidget* window = FMainForm->Widget();
    desktop.PrepareOwnerWindow(*FOwner);
    if (desktop.ShowsOwnerWindow())
        FOwner->show();
    desktop.MainWindowShown(*window, *FOwner);
    // The form may have become active before its owner existed.
    if (window->isActiveWindow())
        desktop.MainWindowActivated(*window, *FOwner, true);
}

void TApplication::Finalize() {
    // The owner no longer follows the main form: going, the form loses the
    // activation, and telling the window manager about that would only hold
    // up the end.
    if (FMainForm && FOwner) {
        QWidget* window = FMainForm->Widget();
        window->removeEventFilter(FOwner.get());
        if (QWindow* handle = window->windowHandle())
            handle->removeEventFilter(FOwner.get());
    }
    // The forms go first, the last created first, and Qt after them: all
    // while Qt's own globals still exist.
    while (!Components().empty())
        delete Components().back();
    FMainForm = nullptr;
    SetHandlerErrorSink(nullptr);
    FramePlacement::SetMaker(nullptr);
    FOwner.reset();
    FQt.reset();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (FRunning)
        QApplication::quit();
}

void TApplication::OwnerActivated() {
    // Clicking the taskbar entry activates the owner; the main form takes it.
    if (!FMainForm)
        return;
    QWidget* window = FMainForm->Widget();
    if (window->isVisible() && !(window->windowState() & Qt::WindowMinimized))
        window->activateWindow();
}

void TApplication::OwnerStateChanged() {
    if (!FMainForm)
        return;
    QWidget* window = FMainForm->Widget();
    const bool ownerMinimized = FOwner->windowState() & Qt::WindowMinimized;
    const bool formMinimized = window->windowState() & Qt::WindowMinimized;
    Desktop& desktop = Desktop::Current();
    if (ownerMinimized && !formMinimized && desktop.WithdrawsWithOwner()) {
        // The whole application went to the taskbar, the main window not with
        // it: it leaves the screen whatever the window manager makes of a
        // request to minimize it.
        if (!FWithdrawn && window->isVisible()) {
            FWithdrawn = true;
            window->hide();
        }
    } else if (!ownerMinimized && FWithdrawn) {
        // Restored from the taskbar: the window comes back as it was, where
        // it was. Mapped again, it is a new window to the window manager.
        FWithdrawn = false;
        // (A window manager that hid it with its owner may have told Qt it was minimized.)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        desktop.PrepareMainWindow(*window, *FOwner);
        FMainForm->Show();
        desktop.MainWindowShown(*window, *FOwner);
        window->activateWindow();
    } else if (ownerMinimized && !formMinimized) {
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    } else if (!ownerMinimized && formMinimized) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->activateWindow();
    }
}

void TApplication::MainFormStateChanged() {
    // Minimizing the main form minimizes the whole application.
    const bool formMinimized = FMainForm->Widget()->windowState() & Qt::WindowMinimized;
    const bool ownerMinimized = FOwner->windowState() & Qt::WindowMinimized;
    if (formMinimized != ownerMinimized)
        FOwner->setWindowState(formMinimized ? FOwner->windowState() | Qt::WindowMinimized
                                             : FOwner->windowState() & ~Qt::WindowMinimized);
}

void TApplication::HandleException(std::exception_ptr error) {
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    // Modal to the whole application: the main form takes no input meanwhile
    // and keeps its focus for afterwards.
    QWidget* window = FMainForm ? FMainForm->Widget() : nullptr;
    QMessageBox box(QMessageBox::Critical, FTitle, message, QMessageBox::Ok, window);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (window && window->isVisible())
        window->activateWindow();
}
