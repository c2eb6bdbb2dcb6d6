// A push button. A focused button is drawn as the active one, with the dark
// outer frame; no button is ever the window's default button.
#pragma once

#include "ui/TControl.h"

class QPushButton;

class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);

    // Escape clicks the button (when the form's keyboard rules say so).
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    bool Default() const { return FDefault; }
    void SetDefault(bool v) { FDefault = v; }

    QPushButton* Button() const;

protected:
    // For kinds of button that draw their own face.
    TButton(TComponent* AOwner, QPushButton* widget);

private:
    bool FCancel = false;
    bool FDefault = false;
};
