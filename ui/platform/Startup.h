// SPDX-License-Identifier: GPL-3.0-or-later
// What the process settles for itself before Qt starts, so that nothing
// around it steers or stops it: the termination signals, the standard
// streams, what Qt would otherwise take from the environment, from files
// beside the executable and from its logging settings, and the window system
// Qt runs on. It also says, in one line on stderr, when the window system
// cannot be had, or Qt cannot start for another reason. One implementation
// per system, chosen at build time.
#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

namespace Startup {

// The first thing the program does, before Qt starts: from here on a
// termination signal is only noted, never the end of the process, and
// nothing around the process steers Qt any more.
void Prepare();

// What the program itself sets for Qt, the same on every system: once the
// environment has been scrubbed of what others set, as part of Prepare.
void SetOwnSettings();

// The program writes no log: Qt's messages go to handler alone (to nowhere
// without one), and no logging rule, from a file or from anywhere else,
// turns a category on. Part of Prepare on every system.
void SilenceLogging(QtMessageHandler handler = nullptr);

// Qt has started: what it may load stays what Prepare allowed.
void QtStarted();

// Whether a termination signal has come and not yet been taken; takes it.
bool TerminationRequested();

// Calls onSignal from the event loop whenever a termination signal comes,
// for as long as context lives.
void WatchTermination(QObject& context, std::function<void()> onSignal);

// Where the application stands, for the line printed when the window system
// goes away under it: before its window is shown, while it runs, or done
// (from then on, what others had set for the signals Prepare took over is
// theirs again, where the system has signals).
enum class Phase { Starting, Running, Done };
void Reached(Phase phase);

} // namespace Startup
