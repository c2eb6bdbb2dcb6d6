// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard/DialogKeys.h"

namespace DialogKeys {

namespace {

// Decides what a key stroke does without touching a widget; KeyRouter carries the Decision out.
// Keys with rules of their own are settled in the switch. What breaks out of it is judged by its
// character, and composed text, which arrives with key 0, goes straight there.
constexpr Character Escape = 27;
constexpr Character CarriageReturn = 13;
constexpr Character LineFeed = 10;

Decision Do(Action action, Character c = 0) {
    return {action, c};
}

} // namespace

Decision Decide(int key, Qt::KeyboardModifiers modifiers, std::optional<Character> character,
                TKeyRole focus) {
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;

    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (ctrl || alt)
            return Do(Action::Nothing);
        // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift; both go backwards.
        return Do(key == Qt::Key_Backtab || shift ? Action::FocusPrevious : Action::FocusNext);

    case Qt::Key_Escape:
        if (!shift && !ctrl && !alt)
            return Do(Action::ClickCancel);
        if (alt)
            return Do(Action::Nothing);
        // Shift+Escape is no dialog key: its character goes to the focused control.
        return focus == TKeyRole::Edit ? Do(Action::Character, Escape) : Do(Action::Nothing);

    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Ahead of the modifier test, so an edit field also gets arrows with Shift or Ctrl, for
        // selecting and moving by word.
        if (focus == TKeyRole::Edit)
            return Do(Action::ToControl);
        if (focus != TKeyRole::Button || ctrl || alt)
            return Do(Action::Nothing);
        return Do(key == Qt::Key_Right || key == Qt::Key_Down ? Action::ArrowNext
                                                              : Action::ArrowPrevious);

    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt)
            return Do(Action::Nothing);
        if (focus == TKeyRole::Button)
            return Do(Action::ClickFocused);
        if (focus == TKeyRole::Edit)
            return Do(Action::Character, ctrl ? LineFeed : CarriageReturn);
        return Do(Action::Nothing);

    // The keyboard's other way to the context menu of what has the focus,
    // beside the Menu key, which the window system already makes one of.
    case Qt::Key_F10:
        if (shift && !ctrl && !alt)
            return Do(Action::ContextMenu);
        // Other F10 strokes go on to the character rules below.
        break;

    case Qt::Key_Space:
        // Shift does not matter here. Elsewhere a space is treated as an ordinary character.
        if (focus == TKeyRole::Button && !ctrl && !alt)
            return Do(Action::ToControl);
        break;

    default:
        break;
    }

    // Keys such as Home or Delete make no character; an edit field handles them itself.
    if (!character)
        return Do(focus == TKeyRole::Edit ? Action::ToControl : Action::Nothing);
    // Must precede the edit test, or Alt with a letter would type into the field.
    if (alt)
        return Do(Action::Accelerator, *character);
    if (focus == TKeyRole::Edit)
        return Do(Action::Character, *character);
    return Do(Action::Accelerator, *character);
}

} // namespace DialogKeys
