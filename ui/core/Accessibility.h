// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers learn of the application: the controls' widgets get the
// roles their controls state (a form is a window, a panel a pane, ...; a
// control that states none keeps the role Qt gives its widget), a button
// tells the keys that click it, the actions are named and described in
// German, and the application object stands for the application as a whole,
// without the hidden owner window that carries its taskbar entry.
#pragma once

#include <QString>

class QWidget;

namespace Accessibility {

// Installs all this once for the application; later calls do nothing.
void Install();

// The window that stands for the application itself on the desktop (the
// taskbar entry's owner window): screen readers see the application, not
// this window of its own.
void SetApplicationWindow(QWidget* window);

// What the application is, in a sentence, for screen readers; without it the
// application describes itself by nothing rather than by its file's path.
void SetApplicationDescription(const QString& description);

} // namespace Accessibility
