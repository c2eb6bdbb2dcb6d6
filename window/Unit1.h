// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window unit: the shared character, the key rule of the
// one-character input field, the cipher procedure that gets its character as
// a value parameter, and the actions of the cipher and reset buttons.
//
// The actions reach the input field only through InputField, so that they
// can run against the real Edit1 as well as against a test double.
#pragma once

#include "ui/controls/TBitBtn.h"
#include "ui/controls/TButton.h"
#include "ui/controls/TEdit.h"
#include "ui/controls/TForm.h"
#include "ui/controls/TGroupBox.h"
#include "ui/controls/TPanel.h"
#include "ui/controls/TStaticText.h"
#include "ui/core/CodePage.h"

// The three operations the handlers may use on the input field.
class InputField {
public:
    // The field's text; empty for an empty field.
    virtual AnsiString ReadText() const = 0;
    // Replaces the text. Does nothing, and raises no change, when it is equal.
    virtual void SetText(const AnsiString& text) = 0;
    // Does nothing when the field already has that state.
    virtual void SetEnabled(bool enabled) = 0;

protected:
    ~InputField() = default;
};

// The character the lesson is about. Starts as code 0 and lives for the whole run.
extern Character CurrentChar;

// One Caesar step on its own copy of the character. By value on purpose: the
// caller's variable, and so the field, keep the letter.
void CaesarShift(Character C);

// What TForm1's handlers do, over the field.
namespace Unit1 {

// Accepts Backspace and "A" to "Z": the character becomes CurrentChar and the
// field locks. Any other key is swallowed (set to code 0).
void Edit1KeyPress(InputField& field, Character& Key);

// "Cäsar-Chiffre": reads the field's character into CurrentChar, hands it to
// CaesarShift and writes CurrentChar back, which leaves the field as it was.
void Button1Click(InputField& field);

// "Abbrechen" and "Wiederholen": empty the field and unlock it.
void BitBtn2Click(InputField& field);
void BitBtn3Click(InputField& field);

} // namespace Unit1

// The program's one window, built from its description Unit1.json.
class TForm1 : public TForm {
public:
    TPanel* Panel1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TButton* Button1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TStaticText* StaticText1 = nullptr;
    TStaticText* StaticText2 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TEdit* Edit1 = nullptr;
    TStaticText* StaticText3 = nullptr;
    TStaticText* StaticText8 = nullptr;

    void BitBtn2Click(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, Character& Key);

    // Reads the description compiled into the program; throws DescriptionError when it is broken.
    explicit TForm1(TComponent* AOwner);

protected:
    // For a form that is to read another text as its description: nothing is read yet.
    struct Unread {};
    TForm1(TComponent* AOwner, Unread);
    // Reads text as the form's description, as the compiled-in one is read;
    // origin names it in errors.
    void Read(const QByteArray& description, const QString& origin);
    // The fields and handlers the description binds.
    struct FormBindings Bindings();
};

extern TForm1* Form1;
