// The X11 desktop: the application's owner window carries the taskbar entry
// and the forms do not; the forms skip the taskbar; the owner has no frame,
// no shape and offers only minimize and close. The main window belongs to
// the owner as a member of the window group the owner leads; it is not
// transient for the owner: window managers take a transient window for a
// dialog (no minimize, no maximize). While the main window is active the
// owner takes no focus and skips the pager, so that a task switcher goes past
// it to the next window; otherwise it takes focus, and hands its activation
// on to the main window.
// While the owner is minimized the main window is withdrawn (unmapped) by
// the program itself: a window manager need not minimize a window that skips
// the taskbar (mutter does not), and is then not asked to.
// A window manager that publishes no client list (_NET_CLIENT_LIST) leaves
// a taskbar nothing to list: the owner window is made but never mapped there
// (weston's, which shows every window it manages, shape or not).
// A form's frame comes from the window manager's _NET_FRAME_EXTENTS.
#pragma once

#include "ui/platform/Desktop.h"

class X11Desktop final : public Desktop {
public:
    // The desktop while Qt runs on X11; nullptr otherwise.
    static X11Desktop* Instance();

    void PrepareOwnerWindow(QWidget& owner) override;
    bool ShowsOwnerWindow() const override;
    void PrepareMainWindow(QWidget& window) override;
    void MainWindowShown(QWidget& window, QWidget& owner) override;
    void MainWindowActivated(QWidget& window, QWidget& owner, bool active) override;
    bool WithdrawsWithOwner() const override { return true; }
    std::unique_ptr<FramePlacement> CreatePlacement(QWidget& window) override;
};
