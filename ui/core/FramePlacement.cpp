#include "ui/core/FramePlacement.h"

#include <QWidget>

#include <algorithm>

namespace {

FramePlacement::Maker PlacementMaker = nullptr;

bool NormalState(const QWidget& window) {
    return !(window.windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

void FramePlacement::SetMaker(Maker maker) {
    PlacementMaker = maker;
}

std::unique_ptr<FramePlacement> FramePlacement::Make(QWidget& window) {
    return PlacementMaker ? PlacementMaker(window) : std::make_unique<FramePlacement>(window);
}

void FramePlacement::Place(const QRect& outer) {
    FOuter = outer;
    // The client rectangle comes from our own idea of the frame: Qt's may lag
    // behind the window manager's just after mapping.
    FPlacing = true;
    FWindow.setGeometry(outer.left() + FFrame.left(), outer.top() + FFrame.top(),
                        std::max(0, outer.width() - FFrame.left() - FFrame.right()),
                        std::max(0, outer.height() - FFrame.top() - FFrame.bottom()));
    FPlacing = false;
}

std::optional<QRect> FramePlacement::WindowMoved() {
    // Until the window manager has stated its frame, the geometry Qt reports
    // is not yet where the window will stand.
    if (FPlacing || FPending || !FWindow.isVisible() || !NormalState(FWindow))
        return std::nullopt;
    FOuter = FWindow.geometry().marginsAdded(FFrame);
    return FOuter;
}

void FramePlacement::BeforeShow() {
    if (FWindow.isVisible())
        return;
    // With the frame known before mapping, the window manager maps the window
    // where it belongs: nothing moves and nothing is painted twice afterwards.
    if (const std::optional<QMargins> frame = StatedFrame()) {
        FPending = true;
        FrameStated(*frame);
        return;
    }
    FPending = AskForFrame();
}

void FramePlacement::FrameStated(const QMargins& frame) {
    const bool first = FPending;
    FPending = false;
    if (frame == FFrame)
        return;
    FFrame = frame;
    if (first && NormalState(FWindow))
        Place(FOuter);
}
