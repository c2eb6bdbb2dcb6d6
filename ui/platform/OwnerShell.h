// SPDX-License-Identifier: GPL-3.0-or-later
// A shell whose taskbar entry belongs to a window of the application's own,
// the owner window: no size of its own, at the main screen's centre, titled
// with the application title and carrying the application icon, never seen.
// The main window belongs to it and has no taskbar entry of its own.
// Minimizing the main window minimizes the whole application and restoring
// the taskbar entry brings the window back where it was; the taskbar entry's
// close is the main form's.
//
// What the window system needs to make the two one application (which window
// the taskbar lists, who takes the focus, whether the main window has to be
// taken off the screen while the owner is minimized) is said by the steps
// below, which each system's shell gives; without them (Qt's offscreen
// platform) the owner is a plain hidden Qt window.
#pragma once

#include "ui/platform/Shell.h"

class OwnerWindow;

class OwnerShell : public Shell {
public:
    explicit OwnerShell(Requests requests);
    ~OwnerShell() override;

    void ShowMainWindow(QWidget& window, std::function<void()> show, const QString& title,
                        const QIcon& icon) override;
    void Release() override;
    // The owner window is the application to screen readers, not a window of its own.
    QWidget* ApplicationWindow() const override;

protected:
    // The owner window carries the application's taskbar entry and is never
    // seen: before it is shown, which is after the main window.
    virtual void PrepareOwnerWindow(QWidget& /*owner*/) {}
    // Whether the owner window is shown at all. Where no taskbar can list the
    // windows it would only be a window of its own beside the main window.
    virtual bool ShowsOwnerWindow() const { return true; }
    // The main window stays off the taskbar and belongs to the owner window,
    // which is not shown yet: before the main window is shown.
    virtual void PrepareMainWindow(QWidget& /*window*/, QWidget& /*owner*/) {}
    // Both are shown: the main window belongs to the owner.
    virtual void MainWindowShown(QWidget& /*window*/, QWidget& /*owner*/) {}
    // The main window became the active window, or stopped being it.
    virtual void MainWindowActivated(QWidget& /*window*/, QWidget& /*owner*/, bool /*active*/) {}
    // Whether the shell itself takes the main window off the screen while the
    // owner is minimized, and brings it back when the owner is restored.
    // Where the system hides an owned window with its owner, it is left to it.
    virtual bool WithdrawsWithOwner() const { return false; }
    // How the user asked the program's window to show when starting it (a
    // shortcut's "Run: maximized", say): normal, maximized or minimized.
    virtual Qt::WindowState StartState() const { return Qt::WindowNoState; }

private:
    friend class OwnerWindow;
    // Makes and shows the owner window, once, after the main window.
    void ShowOwner();
    // Keeps the main window and the owner window minimized and restored together.
    void OwnerActivated();
    void OwnerStateChanged();
    void MainWindowStateChanged();

    std::unique_ptr<OwnerWindow> FOwner;
    QWidget* FWindow = nullptr;
    std::function<void()> FShow;
    // The main window is off the screen because the owner is minimized.
    bool FWithdrawn = false;
    bool FOwnerShown = false;
};
