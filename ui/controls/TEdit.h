// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line text field with a sunken edge, its height following its font,
// and a limit on the length of its text.
//
// Characters reach it through KeyPress, which gives OnKeyPress the chance to
// let each one through or swallow it before the field inserts it.
#pragma once

#include "ui/core/TControl.h"

#include <QClipboard>

class QLineEdit;

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* AOwner);

    // 0 means no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int maxLength);

    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnChange;

    // Offers a character to OnKeyPress, then lets the field process what is
    // left of it. Returns false when the character was swallowed, and when the
    // field cannot take characters at all: a disabled field takes none.
    bool KeyPress(Character key) override;
    TKeyRole KeyRole() const override { return TKeyRole::Edit; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::EditableText; }

    void Loaded() override;
    void ChangeScale(int m, int d) override;
    void SetBounds(int left, int top, int width, int height) override;

    QLineEdit* LineEdit() const;

    // Pastes from the clipboard (or the desktop's selection) without the key
    // rule: only as much as the limit leaves room for, over the selection.
    void Paste(QClipboard::Mode mode);

    static const ClassInfo& Class();

protected:
    QString GetText() const override;
    void StoreText(const QString& text) override;
    QString AccessibleName() const override;
    void FontChanged() override;

private:
    int FontHeight() const;
    // Cuts the text to MaxLength characters; true when it had to.
    bool KeepWithinLimit();
    // Inserts at the caret, over the selection, the leading characters of
    // text that keep the field within MaxLength; nothing when none fits.
    void InsertFitting(const QString& text);

    int FMaxLength = 0;
};
