// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard rules as a decision, without a window: one row per rule.
#include "ui/keyboard/DialogKeys.h"

#include <QTest>

namespace {

using DialogKeys::Action;
using DialogKeys::Decide;
using DialogKeys::Decision;
using Focus = TKeyRole;

// Short names, so that a rule fits on a row; they can be joined with |, as in Shift | Ctrl.
constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;

// No character: the key makes none.
constexpr int NoCharacter = -1;

// Lets a failed comparison show the action's name instead of a number. Every new action needs its
// case here: two actions without one would both give "?" and compare equal.
QByteArray NameOf(Action a) {
    switch (a) {
    case Action::Nothing:
        return "Nothing";
    case Action::FocusNext:
        return "FocusNext";
    case Action::FocusPrevious:
        return "FocusPrevious";
    case Action::ArrowNext:
        return "ArrowNext";
    case Action::ArrowPrevious:
        return "ArrowPrevious";
    case Action::ClickFocused:
        return "ClickFocused";
    case Action::ClickCancel:
        return "ClickCancel";
    case Action::Accelerator:
        return "Accelerator";
    case Action::Character:
        return "Character";
    case Action::ToControl:
        return "ToControl";
    case Action::ContextMenu:
        return "ContextMenu";
    }
    // Reached only with a value that has no case above.
    return "?";
}

// The table's column is an int, so that -1 can stand for no character; 0 would still be a
// character. Decide wants an optional instead.
std::optional<Character> CharacterOf(int character) {
    if (character == NoCharacter)
        return std::nullopt;
    return static_cast<Character>(character);
}

} // namespace

// Each row describes one key press by key, modifiers, character and focus, together with the
// decision expected. Decide is called directly with these values, so no window has to exist or
// hold the focus. The second test checks one prohibition apart from the table.
class DialogKeysTest : public QObject {
    Q_OBJECT

private slots:
    void everyRuleDecidesAsTheKeyboardRulesSay_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("expectedCharacter");
        // An expected decision given as an action alone leaves its character at the default. That
        // default goes into the last column, so such rows also check that Decide reports no other
        // character.
        const auto row = [](const char* what, int key, Qt::KeyboardModifiers modifiers,
                            int character, Focus focus, Decision expected) {
            QTest::newRow(what) << key << modifiers << character << int(focus)
                                << int(expected.action) << int(expected.character);
        };
        // Mind the case: none is the missing character, None the missing modifiers.
        const int none = NoCharacter;

        // Tab and Shift+Tab wherever the focus is.
        row("Tab on a button", Qt::Key_Tab, None, '\t', Focus::Button, {Action::FocusNext});
        // Tab carries character 9, yet even the field does not get it as text.
        row("Tab in the field", Qt::Key_Tab, None, '\t', Focus::Edit, {Action::FocusNext});
        row("Tab on the window", Qt::Key_Tab, None, '\t', Focus::Window, {Action::FocusNext});
        // Qt reports Shift+Tab as Key_Backtab, here without a character; the row for Key_Tab with
        // Shift carries 9. Both must move the focus back.
        row("Shift+Tab as Backtab", Qt::Key_Backtab, Shift, none, Focus::Button,
            {Action::FocusPrevious});
        row("Shift+Tab as Tab", Qt::Key_Tab, Shift, '\t', Focus::Edit, {Action::FocusPrevious});
        // Ctrl takes the focus move away, but the 9 must not reach the field as a character
        // either.
        row("Ctrl+Tab does nothing", Qt::Key_Tab, Ctrl, '\t', Focus::Edit, {Action::Nothing});

        // Escape clicks the cancel button from anywhere; with Shift its 27 goes on.
        row("Escape on a button", Qt::Key_Escape, None, 27, Focus::Button, {Action::ClickCancel});
        row("Escape in the field", Qt::Key_Escape, None, 27, Focus::Edit, {Action::ClickCancel});
        row("Escape on the window", Qt::Key_Escape, None, 27, Focus::Window, {Action::ClickCancel});
        row("Shift+Escape in the field", Qt::Key_Escape, Shift, 27, Focus::Edit,
            {Action::Character, 27});
        // On a button the 27 is dropped: it must not be looked up as an accelerator, as a letter
        // would be.
        row("Shift+Escape on a button", Qt::Key_Escape, Shift, 27, Focus::Button,
            {Action::Nothing});
        row("Ctrl+Escape in the field", Qt::Key_Escape, Ctrl, 27, Focus::Edit,
            {Action::Character, 27});
        // Alt makes an accelerator of a letter, but not of 27.
        row("Alt+Escape", Qt::Key_Escape, Alt, 27, Focus::Edit, {Action::Nothing});

        // Arrows: among the buttons; in the field they are the field's.
        row("Right on a button", Qt::Key_Right, None, none, Focus::Button, {Action::ArrowNext});
        row("Down on a button", Qt::Key_Down, None, none, Focus::Button, {Action::ArrowNext});
        row("Left on a button", Qt::Key_Left, None, none, Focus::Button, {Action::ArrowPrevious});
        row("Up on a button", Qt::Key_Up, None, none, Focus::Button, {Action::ArrowPrevious});
        // ToControl leaves the key itself to the field, as there is no character to hand over.
        row("Left in the field", Qt::Key_Left, None, none, Focus::Edit, {Action::ToControl});
        row("Shift+Right in the field", Qt::Key_Right, Shift, none, Focus::Edit,
            {Action::ToControl});
        // With the focus on the window there is no button to start from, so the arrows do not move
        // it.
        row("Down on the window", Qt::Key_Down, None, none, Focus::Window, {Action::Nothing});

        // Enter clicks the focused button; in the field it is character 13.
        row("Enter on a button", Qt::Key_Return, None, 13, Focus::Button, {Action::ClickFocused});
        row("keypad Enter on a button", Qt::Key_Enter, None, 13, Focus::Button,
            {Action::ClickFocused});
        // The same key and character as on a button: the focus alone decides between a click and a
        // 13.
        row("Enter in the field", Qt::Key_Return, None, 13, Focus::Edit, {Action::Character, 13});
        row("Enter on the window", Qt::Key_Return, None, 13, Focus::Window, {Action::Nothing});

        // Space: the focused button's own press and release click it.
        row("Space on a button", Qt::Key_Space, None, ' ', Focus::Button, {Action::ToControl});
        row("Space in the field", Qt::Key_Space, None, ' ', Focus::Edit, {Action::Character, ' '});
        // With no button focused, the space is treated like any plain character, here with code
        // 32.
        row("Space on the window", Qt::Key_Space, None, ' ', Focus::Window,
            {Action::Accelerator, ' '});

        // Characters: plain ones are accelerators unless the field has the focus.
        row("c on a button", Qt::Key_C, None, 'c', Focus::Button, {Action::Accelerator, 'c'});
        // The character is passed on as typed: W stays a capital and is not folded to w.
        row("W on the window", Qt::Key_W, Shift, 'W', Focus::Window, {Action::Accelerator, 'W'});
        row("c in the field", Qt::Key_C, None, 'c', Focus::Edit, {Action::Character, 'c'});
        row("C in the field", Qt::Key_C, Shift, 'C', Focus::Edit, {Action::Character, 'C'});
        // Alt outweighs the field: the same c without it would be typed.
        row("Alt+c in the field", Qt::Key_C, Alt, 'c', Focus::Edit, {Action::Accelerator, 'c'});
        row("Alt+w on a button", Qt::Key_W, Alt, 'w', Focus::Button, {Action::Accelerator, 'w'});
        // Ctrl+V makes the control character 22, V being the 22nd letter. It goes to the field as
        // a character, not as a key.
        row("Ctrl+V in the field", Qt::Key_V, Ctrl, 22, Focus::Edit, {Action::Character, 22});
        // Backspace makes a character, 8, and so goes another way than Delete, which makes none
        // and is passed on as a key.
        row("Backspace in the field", Qt::Key_Backspace, None, 8, Focus::Edit,
            {Action::Character, 8});
        // A code above 127: had it gone through a signed 8-bit type, 196 would come back as -60.
        row("Ä in the field", Qt::Key_Adiaeresis, Shift, 196, Focus::Edit,
            {Action::Character, 196});

        // Keys without a character: the field's editing keys, nothing elsewhere.
        row("Delete in the field", Qt::Key_Delete, None, none, Focus::Edit, {Action::ToControl});
        row("Shift+Insert in the field", Qt::Key_Insert, Shift, none, Focus::Edit,
            {Action::ToControl});
        // An editing key means nothing to a button, so it is dropped instead of being passed on.
        row("Home on a button", Qt::Key_Home, None, none, Focus::Button, {Action::Nothing});
        row("F1 on the window", Qt::Key_F1, None, none, Focus::Window, {Action::Nothing});

        // The context menu of what has the focus: Shift+F10 (the Menu key is
        // the window system's own way there, and stays the field's key).
        row("Menu in the field", Qt::Key_Menu, None, none, Focus::Edit, {Action::ToControl});
        row("Shift+F10 in the field", Qt::Key_F10, Shift, none, Focus::Edit, {Action::ContextMenu});
        row("Shift+F10 on a button", Qt::Key_F10, Shift, none, Focus::Button,
            {Action::ContextMenu});
        // Without Shift, F10 is one more key without a character and goes to the field.
        row("F10 alone in the field", Qt::Key_F10, None, none, Focus::Edit, {Action::ToControl});
        // Shift must be the only modifier: with Ctrl added, the menu does not open and the field
        // gets the key.
        row("Ctrl+Shift+F10 in the field", Qt::Key_F10, Shift | Ctrl, none, Focus::Edit,
            {Action::ToControl});
        row("Alt+F10 on a button", Qt::Key_F10, Alt, none, Focus::Button, {Action::Nothing});
    }

    void everyRuleDecidesAsTheKeyboardRulesSay() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, character);
        QFETCH(int, focus);
        QFETCH(int, action);
        QFETCH(int, expectedCharacter);
        // Turns the int columns back into the types Decide takes: -1 becomes an empty optional,
        // the focus number a Focus again.
        const Decision d = Decide(key, modifiers, CharacterOf(character), Focus(focus));
        // Compared by name, so that a failure reads "FocusNext" and not a bare number.
        QCOMPARE(NameOf(d.action), NameOf(Action(action)));
        // Checked for every row, also where the action carries no character.
        QCOMPARE(int(d.character), expectedCharacter);
    }

    void enterAndEscapeNeverMakeACharacterForAButtonOrTheWindow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("focus");
        // Two places by four keys give eight rows. The field is left out, because there Enter does
        // make a character.
        const struct {
            const char* name;
            Focus focus;
        } places[] = {{"a button", Focus::Button}, {"the window", Focus::Window}};
        const struct {
            const char* name;
            int key;
        } keys[] = {{"Enter", Qt::Key_Return},
                    {"keypad Enter", Qt::Key_Enter},
                    {"Escape", Qt::Key_Escape},
                    {"Tab", Qt::Key_Tab}};
        for (const auto& place : places)
            for (const auto& k : keys)
                QTest::addRow("%s on %s", k.name, place.name) << k.key << int(place.focus);
    }

    void enterAndEscapeNeverMakeACharacterForAButtonOrTheWindow() {
        QFETCH(int, key);
        QFETCH(int, focus);
        // The keys come without their character here, while the table above gives Enter its 13.
        // The key code alone must not lead Decide to make a character up.
        const Decision d = Decide(key, None, std::nullopt, Focus(focus));
        // Only the forbidden action is tested; which one is right instead is the table's business.
        // The message names the action that came.
        QVERIFY2(d.action != Action::Character, NameOf(d.action).constData());
    }
};

// Decide needs no application object, so none is created.
QTEST_APPLESS_MAIN(DialogKeysTest)
#include "test_dialogkeys.moc"
