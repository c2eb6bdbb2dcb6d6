// SPDX-License-Identifier: GPL-3.0-or-later
// Carries out the keyboard rules of every form: one event filter on the
// application that takes each key stroke meant for a form's widgets, asks
// DialogKeys what it does, and does it, so that none of Qt's own keyboard
// habits (its Tab chain, mnemonics, arrow moves among buttons, default
// buttons, the field's shortcuts) acts on a form. It filters Qt's events for
// as long as it lives: the application object owns the one of the program.
#pragma once

#include "ui/core/CodePage.h"
#include "ui/keyboard/DialogKeys.h"

#include <QObject>

class QKeyEvent;
class TForm;

class KeyRouter final : public QObject {
public:
    // Qt must have been started, and the router must end before Qt does.
    KeyRouter();
    ~KeyRouter() override;

    // Applies a key press to a form. Returns false when the focused control
    // should handle the key itself.
    static bool HandleKeyPress(TForm& form, const QKeyEvent& event);
    // Applies the text an input method (the Compose key, a dead key) made,
    // character by character, as key strokes.
    static bool HandleComposed(TForm& form, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Carries out one decision; false when the focused control handles the key itself.
    static bool Apply(TForm& form, const DialogKeys::Decision& decision,
                      const AnsiString& characters);
};
