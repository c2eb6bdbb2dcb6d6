// SPDX-License-Identifier: GPL-3.0-or-later
// A push button. A focused button is drawn as the active one, with the dark
// outer frame; no button is ever the window's default button.
#pragma once

#include "ui/core/TControl.h"

class QPushButton;
class ButtonWidget;

class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);

    // Escape clicks the button.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }

    QPushButton* Button() const;

    TKeyRole KeyRole() const override { return TKeyRole::Button; }
    QChar Accelerator() const override { return CaptionAccelerator(); }
    bool AnswersEscape() const override { return FCancel; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::Button; }

    static const ClassInfo& Class();

protected:
    // For kinds of button that draw their own face.
    TButton(TComponent* AOwner, ButtonWidget* widget);

private:
    bool FCancel = false;
};
