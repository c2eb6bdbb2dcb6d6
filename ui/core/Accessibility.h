// Gives the controls' widgets the roles their controls state for screen
// readers (a form is a window, a panel a pane, ...); a control that states
// none keeps the role Qt gives its widget.
#pragma once

namespace Accessibility {

// Installs the roles once for the application; later calls do nothing.
void Install();

} // namespace Accessibility
