// A container with a one-pixel raised edge. Shows its caption centred when it has one.
#pragma once

#include "ui/TControl.h"

class TPanel : public TControl {
public:
    explicit TPanel(TComponent* AOwner);
};
