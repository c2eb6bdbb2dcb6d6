// SPDX-License-Identifier: GPL-3.0-or-later
// The seam to the window system beyond what Qt does by itself: where the
// application's taskbar entry lives, which windows stay off the taskbar, and
// how a form finds the frame the window manager puts round it.
//
// Current() picks the implementation for the window system Qt runs on; on
// one this room does not know, every call does what Qt does anyway.
#pragma once

#include "ui/core/FramePlacement.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

class Desktop {
public:
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    virtual ~Desktop() = default;

    // The desktop of the running application; Qt must have been started.
    static Desktop& Current();

    // The executable's path by the name it was started by: a symbolic link's own.
    static QString ExecutablePath();

    // The owner window carries the application's taskbar entry and is never
    // seen: before it is shown, which may be after the main window.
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
    // Whether the program itself takes the main window off the screen while
    // the owner is minimized, and brings it back when the owner is restored.
    // Where the system hides an owned window with its owner, it is left to it.
    virtual bool WithdrawsWithOwner() const { return false; }

    // How a top-level window gets its outer frame placed.
    virtual std::unique_ptr<FramePlacement> CreatePlacement(QWidget& window);

    // The system's own value of a system colour, by its index in the classic
    // scheme; nothing where the system has no scheme of its own.
    virtual std::optional<QRgb> SystemColor(unsigned /*index*/) const { return std::nullopt; }
    // Whether a font the system has is taken by its own name before any
    // stand-in of the same metrics.
    virtual bool OwnFontsFirst() const { return false; }
    // The end of the user's session (log-off, shutdown) calls terminate; the
    // program agrees to it without asking.
    virtual void WatchSessionEnd(std::function<void()> /*terminate*/) {}
    // How the user asked the program's window to show when starting it (a
    // shortcut's "Run: maximized", say): normal, maximized or minimized.
    virtual Qt::WindowState StartState() const { return Qt::WindowNoState; }
};
