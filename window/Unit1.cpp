// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Unit1.h"

#include "ui/description/DescriptionReader.h"

// Shared by the key handler and the button handler: Edit1KeyPress stores the accepted key here,
// and Button1Click overwrites it with the first character of the field's text before writing it
// back.
Character CurrentChar = 0;
TForm1* Form1 = nullptr;

namespace {

constexpr Character Backspace = 8;
constexpr Character LetterA = 65;
constexpr Character LetterZ = 90;

// The counterpart of the lock in Edit1KeyPress: nothing else here enables the field again.
// CurrentChar keeps its last value.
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
    // Capitals only: "A" (65) passes, while "a" (97) and "1" (49) fall to the else branch.
    // Backspace takes the same branch as a letter, so it too is stored and locks the field.
    if (Key == Backspace || (Key >= LetterA && Key <= LetterZ)) {
        CurrentChar = Key;
        field.SetEnabled(false);
    } else {
        // Key is a reference, so the zero reaches the caller through TForm1::Edit1KeyPress; by VCL
        // convention it drops the key press.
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
    // Replaces the whole text, so one character is left however long the text was. The enabled
    // state stays as it was.
    field.SetText(AnsiString(1, static_cast<char>(CurrentChar)));
}

void BitBtn2Click(InputField& field) {
    ResetField(field);
}

void BitBtn3Click(InputField& field) {
    ResetField(field);
}

} // namespace Unit1

namespace {

// The three field operations on Edit1. Texts are compared as the handlers see
// them, in code page 1252, so writing back what was read never touches the field.
class Edit1Field final : public InputField {
public:
    // Keeps only a reference: the edit must outlive this object. The handlers make one on the
    // stack for each event.
    explicit Edit1Field(TEdit& edit) : edit_(edit) {}

    AnsiString ReadText() const override { return CodePage::fromQString(edit_.Text()); }
    void SetText(const AnsiString& text) override {
        if (text == ReadText())
            return;
        edit_.SetText(CodePage::toQString(text));
    }
    void SetEnabled(bool enabled) override { edit_.SetEnabled(enabled); }

private:
    TEdit& edit_;
};

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    ReadDescription(*this, QStringLiteral(":/window/Unit1.json"), Bindings());
}

// Binds nothing. Read has to fill Edit1 before an event arrives, because every handler
// dereferences it.
TForm1::TForm1(TComponent* AOwner, Unread) : TForm(AOwner) {}

void TForm1::Read(const QByteArray& description, const QString& origin) {
    ReadDescription(*this, description, origin, Bindings());
}

// Both ways of reading use this one table, so they bind the same members and handlers. The lambdas
// capture this and must not be called once the form is gone.
FormBindings TForm1::Bindings() {
    return {
        QStringLiteral("TForm1"),
        {
            Field("Panel1", Panel1),
            Field("GroupBox1", GroupBox1),
            Field("Button1", Button1),
            Field("BitBtn1", BitBtn1),
            Field("BitBtn2", BitBtn2),
            Field("BitBtn3", BitBtn3),
            Field("StaticText1", StaticText1),
            Field("StaticText2", StaticText2),
            Field("GroupBox2", GroupBox2),
            Field("Edit1", Edit1),
            Field("StaticText3", StaticText3),
            Field("StaticText8", StaticText8),
        },
        {
            {QStringLiteral("BitBtn2Click"), TNotifyEvent([this](TObject* s) { BitBtn2Click(s); })},
            {QStringLiteral("BitBtn3Click"), TNotifyEvent([this](TObject* s) { BitBtn3Click(s); })},
            {QStringLiteral("Button1Click"), TNotifyEvent([this](TObject* s) { Button1Click(s); })},
            {QStringLiteral("Edit1KeyPress"),
             TKeyPressEvent([this](TObject* s, Character& k) { Edit1KeyPress(s, k); })},
        }};
}

void TForm1::BitBtn2Click(TObject* /*Sender*/) {
    Edit1Field field(*Edit1);
    Unit1::BitBtn2Click(field);
}

void TForm1::BitBtn3Click(TObject* /*Sender*/) {
    Edit1Field field(*Edit1);
    Unit1::BitBtn3Click(field);
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    Edit1Field field(*Edit1);
    Unit1::Button1Click(field);
}

void TForm1::Edit1KeyPress(TObject* /*Sender*/, Character& Key) {
    Edit1Field field(*Edit1);
    Unit1::Edit1KeyPress(field, Key);
}
