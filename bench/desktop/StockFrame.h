// SPDX-License-Identifier: GPL-3.0-or-later
// Where a plain Qt window must stand to cover the same screen rectangle as the
// program's window: Qt places a top-level window by its frame but sizes it by
// its client area, so the description's outer size loses the frame of the
// window manager the benchmark runs under, openbox with its stock theme (one
// pixel left and right, a 20-pixel title bar and a 5-pixel handle below, as
// its _NET_FRAME_EXTENTS say).
#pragma once

#include "Unit1Layout.h"

#include <QMargins>
#include <QRect>

namespace StockFrame {

inline constexpr QMargins Openbox(1, 20, 1, 5); // left, top, right, bottom

// The client rectangle of the window, its frame's top-left at the description's place.
inline QRect ClientOf(const Unit1Layout::Rect& outer) {
    return {outer.left, outer.top, outer.width - Openbox.left() - Openbox.right(),
            outer.height - Openbox.top() - Openbox.bottom()};
}

} // namespace StockFrame
