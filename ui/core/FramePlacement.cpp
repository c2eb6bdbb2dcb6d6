// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

bool NormalState(const QWidget& window) {
    return !(window.windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// A form's place is in screen pixels counted from the main monitor's top-left
// corner, as the program's own system counts them; Qt counts from the corner
// of the whole desktop, which may lie on another monitor.
QPoint ScreenOrigin() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
}

} // namespace

void FramePlacement::Place(const QRect& outer) {
    FOuter = outer;
    FPlacedIn = FFrame;
    // The client rectangle comes from our own idea of the frame: Qt's may lag
    // behind the window manager's just after mapping.
    const QPoint origin = ScreenOrigin();
    FPlaced =
        QRect(origin.x() + outer.left() + FFrame.left(), origin.y() + outer.top() + FFrame.top(),
              std::max(0, outer.width() - FFrame.left() - FFrame.right()),
              std::max(0, outer.height() - FFrame.top() - FFrame.bottom()));
    FRequested.push_back(FPlaced);
    if (FRequested.size() > 4)
        FRequested.erase(FRequested.begin());
    FPlacing = true;
    FWindow.setGeometry(FPlaced);
    FPlacing = false;
}

std::optional<QRect> FramePlacement::WindowMoved() {
    // Until the window manager has stated its frame, the geometry Qt reports
    // is not yet where the window will stand.
    if (FPlacing || FPending || !FWindow.isVisible() || !NormalState(FWindow))
        return std::nullopt;
    // The window system reports the placements asked for one after another,
    // and Qt a window's move and its resize apart: a place and a size that
    // were both asked for, short of the last placement itself, are an echo of
    // an earlier one on its way to that, not a move of the user's (mutter 48
    // reports them late).
    const QRect now = FWindow.geometry();
    if (now == FPlaced) {
        FRequested.clear();
    } else if (std::any_of(FRequested.begin(), FRequested.end(),
                           [&](const QRect& r) { return r.topLeft() == now.topLeft(); }) &&
               std::any_of(FRequested.begin(), FRequested.end(),
                           [&](const QRect& r) { return r.size() == now.size(); })) {
        return std::nullopt;
    }
    // Back in its normal state, the window may stand in a frame stated
    // meanwhile (see FrameStated): its place is the one it was put in.
    if (Reframed()) {
        Place(FOuter);
        return FOuter;
    }
    FOuter = FWindow.geometry().marginsAdded(FFrame).translated(-ScreenOrigin());
    return FOuter;
}

bool FramePlacement::Reframed() const {
    return FFrame != FPlacedIn && FWindow.isVisible() && FWindow.geometry() == FPlaced &&
           !(FWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void FramePlacement::ApplyLimits() {
    // No upper limit: Windows bounds the tracking size by itself, and a
    // maximum size in a window's size hints makes some window managers
    // (fluxbox) offer no maximize at all.
    FWindow.setMinimumSize(MinimumFrame().shrunkBy(FFrame).expandedTo(QSize(1, 1)));
}

void FramePlacement::BeforeShow() {
    if (FWindow.isVisible())
        return;
    ApplyLimits();
    if (FShown) {
        // Shown again after it was withdrawn, the window stands wherever the
        // window manager left it on letting it go: it goes back where it was,
        // in the frame it had, until the window manager states it anew.
        if (NormalState(FWindow))
            Place(FOuter);
        FPending = AskForFrame();
        return;
    }
    // With the frame known before mapping, the window manager maps the window
    // where it belongs: nothing moves and nothing is painted twice afterwards.
    if (const std::optional<QMargins> frame = StatedFrame()) {
        FPending = true;
        FrameStated(*frame);
    } else {
        FPending = AskForFrame();
    }
    FShown = true;
}

void FramePlacement::FrameStated(const QMargins& frame) {
    // What a window manager says of a window it has let go (openbox: no
    // frame at all) is not the frame the window comes back in.
    if (FShown && !FWindow.isVisible())
        return;
    const bool first = FPending;
    FPending = false;
    if (frame == FFrame)
        return;
    // A window manager may state a frame before it has framed the window
    // that is not the one it then puts round it (mutter 48 states none: its
    // frames are drawn by a client of its own, which measures them only
    // once the window is framed, and until then it keeps the window iconic,
    // which Qt takes for minimized). While the window still stands as it was
    // placed, nothing has moved it since, and the frame now stated decides
    // where its client area goes, so that the outer frame stays put; a
    // maximized window's frame is the window manager's.
    FFrame = frame;
    ApplyLimits();
    if ((first && NormalState(FWindow)) || Reframed())
        Place(FOuter);
}
