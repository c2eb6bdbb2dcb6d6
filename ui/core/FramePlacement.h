// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a top-level window so that its outer frame, title bar included,
// stands at the place and size its form states. The window system puts the
// frame round the client area, so the client area goes inside by the frame's
// margins: the classic frame's until the window system states its own.
//
// This one knows no window system; the platform room's gives a form, through
// its services, one that asks the window manager for the real frame as soon
// as the form exists, so that the answer is mostly there before it is shown.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

class FramePlacement {
public:
    explicit FramePlacement(QWidget& window) : FWindow(window) {}
    FramePlacement(const FramePlacement&) = delete;
    FramePlacement& operator=(const FramePlacement&) = delete;
    virtual ~FramePlacement() = default;

    // Puts the window's outer frame at outer.
    void Place(const QRect& outer);
    // The window system moved or resized the window, or changed its state:
    // where its outer frame stands now, which later placements keep; nothing
    // while that is not known yet, while the window is not shown in its
    // normal state, or while Place itself moves it.
    std::optional<QRect> WindowMoved();
    // Before the window is shown.
    void BeforeShow();

    QMargins Frame() const { return FFrame; }

    // The classic sizeable frame: 4 pixels round, and a 19-pixel title bar above.
    static constexpr QMargins ClassicFrame{4, 23, 4, 4};
    // The least outer size of the classic sizeable frame: its title bar's
    // buttons and the start of its caption, over the frame's edges.
    static constexpr QSize ClassicMinimumFrame{112, 27};

protected:
    // Asks the window system for the frame it will put round the window:
    // true when its answer will come to FrameStated.
    virtual bool AskForFrame() { return false; }
    // The frame the window system has already stated for the window, if it
    // has: a placement that asked early finds the answer here before showing.
    virtual std::optional<QMargins> StatedFrame() { return std::nullopt; }
    // The least outer size the window system lets a sizeable window have.
    virtual QSize MinimumFrame() const { return ClassicMinimumFrame; }
    // The window system's frame: the first answer after showing decides where
    // the client area goes, and so does a changed frame while the window still
    // stands where it was placed; later changes (maximizing, say) are its own
    // business.
    void FrameStated(const QMargins& frame);

    QWidget& Window() const { return FWindow; }

private:
    // The least size the user may give the window: the least frame, as a
    // client size inside the frame.
    void ApplyLimits();
    // The window still stands where Place put it, not maximized, but the
    // frame has changed since.
    bool Reframed() const;

    QWidget& FWindow;
    QRect FOuter;
    // The client area's rectangle as Place last put it, and the frame it
    // was put in.
    QRect FPlaced;
    QMargins FPlacedIn = ClassicFrame;
    // The client rectangles of the placements the window system has not yet
    // been seen to carry out, the last one's included.
    std::vector<QRect> FRequested;
    QMargins FFrame = ClassicFrame;
    bool FPending = false;
    bool FPlacing = false;
    bool FShown = false;
};
