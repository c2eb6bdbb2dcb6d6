// The keyboard rules as a decision, without a window: one row per rule.
#include "ui/DialogKeys.h"

#include <gtest/gtest.h>

namespace {

using DialogKeys::Action;
using DialogKeys::Decide;
using DialogKeys::Decision;
using DialogKeys::Focus;

constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;

struct Row {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Character> character;
    Focus focus;
    Decision expected;
};

const Row Rows[] = {
    // Tab and Shift+Tab wherever the focus is.
    {"Tab on a button", Qt::Key_Tab, None, '\t', Focus::Button, {Action::FocusNext}},
    {"Tab in the field", Qt::Key_Tab, None, '\t', Focus::Edit, {Action::FocusNext}},
    {"Tab on the window", Qt::Key_Tab, None, '\t', Focus::Window, {Action::FocusNext}},
    {"Shift+Tab as Backtab", Qt::Key_Backtab, Shift, std::nullopt, Focus::Button, {Action::FocusPrevious}},
    {"Shift+Tab as Tab", Qt::Key_Tab, Shift, '\t', Focus::Edit, {Action::FocusPrevious}},
    {"Ctrl+Tab does nothing", Qt::Key_Tab, Ctrl, '\t', Focus::Edit, {Action::Nothing}},

    // Escape clicks the cancel button from anywhere; with Shift its 27 goes on.
    {"Escape on a button", Qt::Key_Escape, None, 27, Focus::Button, {Action::ClickCancel}},
    {"Escape in the field", Qt::Key_Escape, None, 27, Focus::Edit, {Action::ClickCancel}},
    {"Escape on the window", Qt::Key_Escape, None, 27, Focus::Window, {Action::ClickCancel}},
    {"Shift+Escape in the field", Qt::Key_Escape, Shift, 27, Focus::Edit, {Action::Character, 27}},
    {"Shift+Escape on a button", Qt::Key_Escape, Shift, 27, Focus::Button, {Action::Nothing}},
    {"Ctrl+Escape in the field", Qt::Key_Escape, Ctrl, 27, Focus::Edit, {Action::Character, 27}},
    {"Alt+Escape", Qt::Key_Escape, Alt, 27, Focus::Edit, {Action::Nothing}},

    // Arrows: among the buttons; in the field they are the field's.
    {"Right on a button", Qt::Key_Right, None, std::nullopt, Focus::Button, {Action::ArrowNext}},
    {"Down on a button", Qt::Key_Down, None, std::nullopt, Focus::Button, {Action::ArrowNext}},
    {"Left on a button", Qt::Key_Left, None, std::nullopt, Focus::Button, {Action::ArrowPrevious}},
    {"Up on a button", Qt::Key_Up, None, std::nullopt, Focus::Button, {Action::ArrowPrevious}},
    {"Left in the field", Qt::Key_Left, None, std::nullopt, Focus::Edit, {Action::ToControl}},
    {"Shift+Right in the field", Qt::Key_Right, Shift, std::nullopt, Focus::Edit, {Action::ToControl}},
    {"Down on the window", Qt::Key_Down, None, std::nullopt, Focus::Window, {Action::Nothing}},

    // Enter clicks the focused button; in the field it is character 13.
    {"Enter on a button", Qt::Key_Return, None, 13, Focus::Button, {Action::ClickFocused}},
    {"keypad Enter on a button", Qt::Key_Enter, None, 13, Focus::Button, {Action::ClickFocused}},
    {"Enter in the field", Qt::Key_Return, None, 13, Focus::Edit, {Action::Character, 13}},
    {"Enter on the window", Qt::Key_Return, None, 13, Focus::Window, {Action::Nothing}},

    // Space: the focused button's own press and release click it.
    {"Space on a button", Qt::Key_Space, None, ' ', Focus::Button, {Action::ToControl}},
    {"Space in the field", Qt::Key_Space, None, ' ', Focus::Edit, {Action::Character, ' '}},
    {"Space on the window", Qt::Key_Space, None, ' ', Focus::Window, {Action::Accelerator, ' '}},

    // Characters: plain ones are accelerators unless the field has the focus.
    {"c on a button", Qt::Key_C, None, 'c', Focus::Button, {Action::Accelerator, 'c'}},
    {"W on the window", Qt::Key_W, Shift, 'W', Focus::Window, {Action::Accelerator, 'W'}},
    {"c in the field", Qt::Key_C, None, 'c', Focus::Edit, {Action::Character, 'c'}},
    {"C in the field", Qt::Key_C, Shift, 'C', Focus::Edit, {Action::Character, 'C'}},
    {"Alt+c in the field", Qt::Key_C, Alt, 'c', Focus::Edit, {Action::Accelerator, 'c'}},
    {"Alt+w on a button", Qt::Key_W, Alt, 'w', Focus::Button, {Action::Accelerator, 'w'}},
    {"Ctrl+V in the field", Qt::Key_V, Ctrl, 22, Focus::Edit, {Action::Character, 22}},
    {"Backspace in the field", Qt::Key_Backspace, None, 8, Focus::Edit, {Action::Character, 8}},
    {"Ä in the field", Qt::Key_Adiaeresis, Shift, 196, Focus::Edit, {Action::Character, 196}},

    // Keys without a character: the field's editing keys, nothing elsewhere.
    {"Delete in the field", Qt::Key_Delete, None, std::nullopt, Focus::Edit, {Action::ToControl}},
    {"Shift+Insert in the field", Qt::Key_Insert, Shift, std::nullopt, Focus::Edit, {Action::ToControl}},
    {"Home on a button", Qt::Key_Home, None, std::nullopt, Focus::Button, {Action::Nothing}},
    {"F1 on the window", Qt::Key_F1, None, std::nullopt, Focus::Window, {Action::Nothing}},
};

TEST(DialogKeys, EveryRuleDecidesAsTheKeyboardRulesSay) {
    for (const Row& row : Rows) {
        const Decision d = Decide(row.key, row.modifiers, row.character, row.focus);
        EXPECT_EQ(static_cast<int>(d.action), static_cast<int>(row.expected.action)) << row.what;
        EXPECT_EQ(d.character, row.expected.character) << row.what;
    }
}

TEST(DialogKeys, EnterAndEscapeNeverMakeACharacterForAButtonOrTheWindow) {
    for (Focus focus : {Focus::Button, Focus::Window}) {
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab}) {
            const Decision d = Decide(key, None, std::nullopt, focus);
            EXPECT_NE(static_cast<int>(d.action), static_cast<int>(Action::Character));
        }
    }
}

} // namespace
