// What the X11 desktop needs beyond the window properties Qt sets itself, so
// that the application's owner window carries the taskbar entry and the forms
// do not: the forms are transient for the owner and skip the taskbar; the
// owner has no frame, no shape and offers only minimize and close.
//
// Every call does nothing when the program does not run on X11.
#pragma once

#include <QMargins>

#include <optional>

class QWindow;

class X11Desktop {
public:
    static bool Available();

    // Before the window is mapped.
    static void SkipTaskbar(QWindow* window);
    static void SetTransientFor(QWindow* window, QWindow* owner);
    static void MakeOwnerWindow(QWindow* owner);

    // Asks the window manager to state the frame it will put round the window.
    static void RequestFrameExtents(QWindow* window);
    // For an event Qt hands a window's nativeEvent: the window's new frame,
    // when the event says the window manager changed it.
    static std::optional<QMargins> FrameExtentsChanged(const void* event, QWindow* window);
};
