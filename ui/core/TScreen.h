// SPDX-License-Identifier: GPL-3.0-or-later
// The screen the forms are laid out for: its density in pixels per inch.
//
// Read once from the primary screen; tests set it to lay a form out for any
// density without a real screen of that density.
#pragma once

class TScreen {
public:
    static int PixelsPerInch();
    static void SetPixelsPerInch(int pixelsPerInch);
    // Back to the density of the real primary screen.
    static void ResetPixelsPerInch();
};
