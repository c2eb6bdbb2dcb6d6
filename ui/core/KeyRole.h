// SPDX-License-Identifier: GPL-3.0-or-later
// What a control is to the dialog keys: the keyboard rules ask the focused
// control, never its type.
#pragma once

enum class TKeyRole {
    Window, // takes no key of its own: as if the window itself had the focus
    Button, // a push button: takes Space, no characters
    Edit,   // a text field: takes its editing keys and every character
};
