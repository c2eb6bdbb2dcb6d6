// SPDX-License-Identifier: GPL-3.0-or-later
// A container with a one-pixel raised edge. Shows its caption centred when it has one.
#pragma once

#include "ui/core/TControl.h"

class TPanel : public TControl {
public:
    explicit TPanel(TComponent* AOwner);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Pane; }

    static const ClassInfo& Class();

protected:
    // A panel without a caption is named after its topmost heading.
    QString AccessibleName() const override;
};
