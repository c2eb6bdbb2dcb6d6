// The X11 desktop: the application's owner window carries the taskbar entry
// and the forms do not; the forms skip the taskbar; the owner has no frame,
// no shape and offers only minimize and close. The main window belongs to
// the owner as a member of the window group the owner leads; it is not
// transient for the owner: window managers take a transient window for a
// dialog (no minimize, no maximize). While the main window is active the
// owner takes no focus and skips the pager, so that a task switcher goes past
// it to the next window; otherwise it takes focus, and hands its activation
// on to the main window.
// A form's frame comes from the window manager's _NET_FRAME_EXTENTS.
#pragma once

#include "ui/platform/Desktop.h"

class X11Desktop final : public Desktop {
public:
    // The desktop while Qt runs on X11; nullptr otherwise.
    static X11Desktop* Instance();

    void PrepareOwnerWindow(QWidget& owner) override;
    void PrepareMainWindow(QWidget& window, QWidget& owner) override;
    void MainWindowShown(QWidget& window, QWidget& owner) override;
    void MainWindowActivated(QWidget& window, QWidget& owner, bool active) override;
    std::unique_ptr<FramePlacement> CreatePlacement(QWidget& window) override;
};
