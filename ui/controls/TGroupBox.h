// SPDX-License-Identifier: GPL-3.0-or-later
// A container with an etched frame and its caption set into the frame's top edge.
#pragma once

#include "ui/core/TControl.h"

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* AOwner);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Grouping; }

    static const ClassInfo& Class();
};
