// SPDX-License-Identifier: GPL-3.0-or-later
// How the application's event loop runs, ends and waits for a modal box on
// the system built for. On the desktop Qt's loops block: exec() returns when
// the loop is told to quit, and a box's exec() when it is closed. In the
// browser nothing may block the page: Qt's exec() hands control back to the
// browser at once and never returns, and a box can only be opened, so what
// comes afterwards is handed in as a function that runs once the loop has
// ended or the box has been closed. One implementation per system, chosen at
// build time.
#pragma once

#include <functional>
#include <memory>

class QDialog;

namespace EventLoop {

// Runs Qt's event loop until Quit, then calls ended, outside every event
// handler. May return before ended has run (in the browser it never does).
void Run(std::function<void()> ended);

// Tells the loop of Run to end.
void Quit();

// Shows box modally and calls closed once it has been closed, outside the
// box's own event handling. On the desktop that is before this returns.
void Modal(std::unique_ptr<QDialog> box, std::function<void()> closed);

// The application has ended with exitCode: in the browser, the page is told
// (it shows that the program has ended); on the desktop main returns it.
void Ended(int exitCode);

} // namespace EventLoop
