// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 shell: the application's owner window carries the taskbar entry
// and the forms do not; the forms skip the taskbar; the owner has no frame,
// no shape and offers only minimize and close. The main window belongs to
// the owner as a member of the window group the owner leads; it is not
// transient for the owner where it can skip the taskbar: window managers take
// a transient window without a type for a dialog (no minimize, no maximize),
// and some hide a transient window from their task switcher. While the main window is active the
// owner takes no focus and skips the pager, so that a task switcher goes past
// it to the next window; otherwise it takes focus, and hands its activation
// on to the main window.
// Where the window manager gives no minimize to a window that skips the
// taskbar (mutter, xfwm4), the main window, of the normal type, is transient
// for the owner instead of skipping it, and the window manager hides it with
// the owner. Elsewhere the main window is withdrawn (unmapped) by the program
// itself while the owner is minimized: a window manager need not minimize a
// window that skips the taskbar, and is then not asked to.
// A window manager that publishes no client list (_NET_CLIENT_LIST) leaves
// a taskbar nothing to list: the owner window is made but never mapped there
// (weston's, which shows every window it manages, shape or not).
// A form's frame comes from the window manager's _NET_FRAME_EXTENTS.
#pragma once

#include "ui/platform/OwnerShell.h"

#include <xcb/xcb.h>

class QAbstractNativeEventFilter;
class X11Atoms;
class AttentionKeeper;

class X11Shell final : public OwnerShell {
public:
    X11Shell(Requests requests, xcb_connection_t* connection);
    ~X11Shell() override;

    std::unique_ptr<FramePlacement> MakePlacement(QWidget& window) override;
    void Release() override;

protected:
    void PrepareOwnerWindow(QWidget& owner) override;
    bool ShowsOwnerWindow() const override;
    void PrepareMainWindow(QWidget& window, QWidget& owner) override;
    void MainWindowShown(QWidget& window, QWidget& owner) override;
    void MainWindowActivated(QWidget& window, QWidget& owner, bool active) override;
    // A window manager hides a transient window with the window it is transient for.
    bool WithdrawsWithOwner() const override { return !FMainTransient; }

private:
    xcb_connection_t* FConnection;
    // The names of this connection's server, interned when first needed.
    std::unique_ptr<X11Atoms> FAtoms;
    // Watches the main window's minimize, where it may not skip the taskbar.
    std::unique_ptr<QAbstractNativeEventFilter> FStandIn;
    bool FMainTransient = false;
    // Takes the owner's call for attention off while the application is active.
    std::unique_ptr<AttentionKeeper> FAttention;
};
