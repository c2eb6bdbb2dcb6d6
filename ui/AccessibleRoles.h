// Gives the layer's own widgets their roles for screen readers: a form is a
// window, a panel a pane, a group box a grouping, a static text a static
// text. Buttons and fields keep the roles Qt gives them.
#pragma once

class AccessibleRoles {
public:
    // Installs the roles once for the application; later calls do nothing.
    static void Install();
};
