// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/OwnerShell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// The application's owner window: the taskbar entry and its menu belong to it.
class OwnerWindow final : public QWidget {
public:
    explicit OwnerWindow(OwnerShell& shell) : shell_(shell) {
        // Mapped without the focus: Qt's xcb plugin gives such a window a
        // user time of 0 (Qt 6.4.2 and 6.8.2 alike). No row needs it yet:
        // with Qt 6.4.2 the rows of tests/e2e/test_window_managers.py pass
        // without it, the owner handing an activation on to the main window.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFocusPolicy(Qt::NoFocus);
        // It has no shape and is never seen: nothing to paint, no picture of
        // it to send to the window system.
        setUpdatesEnabled(false);
    }

    // Posted to show the owner window once the main window has been painted.
    static inline const QEvent::Type FollowWindow = QEvent::Type(QEvent::registerEventType());

protected:
    // The taskbar entry's close is the main form's close.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (shell_.Asked().Close)
            shell_.Asked().Close();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange)
            shell_.OwnerStateChanged();
    }
    bool event(QEvent* e) override {
        if (e->type() == FollowWindow) {
            shell_.ShowOwner();
            return true;
        }
        if (e->type() == QEvent::WindowActivate)
            shell_.OwnerActivated();
        return QWidget::event(e);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        QWidget* window = shell_.FWindow;
        if (!window)
            return false;
        if (e->type() == QEvent::Expose && watched == window->windowHandle()) {
            // The main window is on the screen and is painted once this event
            // is handled (Qt's widget window paints in its expose handler,
            // the same in Qt 6.4.2 and 6.8.2; no row tells the order, the
            // window manager rows only show that the owner comes at all).
            // The owner window follows it after that, and after
            // the paints already due then (a control taking the focus as the
            // window becomes active): the window manager's work on the owner
            // would hold them up.
            watched->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(FollowWindow), Qt::LowEventPriority - 1);
            return false;
        }
        if (watched != window)
            return false;
        if (e->type() == QEvent::WindowStateChange)
            shell_.MainWindowStateChanged();
        else if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
            shell_.MainWindowActivated(*window, *this, e->type() == QEvent::WindowActivate);
        return false;
    }

private:
    OwnerShell& shell_;
};

OwnerShell::OwnerShell(Requests requests)
    : Shell(std::move(requests)), FOwner(std::make_unique<OwnerWindow>(*this)) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        FOwner->setGeometry(QRect(screen->geometry().center(), QSize(1, 1)));
}

OwnerShell::~OwnerShell() {
    Release();
}

QWidget* OwnerShell::ApplicationWindow() const {
    return FOwner.get();
}

void OwnerShell::ShowMainWindow(QWidget& window, std::function<void()> show, const QString& title,
                                const QIcon& icon) {
    if (FWindow)
        return;
    FWindow = &window;
    FShow = std::move(show);
    FOwner->setWindowTitle(title);
    FOwner->setWindowIcon(icon);
    window.installEventFilter(FOwner.get());

    PrepareMainWindow(window, *FOwner);
    const Qt::WindowState start = StartState();
    if (start == Qt::WindowMaximized)
        window.setWindowState(Qt::WindowMaximized);
    // The owner window and its taskbar entry appear together with the main
    // window, the main window first so that the window manager takes it on
    // first: the owner window is only made once the main window is on the
    // screen and painted. Made at once after the main window's map request,
    // its requests would wait behind the window manager's work on the main
    // window, and the main window's first picture behind them.
    FShow();
    QWindow* handle = window.windowHandle();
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
        window.activateWindow();
}

void OwnerShell::Release() {
    // The owner no longer follows the main window: going, the window loses
    // the activation, and telling the window manager about that would only
    // hold up the end.
    if (FWindow) {
        FWindow->removeEventFilter(FOwner.get());
        if (QWindow* handle = FWindow->windowHandle())
            handle->removeEventFilter(FOwner.get());
    }
    FWindow = nullptr;
    FShow = nullptr;
}

void OwnerShell::ShowOwner() {
    if (FOwnerShown || !FWindow)
        return;
    FOwnerShown = true;
    PrepareOwnerWindow(*FOwner);
    if (ShowsOwnerWindow())
        FOwner->show();
    MainWindowShown(*FWindow, *FOwner);
    // The main window may have become active before its owner existed.
    if (FWindow->isActiveWindow())
        MainWindowActivated(*FWindow, *FOwner, true);
}

void OwnerShell::OwnerActivated() {
    // Clicking the taskbar entry activates the owner; the main window takes it.
    if (FWindow && FWindow->isVisible() && !(FWindow->windowState() & Qt::WindowMinimized))
        FWindow->activateWindow();
}

void OwnerShell::OwnerStateChanged() {
    if (!FWindow)
        return;
    QWidget& window = *FWindow;
    const bool ownerMinimized = FOwner->windowState() & Qt::WindowMinimized;
    const bool windowMinimized = window.windowState() & Qt::WindowMinimized;
    if (ownerMinimized && !windowMinimized && WithdrawsWithOwner()) {
        // The whole application went to the taskbar, the main window not with
        // it: it leaves the screen whatever the window manager makes of a
        // request to minimize it.
        if (!FWithdrawn && window.isVisible()) {
            FWithdrawn = true;
            window.hide();
        }
    } else if (!ownerMinimized && FWithdrawn) {
        // Restored from the taskbar: the window comes back as it was, where
        // it was. Mapped again, it is a new window to the window manager.
        FWithdrawn = false;
        // (A window manager that hid it with its owner may have told Qt it was minimized.)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        PrepareMainWindow(window, *FOwner);
        FShow();
        MainWindowShown(window, *FOwner);
        window.activateWindow();
    } else if (ownerMinimized && !windowMinimized) {
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
    } else if (!ownerMinimized && windowMinimized) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.activateWindow();
    }
}

void OwnerShell::MainWindowStateChanged() {
    // Minimizing the main window minimizes the whole application.
    const bool windowMinimized = FWindow->windowState() & Qt::WindowMinimized;
    const bool ownerMinimized = FOwner->windowState() & Qt::WindowMinimized;
    if (windowMinimized != ownerMinimized)
        FOwner->setWindowState(windowMinimized ? FOwner->windowState() | Qt::WindowMinimized
                                               : FOwner->windowState() & ~Qt::WindowMinimized);
}
