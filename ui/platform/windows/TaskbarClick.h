// SPDX-License-Identifier: GPL-3.0-or-later
// A click on the application's taskbar button while its main window is the
// active one minimizes the application, also on a taskbar that takes the
// button's window (the owner) for inactive because the window it owns is the
// active one. Windows' own taskbar counts an owned window's activation as its
// owner's and sends the owner the minimize itself; wine's (explorer's, on its
// own desktop) compares the button's window with the foreground window, finds
// them different and activates the owner instead. The owner taking the
// activation away from its own visible main window can only be such a click:
// the owner is of no size and shown without activation, so nothing else of
// the program or the user activates it. It then minimizes, as Windows'
// taskbar would have told it to; the owner relation stays as it is. Checked
// against wine 8.0's taskbar (programs/explorer/systray.c) by the wine row
// taskbar_button, which fails when the click no longer minimizes.
//
// It watches Qt's native events for as long as it lives: the shell owns it.
#pragma once

#include <memory>

class QWidget;

class TaskbarClick {
public:
    TaskbarClick();
    TaskbarClick(const TaskbarClick&) = delete;
    TaskbarClick& operator=(const TaskbarClick&) = delete;
    ~TaskbarClick();

    // From now on an activation of the owner that takes it from the main window,
    // shown and not minimized, minimizes the owner (and with it the application).
    // Called again with other windows, it follows those.
    void Follow(QWidget& owner, QWidget& mainWindow);

private:
    class Filter;
    std::unique_ptr<Filter> FFilter;
};
