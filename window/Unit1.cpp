#include "window/Unit1.h"

Character CurrentChar = 0;

namespace {

constexpr Character Backspace = 8;
constexpr Character LetterA = 65;
constexpr Character LetterZ = 90;

void ResetField(InputField& field) {
    field.SetText(AnsiString());
    field.SetEnabled(true);
}

} // namespace

void CaesarShift(Character C) {
    C = static_cast<Character>(C + 3);
    // "X", "Y" and "Z" go round to "A", "B" and "C". The copy ends here either way.
    if (C > LetterZ && C <= LetterZ + 3)
        C = static_cast<Character>(C - 26);
    (void)C;
}

namespace Unit1 {

void Edit1KeyPress(InputField& field, Character& Key) {
    if (Key == Backspace || (Key >= LetterA && Key <= LetterZ)) {
        CurrentChar = Key;
        field.SetEnabled(false);
    } else {
        Key = 0;
    }
}

void Button1Click(InputField& field) {
    const AnsiString text = field.ReadText();
    // An empty field has no first character; leave everything as it is.
    if (text.empty())
        return;
    CurrentChar = static_cast<Character>(text.front());
    CaesarShift(CurrentChar);
    field.SetText(AnsiString(1, static_cast<char>(CurrentChar)));
}

void BitBtn2Click(InputField& field) { ResetField(field); }

void BitBtn3Click(InputField& field) { ResetField(field); }

} // namespace Unit1
