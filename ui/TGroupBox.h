// A container with an etched frame and its caption set into the frame's top edge.
#pragma once

#include "ui/TControl.h"

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* AOwner);
};
