// A container with a one-pixel raised edge. Shows its caption centred when it has one.
#pragma once

#include "ui/TControl.h"

class TPanel : public TControl {
public:
    explicit TPanel(TComponent* AOwner);

protected:
    // A panel without a caption is named after its topmost heading.
    QString AccessibleName() const override;
};
