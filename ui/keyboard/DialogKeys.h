// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard rules of a form, as one decision: what a key stroke does,
// given the key, its modifiers, its character and the key role of what has
// the focus (Window when nothing has).
//
// The order is fixed: the focused control is asked first; Tab, the arrows,
// Enter and Escape it does not want are dialog keys and make no character;
// a character it does not want is offered as an accelerator, and Alt with a
// character is an accelerator wherever the focus is; only what nothing took
// reaches the focused control as a character.
#pragma once

#include "ui/core/CodePage.h"
#include "ui/core/KeyRole.h"

#include <Qt>

#include <optional>

namespace DialogKeys {

enum class Action {
    Nothing,       // the key is dropped
    FocusNext,     // Tab
    FocusPrevious, // Shift+Tab
    ArrowNext,     // to the next button of the focused button's group, wrapping
    ArrowPrevious,
    ClickFocused, // Enter on a button
    ClickCancel,  // Escape: the form's cancel button
    Accelerator,  // the button whose accelerator is the character, if any
    Character,    // the character goes to the focused control's key press
    ToControl,    // the focused control handles the key itself (Space, editing keys)
    ContextMenu,  // Shift+F10: the focused control's own menu, if it has one, as the Menu key
};

struct Decision {
    Action action = Action::Nothing;
    Character character = 0; // for Accelerator and Character

    bool operator==(const Decision&) const = default;
};

// key: Qt's key code; character: the key's character in code page 1252, if it
// makes one (Enter and Escape make none here: their codes come from the rules).
Decision Decide(int key, Qt::KeyboardModifiers modifiers, std::optional<Character> character,
                TKeyRole focus);

} // namespace DialogKeys
